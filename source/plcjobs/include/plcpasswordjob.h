// The controller password steps around a download: the new password goes to the
// controller (change), or the password sent with the download takes effect. The
// controller answers each with a status line.
#pragma once

#include "plcjob.h"

class PlcPasswordJob : public PlcJob
{
    Q_OBJECT
public:
    enum Action { Change, TakeEffect };

    explicit PlcPasswordJob(QObject *parent = nullptr);

    // With the password the controller model object has now.
    void start(Action action);
    // With scrambledPassword handed to the controller model object first.
    void start(Action action, const QString &scrambledPassword);
    Action action() const { return m_action; }
    // The last run failed because the controller said no (not the link).
    bool refusedByController() const { return m_refused; }

    // True when the controller's password guards the encrypted registers (SD8013-SD8019,
    // R30000-R32767); asks the controller and waits for the answer.
    static bool registersGuarded();

protected:
    void run(Action action, const QString *scrambledPassword);
    void interpret(const QStringList &lines) override;

private:
    Action m_action = Change;
    bool m_refused = false;
};
