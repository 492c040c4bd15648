#pragma once

#include "wndtype.h"

#include <QObject>
#include <QMdiArea>
#include <QPointer>
#include <QVector>

#include <functional>

class CommandRegistry;
class QAction;
class QActionGroup;
class QDialog;

class QWidget;

// The Setting group: the Option command and the two language actions (which no menu
// shows; the language is chosen in the option dialog).
class ActionSetting : public QObject
{
    Q_OBJECT
public:
    using DialogFactory = std::function<QDialog *(QWidget *parent)>;
    explicit ActionSetting(QObject *parent = nullptr);
    // Registers the Option command and the two languages under their "setting." ids.
    void registerCommands(CommandRegistry &registry) const;

    QActionGroup *languageGroup() const { return m_languageGroup; }
    QAction *chineseAction() const { return m_chinese; }
    QAction *englishAction() const { return m_english; }
    QAction *optionAction() const { return m_option; }
    // The option dialog comes with its own issue; until one is registered the Option
    // entry stays hidden.
    void setOptionDialogFactory(DialogFactory factory);

public slots:
    void setLanguageSlot(QAction *action);
    void optionSlot();

private:
    QActionGroup *m_languageGroup;
    QAction *m_chinese;
    QAction *m_english;
    QAction *m_option;
    DialogFactory m_optionDialog;
};

// The Tool group: Communication Config, which the main window answers.
class ActionTool : public QObject
{
    Q_OBJECT
public:
    explicit ActionTool(QObject *parent = nullptr);
    // Registers Communication Config as "tool.commConfig".
    void registerCommands(CommandRegistry &registry) const;
    QAction *commConfig() const { return m_commConfig; }

signals:
    void commConfigAction();

private:
    QAction *m_commConfig;
};

// The View group: a program's display mode (ladder or instruction list) and the
// element notes of the ladder painters.
class ActionView : public QObject
{
    Q_OBJECT
public:
    explicit ActionView(QObject *parent = nullptr);
    // Registers the display modes and Element Note under their "view." ids.
    void registerCommands(CommandRegistry &registry) const;

    int mode() const { return m_mode; }
    // Stored by the View menu on a window change, without a mode request.
    void setMode(int mode) { m_mode = mode; }
    QActionGroup *modeGroup() const { return m_modeGroup; }
    QAction *ladderAction() const { return m_ladder; }
    QAction *instructionListAction() const { return m_instructionList; }
    QAction *elementNoteAction() const { return m_elementNote; }
    // The area whose active window Element Note repaints.
    void setMdiArea(QMdiArea *area) { m_area = area; }

signals:
    void changeCodeModel(CODE_MODE mode);

public slots:
    void setModeSlot(QAction *action);
    void showNoteOnLD(bool);

private:
    int m_mode = 0;
    QActionGroup *m_modeGroup;
    QAction *m_ladder;
    QAction *m_instructionList;
    QAction *m_elementNote;
    QPointer<QMdiArea> m_area;
};

// The SFC chart element commands, passed on to the SFC window.
class actionSFCTool : public QObject
{
    Q_OBJECT
public:
    enum Index {
        Step,
        Transition,
        JumpOut,
        JumpReset,
        DoubleDivergence,
        DoubleConvergence,
        SingleDivergence,
        SingleConvergence,
        VerticalLine,
        Delete,
        Count
    };
    explicit actionSFCTool(QObject *parent = nullptr);
    // Registers every element command under its "sfc." id, in the "sfc" context.
    void registerCommands(CommandRegistry &registry) const;
    // The id of the command at index.
    static const char *commandId(int index);

    QAction *action(int index) const { return m_actions.value(index); }
    const QVector<QAction *> &actions() const { return m_actions; }
    void setActionsEnabled(bool enabled);
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void insterSFCBlock(int kind);
    void removeSFCBlock();

public slots:
    void addStep();
    void addTR();
    void addDDoubleLien();
    void addCDoubleLien();
    void addDSignalLien();
    void addCSignalLien();
    void addJumpOUT();
    void addJumpRST();
    void addVerticalLine();
    void deleteBlock();

private:
    QVector<QAction *> m_actions;
};

// The chase shear and flying shear wizards. No menu shows them; the wizard dialogs
// come with the motion tools.
class ActionWizard : public QObject
{
    Q_OBJECT
public:
    explicit ActionWizard(QObject *parent = nullptr);
    ~ActionWizard() override;

    QAction *chaseShearAction() const { return m_chaseShear; }
    QAction *flyingShearAction() const { return m_flyingShear; }
    // Takes the two wizard dialogs (either may be null).
    void setWizards(QDialog *chaseShear, QDialog *flyingShear);

signals:
    void changeCodeModel(CODE_MODE mode);

public slots:
    void chaseShearWizardSlot();
    void flyingShearWizardSlot();
    void insertInstruction();

private:
    QAction *m_chaseShear;
    QDialog *m_chaseShearDlg = nullptr;
    QAction *m_flyingShear;
    QDialog *m_flyingShearDlg = nullptr;
};
