/*
 * Turns the choices made in the dialog into two separate outputs: rows for the project's
 * configuration tables and a checksummed frame for the controller. configRecord() places counts
 * and name codes at fixed byte positions, configFrame() wraps that record for sending, and
 * replyProblem() judges the answer. writeTables() does not depend on the frame and replaces the
 * contents of three tables.
 */
#include "navigationconfig.h"

#include "commtaskutils.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

namespace navigation {

namespace {

// A text that is not in the list, such as NULL, gives 0 instead of -1, so the result can be stored
// in a byte as it is.
int codeIn(const QStringList &list, const QString &text)
{
    const int i = list.indexOf(text);
    return i < 0 ? 0 : i;
}

bool isNull(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("NULL");
}

// Runs the rows of one table in a transaction; a failed row rolls the table back.
bool writeTable(QSqlDatabase &db, const QString &table, const QList<QVariantList> &rows,
                const QString &insert, QString *error)
{
    const auto fail = [&](const QSqlError &e) {
        if (error)
            *error = e.text();
        db.rollback();
        return false;
    };
    // The DELETE belongs to the same transaction as the inserts, so a failed row brings the old
    // contents back. With no rows the table ends up empty.
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM \"%1\";").arg(table)))
        return fail(q.lastError());
    for (const QVariantList &row : rows) {
        if (!q.prepare(insert))
            return fail(q.lastError());
        for (const QVariant &v : row)
            q.addBindValue(v);
        if (!q.exec())
            return fail(q.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

} // namespace

int counterCode(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("C235"), QStringLiteral("C236"), QStringLiteral("C237"),
        QStringLiteral("C238"), QStringLiteral("C239"), QStringLiteral("C240"),
        QStringLiteral("C252"), QStringLiteral("C253"), QStringLiteral("C254")};
    return codeIn(names, name);
}

int inputCode(const QString &input)
{
    static const QStringList inputs = {
        QStringLiteral("X0"),  QStringLiteral("X1"),  QStringLiteral("X2"),  QStringLiteral("X3"),
        QStringLiteral("X4"),  QStringLiteral("X5"),  QStringLiteral("X6"),  QStringLiteral("X7"),
        QStringLiteral("X10"), QStringLiteral("X11"), QStringLiteral("X12"), QStringLiteral("X13"),
        QStringLiteral("X14"), QStringLiteral("X15"), QStringLiteral("X16"), QStringLiteral("X17")};
    return codeIn(inputs, input);
}

int outputCode(const QString &output)
{
    static const QStringList outputs = {
        QStringLiteral("Y0"),  QStringLiteral("Y1"),  QStringLiteral("Y2"),  QStringLiteral("Y3"),
        QStringLiteral("Y4"),  QStringLiteral("Y5"),  QStringLiteral("Y6"),  QStringLiteral("Y7"),
        QStringLiteral("Y10"), QStringLiteral("Y11"), QStringLiteral("Y12"), QStringLiteral("Y13"),
        QStringLiteral("Y14"), QStringLiteral("Y15"), QStringLiteral("Y16"), QStringLiteral("Y17")};
    return codeIn(outputs, output);
}

// Byte 0 holds the counter count, 1 to 3 the counter codes, 5 the input count, 6 to 21 the input
// codes, 22 the axis count and 23 to 30 the output codes; the rest stays zero. With X2 and X10
// selected, byte 5 is 2, byte 6 is 2 and byte 7 is 8, because X10 follows X7 in the list.
QByteArray configRecord(const NavigationChoices &c)
{
    QByteArray r(kRecordSize, '\0');
    r[0] = char(qBound(0, c.counterCount, 3));
    for (int k = 0; k < 3; ++k)
        r[1 + k] = char(counterCode(c.counterNames[size_t(k)]));
    int inputs = 0;
    for (const QString &x : c.selectedInputs) {
        // A seventeenth input would land on byte 22, the axis count.
        if (inputs == 16)
            break;
        r[6 + inputs++] = char(inputCode(x));
    }
    r[5] = char(inputs);
    r[22] = char(qBound(0, c.axisCount, 4));
    for (int i = 0; i < 8; ++i)
        r[23 + i] = char(outputCode(c.axisOutputs[size_t(i)]));
    return r;
}

QByteArray configFrame(const QByteArray &record)
{
    // The frame buffer is large; keep it off the stack of the communication thread.
    auto frame = std::make_unique<qv::CommTaskFRAME_FUN>();
    frame->buf[0] = qv::CommTaskUtils::STX;
    frame->buf[1] = 'Q';
    QByteArray body = record;
    // The encoded record starts at index 2, and the added 2 counts STX and 'Q'. dataLen has to be
    // set before feedsum() runs, and frameLen is read only afterwards.
    frame->dataLen = qv::CommTaskUtils::encode_d2a(frame->buf, 2, body.data(), 0, body.size()) + 2;
    qv::CommTaskUtils::feedsum(*frame);
    return QByteArray(frame->buf, frame->frameLen);
}

QString replyProblem(const char *reply, int length)
{
    // The checksum test works on a copy, so the caller's buffer stays as received. A negative
    // length gives an empty copy, which the isEmpty() test below keeps away from at(0).
    QByteArray copy(reply, qMax(0, length));
    if (!qv::CommTaskUtils::returnValueCheckSumming(copy.data(), copy.size()))
        return QStringLiteral("return Value Check Sum failed.");
    if (copy.isEmpty() || copy.at(0) != qv::CommTaskUtils::ACK)
        return QStringLiteral("response data invalid.");
    return QString();
}

bool writeTables(const NavigationChoices &c, QSqlDatabase &axisDb, QSqlDatabase &boardDb,
                 QSqlDatabase &extensionDb, QString *error)
{
    QList<QVariantList> axes;
    const int n = qBound(0, c.axisCount, 4);
    for (int i = 0; i < n; ++i) {
        const QString pls = c.axisOutputs[size_t(2 * i)];
        const QString dir = c.axisOutputs[size_t(2 * i + 1)];
        // A pair with one side unset is left out, but axisNum keeps the chosen count: with n = 2
        // and no DIR for axis 0, the single row has axisId 1 and axisNum 2.
        if (!isNull(pls) && !isNull(dir))
            axes.append({i, n, pls, dir});
    }
    QList<QVariantList> board;
    if (!isNull(c.board))
        board.append({c.board, c.board, 1});
    QList<QVariantList> modules;
    for (int s = 0; s < 8; ++s)
        if (!isNull(c.slotModules[size_t(s)]))
            modules.append({c.slotModules[size_t(s)], c.slotModules[size_t(s)], s + 1});
    const QString moduleRow =
        QStringLiteral("INSERT INTO \"module_set\" (\"type\",\"name\",\"slot\") VALUES (?, ?, ?);");
    // Each table has its own transaction. If the board table fails, the axis rows stay committed
    // and the extension table is not touched.
    return writeTable(axisDb, QStringLiteral("axis_msg"), axes,
                      QStringLiteral("INSERT INTO \"axis_msg\" (\"axisId\",\"axisNum\",\"PLS\","
                                     "\"DIR\") VALUES (?, ?, ?, ?);"),
                      error) &&
           writeTable(boardDb, QStringLiteral("module_set"), board, moduleRow, error) &&
           writeTable(extensionDb, QStringLiteral("module_set"), modules, moduleRow, error);
}

} // namespace navigation
