#include "writeregdlg.h"

#include <QListWidget>
#include <QVBoxLayout>

writeRegDlg::writeRegDlg(QWidget *parent)
    : baseDlg(QObject::tr("Reg value write"), parent)
    , m_list(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

void writeRegDlg::setOperands(const QStringList &operands)
{
    m_list->clear();
    for (const QString &op : operands) {
        if (op.isEmpty() || op.startsWith(QLatin1Char('"')))
            continue;
        const QChar first = op.at(0).toUpper();
        if (first == QLatin1Char('K') || first == QLatin1Char('H') || first == QLatin1Char('E'))
            continue;
        m_list->addItem(op);
    }
}

QStringList writeRegDlg::registers() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void writeRegDlg::retranslateUi()
{
    setWindowTitle(QObject::tr("Reg value write"));
}
