// Reply dispatch: hands each reply to the protocol library and turns its report lines
// into identity changes and signals; fault reports of the RZ50 series are condensed.
#include "plc.h"
#include "plclibrarybinding_p.h"

#include "ethercatfault.h"
#include "globalstate.h"
#include "vl408/vl408interface.h"

#include <spdlog/spdlog.h>

namespace {

// The place in the array is the result number, so entries must keep their order and the bound must
// grow with them: 5 gives "TIME_OUT", while 12 or a negative number gives "unknown" instead of
// reading outside the array.
const char *resultName(int result)
{
    static const char *const names[] = {"SEND_ERROR",
                                        "CONTINUT_READ",
                                        "READ_OK",
                                        "READ_RETRY",
                                        "READ_ERROR",
                                        "TIME_OUT",
                                        "COMM_OK",
                                        "ETHERNET_RE_CONNECT_IP",
                                        "ETHERNET_RE_CONNECT_MODBUS_END",
                                        "WAIT_1S",
                                        "PLC_NOT_MATCH",
                                        "PROHIBIT_READ_WRITE_REG"};
    return result >= 0 && result <= 11 ? names[result] : "unknown";
}

// Operations whose report lines may carry a controller password.
bool isPasswordOperation(int type)
{
    // Both ranges include their ends and lean on the order of the operation constants. A password
    // operation added outside them would have its report lines written to the log in full by
    // dealRcvData.
    return (type >= COMM_PASSWORD_CHECK && type <= COMM_PASSWORD_REMOVE) ||
           (type >= COMM_PASSWORD_SHIELDSBR && type <= COMM_PASSWORD_TAKES_EFFECT) ||
           type == COMM_PASSWORD_CHECKOLD || type == COMM_PASSWORD_CLEAR;
}

// The fault table carries both languages as data; the row's text in the current one.
QString localText(const QString &english, const QString &chinese)
{
    return currentLanguage() != 0 ? chinese : english;
}

} // namespace

// The library fills a list of text lines; the first one names the kind of report and picks the
// branch below. The returned code is the library's own and is not altered by what the report says.
int PLC::dealRcvData(char *reply, int length)
{
    QStringList report;
    // Without the entry point the reply counts as SEND_ERROR and the report stays empty, so no
    // branch runs.
    const int result =
        m_lib->dealRcvFrame ? m_lib->dealRcvFrame(reply, length, &report) : SEND_ERROR;
    // Must come before any line is copied, stored or emitted, since those copies would share data
    // that goes away with the library.
    plclib::own(report);
    // For password operations the log gets the number of lines instead of their text.
    const QString shown = isPasswordOperation(m_communicateType.load())
                              ? QStringLiteral("<%1 lines hidden>").arg(report.size())
                              : report.join(QLatin1Char(','));
    SPDLOG_INFO("PLC m_intf_dealRcvFrame: {0}({1}) {2}", resultName(result), result,
                shown.toStdString());

    // Both flags describe the latest reply, so they are cleared before the early return; an empty
    // report would otherwise leave the previous reply's answer standing.
    m_replyLengthUnknown = false;
    m_restartRequested = false;
    if (report.isEmpty())
        return result;

    const QString first = report.first();
    // The lines without the tag. Some signals below carry this list and others the whole report,
    // so a receiver's indexes depend on which one its signal sends.
    const QStringList rest = report.mid(1);
    if (first == QLatin1String("Read IP Info")) {
        emit readIpInfo(report);
    } else if (first == QLatin1String("PLC Version")) {
        // The tag and four values are needed. A shorter report leaves the known identity
        // untouched, and the lock makes the four fields change together.
        if (report.size() > 4) {
            QMutexLocker lock(&m_identityMutex);
            m_connectedModel = report.at(1);
            m_connectedVersion = report.at(2);
            m_connectedTypeName = report.at(3);
            m_connectedPoints = report.at(4);
        }
    } else if (first == QLatin1String("Signal Read")) {
        emit signalReadData(report);
    } else if (first == QLatin1String("Update Rom")) {
        // Set before the signal goes out, so a directly connected receiver already finds the flag
        // up to date.
        m_restartRequested =
            report.size() >= 2 && report.at(1) == QLatin1String("Restart PLC or not ?");
        emit updateRom(report);
    } else if (first == QLatin1String("Module offline data")) {
        if (report.size() > 2)
            emit moduleOfflineData(rest);
    } else if (first == QLatin1String("Old PLC")) {
        if (report.size() > 1)
            emit passwordInfo(report.at(1));
    } else if (first == QLatin1String("Register write refused")) {
        if (report.size() > 2)
            emit registerWriteRefused(report.at(1), report.at(2).toInt());
    } else if (first == QLatin1String("Fault Diagnosis")) {
        if (report.size() > 2) {
            // The condensed signal goes out first; the full list follows for each model, RZ50 or
            // not.
            if (tv::ControllerModel(m_model).isRZ50Series())
                condenseFaultReport(rest);
            emit faultDiagnosisData(rest);
        }
    } else if (first == QLatin1String("MonitorData")) {
        // A lone data line is passed on only when it begins with "Flag:"; two or more are passed
        // on whatever they hold.
        if (report.size() > 2 ||
            (report.size() == 2 && rest.first().startsWith(QLatin1String("Flag:"))))
            emit monitorPdoData(rest);
    } else if (first == QLatin1String("Rcv Data Length Unknow")) {
        m_replyLengthUnknown = true;
        if (!rest.isEmpty())
            emit currentStatus(rest);
    } else if (first.startsWith(QLatin1String("PLC_HAS_NO_PASSWORD"))) {
        m_pwdFlag = 0;
        emit currentStatus(report);
    } else if (first.startsWith(QLatin1String("PWD"))) {
        // The flag is bit 5 of the number after "PWD": 32 gives 1, 31 gives 0 and 96 gives 1. Text
        // that is not a number converts to 0 and so clears the flag.
        const int value = first.mid(3).simplified().toInt();
        m_pwdFlag = (value >> 5) & 1;
        emit currentStatus(report);
    } else {
        emit currentStatus(report);
    }
    return result;
}

void PLC::rebuildFaultTable()
{
    struct Row
    {
        const char *code;
        int level;
        const char *english;
        const char *chinese;
    };
    // condenseFaultReport addresses these rows by position, with 5, 6 and 7 for codes 8065 to 8067
    // and 16 for 8461, so a row inserted or moved here means changing the numbers there.
    static const Row rows[] = {
        {"8060", 3, "I/O constitutes an error", "I/O构成错误"},
        {"8061", 1, "PLC hardware error", "PLC硬件错误"},
        {"8062", 3, "Grammar, circuit, arithmetic error", "语法、回路、运算错误"},
        {"8063", 3, "Grammar, circuit, arithmetic error", "语法、回路、运算错误"},
        {"8064", 2, "Parameter error", "参数错误"},
        {"8065", 2, "Syntax error", "语法错误"},
        {"8066", 2, "Ladder diagram error", "回路错误"},
        {"8067", 3, "Operation error", "运算出错"},
        {"8068", 3, "Operation error latch", "运算出错(锁存)"},
        {"8069", 3, "I/O bus check", "I/O 总线检查"},
        {"8070", 3, "The step number (latch) where the operation error occurred",
         "发生运算出错的步编号(锁存)"},
        {"8071", 3, "The step number (latch) where the operation error occurred",
         "发生运算出错的步编号(锁存)"},
        {"8301", 3, "[COM0]Serial communication error", "[COM0]串行通信错误"},
        {"8321", 3, "[COM1]Serial communication error", "[COM1]串行通信错误"},
        {"8341", 3, "[COM2]Serial communication error", "[COM2]串行通信错误"},
        {"8420", 3, "Module bus error", "模块总线错误"},
        {"8461", 3, "EtherCAT error", "EtherCAT错误"},
    };
    QMutexLocker lock(&m_faultMutex);
    // Diagnosis switched anew starts a new watch: its first report is shown even when
    // the controller's state is the one an earlier watch last showed, which its end hid.
    m_lastFaultReport.clear();
    m_faultTable.clear();
    for (const Row &r : rows)
        m_faultTable.append({QString::fromLatin1(r.code), 0, r.level, QString::fromUtf8(r.english),
                             QString::fromUtf8(r.chinese)});
}

QList<FaultCodeEntry> PLC::faultTable() const
{
    QMutexLocker lock(&m_faultMutex);
    return m_faultTable;
}

// Reduces the list to one level, number and text. Value k belongs to table row k, and a later row
// overwrites an earlier one: with rows 12 and 15 both positive, row 15 is reported.
void PLC::condenseFaultReport(const QStringList &values)
{
    {
        QMutexLocker lock(&m_faultMutex);
        // A report equal to the last one sends no signal, so a fault that persists is announced
        // once.
        if (values == m_lastFaultReport)
            return;
        m_lastFaultReport = values;
    }
    // faultTable() locks m_faultMutex itself, which is why the block above releases it first.
    const QList<FaultCodeEntry> table = faultTable();

    const auto valueAt = [&values](int k) { return values.at(k).toInt(); };
    int level = 0;
    int number = 0;
    QString describe = QLatin1String("");
    const int rows = qMin(table.size(), values.size());
    for (int k = 0; k < rows; ++k) {
        // Zero, negative and non-numeric values count as no fault in that row.
        if (valueAt(k) <= 0)
            continue;
        const auto take = [&](int r) {
            const FaultCodeEntry &e = table.at(r);
            level = e.level;
            number = valueAt(r);
            describe = localText(e.english, e.chinese);
        };
        switch (k) {
        case 0: {
            // The error of entry 0 is named by its code; its value stands in the code's row.
            const QString code = values.at(0);
            const int r = code == QLatin1String("8065")   ? 5
                          : code == QLatin1String("8066") ? 6
                          : code == QLatin1String("8067") ? 7
                                                          : -1;
            // The code's row may lie beyond a short report; then entry 0 changes nothing. With
            // "8066" in entry 0, row 6 supplies the text and value 6 the number.
            if (r >= 0 && r < values.size())
                take(r);
            break;
        }
        // Rows 5 to 7 are reported through entry 0; the others listed here do not affect the
        // result by themselves.
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10:
        case 11: break;
        case 16: {
            const FaultCodeEntry &e = table.at(16);
            level = e.level;
            number = valueAt(16);
            // Read as the error-code help reads it, so that both tell the same fault.
            const tv::EtherCatFault fault = tv::etherCatFault(number);
            if (number == 1)
                describe = tr("current slaves are less than configured slaves");
            else if (number == 2)
                describe = tr("current slaves are more than configured slaves");
            else if (fault.vendorMismatch())
                describe = tr("Slave %1 vendor ID mismatch").arg(fault.slave);
            else if (fault.productMismatch())
                describe = tr("Slave %1 product code mismatch").arg(fault.slave);
            else
                describe = localText(e.english, e.chinese);
            break;
        }
        default: take(k); break;
        }
    }
    // Also sent when no row was taken, with level 0, number 0 and an empty text, so receivers
    // learn that an earlier fault no longer stands.
    emit faultCode(level, number, describe);
}
