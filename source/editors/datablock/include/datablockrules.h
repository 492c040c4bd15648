#pragma once

#include <QList>
#include <QString>

// The checks and conversions of data block rows, without the table: register names
// against the controller model's register table, values against type and scale, the
// ordered runs of the controller download and read, the texts of uploaded values and
// the series of the batch setting.
namespace tv::datablock {

// Type codes (also the register kind masks) and scale codes (number bases).
enum TypeCode { TypeBit = 1, TypeWord = 2, TypeDword = 4, TypeFloat = 7 };
enum ScaleCode { ScaleDecimal = 10, ScaleHexadecimal = 16 };

// "BIT" 1, "WORD" 2, "DWORD" 4, "FLOAT" 7, anything else 0.
int typeCodeOf(const QString &text);
QString typeTextOf(int code);
bool isDoubleWordType(int type);

// The first check of an entered name: empty (after simplifying) passes; V, Z, X, Y, SM
// and SD, numbers the register table does not hold and counters above 199 do not.
bool isAllowedRegisterName(const QString &text);
// The register of a row's name (upper-cased by the caller or not) and type: its prefix
// and number; false when the model holds no such register for that type or the row
// would reach past its range.
bool parseRegister(const QString &name, int type, QString &prefix, int &number);
// The value fits the type written in base (10 or 16; 0 lets the text choose).
bool checkValue(const QString &value, const QString &typeText, int base);
// The register after name's (and after its second word for DWORD and FLOAT), written in
// the register's radix; false at the end of its range.
bool nextRegisterName(QString &name, int type);

// One valid row as the controller transfers see it.
struct Entry
{
    QString prefix;
    int number = 0;
    int type = TypeWord;
    int scale = ScaleDecimal;
    QString value;
};

struct Run
{
    QString name;
    int first = 0;
    int last = 0;
    QList<qint16> words;
};

// Groups the entries by prefix in the order each prefix first came, numbers ascending
// in a group; an entry of the same register replaces the earlier one, except that a
// BIT or WORD entry never replaces a DWORD or FLOAT one and goes right behind it.
QList<Entry> orderEntries(const QList<Entry> &candidates);
// Consecutive registers of one prefix make one run; with words each entry adds its
// words (one, or low then high for DWORD and FLOAT).
QList<Run> buildRuns(const QList<Entry> &ordered, bool withWords);
// SD8013..SD8019 or R30000..R32767.
bool touchesProtectedArea(const QString &name, qint64 first, qint64 last);
// The words of an entry's value: BIT and WORD a signed or unsigned 16-bit number (so
// 40000 goes as its pattern), DWORD a signed 32-bit number, FLOAT its IEEE 754 bits;
// a text that does not read gives zeros.
QList<qint16> wordsOf(const Entry &entry);
// The Value text of uploaded words for a row of that type and scale, in the range its
// Value check takes: WORD and BIT unsigned, DWORD signed, FLOAT in 'g' with 7 digits;
// hexadecimal rows in upper-case hexadecimal.
QString uploadedText(int type, int scale, quint16 low, quint16 high, bool hasHigh);

// The values of an equation series: start, then each next one the previous one with op
// ('+', '-', '*' or '/') and operand applied, in 64 bits and wrapped to 32; false, and
// nothing, for another operator or a division by 0.
bool equationSeries(qint32 start, QChar op, qint32 operand, int count, QList<qint32> &values);

} // namespace tv::datablock
