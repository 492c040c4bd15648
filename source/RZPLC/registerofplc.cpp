/*
 * Builds one register description from a comma separated line, purely by position, so the order of
 * the columns must not change. Bad input is not reported: a numeric part that does not parse
 * becomes 0.
 */
#include "registerofplc.h"

#include <QStringList>

registerOfPLC::registerOfPLC(const QString &line, QObject *parent)
    : QObject(parent)
{
    const QStringList parts = line.split(QLatin1Char(','));
    // A short line reads its missing parts as 0.
    const auto part = [&parts](int k) { return k < parts.size() ? parts.at(k) : QString(); };
    const auto i32 = [&part](int k) { return part(k).toInt(); };
    const auto i64 = [&part](int k) { return part(k).toLongLong(); };
    // Only the number 1 sets a flag; 2 or "true" leaves it false.
    const auto flag = [&part](int k) { return part(k).toLongLong() == 1; };

    m_name = part(0);
    m_radix = i32(1);
    m_pointCount = i64(2);
    m_first = i64(3);
    m_last = i64(4);
    m_commentable = flag(5);
    m_latchStart = i32(6);
    m_latchEnd = i32(7);
    m_latchMinStart = i32(8);
    m_latchMaxEnd = i32(9);
    m_readable = flag(10);
    m_writable = flag(11);
    // Bit 0 stands for reading and bit 1 for writing, so a register with both gets 3.
    m_access = (m_readable ? 1 : 0) + (m_writable ? 2 : 0);
    m_dataType = i32(12);
    m_indexable = flag(13);
    m_isIndexRegister = flag(14);
    m_numberAdd = i32(15);
    m_numberSub = i32(16);
    m_numberMul = i32(17);
}
