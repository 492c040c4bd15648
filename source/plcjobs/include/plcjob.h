// The controller jobs' common ground: a result with a message, the delegate that answers
// a job's questions, and the job itself (typed parameters in the subclasses, progress,
// cancel, one result). Core only: a dialog is one possible delegate and follower.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// How a job ended: its code, and for a failure the message (and the title it is shown
// under) that tells the user why.
class PlcJobResult
{
public:
    enum Code { Succeeded, Failed, Cancelled };
    // How a failure is shown: most warn, a few only inform.
    enum Severity { Warning, Information };

    PlcJobResult() = default;
    static PlcJobResult success() { return PlcJobResult(Succeeded, QString(), QString()); }
    // An empty message: the failure was shown already (the link shows its own).
    static PlcJobResult failure(const QString &title, const QString &message,
                                Severity severity = Warning)
    {
        PlcJobResult r(Failed, title, message);
        r.m_severity = severity;
        return r;
    }
    static PlcJobResult cancelled() { return PlcJobResult(Cancelled, QString(), QString()); }

    Code code() const { return m_code; }
    bool isOk() const { return m_code == Succeeded; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Severity severity() const { return m_severity; }

private:
    PlcJobResult(Code code, const QString &title, const QString &message)
        : m_code(code)
        , m_title(title)
        , m_message(message)
    {}
    Code m_code = Failed;
    Severity m_severity = Warning;
    QString m_title;
    QString m_message;
};
Q_DECLARE_METATYPE(PlcJobResult)

// What a job asks of whoever started it while it runs. Without a delegate the job goes
// on: warnings are dropped and questions answered yes.
class PlcJobDelegate
{
public:
    enum Question {
        RunToStop, // the controller is about to leave RUN for the download
        StopToRun, // the download is done; the controller may go back to RUN
    };
    // What a job tells the user on its way; it goes on afterwards.
    enum Notice {
        PasswordRefused,  // the controller refused the password typed; the job asks again
        UploadProhibited, // the program in the controller is encrypted: it is not read
        ClearRefused,     // the controller kept its password; the job asks again
    };
    virtual ~PlcJobDelegate() = default;
    // A part was left out and the job goes on without it.
    virtual void warn(const QString &title, const QString &text) = 0;
    virtual bool confirm(Question question) = 0;
    // Asks the user for the controller's password, as typed (the job scrambles it before
    // it goes anywhere). False when the user cancels: the job then ends cancelled.
    virtual bool askPassword(QString &typed)
    {
        Q_UNUSED(typed)
        return false;
    }
    virtual void notify(Notice notice) { Q_UNUSED(notice) }
};

// One step of a job's progress, as the transfer progress window shows it.
struct PlcJobProgress
{
    float subProgress = -1;  // tenths of the current part; negative when unchanged
    QString currentLine;     // the action going on, when not empty
    QString resultLine;      // a part ended with this line, when not empty
    int remainingSteps = -1; // parts still to go; -1 when unchanged
    int step = -1;           // the exchange the job starts now, in its own codes; -1 none
};
Q_DECLARE_METATYPE(PlcJobProgress)

// What the link goes over, for display: Ethernet, or a serial port by its name.
struct PlcLinkTarget
{
    bool ethernet = false;
    QString serialPort; // empty over Ethernet, or without a link or a serial port
};

// A controller operation. start() returns at once; progressed() follows the exchange and
// finished() comes exactly once per start. The exchange runs on the communication
// thread; its owner stops the thread when it has done with the controller (the dialogs
// do once their progress window closes).
class PlcJob : public QObject
{
    Q_OBJECT
public:
    explicit PlcJob(QObject *parent = nullptr);
    ~PlcJob() override;

    void setDelegate(PlcJobDelegate *delegate) { m_delegate = delegate; }
    PlcJobDelegate *delegate() const { return m_delegate; }
    bool isRunning() const { return m_running; }
    // The parts the job counts; progress counts them down.
    int totalSteps() const { return m_totalSteps; }
    PlcJobResult result() const { return m_result; }

    // Status lists that arrive while the link still waits for the exchange they report
    // on are handed back a moment later: a reaction may start the next exchange only once
    // the previous one has ended. True when the list was deferred.
    static bool deferWhileLinkWaits(QObject *receiver, const QStringList &list,
                                    std::function<void(const QStringList &)> again);
    // False when the link did not even send the first frame of its last exchange (or
    // there is no link).
    static bool lastExchangeSent();
    // Whether there is a link to run a job over at all.
    static bool linkAvailable();
    static PlcLinkTarget linkTarget();

public slots:
    // Stops the exchange; the job ends cancelled.
    void cancel();
    // The owner has done with the controller: a running exchange is cancelled and the
    // link's thread stopped.
    void release();
    // One status list of the controller model object. A running job follows them by
    // itself; after its end it hears no more until the next start.
    void takeStatus(const QStringList &lines);

signals:
    void progressed(const PlcJobProgress &progress);
    void finished(const PlcJobResult &result);

protected:
    void setTotalSteps(int steps) { m_totalSteps = steps; }
    // Marks the job running and follows the link's failures and the controller's status
    // lines (handed to takeStatus).
    void begin();
    void finish(const PlcJobResult &result);
    // Keeps a connection until the job ends.
    void follow(const QMetaObject::Connection &c) { m_follow << c; }
    void warn(const QString &title, const QString &text);
    bool confirm(PlcJobDelegate::Question question);
    // Without a delegate nobody can answer: as cancelled.
    bool askPassword(QString &typed);
    void notify(PlcJobDelegate::Notice notice);
    // Reports the exchange about to start.
    void reportStep(int step);
    virtual void interpret(const QStringList &lines) = 0;

private:
    void linkFailed(int code);

    PlcJobDelegate *m_delegate = nullptr;
    bool m_running = false;
    bool m_ended = false;
    int m_totalSteps = 0;
    PlcJobResult m_result;
    QList<QMetaObject::Connection> m_follow;
};
