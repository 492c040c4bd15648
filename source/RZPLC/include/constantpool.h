#pragma once

#include <QStringList>
#include <QtGlobal>

// The fixed-size byte image holding the constants of one compilation for the RZ50
// family: operands refer to a constant by its byte offset. Bytes 0..3 always hold the
// used length (little-endian). Nothing is ever freed; reset starts a new compilation.
// Every allocation returns the offset, or -1 when no slot is left (nothing changes then).
class ConstantPool
{
public:
    ConstantPool(qint32 capacity, qint32 alignment);
    virtual ~ConstantPool();
    ConstantPool(const ConstantPool &) = delete;
    ConstantPool &operator=(const ConstantPool &) = delete;

    void reset();

    qint32 allocateByte(qint8 value);
    qint32 allocateByte(quint8 value);
    qint32 allocateWord(qint16 value);
    qint32 allocateWord(quint16 value);
    qint32 allocateDword(qint32 value);
    qint32 allocateDword(quint32 value);
    qint32 allocateDword(float value);
    qint32 allocateString(const char *text);
    qint32 allocate(const void *bytes, qint32 length, qint32 slotSize);

    // Rounds the used length up to the alignment; returns it.
    qint32 alignEnd();
    void toByteTexts(QStringList &out) const;

    qint32 capacity() const { return m_capacity; }
    qint32 usedEnd() const { return m_usedEnd; }
    const quint8 *data() const { return m_data; }
    bool isTaken(qint32 offset) const;

private:
    void setUsedEnd(qint32 end);
    void markByte(qint32 offset);
    void markRun(qint32 offset, qint32 length);
    // The first taken byte in offset..offset+length-1, or -1 when all are free.
    qint32 firstTakenIn(qint32 offset, qint32 length) const;
    // The first free byte at or after offset (capacity when none).
    qint32 firstFreeFrom(qint32 offset) const;
    void store(qint32 offset, const void *bytes, qint32 length);

    qint32 m_capacity;
    qint32 m_alignment;
    quint8 *m_data;
    quint32 *m_map;
    qint32 m_usedEnd = 4;
    qint32 m_next1 = 4;
    qint32 m_next2 = 4;
    qint32 m_next4 = 4;
    // Per string length L (longer strings start from the last entry): no
    // run of L free bytes starts from next1 up to below this offset. Bytes are never
    // given back, so a hint stays true; it keeps strings from rescanning the gaps that
    // earlier, longer strings could not use.
    static constexpr int HintLengths = 64;
    qint32 m_stringHints[HintLengths + 1];
};
