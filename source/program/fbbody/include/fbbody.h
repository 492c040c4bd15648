#pragma once

#include "codeareamodel.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDataStream;

// The content of one function-block window (a function block, or any program of a
// model whose programs are function blocks): its networks, each a code-area grid with
// a title, a note and its instruction-list text, and a function block's variable
// table as cells. The window shows it and writes it back as its body file.
namespace fbbody {

// The project lists a function block under its name followed by this.
extern const char *const kNameSuffix;  // "####FunctionBlock###"
extern const char *const kTitleMarker; // "(#title#)"
extern const char *const kTableMarker; // "*****ParameterStart"
constexpr int kTableColumns = 6;

// Program kinds of a function-block window, and the numbers the workspace passes.
enum ProgramKind {
    MainProgram = 10000,
    Subroutine = 10001,
    InterruptProgram = 10002,
    FunctionBlock = 10003,
    ExtensionProgram = 10004
};

// The kind a window name and the kind asked for give; name loses the block suffix.
int kindOf(QString &name, int requested);
// A copy takes its kind from the name alone.
int kindOfCopy(const QString &name);

struct Network
{
    Network();
    qint32 number = 1;
    bool folded = false;
    QString note;
    QString title;
    qint32 height = 0;
    QString text; // the network as instruction-list text
    std::unique_ptr<CodeAreaModel> grid;
    // How the window shows the network, never read from a file: every network opens
    // unfolded with its whole note. Folding it also sets folded, which the file keeps.
    bool shownFolded = false;
    bool noteCollapsed = false;

    // The texts field of the file: note, marker, title. A network read from a file
    // without the marker writes its texts as they were while note and title are unchanged.
    QString storedTexts() const;
    void setStoredTexts(const QString &texts);

private:
    QString m_readTexts;
    bool m_hasReadTexts = false;
};

struct Body
{
    qint32 codeMode = 0;
    QString comment;
    std::vector<std::unique_ptr<Network>> networks;
    // The variable-table cells, six a row; written only by a window with a table.
    QStringList tableCells;

    // count empty networks numbered from 1, each a single empty grid row.
    void resetToDefault(int count);
};

// Why a body file was not taken.
struct ReadOutcome
{
    enum Result { Ok, Missing, Refused };
    Result result = Missing;
    QString reason;
    bool ok() const { return result == Ok; }
};

// Limits a file's counts must keep before anything is made of them.
constexpr qint32 kMaxNetworks = 100000;
constexpr qint32 kMaxRows = 65536;
constexpr qint32 kMaxTableCells = 6 * 100000;

// A title that may name a file inside the project folder.
bool isSafeTitle(const QString &title);

// Reads the body file of the window titled title at path. A file the program cannot
// use (not its form, another password, another title, damaged, counts beyond limits)
// is Refused with a reason and leaves body untouched; a file that is not there is
// Missing.
ReadOutcome readFile(const QString &path, const QString &title, const QString &password,
                     const QString &fileVersion, Body &body);
// The same over the stored bytes of a file.
ReadOutcome readBytes(const QByteArray &stored, const QString &title, const QString &password,
                      const QString &fileVersion, Body &body);

// One network record after its number: folded flag, texts, height, instruction text and
// the grid rows.
void writeNetworkRecord(QDataStream &out, const Network &network);
// Reads such a record into network; false (the stream's status set) when it is cut short,
// damaged or holds more rows than the limit, and network is then left as it was.
bool readNetworkRecord(QDataStream &in, Network &network, const QString &fileVersion = {});

// Writes the record of network index after its number; empty: writeNetworkRecord.
using RecordWriter = std::function<void(QDataStream &out, size_t index)>;

// What follows the header: title, code mode, comment, networks, the table section.
void writeContent(QDataStream &out, const QString &title, const Body &body, bool withTable,
                  const RecordWriter &record = {});
// Writes the file (always scrambled); the old file is replaced only when all was written.
bool writeFile(const QString &path, const QString &title, const QString &password, const Body &body,
               bool withTable, QString *error = nullptr, const RecordWriter &record = {});

} // namespace fbbody
