/*
 * Asks for a new controller type, and for a point count where the current model is of the RZ50
 * family, then has the user confirm the consequences. buildLayout() fills the combos from the
 * modelchange rules and preselects an entry; the combo signals then keep chosenType and
 * chosenPoints in step. confirmSlot() accepts only a real change that the user agrees to, and
 * selection() hands over the result. The project itself is only read here.
 */
#include "plctypemodifydlg.h"

#include "controllerversion.h"
#include "modelchangerules.h"
#include "plc.h"
#include "project.h"
#include "userinteraction.h"

#include <QApplication>
#include <QFontMetrics>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

PLCTypeModifyDlg::PLCTypeModifyDlg(QWidget *parent)
    : baseDlg(tr("PLC Type Modify"), parent)
{
    buildLayout();
    // Wide enough for the title beside the title bar's buttons.
    setMinimumWidth(QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) + 120);
}

void PLCTypeModifyDlg::buildLayout()
{
    const specificPLC *plc = specificPLC::instance();
    const project *p = project::instance();
    // Missing controller data gives an empty model and false flags, and the rules in modelchange
    // still decide which types are offered.
    modelchange::Current current;
    current.model = plc ? plc->getModel() : QString();
    current.qvSeries = plc && plc->isQVSeries();
    current.qvKnown =
        plc && (plc->isQV20OrQV35_16() || plc->isQVSeries_30() || plc->isQVSeries_35());

    auto *typeLabel = new QLabel(tr("PLC type:"), this);
    typeCombo = new QComboBox(this);
    typeCombo->addItems(modelchange::offers(current));
    typeCombo->setFixedWidth(140);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(typeLabel, 1);
    typeRow->addWidget(typeCombo, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    chosenPoints = p ? p->pointCount() : QString();
    // The points combo exists only when the current model is of this family, whatever type is
    // picked later. currentText() and confirmSlot() therefore test the pointer before using it.
    if (tv::ControllerModel(current.model).isRZ50Family()) {
        auto *pointsLabel = new QLabel(tr("Points:"), this);
        pointsCombo = new QComboBox(this);
        pointsCombo->addItems(modelchange::pointChoices(QStringLiteral("RZ50")));
        pointsCombo->setFixedWidth(140);
        connect(pointsCombo, &QComboBox::currentTextChanged, this,
                &PLCTypeModifyDlg::PLCPointChanged);
        if (chosenPoints == QLatin1String("60TD")) {
            pointsCombo->setCurrentIndex(1);
        } else {
            // Row 0 is already current after filling, so no signal comes and chosenPoints has to
            // be set by hand. It also replaces a project count other than "60TD" with "32TD".
            pointsCombo->setCurrentIndex(0);
            chosenPoints = QStringLiteral("32TD");
        }
        auto *pointsRow = new QHBoxLayout;
        pointsRow->addWidget(pointsLabel, 1);
        pointsRow->addWidget(pointsCombo, 2);
        layout->addLayout(pointsRow);
    }
    layout->addSpacing(10);
    auto *confirm = new QPushButton(tr("Confirm"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(60);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(confirm, &QPushButton::clicked, this, &PLCTypeModifyDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &PLCTypeModifyDlg::reject);
    connect(typeCombo, &QComboBox::currentTextChanged, this, &PLCTypeModifyDlg::currentText);

    const bool qvProject = p && p->isQVSeries();
    QStringList items;
    for (int i = 0; i < typeCombo->count(); ++i)
        items << typeCombo->itemText(i);
    const int first =
        modelchange::preselection(items, qvProject, p ? p->plcUID() : QString(), current.model);
    // Selecting the current item again does not signal: the points keep the project's.
    typeCombo->setCurrentIndex(first);
    // Set directly because currentText() runs only if the preselection moved the combo to a
    // different text.
    chosenType = typeCombo->currentText();
}

// A new type brings its own list of points, so an earlier choice of points is dropped for the
// first entry. Refilling the combo signals PLCPointChanged(), which updates chosenPoints along the
// way.
void PLCTypeModifyDlg::currentText(const QString &text)
{
    chosenType = text;
    if (!pointsCombo)
        return;
    pointsCombo->clear();
    pointsCombo->addItems(modelchange::pointChoices(text));
    pointsCombo->setEnabled(modelchange::pointsChoosable(text));
    pointsCombo->setCurrentIndex(0);
}

void PLCTypeModifyDlg::PLCPointChanged(const QString &text)
{
    chosenPoints = text;
}

// Meant to be read after the dialog was accepted; the members also follow the combos while it is
// open, so a cancelled dialog returns values too.
void PLCTypeModifyDlg::selection(QString &type, QString &points) const
{
    type = chosenType;
    points = chosenPoints;
}

// Reads the combos once more, so the decision rests on what is shown. No open project, or a choice
// equal to the project's present type and points, ends as a cancel, and the caller has no
// conversion to do.
void PLCTypeModifyDlg::confirmSlot()
{
    chosenType = typeCombo->currentText();
    if (pointsCombo)
        chosenPoints = pointsCombo->currentText();
    const project *p = project::instance();
    if (!p || modelchange::isNoChange(p->isQVSeries(), p->plcUID(), p->plcType(), p->pointCount(),
                                      chosenType, chosenPoints)) {
        reject();
        return;
    }
    const QString text =
        tr("Do you change the PLC type?\nAccording to the change of the target PLC type:%1 , "
           "the data is modified as follows:                                            \n"
           "                               \nDelete the soft element setting beyond the "
           "range.\n.Annotation                                \n                                "
           "\nChange the default value.\n.Connection target                                \n"
           "                                \nChange the setting of the change target PLC "
           "type.\n.PLC parameters                                \n                           "
           "     \nIn the program, when changing the instruction that is not supported by the "
           "target PLC type, the program will delete the instruction.                          "
           "       \nPlease use it with caution.                                \nAfter you "
           "change the PLC type, confirm the program.")
            .arg(chosenType);
    // Declining the warning closes this dialog as well; it does not lead back to the selection.
    if (tv::ui::warning(this, tr("Type Modify"), text, QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Ok) == QMessageBox::Ok)
        accept();
    else
        reject();
}
