/*
 * Lets the user edit a cam table's ID, axis ranges, pitch and initial motion, and hands the result
 * over only if it passes the cam's rules. Each editable field writes its parsed text into a member
 * copy as it changes, with no judgement beyond the cap on the master maximum. confirmSlot then
 * checks the copies, together with the key nodes when there are some, and either warns and stays
 * open or emits the values and the ID before closing. Cancelling emits neither signal, so the
 * copies are simply dropped.
 */
#include "camconfigdlg.h"

#include "cammodel.h"
#include "camrecords.h"
#include "globalstate.h"
#include "numbertext.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr0(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

camConfigDlg::camConfigDlg(int camId, double masterMax, double slaveMin, double slaveMax,
                           int masterUnit, int slaveUnit, double pitch, double initialVelocity,
                           double initialAcceleration, double cycleTime, QWidget *parent)
    : QDialog(parent)
    , m_camId(camId)
    , m_masterMax(masterMax)
    , m_masterUnit(masterUnit)
    , m_pitch(pitch)
    , m_slaveMax(slaveMax)
    , m_slaveMin(slaveMin)
    , m_slaveUnit(slaveUnit)
    , m_initialVelocity(initialVelocity)
    , m_initialAcceleration(initialAcceleration)
    , m_cycleTime(cycleTime)
{
    createWidgets();
}

// Fills the widgets from the members, so the constructor must have set those first. Signals are
// connected after the starting values are in place; building the dialog therefore runs no value
// slot and leaves the members as given.
void camConfigDlg::createWidgets()
{
    auto *main = new QGridLayout;

    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(10);
    idRow->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "CAM ID:")), this));
    m_idCombo = new QComboBox(this);
    // IDs other tables of the project carry are not offered; the table's own always is.
    QStringList names;
    getCamTableNames(names);
    for (int i = 1; i <= 64; ++i) {
        // The ID is read off the end of the table name: "Cam(15)" takes 15 but not 5, since the
        // opening bracket is part of the match.
        bool taken = false;
        for (const QString &n : qAsConst(names))
            taken = taken || n.endsWith(QStringLiteral("(%1)").arg(i));
        if (i == m_camId || !taken)
            m_idCombo->addItem(QString::number(i));
    }
    const int own = m_idCombo->findText(QString::number(m_camId));
    m_idCombo->setCurrentIndex(own >= 0 ? own : 0);
    connect(m_idCombo, &QComboBox::currentTextChanged, this, &camConfigDlg::idValueSlot);
    idRow->addWidget(m_idCombo);
    main->addLayout(idRow, 0, 0, 1, 2);

    const auto edit = [this](double v, void (camConfigDlg::*slot)(const QString &)) {
        auto *e = new QLineEdit(tv::exactNumberText(v), this);
        connect(e, &QLineEdit::textChanged, this, slot);
        return e;
    };

    auto *master = new QGroupBox(tr0(QT_TRANSLATE_NOOP("QObject", "Master Axis")), this);
    auto *mg = new QGridLayout(master);
    mg->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Min:")), master), 0, 0);
    QLineEdit *minEdit = edit(m_masterMin, &camConfigDlg::masterMinSlot);
    // Typing cannot move the master minimum; it is still sent with the other values on
    // confirmation.
    minEdit->setReadOnly(true);
    mg->addWidget(minEdit, 0, 1);
    mg->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Max:")), master), 1, 0);
    // Kept as a member because masterMaxSlot writes the capped value back into it.
    m_masterMaxEdit = edit(m_masterMax, &camConfigDlg::masterMaxSlot);
    mg->addWidget(m_masterMaxEdit, 1, 1);
    mg->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Pitch")), master), 3, 0);
    mg->addWidget(edit(m_pitch, &camConfigDlg::masterPtichtSlot), 3, 1);
    main->addWidget(master, 1, 0, 1, 2);

    auto *slave = new QGroupBox(tr0(QT_TRANSLATE_NOOP("QObject", "Slave Axis")), this);
    auto *sg = new QGridLayout(slave);
    sg->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Min:")), slave), 0, 0);
    sg->addWidget(edit(m_slaveMin, &camConfigDlg::slaveMinSlot), 0, 1);
    sg->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Max:")), slave), 1, 0);
    sg->addWidget(edit(m_slaveMax, &camConfigDlg::slaveMaxSlot), 1, 1);
    sg->addWidget(new QWidget(slave), 3, 0, 2, 1);
    main->addWidget(slave, 1, 2, 1, 2);

    auto *initial = new QGroupBox(tr0(QT_TRANSLATE_NOOP("QObject", "Initial data")), this);
    auto *iv = new QVBoxLayout(initial);
    // The speeds are the slave's: in its unit (millimetres for a code without a name).
    const QString slaveUnit = cam::unitText(m_slaveUnit);
    const QString unit =
        (slaveUnit.isEmpty() ? tr0(QT_TRANSLATE_NOOP("QObject", "Millimeter")) : slaveUnit) +
        QLatin1Char('/') + tr0(QT_TRANSLATE_NOOP("QObject", "second"));
    const auto row = [&](QLineEdit *e, const QString &label) {
        auto *h = new QHBoxLayout;
        h->addWidget(e, 0);
        auto *l = new QLabel(label, initial);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        h->addWidget(l, 1);
        h->addSpacing(80);
        iv->addLayout(h);
    };
    iv->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Initial velocity")), initial));
    row(edit(m_initialVelocity, &camConfigDlg::initVerSlot), unit);
    iv->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "Initial Acceleration")), initial));
    row(edit(m_initialAcceleration, &camConfigDlg::initAccSlot), unit);
    iv->addWidget(new QLabel(tr0(QT_TRANSLATE_NOOP("QObject", "CAM Cycle Time")), initial));
    row(edit(m_cycleTime, &camConfigDlg::cycleTimeSlot),
        tr0(QT_TRANSLATE_NOOP("QObject", "second")));
    main->addWidget(initial, 5, 0, 5, 5);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(200);
    auto *confirm = new QPushButton(tr0(QT_TRANSLATE_NOOP("QObject", "Confirm")), this);
    auto *cancel = new QPushButton(tr0(QT_TRANSLATE_NOOP("QObject", "Cancel")), this);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    main->addLayout(buttons, 11, 0, 1, 4);
    connect(confirm, &QPushButton::clicked, this, &camConfigDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setLayout(main);
}

void camConfigDlg::idValueSlot(const QString &text)
{
    m_camId = text.toInt();
}

// Caps the master maximum while typing. Entering 3000000000 stores 2147483647 and replaces the
// text, which calls this slot again; the second pass gets exactly the cap, which is not above it,
// and so ends there.
void camConfigDlg::masterMaxSlot(const QString &value)
{
    const double v = value.toDouble();
    if (v > 2147483647.0) {
        m_masterMax = 2147483647.0;
        m_masterMaxEdit->setText(QStringLiteral("2147483647"));
    } else {
        m_masterMax = v;
    }
}

void camConfigDlg::masterMinSlot(const QString &value)
{
    m_masterMin = value.toDouble();
}

void camConfigDlg::masterUnitSlot(int index)
{
    m_masterUnit = index;
}

// On confirmation nodesUnder gives this one pitch to every key node.
void camConfigDlg::masterPtichtSlot(const QString &value)
{
    m_pitch = value.toDouble();
}

// Neither slave limit is tested while typing, because the pair may not fit together until both are
// entered; confirmSlot holds the nodes against the range.
void camConfigDlg::slaveMaxSlot(const QString &value)
{
    m_slaveMax = value.toDouble();
}

void camConfigDlg::slaveMinSlot(const QString &value)
{
    m_slaveMin = value.toDouble();
}

void camConfigDlg::slaveUnitSlot(int index)
{
    m_slaveUnit = index;
}

void camConfigDlg::initVerSlot(const QString &value)
{
    m_initialVelocity = value.toDouble();
}

void camConfigDlg::initAccSlot(const QString &value)
{
    m_initialAcceleration = value.toDouble();
}

void camConfigDlg::cycleTimeSlot(const QString &value)
{
    m_cycleTime = value.toDouble();
}

// The checks build on each other: nodesProblem expects settings that keep their rules, and
// profileProblem is asked about the curve only once its nodes have passed. The first reason found
// is the one shown.
void camConfigDlg::confirmSlot()
{
    // The rules a node file's settings keep too, for the values as the diagram takes
    // them from the texts sent (which keep every digit).
    cam::ChartSettings s;
    s.masterMax = tv::exactNumberText(m_masterMax).toDouble();
    s.slaveMin = tv::exactNumberText(m_slaveMin).toDouble();
    s.slaveMax = tv::exactNumberText(m_slaveMax).toDouble();
    s.pitch = tv::exactNumberText(m_pitch).toDouble();
    s.initialVelocity = tv::exactNumberText(m_initialVelocity).toDouble();
    s.initialAcceleration = tv::exactNumberText(m_initialAcceleration).toDouble();
    s.cycleTime = tv::exactNumberText(m_cycleTime).toDouble();
    s.masterUnit = m_masterUnit;
    s.slaveUnit = m_slaveUnit;
    QString problem = cam::settingsProblem(s);
    // The key nodes under the new settings: a master maximum at or below an earlier node,
    // or a slave range without a node's slave position, would leave a table that no
    // longer keeps its rules (and whose node file is refused).
    if (problem.isEmpty() && !m_nodes.isEmpty()) {
        // Works on adjusted copies; m_nodes stays as it was. With nodes at 90, 180 and 360, a new
        // maximum of 180 moves the last one to 180, which is no longer above its neighbour, so the
        // change is refused.
        const QList<_sMC_CamNode> nodes = cam::nodesUnder(m_nodes, s);
        problem = cam::nodesProblem(nodes, s);
        if (problem.isEmpty())
            problem = CamModel::profileProblem(s, nodes);
    }
    if (!problem.isEmpty()) {
        // Returning without accept() keeps the dialog open with the typed values, so the user can
        // correct them.
        tv::ui::warning(this, tr0(QT_TRANSLATE_NOOP("QObject", "Warning")), problem,
                        QMessageBox::Yes);
        return;
    }
    // The ten texts carry no labels and are told apart by position: maximum before minimum for
    // both axes, with the pitch between the master unit and the slave maximum. A change of order
    // here must be matched in the connected slot.
    emit axisValueChangedSignal(
        {tv::exactNumberText(m_masterMax), tv::exactNumberText(m_masterMin),
         QString::number(m_masterUnit), tv::exactNumberText(m_pitch),
         tv::exactNumberText(m_slaveMax), tv::exactNumberText(m_slaveMin),
         QString::number(m_slaveUnit), tv::exactNumberText(m_initialVelocity),
         tv::exactNumberText(m_initialAcceleration), tv::exactNumberText(m_cycleTime)});
    // Both signals go out before accept(), so directly connected slots have finished when the
    // dialog closes.
    emit camTableIdChangedSignal(m_camId);
    accept();
}
