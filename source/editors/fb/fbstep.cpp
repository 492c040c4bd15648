// Program-step positions of a function-block body: its length in bytes for the
// controller's fault position, and the cursor placed at the element of an offset.
#include "fbcontentframe.h"

#include "fbcodearea.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "fbtextmode.h"

#include <QTextBlock>

#include <algorithm>

namespace {

// Each declaration of the variable table takes 12 bytes ahead of the networks.
int declarationBytes(const fbParamaterTable *table)
{
    if (!table)
        return 0;
    QStringList lines;
    table->createVarLines(lines);
    return 12 * int(lines.size());
}

// The separator the compile writes ahead of each network takes its instruction's size
// in the program too.
int separatorBytes()
{
    return fbtext::lineByteSize(QStringLiteral("NET_DIV"));
}

} // namespace

int fbContentFrame::bodyByteLength(const QString &marker, bool &found) const
{
    found = false;
    int total = declarationBytes(m_paramTable);
    for (const auto &n : m_body.networks) {
        total += separatorBytes() + fbtext::byteSize(*n, m_body.codeMode);
        found = found || fbtext::holdsMnemonic(*n, m_body.codeMode, marker);
    }
    // The end instruction the compile appends when the body has none.
    if (!found && marker != QLatin1String("FEND"))
        total += 4;
    return total;
}

bool fbContentFrame::gotoByteOffset(int offset)
{
    int left = offset - declarationBytes(m_paramTable);
    if (left < 0)
        return false;
    for (int i = 0; i < int(m_body.networks.size()); ++i) {
        const fbbody::Network &n = *m_body.networks.at(i);
        // An offset on the separator goes to the network's first element.
        left = std::max(0, left - separatorBytes());
        const int size = fbtext::byteSize(n, m_body.codeMode);
        if (left >= size) {
            left -= size;
            continue;
        }
        int row = 0, column = 0;
        if (!fbtext::positionOfOffset(n, m_body.codeMode, left, row, column))
            return false;
        setCurrentFocusPos(i + 1, row, column);
        if (m_body.codeMode != 0) {
            fbListItem *it = ensureItem(i);
            if (!it)
                return false;
            fbCodeArea *area = it->codeArea();
            const QTextBlock block = area->document()->findBlockByNumber(row);
            QTextCursor c(block);
            c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            area->setTextCursor(c);
            area->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}
