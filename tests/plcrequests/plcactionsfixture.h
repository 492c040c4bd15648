// Scripted stand-ins for the dialogs of the PLC requests, shaped like the widget classes
// so that the factory's adapters are the ones the program uses.
#pragma once

#include "actionplc.h"

#include <QDataStream>
#include <QDialog>
#include <QStringList>

// Each recorded call is appended to calls, so a test can check both that a call was made and in
// which order. last points to the dialog constructed most recently and turns null once that one is
// destroyed, even if an older dialog still exists.
class ScriptedWriteDialog : public QDialog
{
    Q_OBJECT
public:
    ScriptedWriteDialog(const QString &title, QWidget *parent)
        : QDialog(parent)
    {
        setWindowTitle(title);
        last = this;
    }
    ~ScriptedWriteDialog() override
    {
        // Destroying an older dialog must not lose the pointer to a newer one.
        if (last == this)
            last = nullptr;
    }
    void setExtensionBlockList(const QStringList &l)
    {
        listing = l;
        calls << QStringLiteral("list");
    }
    void setProgramSize(int size)
    {
        programSize = size;
        calls << QStringLiteral("size");
    }
    void applySelectionMode(int mode)
    {
        // appliedMode keeps what was applied from outside, while setSelectionMode() changes m_mode
        // alone, so a later selection can be told from the applied one.
        appliedMode = m_mode = mode;
        calls << QStringLiteral("mode");
    }
    int selectionMode() const { return m_mode; }
    void setSelectionMode(int mode) { m_mode = mode; }
    void setPasswordInfo(int mode, const QString &password)
    {
        passwordMode = mode;
        scrambledPassword = password;
        calls << QStringLiteral("password");
    }
    bool exportMachineCode(QDataStream &stream)
    {
        // A refused export leaves the stream untouched, because the check comes before the first
        // item is written.
        if (!exportOk)
            return false;
        for (const QString &item : exportItems)
            stream << item;
        return true;
    }
    void emitStartWrite() { emit startWrite(); }

    static ScriptedWriteDialog *last;
    // Static, so it can be set before the dialog exists; the value outlives the dialog and carries
    // over into the next test unless it is set again.
    static QStringList exportItems;
    static bool exportOk;
    QStringList listing;
    QStringList calls;
    // -1 here and in the two modes below means that the call has not been made.
    int programSize = -1;
    int appliedMode = -1;
    int passwordMode = -1;
    QString scrambledPassword;

signals:
    void startWrite();
    void resetDeviceAfterSetIp();

private:
    int m_mode = 0;
};

class ScriptedReadDialog : public QDialog
{
    Q_OBJECT
public:
    ScriptedReadDialog(const QString &title, QWidget *parent)
        : QDialog(parent)
    {
        setWindowTitle(title);
    }
    void applySelectionMode(int mode) { appliedMode = mode; }
    void emitStartRead() { emit startRead(); }
    int appliedMode = -1;

signals:
    void startRead();
    void sendShield(SHEID_RESULT result);
};

class ScriptedVerifyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ScriptedVerifyDialog(QWidget *parent)
        : QDialog(parent)
    {}
    int verifyScope() const { return scope; }
    static int scope;
};

class RecordedVerifyResults : public PlcVerifyResultDialog
{
public:
    void clearResults() override { calls << QStringLiteral("clear"); }
    // Keeps the values of the latest call; clearResults() records its call but leaves them in
    // place.
    void setResults(int s, const QString &p, const QString &q) override
    {
        calls << QStringLiteral("set");
        scope = s;
        program = p;
        parameters = q;
    }
    void showForCurrentProject() override { calls << QStringLiteral("show"); }
    QStringList calls;
    int scope = -1;
    QString program;
    QString parameters;
};
