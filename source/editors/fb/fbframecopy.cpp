// The network list of a copied program window: every network of the source, numbered
// from 1, nothing read from a file.
#include "fbcontentframe.h"

#include "fblistitem.h"

#include <QDataStream>

fbContentFrame::fbContentFrame(const fbContentFrame *source, QWidget *parent)
    : fbContentFrame(source->currentCodeMode(), false, parent)
{
    m_defaultNetworkCount = 10;
    fbbody::Body body;
    body.codeMode = source->currentCodeMode();
    // The block comment the source read from its file goes with the copy to the copy's.
    body.comment = source->m_body.comment;
    QList<int> shown;
    for (size_t i = 0; i < source->m_body.networks.size(); ++i) {
        auto n = std::make_unique<fbbody::Network>();
        n->number = qint32(i + 1);
        if (source->existingItem(int(i))) {
            // The item copies what it shows once it is made below.
            shown << int(i);
        } else {
            // Not shown yet: its record is copied as the body file holds it.
            QByteArray record;
            {
                QDataStream out(&record, QIODevice::WriteOnly);
                fbbody::writeNetworkRecord(out, *source->m_body.networks[i]);
            }
            QDataStream in(record);
            fbbody::readNetworkRecord(in, *n);
        }
        body.networks.push_back(std::move(n));
    }
    setBody(std::move(body));
    for (int i : qAsConst(shown))
        if (fbListItem *made = ensureItem(i))
            made->copyFrom(source->existingItem(i));
}
