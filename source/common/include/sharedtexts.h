#pragma once

#include <QSet>
#include <QString>

// Makes equal texts share one copy. A large program repeats the same few thousand
// lines and operands millions of times, and each QString of its own is a heap block
// several times the size of its characters. Past the limit of different texts the set
// stops growing: texts that rarely repeat would cost more in the set than they spare.
class SharedTexts
{
public:
    explicit SharedTexts(int limit = 1 << 16)
        : m_limit(limit)
    {}

    void share(QString &text)
    {
        const auto it = m_texts.constFind(text);
        if (it != m_texts.constEnd())
            text = *it;
        else if (m_texts.size() < m_limit)
            m_texts.insert(text);
    }

    void clear() { m_texts.clear(); }
    int size() const { return m_texts.size(); }

private:
    QSet<QString> m_texts;
    int m_limit;
};
