/*
 * A dialog for editing one trace address, with its name, type and colour, and a plot panner
 * limited to horizontal drags. In the dialog the name drives the type list: each text change runs
 * onTextChanged(), which turns the name to upper case and offers the types that suit its leading
 * letters. Confirming closes the dialog only when the name is not empty and passes m_check, if one
 * is set. The caller then reads the result through regName() and regType().
 */
#include "traceaddrdlg.h"

#include "userinteraction.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// Each arg() call fills the lowest numbered marker left, so the colour parts must be supplied in
// the order red, green, blue.
const QString ButtonStyle = QStringLiteral("border:1px solid grey; background: rgb(%1, %2, %3);");

} // namespace

EditAddrDlg::EditAddrDlg(const QColor &color, QWidget *parent)
    : baseDlg(QObject::tr("Edit Addr"), parent)
    , m_color(color)
    , m_name(new QLineEdit(this))
    , m_type(new QComboBox(this))
    , m_colorButton(new QPushButton(this))
    , m_confirm(new QPushButton(QObject::tr("Confirm"), this))
    , m_cancel(new QPushButton(QObject::tr("Cancel"), this))
{
    setStyleSheet(QStringLiteral("QComboBox{border:1px solid grey; background: white}"));
    m_name->setFixedSize(100, 22);
    m_name->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[0-9a-zA-Z]+$"), Qt::CaseSensitive, QRegExp::RegExp), this));
    m_type->setView(new QListView(m_type));
    m_type->addItems({"BIT", "WORD", "DWORD", "FLOAT"});
    m_colorButton->setFixedSize(100, 22);
    paintButton(m_color);

    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    grid->addWidget(new QLabel(QObject::tr("Reg Name:"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QObject::tr("Type:"), this), 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(new QLabel(QObject::tr("Color:"), this), 2, 0);
    grid->addWidget(m_colorButton, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(40);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    setTabOrder(m_name, m_confirm);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, &EditAddrDlg::onTextChanged);
    connect(m_colorButton, &QPushButton::clicked, this, &EditAddrDlg::onColorClicked);
    connect(m_confirm, &QPushButton::clicked, this, &EditAddrDlg::onComfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
}

EditAddrDlg::~EditAddrDlg() = default;

void EditAddrDlg::paintButton(const QColor &color)
{
    const QColor rgb = color.toRgb();
    m_colorButton->setStyleSheet(ButtonStyle.arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()));
}

// The name has to be set before the type: setText() runs onTextChanged(), which may rebuild the
// type list and select its first entry. A type that the list for this name does not offer is
// ignored, for example BIT with D10.
void EditAddrDlg::setValues(const QString &name, const QString &type, const QColor &color)
{
    m_name->setText(name);
    const int i = m_type->findText(type);
    if (i >= 0)
        m_type->setCurrentIndex(i);
    paintButton(color);
}

QString EditAddrDlg::regName() const
{
    return m_name->text();
}

QString EditAddrDlg::regType() const
{
    return m_type->currentText();
}

void EditAddrDlg::onTextChanged(const QString &text)
{
    const QString upper = text.toUpper();
    // Lower-case input is replaced and handled by the nested call, so the code below sees
    // upper-case text only. The second pass finds nothing to change, which ends the recursion.
    if (upper != text) {
        m_name->setText(upper); // comes back here with the upper-case text
        return;
    }
    QStringList items;
    // SD has to be tested before the single S further down. While SD10 is being typed, "S" first
    // offers BIT alone, and "SD" then switches to the word types.
    if (text.startsWith(QLatin1String("SD")) || text.startsWith(QLatin1Char('D')) ||
        text.startsWith(QLatin1Char('R')) || text.startsWith(QLatin1Char('V')) ||
        text.startsWith(QLatin1Char('Z'))) {
        // A data register holds a word unless the user says otherwise, as in the
        // monitor tables.
        items = QStringList{"WORD", "DWORD", "FLOAT"};
    } else if (text.startsWith(QLatin1Char('X')) || text.startsWith(QLatin1Char('Y')) ||
               text.startsWith(QLatin1Char('M')) || text.startsWith(QLatin1Char('S'))) {
        items = QStringList{"BIT"};
    } else {
        items = QStringList{"BIT", "WORD", "DWORD", "FLOAT"};
    }
    // Typing on within one device class keeps the chosen type.
    if (m_type->count() == items.size())
        return;
    m_type->clear();
    m_type->addItems(items);
    m_type->setCurrentIndex(0);
}

void EditAddrDlg::onColorClicked()
{
    QColorDialog dialog(m_color, this);
    if (tv::ui::execDialog(&dialog) != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    paintButton(m_color);
}

// Both failures return without accept(), so the dialog stays open with the input intact. Without
// an m_check function any name that is not empty is accepted.
void EditAddrDlg::onComfirm()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        tv::ui::warning(this, QObject::tr("Warnning"),
                        QObject::tr("The input reg can not be empty !"), QMessageBox::Yes,
                        QMessageBox::NoButton);
        return;
    }
    if (m_check && !m_check(name)) {
        tv::ui::warning(this, QObject::tr("Warnning"), QObject::tr("The input reg is invalid !"),
                        QMessageBox::Yes, QMessageBox::NoButton);
        return;
    }
    accept();
}

CustomQwtPlotPanner::CustomQwtPlotPanner(QWidget *canvas)
    : QwtPlotPanner(canvas)
{}

void CustomQwtPlotPanner::widgetMousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
    QwtPlotPanner::widgetMousePressEvent(event);
}

void CustomQwtPlotPanner::widgetMouseMoveEvent(QMouseEvent *event)
{
    // A move counts only while the pointer is at the height where the button went down. After a
    // press at y 50, a move to y 50 pans, and one to y 51 is dropped whole rather than reduced to
    // its horizontal part.
    if (event->pos().y() == m_pressPos.y())
        QwtPlotPanner::widgetMouseMoveEvent(event);
}
