#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class CommandRegistry;
class QAction;

// The ladder element insertion commands (keyboard, Ladder Diagram menu, ladder
// toolbar). An action edits nothing: it asks the program window manager through a
// signal, and only while the ladder toolbar is enabled.
class actionLadderTool : public QObject
{
    Q_OBJECT
public:
    enum Index {
        NormalOpen,
        NormalClose,
        Pulse,
        Fall,
        Output,
        Set,
        Reset,
        Recombination,
        SubProgram,
        ProgramLibrary,
        HorizontalLine,
        ResultPulse,
        ResultFall,
        Inversion,
        VerticalLine,
        RemoveVerticalLine,
        DeleteInstruction,
        Count
    };

    explicit actionLadderTool(QObject *parent = nullptr);
    // Registers every element command under its "ladder." id, in the "ladder" context.
    void registerCommands(CommandRegistry &registry) const;
    // The id of the command at index.
    static const char *commandId(int index);

    QAction *action(int index) const { return m_actions.value(index); }
    const QVector<QAction *> &actions() const { return m_actions; }
    void setActionsEnabled(bool enabled);
    // The gate: the ladder toolbar's enabled state (open when none is set).
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void insterIns(int typeCode);
    void insterVLine(bool add);
    void removeIns();

public slots:
    void addNormalOpenSlot();
    void addNormalCloseSlot();
    void addPulseSlot();
    void addFallSlot();
    void addOutputSlot();
    void addSetSlot();
    void addResetSlot();
    void addRecombinationSlot();
    void addSubprogramSlot();
    void slotAddLib();
    void addHLineSlot();
    void addPulseOnOffSlot();
    void addFallOffOnSlot();
    void addInversionSlot();
    void addVLineSlot();
    void removeVLine();
    void removeCurIns();

private:
    bool open() const { return !m_gate || m_gate(); }
    void insert(int code);
    QVector<QAction *> m_actions;
    std::function<bool()> m_gate;
};
