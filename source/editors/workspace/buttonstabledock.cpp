/*
 * Fills a dock widget with a grid of two columns and five rows of shortcut buttons, whose clicks
 * lead to signals or, for one button, to a callback. The index in kButtons ties everything
 * together: it selects the definition, the created button and the click handler. The constructor
 * leaves the frame empty; buildButtons() fills it and may be called again, since it clears the
 * earlier buttons first. Texts are set apart from creation, in retranslate(), so they can follow a
 * change of language.
 */
#include "buttonstabledock.h"

#include "plc.h"
#include "project.h"
#include "projecttreemodel.h"

#include <QFrame>
#include <QGridLayout>
#include <QMainWindow>
#include <QPixmap>
#include <QToolButton>

namespace {

struct ButtonDef
{
    int row;
    int column;
    const char *text;
    const char *icon;
};

// The order is fixed by the handlers array and by the indexes 6, 7 and 9 in buildButtons(); a new
// entry needs its handler at the same place. QT_TR_NOOP only marks the texts, and retranslate()
// translates them.
const ButtonDef kButtons[] = {
    {0, 0, QT_TR_NOOP("Program\nBlock"), ":/images/quick_program.png"},
    {0, 1, QT_TR_NOOP("Comm Config"), ":/images/quick_comunication.png"},
    {1, 0, QT_TR_NOOP("Symbol\nTable"), ":/images/quick_symbol.png"},
    {1, 1, QT_TR_NOOP("Component\nMonitoring\nTable"), ":/images/quick_monitor.png"},
    {2, 0, QT_TR_NOOP("Cross\nReference\nTable"), ":/images/quick_reference.png"},
    {2, 1, QT_TR_NOOP("System\nParameter"), ":/images/quick_system.png"},
    {3, 0, QT_TR_NOOP("Module\nConfig"), ":/images/quick_module.png"},
    {3, 1, QT_TR_NOOP("State Table"), ":/images/quick_state.png"},
    {4, 0, QT_TR_NOOP("PID Config"), ":/images/quick_pidconfig.png"},
    {4, 1, QT_TR_NOOP("PID Control"), ":/images/quick_pidcontrol.png"},
};

} // namespace

ButtonsTableDock::ButtonsTableDock(QMainWindow *window)
    : QDockWidget(window)
    , m_frame(new QFrame(this))
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // The same object name as the project tree dock: the saved window layouts know it so.
    setObjectName(QStringLiteral("m_projectTreeDock"));
    setStyleSheet(QStringLiteral(
        "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: "
        "#aca899; border: 1px solid rgb(72,72,72);}"));
    window->addDockWidget(Qt::RightDockWidgetArea, this, Qt::Vertical);
    setMinimumSize(200, 200);
    QPalette palette = m_frame->palette();
    palette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    m_frame->setPalette(palette);
    // Without this the frame would not fill itself with the white window brush.
    m_frame->setAutoFillBackground(true);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    setWidget(m_frame);
    retranslate();
}

void ButtonsTableDock::buildButtons()
{
    // A widget takes only one layout, so the old grid has to go before a new one is put on the
    // frame.
    if (m_grid)
        clearButtons();
    m_grid = new QGridLayout(m_frame);
    for (const ButtonDef &def : kButtons) {
        auto *b = new QToolButton(this);
        m_grid->addWidget(b, def.row, def.column, Qt::AlignHCenter);
        b->setFixedSize(90, 60);
        m_buttons.append(b);
    }
    // Hardware without module slots has nothing to configure; the state table and the
    // PID control have no window yet.
    m_buttons.at(6)->setEnabled(ProjectTreeModel::moduleConfigOffered());
    m_buttons.at(7)->setEnabled(false);
    m_buttons.at(9)->setEnabled(false);
    m_filler = new QWidget(m_frame);
    m_grid->addWidget(m_filler, 5, 0, 2, 4);
    for (int r = 0; r < 5; ++r) {
        m_grid->setRowMinimumHeight(r, 60);
        m_grid->setRowStretch(r, 1);
    }
    m_grid->setRowMinimumHeight(5, 10);
    // The filler row takes up spare height: it has 4 of the 9 stretch parts, the button rows 1
    // each.
    m_grid->setRowStretch(5, 4);
    m_grid->setColumnMinimumWidth(0, 90);
    m_grid->setColumnMinimumWidth(1, 90);
    m_grid->setSpacing(5);

    using Slot = void (ButtonsTableDock::*)();
    const Slot handlers[] = {&ButtonsTableDock::onBtn0Clicked, &ButtonsTableDock::onBtn1Clicked,
                             &ButtonsTableDock::onBtn2Clicked, &ButtonsTableDock::onBtn3Clicked,
                             &ButtonsTableDock::onBtn4Clicked, &ButtonsTableDock::onBtn5Clicked,
                             &ButtonsTableDock::onBtn6Clicked, &ButtonsTableDock::onBtn7Clicked,
                             &ButtonsTableDock::onBtn8Clicked, &ButtonsTableDock::onBtn9Clicked};
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        const QPixmap pixmap(QLatin1String(kButtons[i].icon));
        b->setIcon(QIcon(pixmap));
        b->setIconSize(pixmap.size());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setStyleSheet(QStringLiteral(
            "QToolButton{background:transparent; border: none;}QToolButton::hover{background:"
            "rgba(0,0,255,100); color:#ffffff};"));
        connect(b, &QToolButton::clicked, this, handlers[i]);
    }
    // Comes last because the button sizes are computed from icon, style and text together.
    retranslate();
}

void ButtonsTableDock::clearButtons()
{
    // Deleting a layout does not delete its widgets, so the buttons and the filler are deleted on
    // their own. Resetting m_grid tells buildButtons() that nothing is left to clear.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    delete m_filler;
    m_filler = nullptr;
    delete m_grid;
    m_grid = nullptr;
}

void ButtonsTableDock::retranslate()
{
    setWindowTitle(tr("Quick Button"));
    toggleViewAction()->setText(tr("Quick Button"));
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        // Set before sizeHint() is asked, which depends on it: a hint of 104 by 56 gives a button
        // of 104 by 60.
        b->setText(tr(kButtons[i].text));
        // Wider than the usual button where the text needs it.
        b->setFixedSize(QSize(90, 60).expandedTo(b->sizeHint()));
    }
}

// Code mode 2 wins over the PLC series; without a project the series alone decides.
void ButtonsTableDock::onBtn0Clicked()
{
    const project *p = project::instance();
    if (p && p->codeMode() == 2)
        emit showMiddleWnd(QString(), 6);
    else if (isRZ50Series())
        emit showMiddleWnd(QStringLiteral("MAIN"), 8);
    else
        emit showMiddleWnd(QStringLiteral("MAIN"), 0);
}

void ButtonsTableDock::onBtn1Clicked()
{
    if (m_commConfig)
        m_commConfig();
}

void ButtonsTableDock::onBtn2Clicked()
{
    // The symbol table and the monitoring table share this signal; 1 and 2 tell them apart.
    emit monitoringTable(1);
}

void ButtonsTableDock::onBtn3Clicked()
{
    emit monitoringTable(2);
}

void ButtonsTableDock::onBtn4Clicked()
{
    emit showMiddleWnd(tr("Cross Reference Table"), 4);
}

void ButtonsTableDock::onBtn5Clicked()
{
    emit showSystemParameterDlg();
}

// The button is enabled or disabled when buildButtons() runs, so a change in what the hardware
// offers shows after the next call.
void ButtonsTableDock::onBtn6Clicked()
{
    emit moduleConfig();
}

// buildButtons() disables this button and the one at index 9, so no click arrives here while they
// stay disabled.
void ButtonsTableDock::onBtn7Clicked()
{
    emit stateTable();
}

void ButtonsTableDock::onBtn8Clicked()
{
    emit PIDConfig();
}

void ButtonsTableDock::onBtn9Clicked()
{
    emit PIDControl();
}
