// A network item's record (the body file's network record after its number), and
// clearing and copying networks, which go through the same record.
#include "fblistitem.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "fbbody.h"
#include "fbcodearea.h"
#include "fbcodeareastream.h"
#include "globalstate.h"

#include <QCheckBox>
#include <QDataStream>
#include <QLineEdit>

void fbCodeArea::clearCodeArea()
{
    m_network->text.clear();
    auto *row = new codeAreaCells;
    codeAreaRow::create(*row);
    m_network->grid->adoptRows({row});
    m_network->height = m_codeMode == 0 ? kRowHeight + kBaseHeight + 1 : kBaseHeight;
    reload();
}

void fbCodeArea::copyFrom(const fbCodeArea *other)
{
    if (!other || other == this)
        return;
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        writeCodeArea(out, other);
    }
    QDataStream in(record);
    readCodeArea(in, this);
}

void fbListItem::clearContent()
{
    setTitle(QString());
    setNote(QString());
    m_codeArea->clearCodeArea();
    onResizeCodeArea();
}

void fbListItem::copyFrom(const fbListItem *other)
{
    if (!other || other == this)
        return;
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out << *other;
    }
    QDataStream in(record);
    in >> *this;
    onResizeCodeArea();
}

QDataStream &operator<<(QDataStream &out, const fbListItem &item)
{
    // The fold state read from a file stays the one written until the user folds or
    // unfolds the network (it opens unfolded either way).
    const fbbody::Network *n = item.network();
    out << n->folded << n->storedTexts();
    return writeCodeArea(out, item.codeArea());
}

QDataStream &operator>>(QDataStream &in, fbListItem &item)
{
    bool folded = false;
    QString texts;
    in >> folded >> texts;
    if (in.status() != QDataStream::Ok)
        return in;
    readCodeArea(in, item.codeArea());
    if (in.status() != QDataStream::Ok)
        return in;
    // The texts are taken only with a whole record; the fold state is the item's own.
    fbbody::Network scratch;
    scratch.setStoredTexts(texts);
    item.setTitle(scratch.title);
    item.setNote(scratch.note);
    item.network()->setStoredTexts(texts);
    return in;
}
