/*
 * Builds one PDO entry, either from typed fields or from a clicked row of the object dictionary,
 * and appends it to the PDO being edited. The direction has to be set and fillDictionaryTree
 * called first; the latter lists the current profile's objects as plain text. The check box of the
 * typed part decides which source is active, and buttonOkClicked reads that source, looks a
 * clicked row up again in the profile and writes to the record that ecatrec finds. Which slave,
 * module and PDO this is depends on global state, not on members of the dialog.
 */
#include "addpdoentry.h"

#include "ecatrecordaccess.h"
#include "ecatstate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
} // namespace

addpdoentry::addpdoentry(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Add PDO entry"));
    setWindowFlags(Qt::Window);
    resize(600, 500);

    mainLayout = new QGridLayout(this);
    buttonRow = new QHBoxLayout();
    customizeBox = new QGroupBox(tr("Customize"), this);
    customizeBox->setObjectName(QStringLiteral("customizeBox"));
    customizeBox->setCheckable(true);
    // A checkable group box starts out ticked, so it is unticked here, and Qt then disables the
    // fields inside it. The toggled signal is connected further down, so this does not run
    // groupboxUserActive.
    customizeBox->setChecked(false);
    customizeLayout = new QGridLayout(customizeBox);
    dictionaryBox = new QGroupBox(tr("Coe Object Dictionary"), this);
    dictionaryBox->setObjectName(QStringLiteral("dictionaryBox"));
    dictionaryLayout = new QGridLayout(dictionaryBox);
    okButton = new QPushButton(tr("Determine"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setEnabled(false);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setEnabled(false);
    dictionaryTree = new QTreeWidget(dictionaryBox);
    dictionaryTree->setObjectName(QStringLiteral("dictionaryTree"));
    dictionaryTree->setHeaderLabels({tr("Index"), tr("Name"), tr("Type")});
    dictionaryTree->setColumnWidth(1, 250);
    dictionaryLayout->addWidget(dictionaryTree, 0, 0);

    const QString captions[6] = {tr("Name"),     tr("Comment"),   tr("Main index"),
                                 tr("Subindex"), tr("Data type"), tr("Word length")};
    for (int i = 0; i < 6; ++i)
        labels[i] = new QLabel(captions[i], customizeBox);
    nameEdit = field(customizeBox, "nameEdit");
    commentEdit = field(customizeBox, "commentEdit");
    indexEdit = field(customizeBox, "indexEdit");
    subIndexEdit = field(customizeBox, "subIndexEdit");
    dataTypeEdit = field(customizeBox, "dataTypeEdit");
    bitLenEdit = field(customizeBox, "bitLenEdit");
    customizeLayout->addWidget(labels[0], 0, 0);
    customizeLayout->addWidget(nameEdit, 0, 1);
    customizeLayout->addWidget(labels[1], 0, 3);
    customizeLayout->addWidget(commentEdit, 0, 4);
    customizeLayout->addWidget(labels[2], 1, 0);
    customizeLayout->addWidget(indexEdit, 1, 1);
    customizeLayout->addWidget(labels[3], 1, 3);
    customizeLayout->addWidget(subIndexEdit, 1, 4);
    customizeLayout->addWidget(labels[4], 2, 0);
    customizeLayout->addWidget(dataTypeEdit, 2, 1);
    customizeLayout->addWidget(labels[5], 2, 3);
    customizeLayout->addWidget(bitLenEdit, 2, 4);
    // Column 2 holds no widget: its stretch of 2 makes the gap between the left and the right pair
    // of label and field. Labels get 1 and fields 2.
    const int stretch[5] = {1, 2, 2, 1, 2};
    for (int c = 0; c < 5; ++c)
        customizeLayout->setColumnStretch(c, stretch[c]);

    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->addStretch();
    mainLayout->addWidget(customizeBox, 0, 0);
    mainLayout->addWidget(dictionaryBox, 1, 0);
    mainLayout->addLayout(buttonRow, 2, 0);

    connect(okButton, &QPushButton::clicked, this, &addpdoentry::buttonOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &addpdoentry::buttonCancelClicked);
    connect(customizeBox, &QGroupBox::toggled, this, &addpdoentry::groupboxUserActive);
    connect(dictionaryTree, &QTreeWidget::itemClicked, this, &addpdoentry::addPdoTreeNodeActive);
}

// 1 selects txPdos and 2 selects rxPdos. The initial 0 stores nothing, so a direction has to be
// set before the entry is confirmed.
void addpdoentry::setPdoDirection(int direction)
{
    pdoDirection = direction;
}

void addpdoentry::fillDictionaryTree()
{
    dictionaryTree->clear();
    // Clearing the tree drops the selection, so the buttons go back to waiting for a click. This
    // comes before the profile check so that a null profile leaves an empty tree and disabled
    // buttons.
    okButton->setEnabled(false);
    cancelButton->setEnabled(false);
    const EsiProfile *profile = ecatrec::currentProfile();
    if (!profile)
        return;
    // Element 0 of objects and of subItems is skipped, here and in the search in buttonOkClicked;
    // both loops have to start at the same position.
    for (int o = 1; o < profile->objects.size(); ++o) {
        const EsiObject &object = profile->objects.at(o);
        if (object.pdoMapping.isEmpty() && object.subItems.isEmpty())
            continue;
        auto *node = new QTreeWidgetItem(dictionaryTree, {object.index, object.name, object.type});
        bool anyMappable = false;
        for (int s = 1; s < object.subItems.size(); ++s) {
            const EsiObjectItem &sub = object.subItems.at(s);
            if (sub.pdoMapping.isEmpty())
                continue;
            anyMappable = true;
            new QTreeWidgetItem(node, {sub.subIdx, sub.name, sub.type});
        }
        // An object with subitems is offered through them, so its node goes when none of them can
        // be mapped. Deleting a QTreeWidgetItem also takes it out of its tree.
        if (object.subItems.size() > 1 && !anyMappable)
            delete node;
    }
}

// Runs on both ticking and unticking. Going back to the dictionary disables the buttons even if a
// row is still selected; clicking a row enables them again through addPdoTreeNodeActive.
void addpdoentry::groupboxUserActive()
{
    const bool custom = customizeBox->isChecked();
    dictionaryBox->setEnabled(!custom);
    okButton->setEnabled(custom);
    cancelButton->setEnabled(custom);
}

void addpdoentry::addPdoTreeNodeActive()
{
    okButton->setEnabled(true);
    cancelButton->setEnabled(true);
}

void addpdoentry::buttonOkClicked()
{
    EsiEntry entry;
    if (customizeBox->isChecked()) {
        entry.index = indexEdit->text();
        entry.subIndex = subIndexEdit->text();
        entry.bitLen = bitLenEdit->text();
        entry.name = nameEdit->text();
        entry.comment = commentEdit->text();
        entry.dataType = dataTypeEdit->text();
    } else {
        const QTreeWidgetItem *node = dictionaryTree->currentItem();
        const EsiProfile *profile = ecatrec::currentProfile();
        if (!node || !profile) {
            reject(); // nothing chosen: nothing to add
            return;
        }
        // A row with a parent is a subitem and needs the parent's index to find its object; a
        // top-level row stands for the object itself.
        const QTreeWidgetItem *parentNode = node->parent();
        const QString objectIndex = parentNode ? parentNode->text(0) : node->text(0);
        const EsiObject *object = nullptr;
        const EsiObjectItem *sub = nullptr;
        int subPosition = 0;
        // The tree keeps text and no pointers, so the choice is matched by index text against the
        // profile as it is now. If the object or the subitem is no longer there, the dialog
        // rejects without touching the record.
        for (int o = 1; o < profile->objects.size(); ++o) {
            const EsiObject &candidate = profile->objects.at(o);
            if (candidate.index != objectIndex)
                continue;
            object = &candidate;
            if (!parentNode)
                continue;
            for (int s = 1; s < candidate.subItems.size(); ++s) {
                if (candidate.subItems.at(s).subIdx == node->text(0)) {
                    sub = &candidate.subItems.at(s);
                    subPosition = s;
                }
            }
        }
        if (!object || (parentNode && !sub)) {
            reject();
            return;
        }
        entry.index = object->index;
        if (parentNode) {
            // The subindex stored is the item's position in subItems as a decimal number, not its
            // subIdx text.
            entry.subIndex = QString::number(subPosition);
            entry.bitLen = sub->bitSize;
            entry.name = sub->name;
            entry.dataType = sub->type;
        } else {
            entry.subIndex = QStringLiteral("0");
            entry.bitLen = object->bitSize;
            entry.name = object->name;
            entry.dataType = object->type;
        }
        // For index "6000" and position 2 the comment reads "6000:2"; an object chosen as a whole
        // ends in ":0".
        entry.comment = entry.index + QLatin1Char(':') + entry.subIndex;
    }
    // The check matters because currentPdo takes every direction other than 1 as rxPdos, so an
    // unset 0 would otherwise change the wrong list.
    if (pdoDirection == 1 || pdoDirection == 2) {
        if (EsiPdoMembers *pdo = ecatrec::currentPdo(pdoDirection, pdoEditPosition)) {
            // Entry 0 is a placeholder that loops over entries skip, as addressPdos does by
            // starting at 1. Without it the first real entry would land at 0 and get no PLC
            // address.
            if (pdo->entries.isEmpty())
                pdo->entries.append(EsiEntry());
            pdo->entries.append(entry);
            ecatModified = true; // the record changed: closing the network asks to save it
        }
    }
    accept();
}

void addpdoentry::buttonCancelClicked()
{
    reject();
}
