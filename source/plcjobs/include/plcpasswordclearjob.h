// Removing the password of a controller of the current protocol: asks the controller,
// has the current password asked for (again after each refusal) and removes it.
#pragma once

#include "plcjob.h"

class PlcPasswordClearJob : public PlcJob
{
    Q_OBJECT
public:
    enum Outcome { None, NoPassword, Cleared };
    enum Step { ReadingProtection, Removing };

    explicit PlcPasswordClearJob(QObject *parent = nullptr);

    void start();
    // How a successful run ended: the controller had no password, or it is gone now.
    Outcome outcome() const { return m_outcome; }

protected:
    void interpret(const QStringList &lines) override;

private:
    void askPassword();

    Outcome m_outcome = None;
};
