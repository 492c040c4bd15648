/*
 * Shows each slave's node address in a table and sends the edited ones on as one packed text.
 * refreshAliasTable fills the rows from driverSlaves, with the current address in column 2 and a
 * copy to edit in column 3. itemChangeHandler checks each edit and falls back to column 2,
 * writeAliasToDriver compares the two columns and emits writeAlias, and writeAliasResult reports
 * the outcome. A field's place in the packed text is its row number, so the rows must keep the
 * order of driverSlaves.
 */
#include "writealias.h"

#include "driverconfigreader.h"
#include "ecathelpers.h"
#include "userinteraction.h"

#include <QBrush>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QColor SetValueColour(QStringLiteral("#EE6363"));

// A text that is no decimal number, or one above 65535, counts as 0: "70000" parses but still
// gives 0.
quint16 aliasValue(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok && value <= 0xFFFF ? quint16(value) : quint16(0);
}
} // namespace

writealias::writealias(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("从设备节点地址写入中"));
    setWindowFlags(Qt::Window);
    resize(800, 500);

    m_table = new QTreeWidget(this);
    m_table->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("物理网络配置"),
                              QStringLiteral("当前值"), QStringLiteral("设置值"), QString()});
    m_table->setColumnWidth(0, 180);
    m_table->setColumnWidth(1, 400);
    auto *hint = new QLabel(QStringLiteral("为从设备设置节点地址"), this);
    auto *write = new QPushButton(QStringLiteral("写入"), this);
    write->setFocusPolicy(Qt::NoFocus);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout(this);
    auto *top = new QVBoxLayout();
    top->addWidget(m_table);
    top->addWidget(hint);
    grid->addLayout(top, 0, 1);
    auto *bottom = new QHBoxLayout();
    bottom->addStretch(1);
    bottom->addWidget(write);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 1, 1);

    // These connections are matched by their signature text at run time: after renaming a slot or
    // changing its parameters the code still builds, but the connection fails.
    connect(cancel, SIGNAL(clicked(bool)), this, SLOT(cancelWriAlias()));
    connect(write, SIGNAL(clicked(bool)), this, SLOT(writeAliasToDriver()));
    connect(m_table, SIGNAL(itemDoubleClicked(QTreeWidgetItem *, int)), this,
            SLOT(openAliasEditor(QTreeWidgetItem *, int)));
    connect(m_table, SIGNAL(itemPressed(QTreeWidgetItem *, int)), this,
            SLOT(aliasAleChange(QTreeWidgetItem *, int)));
    connect(m_table, SIGNAL(itemChanged(QTreeWidgetItem *, int)), this,
            SLOT(itemChangeHandler(QTreeWidgetItem *, int)));
}

void writealias::refreshAliasTable()
{
    // clear() deletes the old items, the one in m_root among them, so m_root has to be replaced
    // right after it.
    m_table->clear();
    m_root = new QTreeWidgetItem();
    m_root->setText(0, QStringLiteral("主设备（从站总数：%1）").arg(driverSlaveCount));
    m_table->addTopLevelItem(m_root);
    m_table->expandAll();
    for (int i = 0; i < driverSlaves.size(); ++i) {
        const DriverSlaveInfo &slave = driverSlaves.at(i);
        auto *row = new QTreeWidgetItem(m_root);
        row->setText(0, QString::number(i));
        row->setText(
            1, QStringLiteral("%1 ( %2 : %3 )").arg(slave.name, slave.productCode, slave.vendorId));
        // Column 2 must be set before column 3: setting column 3 fires itemChanged, and
        // itemChangeHandler copies column 2 back when it refuses the text.
        row->setText(2, slave.physAddr);
        row->setText(3, slave.physAddr);
        row->setForeground(3, QBrush(SetValueColour));
    }
}

void writealias::openAliasEditor(QTreeWidgetItem *item, int column)
{
    // The root row has no parent, which keeps it out of editing.
    if (!item || !item->parent())
        return;
    // Qt keeps the editable flag for a whole row, not for a column, so each double click sets it
    // anew: on for column 3, off for the others.
    if (column == 3)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void writealias::itemChangeHandler(QTreeWidgetItem *item, int column)
{
    if (!item || !item->parent() || column != 3)
        return;
    const QString text = item->text(3);
    if (!isDigitsOnly(text)) {
        tv::ui::information(this, QStringLiteral("修改伺服别名"),
                            QStringLiteral("非法的字符，请输入（0-65535）"));
        item->setText(3, item->text(2));
        return;
    }
    // Digits only: a long text is refused by its length before it could overflow.
    if (text.size() > 6 || text.toUInt() > 65535) {
        // "65536" ends here because of its value, "0000001" because of its length, although it is
        // worth 1.
        tv::ui::information(this, QStringLiteral("修改伺服别名"),
                            QStringLiteral("无效的数据，请输入（0-65535）"));
        item->setText(3, item->text(2));
    }
}

void writealias::aliasAleChange(QTreeWidgetItem *, int) {}

void writealias::cancelWriAlias()
{
    close();
}

void writealias::writeAliasToDriver()
{
    // Before the first refreshAliasTable there is no root; n is then 0 and the user gets the
    // message for no changes.
    const int n = m_root ? m_root->childCount() : 0;
    QByteArray packed;
    int changes = 0;
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem *row = m_root->child(i);
        const quint16 current = aliasValue(row->text(2));
        const quint16 wanted = aliasValue(row->text(3));
        // Compared as numbers, so "0012" against "12" is no change.
        if (current != wanted) {
            // With three drives and only the middle one changed to 12, the text becomes
            // "-----00012-----".
            packed += QByteArray::number(wanted).rightJustified(5, '0');
            ++changes;
        } else {
            packed += UnchangedField;
        }
    }
    if (changes == 0) {
        tv::ui::information(this, QStringLiteral("修改伺服别名"),
                            QStringLiteral("当前修改的别名与实际别名一致"));
        return;
    }
    m_packed = packed; // QByteArray keeps a closing NUL
    // The pointer holds only until m_packed changes again, so a receiver that needs the text
    // longer has to copy it.
    emit writeAlias(m_packed.data());
}

void writealias::writeAliasResult(bool ok)
{
    // After a failure the dialog stays open with the edits in column 3, so the user can press
    // write again.
    if (ok) {
        tv::ui::information(this, QStringLiteral("修改伺服别名"),
                            QStringLiteral("修改伺服别名成功，请重启伺服"));
        close();
    } else {
        tv::ui::information(this, QStringLiteral("修改伺服别名"),
                            QStringLiteral("修改伺服别名失败，请检查"));
    }
}
