/*
 * Collects counter, interrupt input, axis and module choices on a stack of pages, then stores them
 * in the project tables and sends them to the controller. The lists are rebuilt when a box is
 * clicked, leaving out channels and outputs that other rows hold, and a selected input is dropped
 * once a counter uses it. finish() takes one snapshot through choices() and gives it to both
 * writeTables() and configRecord(). The reply arrives in dealRcvData(), whose signals lead to a
 * message and close the dialog.
 */
#include "resourceicon.h"
#include "navigationdlg.h"

#include "ui_navigationdlg.h"

#include "commconfigdlg.h"
#include "communication.h"
#include "datacenterinterface.h"
#include "domain.h"
#include "project.h"
#include "userinteraction.h"
#include "textroom.h"

#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QMenu>

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

const char kSelectedLook[] = "background-color:green; border-style:outset; border-width:2px;"
                             "border-radius:5px; border-color:#8B7355;color:white;padding:5px;";
const char kPlainLook[] = "color:rgb(255, 85, 127);";

// A function and not a constant, so that the text is translated at the time of the call. Labels,
// list entries and the tests for an unset choice share it and must keep doing so to match.
QString nullText()
{
    return NavigationDlg::tr("NULL");
}

// Input channel of a counter name; -1 for NULL or an unknown name.
int channelOf(const QString &name)
{
    static const QStringList channels[] = {
        {"C235", "C236", "C252"}, {"C237", "C238", "C253"}, {"C239", "C240", "C254"}};
    for (int c = 0; c < 3; ++c)
        if (channels[c].contains(name))
            return c;
    return -1;
}

// Passing true opens the connection if it is not open yet. Without a domain the result is an
// invalid database, on which writeTable() stops at transaction() and reports the error.
QSqlDatabase databaseOf(const compiled::Domain *domain)
{
    return domain ? QSqlDatabase::database(domain->connectionName(), true) : QSqlDatabase();
}

QString hexText(const char *data, int length)
{
    return QString::fromLatin1(QByteArray(data, qMax(0, length)).toHex());
}

} // namespace

NavigationDlg::NavigationDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_NavigationDlg)
{
    ui->setupUi(this);
    setFixedSize(1110, 650);
    setWindowTitle(tr("Navigation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Without a project plcUID stays empty, and the dialog then offers the choices of the smaller
    // model.
    if (const project *p = project::instance())
        plcUID = p->plcUID();
    axisDb = databaseOf(compiled::DataCenterInterface::axisConfig());
    boardDb = databaseOf(compiled::DataCenterInterface::configBD());
    extensionDb = databaseOf(compiled::DataCenterInterface::extensionConfig());
    clearBeforeInsert = false;

    const QString picture = QStringLiteral("border-image: url(:/images/navigation.png);");
    for (QLabel *l : {ui->lb_CounterPicture, ui->lb_InterruptPicture, ui->lb_AxisPicture,
                      ui->lb_ExpansionPicture})
        l->setStyleSheet(picture);
    ui->lb_BDPicture->setStyleSheet(
        QStringLiteral("border-image: url(:/images/navigation_BD.png);"));

    // These arrays give the numbered widgets an index that the handlers share. They must be filled
    // before initPages(), which reaches the rows through them. In axisOutputs a PLS box has an
    // even index and its DIR box the next odd one; interruptButtons keeps X0 to X7 at 0 to 7 and
    // X10 to X17 at 8 to 15.
    counterTypes = {ui->cb_Type0, ui->cb_Type1, ui->cb_Type2};
    counterNames = {ui->cb_Name0, ui->cb_Name1, ui->cb_Name2};
    counterInputs = {ui->cb_Input0, ui->cb_Input1, ui->cb_Input2};
    interruptButtons = {ui->pb1_X0,  ui->pb1_X1,  ui->pb1_X2,  ui->pb1_X3,
                        ui->pb1_X4,  ui->pb1_X5,  ui->pb1_X6,  ui->pb1_X7,
                        ui->pb1_X10, ui->pb1_X11, ui->pb1_X12, ui->pb1_X13,
                        ui->pb1_X14, ui->pb1_X15, ui->pb1_X16, ui->pb1_X17};
    axisOutputs = {ui->cb_PLS0, ui->cb_DIR0, ui->cb_PLS1, ui->cb_DIR1,
                   ui->cb_PLS2, ui->cb_DIR2, ui->cb_PLS3, ui->cb_DIR3};
    moduleBoxes = {ui->cb_ModuleName1, ui->cb_ModuleName2, ui->cb_ModuleName3, ui->cb_ModuleName4,
                   ui->cb_ModuleName5, ui->cb_ModuleName6, ui->cb_ModuleName7, ui->cb_ModuleName8};
    slotButtons = {ui->toolButton1, ui->toolButton2, ui->toolButton3, ui->toolButton4,
                   ui->toolButton5, ui->toolButton6, ui->toolButton7, ui->toolButton8};
    moduleDescriptions = {ui->lb_ModuleDESC1, ui->lb_ModuleDESC2, ui->lb_ModuleDESC3,
                          ui->lb_ModuleDESC4, ui->lb_ModuleDESC5, ui->lb_ModuleDESC6,
                          ui->lb_ModuleDESC7, ui->lb_ModuleDESC8};
    modulePowers = {ui->lb_PowerWaste1, ui->lb_PowerWaste2, ui->lb_PowerWaste3, ui->lb_PowerWaste4,
                    ui->lb_PowerWaste5, ui->lb_PowerWaste6, ui->lb_PowerWaste7, ui->lb_PowerWaste8};
    for (QPushButton *b : interruptButtons)
        b->setCheckable(true);

    initPages();

    for (int s = 0; s < 8; ++s) {
        QToolButton *b = slotButtons[size_t(s)];
        connect(b, &QToolButton::clicked, this, [this, s] { moduleBoxes[size_t(s)]->showPopup(); });
        // The slot button reports a right-button press as pressed().
        connect(b, &QToolButton::pressed, this, [this, s] {
            QMenu menu(this);
            QAction *remove = menu.addAction(tr("Delete"));
            if (tv::ui::execMenu(&menu, QCursor::pos()) == remove)
                emptySlot(s);
        });
    }
    // With Qt's default connection type, a signal emitted on the communication thread is queued to
    // the thread this dialog lives in, so the message boxes open on the GUI thread.
    connect(this, &NavigationDlg::success, this, &NavigationDlg::successSlot);
    connect(this, &NavigationDlg::error, this, &NavigationDlg::errorSlot);
}

NavigationDlg::~NavigationDlg()
{
    // Frees only the structure that holds the pointers; the widgets are children of the dialog and
    // go with it.
    delete ui;
}

bool NavigationDlg::isThirtyTwoPoints() const
{
    return plcUID.contains(QLatin1String("QV20-32"));
}

void NavigationDlg::initPages()
{
    ui->stackedWidget->setCurrentIndex(0);
    setGridRows(ui->gridLayout0, 0, true);
    setGridRows(ui->gridLayout2, 0, false);
    for (int i = 0; i < ui->gridLayout3->count(); ++i)
        if (QWidget *w = ui->gridLayout3->itemAt(i)->widget())
            w->hide();
    const bool big = isThirtyTwoPoints();
    ui->cb_CounterNum->clear();
    ui->cb_CounterNum->addItems(big ? QStringList{"0", "1", "2", "3"} : QStringList{"0", "1", "2"});
    ui->cb_CounterNum->setCurrentIndex(0);
    ui->cb_AxisNum->clear();
    ui->cb_AxisNum->addItems(big ? QStringList{"0", "1", "2", "3", "4"}
                                 : QStringList{"0", "1", "2"});
    ui->cb_AxisNum->setCurrentIndex(0);
}

// Enables the header row 0 when n is above 0 and the rows 1 to n, then puts the rows in use on
// defaults and the others on index 0. Rows that were already in use are reset as well. For axes
// with n = 2, row 1 gets the indexes 1 and 3 and row 2 gets 2 and 4, so PLS and DIR defaults do
// not overlap.
void NavigationDlg::setGridRows(QGridLayout *grid, int n, bool counters)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            QLayoutItem *item = grid->itemAtPosition(r, c);
            if (item && item->widget())
                item->widget()->setEnabled(r == 0 ? n > 0 : r <= n);
        }
        if (r == 0)
            continue;
        const size_t k = size_t(r - 1);
        if (r <= n) {
            if (counters)
                counterTypes[k]->setCurrentIndex(1);
            else {
                axisOutputs[2 * k]->setCurrentIndex(r);
                axisOutputs[2 * k + 1]->setCurrentIndex(n + r);
            }
        } else if (counters) {
            counterTypes[k]->setCurrentIndex(0);
            counterNames[k]->setCurrentIndex(0);
            counterInputs[k]->setCurrentIndex(0);
        } else {
            axisOutputs[2 * k]->setCurrentIndex(0);
            axisOutputs[2 * k + 1]->setCurrentIndex(0);
        }
    }
}

void NavigationDlg::on_cb_CounterNum_currentIndexChanged(const QString &text)
{
    // Clearing the box in initPages() can deliver an empty text here; toInt() then fails and the
    // rows are left alone.
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 0 && n <= 4)
        setGridRows(ui->gridLayout0, n, true);
}

void NavigationDlg::on_cb_AxisNum_currentIndexChanged(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 0 && n <= 4)
        setGridRows(ui->gridLayout2, n, false);
}

// Leaves one default name in the list, from channel k for row k, so that the defaults of the three
// rows do not compete for an input. nameClicked() fills in the full choice later.
void NavigationDlg::typeChanged(int k, const QString &text)
{
    static const char *const single[] = {"C235", "C237", "C239"};
    static const char *const ab[] = {"C252", "C253", "C254"};
    QComboBox *names = counterNames[size_t(k)];
    names->clear();
    if (text == tr("Single Phase"))
        names->addItem(QLatin1String(single[k]));
    else if (text == tr("A/B Phase"))
        names->addItem(QLatin1String(ab[k]));
    else
        names->addItem(nullText());
}

void NavigationDlg::nameChanged(int k, const QString &text)
{
    static const QHash<QString, QString> inputs = {
        {"C235", "X0"},    {"C236", "X1"}, {"C252", "X0/X1"}, {"C237", "X2"},   {"C238", "X3"},
        {"C253", "X2/X3"}, {"C239", "X4"}, {"C240", "X5"},    {"C254", "X4/X5"}};
    QComboBox *box = counterInputs[size_t(k)];
    if (!box)
        return; // the name lists change while the form is still being built
    box->clear();
    box->addItem(inputs.value(text, nullText()));
}

// Rebuilds the names on offer for row k without the channels that the other two rows hold. With
// C253 in another row, a single phase list loses C237 and C238 and keeps C235, C236, C239 and
// C240. There are three channels and at most two are taken, so at least one name remains.
void NavigationDlg::nameClicked(int k)
{
    QComboBox *names = counterNames[size_t(k)];
    const QString shown = names->currentText();
    names->clear();
    if (counterTypes[size_t(k)]->currentText() == tr("Single Phase"))
        names->addItems({"C235", "C236", "C237", "C238", "C239", "C240"});
    else
        names->addItems({"C252", "C253", "C254"});
    names->setCurrentIndex(0);
    for (int other = 0; other < 3; ++other) {
        if (other == k)
            continue;
        const int taken = channelOf(counterNames[size_t(other)]->currentText());
        // Runs backwards because removeItem() shifts the entries behind the removed one.
        for (int i = names->count() - 1; taken >= 0 && i >= 0; --i)
            if (channelOf(names->itemText(i)) == taken)
                names->removeItem(i);
    }
    // The rebuild lost the current entry, so it is looked up by text; a name no longer on offer
    // falls back to the first one.
    const int again = names->findText(shown);
    names->setCurrentIndex(again >= 0 ? again : 0);
}

bool NavigationDlg::inputUsable(int i) const
{
    const QString text = interruptButtons[size_t(i)]->text();
    if (i >= 8 && !isThirtyTwoPoints())
        return false;
    if (text == QLatin1String("X6") || text == QLatin1String("X7") ||
        text == QLatin1String("X16") || text == QLatin1String("X17"))
        return false;
    // An A/B counter shows two inputs in one text, so "X2/X3" is split and blocks both X2 and X3.
    for (QComboBox *input : counterInputs) {
        const QString used = input->currentText();
        if (used != nullText() && used.split(QLatin1Char('/')).contains(text))
            return false;
    }
    return true;
}

void NavigationDlg::setSelectedLook(QPushButton *b, bool selected)
{
    b->setStyleSheet(QLatin1String(selected ? kSelectedLook : kPlainLook));
}

// Runs in two passes because the second reads the check marks of the partners, which the first may
// still clear. Partners are eight positions apart: X0 at index 0 goes with X10 at index 8, and
// only one of them can be selected.
void NavigationDlg::refreshInterruptButtons()
{
    // An unusable input loses its selection: the frame must not name an input that a
    // counter owns or that the model lacks.
    for (int i = 0; i < 16; ++i) {
        QPushButton *b = interruptButtons[size_t(i)];
        if (!inputUsable(i)) {
            b->setChecked(false);
            // Set directly because a button that was not checked emits no toggled() signal.
            setSelectedLook(b, false);
            b->setEnabled(false);
        }
    }
    // A usable input is free unless its pair partner is selected.
    for (int i = 0; i < 16; ++i) {
        if (!inputUsable(i))
            continue;
        QPushButton *b = interruptButtons[size_t(i)];
        b->setEnabled(!interruptButtons[size_t((i + 8) % 16)]->isChecked());
    }
}

// Selecting X2 disables X12, and releasing it enables X12 again. inputUsable() is asked once more,
// since the partner may be absent on this model or owned by a counter.
void NavigationDlg::inputToggled(int i, bool checked)
{
    setSelectedLook(interruptButtons[size_t(i)], checked);
    const int partner = (i + 8) % 16;
    interruptButtons[size_t(partner)]->setEnabled(!checked && inputUsable(partner));
}

// Rebuilds the outputs on offer for one box: Y0 to Y4 for PLS, Y0 to Y7 for DIR, and Y10 to Y17 in
// addition for DIR on the larger model. The numbers are octal, which is why Y8 and Y9 do not
// occur.
void NavigationDlg::outputClicked(int i)
{
    QComboBox *box = axisOutputs[size_t(i)];
    const QString shown = box->currentText();
    box->clear();
    QStringList entries{nullText()};
    const bool pulse = i % 2 == 0;
    const int last = pulse ? 4 : 7;
    for (int y = 0; y <= last; ++y)
        entries << QStringLiteral("Y%1").arg(y);
    if (!pulse && isThirtyTwoPoints())
        for (int y = 10; y <= 17; ++y)
            entries << QStringLiteral("Y%1").arg(y);
    // Drops what the other seven boxes hold: with Y0 in PLS0, the list of DIR0 starts with NULL
    // and Y1. NULL itself is never dropped, since several boxes may be unset.
    for (int other = 0; other < 8; ++other) {
        const QString used = axisOutputs[size_t(other)]->currentText();
        if (other != i && used != nullText())
            entries.removeAll(used);
    }
    box->addItems(entries);
    const int again = box->findText(shown);
    box->setCurrentIndex(again >= 0 ? again : 0);
}

void NavigationDlg::on_cb_BDModel_currentIndexChanged(int index)
{
    const QString texts[] = {nullText(),
                             tr("QV05 digital module, 6-way digital input"),
                             tr("QV05 digital module, 6-way digital output"),
                             tr("QV05 digital module, 3-way digital input, 3-way digital output"),
                             tr("QV05 digital module, 2-way analog input, 3-way digital input"),
                             tr("QV05 analog module, 2-way analog output, 3-way digital input")};
    if (index >= 0 && index < 6)
        ui->lb_Describe->setText(texts[index]);
}

void NavigationDlg::moduleChanged(int s, int index)
{
    if (!moduleDescriptions[size_t(s)])
        return; // the form is still being built
    const QString descriptions[] = {
        nullText(),
        tr("QV90 digital module, 16-way digital input"),
        tr("QV90 digital module, 16-way digital output"),
        tr("QV90 digital module, 8-way digital input, 8-way digital output"),
        tr("QV90 digital module, 8-way digital input, 8-way relay output"),
        tr("QV90 analog module, 4-way analog input, 4-way analog input")};
    const QString powers[] = {nullText(),
                              QStringLiteral("0.2"),
                              QStringLiteral("0.2"),
                              QStringLiteral("0.2"),
                              QStringLiteral("0.5"),
                              QStringLiteral("0.5")};
    // An index outside the tables, such as -1 for no selection, shows NULL in both labels instead
    // of reading past the arrays.
    const bool known = index >= 0 && index < 6;
    moduleDescriptions[size_t(s)]->setText(known ? descriptions[index] : nullText());
    modulePowers[size_t(s)]->setText(known ? powers[index] : nullText());
    QToolButton *b = slotButtons[size_t(s)];
    if (index > 0) {
        b->setIcon(tv::resourceIcon(QStringLiteral(":/images/navigation_Extend.png")));
        b->setIconSize(QSize(60, 60));
    } else {
        b->setIcon(QIcon());
    }
}

// A box that already stands at index 0 emits no change signal, so the labels are reset here
// directly.
void NavigationDlg::emptySlot(int s)
{
    moduleBoxes[size_t(s)]->setCurrentIndex(0);
    moduleDescriptions[size_t(s)]->setText(nullText());
    modulePowers[size_t(s)]->setText(nullText());
}

// The counters may have taken or released inputs since the last visit, so the buttons are brought
// up to date before page 1 shows.
void NavigationDlg::on_pb0_Down_clicked()
{
    refreshInterruptButtons();
    ui->stackedWidget->setCurrentIndex(1);
}

void NavigationDlg::on_pb1_Up_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
}

void NavigationDlg::on_pb1_Down_clicked()
{
    ui->stackedWidget->setCurrentIndex(2);
}

void NavigationDlg::on_pb2_Up_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
}

// The smaller model skips page 3; on_pb4_Up_clicked() must skip it in the same way on the way
// back.
void NavigationDlg::on_pb2_Down_clicked()
{
    ui->stackedWidget->setCurrentIndex(isThirtyTwoPoints() ? 3 : 4);
}

void NavigationDlg::on_pb3_Up_clicked()
{
    ui->stackedWidget->setCurrentIndex(2);
}

void NavigationDlg::on_pb3_Down_clicked()
{
    ui->stackedWidget->setCurrentIndex(4);
}

void NavigationDlg::on_pb4_Up_clicked()
{
    ui->stackedWidget->setCurrentIndex(isThirtyTwoPoints() ? 3 : 2);
}

// The caption is the state: finish() sets "Communication Test" when there is no connection, and
// the next press opens the port settings. Whatever comes of them, the caption returns to "Finish"
// and a further press tries again. The texts compared and set must therefore stay the same.
void NavigationDlg::on_pb4_Ok_clicked()
{
    if (ui->pb4_Ok->text() == tr("Communication Test")) {
        auto *settings = new commConfigDlg(this);
        settings->initPortSettings();
        tv::ui::execDialog(settings);
        ui->pb4_Ok->setText(tr("Finish"));
        tv::ui::setFittingWidth(ui->pb4_Ok, 121);
        return;
    }
    finish();
}

navigation::NavigationChoices NavigationDlg::choices() const
{
    navigation::NavigationChoices c;
    // The index serves as the count because initPages() lists the numbers from 0 upwards without
    // gaps; the same holds for axisCount.
    c.counterCount = ui->cb_CounterNum->currentIndex();
    for (size_t k = 0; k < 3; ++k)
        c.counterNames[k] = counterNames[k]->currentText();
    for (QPushButton *b : interruptButtons)
        if (b->isChecked())
            c.selectedInputs << b->text();
    c.axisCount = ui->cb_AxisNum->currentIndex();
    for (size_t i = 0; i < 8; ++i)
        c.axisOutputs[i] = axisOutputs[i]->currentText();
    c.board = ui->cb_BDModel->currentText();
    for (size_t s = 0; s < 8; ++s)
        c.slotModules[s] = moduleBoxes[s]->currentText();
    return c;
}

// Writes the tables first and contacts the controller afterwards, so the choices are kept even
// without a connection. A failed write only warns and goes on. If the connection test fails, the
// dialog stays open, and the next attempt replaces the rows already written.
void NavigationDlg::finish()
{
    clearBeforeInsert = true;
    const navigation::NavigationChoices chosen = choices();
    QString problem;
    if (!navigation::writeTables(chosen, axisDb, boardDb, extensionDb, &problem)) {
        spdlog::error("NavigationDlg: the configuration tables were not written: {}",
                      problem.toStdString());
        // The controller may still take the choices; the project does not hold them.
        tv::ui::warning(this, tr("Warning"),
                        tr("The choices could not be kept in the project: %1").arg(problem));
    }

    communication *link = communication::instance();
    if (!link || !link->testConnection()) {
        ui->pb4_Ok->setText(tr("Communication Test"));
        tv::ui::setFittingWidth(ui->pb4_Ok, 138);
        return;
    }
    // Built here, on the GUI thread; the communication thread gets its own copy.
    const QByteArray frame = navigation::configFrame(navigation::configRecord(chosen));
    link = communication::instance();
    if (link)
        link->exchangeWithFunctions(
            [frame](char *buffer, int &length) { return getSendData(frame, buffer, length); },
            [this](char *reply, int length) { return dealRcvData(reply, length); });
}

// Copies the finished frame into the link's buffer and reports its size through length. The limit
// is what keeps memcpy() inside the buffer.
bool NavigationDlg::getSendData(const QByteArray &frame, char *buffer, int &length)
{
    // The link's send buffer holds 2048 bytes; the frame is far shorter.
    length = qMin(frame.size(), 2048);
    std::memcpy(buffer, frame.constData(), size_t(length));
    spdlog::info("Navigation.getSendData: {}", hexText(buffer, length).toStdString());
    return true;
}

// Returns false for a good reply as well as for a bad one; the outcome travels through success()
// and error(). It shows no message itself, because it is called by the communication link.
bool NavigationDlg::dealRcvData(char *reply, int length)
{
    spdlog::info("NavigationDlg.dealRcvData: {}", hexText(reply, length).toStdString());
    const QString reason = navigation::replyProblem(reply, length);
    if (reason.isEmpty()) {
        emit success();
    } else {
        spdlog::warn("exception: {0}", reason.toStdString());
        emit error();
    }
    return false;
}

void NavigationDlg::successSlot()
{
    spdlog::info("Navigation Config Success");
    tv::ui::information(this, tr("Tip"), tr("Navigation Config Success!!!"));
    close();
}

// A rejected reply closes the dialog too, unlike a failed connection test, after which the user
// can try again. The tables written by finish() are not rolled back.
void NavigationDlg::errorSlot()
{
    spdlog::info("Navigation Config Error");
    tv::ui::warning(this, tr("Warning"), tr("Navigation Config Failed!!!"));
    close();
}
