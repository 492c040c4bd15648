#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class QSqlDatabase;

// What the QV20 navigation wizard sends and stores, apart from its widgets: the
// controller's 31-byte configuration record and its frame, the check of the reply, and
// the rows of the axis, board and expansion-module tables. The wizard copies its
// choices into NavigationChoices on the GUI thread and hands that copy to the link.
namespace navigation {

struct NavigationChoices
{
    int counterCount = 0;                // 0 to 3
    std::array<QString, 3> counterNames; // C235 .. C254, or NULL
    QStringList selectedInputs;          // texts of the selected buttons, X0 .. X17 order
    int axisCount = 0;                   // 0 to 4
    std::array<QString, 8> axisOutputs;  // pulse, direction of axes 0 .. 3
    QString board;                       // board model or NULL
    std::array<QString, 8> slotModules;  // expansion slots 1 .. 8, module or NULL
};

constexpr int kRecordSize = 31;

// Code of a text in its list (position from 0); 0 for a text the list lacks, NULL too.
int counterCode(const QString &name);
int inputCode(const QString &input);
int outputCode(const QString &output);

QByteArray configRecord(const NavigationChoices &choices);
// STX, "Q", the record as hexadecimal text, then the frame's end and sum.
QByteArray configFrame(const QByteArray &record);

// Empty when the reply is an acknowledge; otherwise the reason it is refused.
QString replyProblem(const char *reply, int length);

// Empties the three tables and writes the rows of the choices, each table in one
// transaction with bound values. False (and the database's text in error) when a table
// could not be written; the tables written before stay.
bool writeTables(const NavigationChoices &choices, QSqlDatabase &axisDb, QSqlDatabase &boardDb,
                 QSqlDatabase &extensionDb, QString *error = nullptr);

} // namespace navigation
