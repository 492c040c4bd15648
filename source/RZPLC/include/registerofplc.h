#pragma once

#include <QObject>
#include <QString>

// Data-type bits of a device range (the register kind mask).
enum RegisterDataType {
    REG_DATA_TYPE_BIT = 0x01,
    REG_DATA_TYPE_WORD = 0x02,
    REG_DATA_TYPE_DWORD = 0x04,
    REG_DATA_TYPE_NEST = 0x08,
    REG_DATA_TYPE_POINT = 0x10,
};

// One device range of the controller model: one row of the Register sheet.
class registerOfPLC : public QObject
{
    Q_OBJECT
public:
    // line: name, then the 17 numbers of columns 1 to 17 in decimal, joined by ",".
    explicit registerOfPLC(const QString &line, QObject *parent = nullptr);

    QString name() const { return m_name; }
    int radix() const { return m_radix; }
    qint64 pointCount() const { return m_pointCount; }
    qint64 first() const { return m_first; }
    qint64 last() const { return m_last; }
    bool commentable() const { return m_commentable; }
    int latchStart() const { return m_latchStart; }
    int latchEnd() const { return m_latchEnd; }
    int latchMinStart() const { return m_latchMinStart; }
    int latchMaxEnd() const { return m_latchMaxEnd; }
    bool readable() const { return m_readable; }
    bool writable() const { return m_writable; }
    int access() const { return m_access; } // bit 0 readable, bit 1 writable
    int dataType() const { return m_dataType; }
    bool indexable() const { return m_indexable; }
    bool isIndexRegister() const { return m_isIndexRegister; }
    int numberAdd() const { return m_numberAdd; }
    int numberSub() const { return m_numberSub; }
    int numberMul() const { return m_numberMul; }

    // True when number lies in first..last (64-bit comparison).
    bool holds(qint64 number) const { return m_first <= number && number <= m_last; }

    // Narrows the range (model variants with fewer system devices).
    void setRange(qint64 last, qint64 pointCount)
    {
        m_last = last;
        m_pointCount = pointCount;
    }

private:
    QString m_name;
    int m_radix = 0;
    qint64 m_pointCount = 0;
    qint64 m_first = 0;
    qint64 m_last = 0;
    bool m_commentable = false;
    int m_latchStart = 0;
    int m_latchEnd = 0;
    int m_latchMinStart = 0;
    int m_latchMaxEnd = 0;
    bool m_readable = false;
    bool m_writable = false;
    int m_access = 0;
    int m_dataType = 0;
    bool m_indexable = false;
    bool m_isIndexRegister = false;
    int m_numberAdd = 0;
    int m_numberSub = 0;
    int m_numberMul = 0;
};
