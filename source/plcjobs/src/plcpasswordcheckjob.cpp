/*
 * Finds out whether a program may be read from or written to the controller, asking the user for a
 * password where one is needed. Each status list either ends the check or triggers the next
 * exchange: protection word, then password or shields, and in Read mode the extension blocks last.
 * The pending flags and shield values carry what was learnt from one answer to the next, and end()
 * turns the verdict into the job's result.
 */
#include "plcpasswordcheckjob.h"

#include "communication.h"
#include "plc.h"
#include "scramble.h"

#include <QMetaObject>

namespace {

// One query shared by all jobs, empty until setExtensionQuery() installs it.
std::function<void()> &extensionQuery()
{
    static std::function<void()> query;
    return query;
}

bool contains(const QStringList &list, const char *word)
{
    return list.contains(QLatin1String(word));
}

// The two numbers are filled in only for a shielded MAIN. A missing entry reads as 0, because
// value() returns an empty string past the end of the list.
SHEID_RESULT shields(int main, int subroutines, const QStringList &mainValues)
{
    SHEID_RESULT r;
    r.mainShielded = main;
    r.subroutinesShielded = subroutines;
    if (main) {
        r.mainShieldFirst = mainValues.value(0).toInt();
        r.mainShieldSecond = mainValues.value(1).toInt();
    }
    return r;
}

} // namespace

PlcPasswordCheckJob::PlcPasswordCheckJob(Mode mode, QObject *parent)
    : PlcJob(parent)
    , m_mode(mode)
{
    qRegisterMetaType<SHEID_RESULT>("SHEID_RESULT");
}

void PlcPasswordCheckJob::setExtensionQuery(std::function<void()> query)
{
    extensionQuery() = std::move(query);
}

// Can be called ahead of start(), which calls it again without effect. A finished job is not
// reopened, so a further check needs a new object.
void PlcPasswordCheckJob::listen()
{
    // One job serves one check.
    if (m_listened)
        return;
    m_listened = true;
    begin();
}

void PlcPasswordCheckJob::start(int how)
{
    listen();
    communication *link = communication::instance();
    if (!link)
        return;
    if (how == Check) {
        reportStep(CheckingPassword);
        link->passwordCheck();
    } else if (how == Login) {
        reportStep(LoggingIn);
        link->passwordLogin();
    } else {
        if (m_mode == Read)
            emit shieldsFound(SHEID_RESULT());
        reportStep(ReadingProtection);
        link->passwordCheckZeroLen();
    }
}

// Verdict 1 is the only success. 0 and 2 both give a failure, and m_verdict keeps them apart; 2
// stands for an encrypted extension block.
void PlcPasswordCheckJob::end(int verdict)
{
    if (!isRunning())
        return;
    m_verdict = verdict;
    finish(verdict == 1 ? PlcJobResult::success() : PlcJobResult::failure(QString(), QString()));
}

// The scrambled password must be set before the unlocking exchange starts. A refusal comes back
// through interpret(), which calls this again, so the user can retry until the controller accepts
// or the dialog is cancelled.
void PlcPasswordCheckJob::askPassword()
{
    QString typed;
    if (!PlcJob::askPassword(typed)) {
        finish(PlcJobResult::cancelled());
        return;
    }
    const QString scrambled = scramblePassword(typed);
    emit passwordSent(scrambled);
    if (specificPLC *plc = specificPLC::instance())
        plc->setTypePassword(1, scrambled);
    reportStep(Unlocking);
    if (communication *link = communication::instance())
        link->passwordDeblock();
}

// The value is the verdict to report if no extension block is encrypted. It waits in
// m_extensionVerdict until a list starting with "EXTENSION" arrives.
void PlcPasswordCheckJob::queryExtension(int value)
{
    m_extensionVerdict = value;
    reportStep(ReadingExtensionBlocks);
    if (extensionQuery()) {
        // An installed query returns nothing here; its answer has to arrive as a status list.
        extensionQuery()();
        return;
    }
    // The answer of a controller without extension blocks, delivered like a status list.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isRunning())
                takeStatus({QStringLiteral("EXTENSION"), QStringLiteral("0,0,0/0,0,0/0,0,0")});
        },
        Qt::QueuedConnection);
}

// The first rule that matches decides.
void PlcPasswordCheckJob::interpret(const QStringList &list)
{
    const QString first = list.value(0);
    communication *link = communication::instance();
    if (contains(list, "PLC_HAS_NO_PASSWORD")) {
        if (m_mode == Read) {
            emit shieldsFound(SHEID_RESULT());
            queryExtension(1);
        } else {
            end(1);
        }
    } else if (contains(list, "PLC_URV_VIIXXUMO")) {
        if (m_mode == Write)
            emit passwordSent(QStringLiteral("Urv_ViixXumo"));
        askPassword();
    } else if (contains(list, "PLC_LOGIN_PASSWORD_SUCCESS")) {
        emit loggedIn();
        if (m_mode == Read)
            queryExtension(1);
        else
            end(1);
    } else if (contains(list, "PLC_VERIFY_PASSWORD_SUCCESS")) {
        if (m_mode == Read)
            queryExtension(1);
        else
            end(1);
    } else if (contains(list, "PLC_VERIFY_PASSWORD_FAILED")) {
        notify(PlcJobDelegate::PasswordRefused);
        askPassword();
    } else if (contains(list, "GET_EXTENSION_FAILED")) {
        end(0);
    } else if (first.startsWith(QLatin1String("EXTENSION"))) {
        // Three groups of three numbers, one group per extension block; only the first
        // character of a group tells whether the block is encrypted.
        if (list.size() < 2)
            return;
        // An encrypted block overrides the waiting verdict, even a 0. With "0,0,0/1,0,0/0,0,0" the
        // second group starts with 1, so the verdict becomes 2 and the third group is not looked
        // at.
        int verdict = m_extensionVerdict;
        const QStringList groups = list.at(1).split(QLatin1Char('/'));
        for (const QString &g : groups) {
            const QString t = g.trimmed();
            const int v = t.isEmpty() || !t.at(0).isDigit() ? 0 : t.at(0).digitValue();
            if (v > 0) {
                verdict = 2;
                break;
            }
        }
        end(verdict);
    } else if (first.startsWith(QLatin1String("SHIELD"))) {
        // These endings are tested before the slash form below, since all of them share the
        // "SHIELD" prefix.
        if (first.endsWith(QLatin1String("SBR")) || first.endsWith(QLatin1String("MAIN"))) {
            // A shield query failed.
            queryExtension(0);
        } else if (first.endsWith(QLatin1String("SUCCESS"))) {
            // Reached after the subroutine shield query. The pending flag tells whether MAIN was
            // read before it, in which case its two numbers are reported along with it.
            emit shieldsFound(shields(m_mainShieldPending ? 1 : 0, 1, m_mainShieldValues));
            queryExtension(1);
        } else {
            // The MAIN shield's two numbers, "SHIELD" a/b.
            if (!first.contains(QLatin1Char('/')))
                return;
            // "SHIELD 12/34" loses its first six characters and leaves "12" and "34". They are
            // kept because the subroutine query may come in between before they are reported.
            m_mainShieldValues = first.mid(6).trimmed().split(QLatin1Char('/'));
            if (m_subroutineShieldPending) {
                reportStep(ReadingSubroutineShield);
                if (link)
                    link->passwordShieldSbr();
            } else {
                emit shieldsFound(shields(1, 0, m_mainShieldValues));
                queryExtension(1);
            }
        }
    } else if (first.startsWith(QLatin1String("PWD"))) {
        // The protection word: 1 encrypted, 2 reading and 4 writing need the password,
        // 8 MAIN and 16 the subroutines shielded.
        m_mainShieldValues.clear();
        const int n = first.mid(3).trimmed().toInt();
        // Writing looks at bit 4 alone: "PWD4" asks for the password, while "PWD2" ends the check
        // as allowed.
        if (m_mode == Write) {
            if (n & 4)
                askPassword();
            else
                end(1);
        } else if (m_mode == Read) {
            // The order of the tests sets the priority. "PWD3" is refused because bit 1 is tested
            // first, "PWD10" (2 + 8) asks for the password, and "PWD24" (8 + 16) reads the MAIN
            // shield and then the subroutine shield.
            if (n & 1) {
                notify(PlcJobDelegate::UploadProhibited);
                end(0);
            } else if (n & 2) {
                askPassword();
            } else if (n & 8) {
                m_mainShieldPending = true;
                if (n & 16)
                    m_subroutineShieldPending = true;
                reportStep(ReadingMainShield);
                if (link)
                    link->passwordShieldMain();
            } else if (n & 16) {
                m_subroutineShieldPending = true;
                reportStep(ReadingSubroutineShield);
                if (link)
                    link->passwordShieldSbr();
            } else {
                emit shieldsFound(SHEID_RESULT());
                queryExtension(1);
            }
        }
    }
}
