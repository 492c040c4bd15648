/*
 * Runs the options dialog: interface language, interface font, and the cell size and fonts of the
 * program editor. A tree on the left decides which page sits in the single tab on the right. The
 * preview frame doubles as the working copy of the editor settings: spin and combo boxes write
 * their values into its fields, its paint routine draws from them, and Confirm reads them back.
 * The three setters load the current settings, and have to run before the dialog is confirmed,
 * because Confirm compares language and interface font with what they stored. Cancel applies
 * nothing.
 */
#include "optionsetdlg.h"

#include "globalstate.h"
#include "plc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Entries of a family box that stand for a stored family name: the name itself, and for
// the one font that Chinese systems list under its Chinese name, that name as well.
int findFamily(const QComboBox *box, const QString &family)
{
    // Returns the first match in list order, or -1 when there is none. The font alias works in one
    // direction: the stored English name finds the Chinese entry, while a stored Chinese name
    // matches its own text alone.
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        if (text == family)
            return i;
        if (family == QLatin1String("Microsoft YaHei") && text == QString::fromUtf8("微软雅黑"))
            return i;
    }
    return -1;
}

// A setting the box does not offer (a font not installed here, a size outside the list)
// is added and shown: Confirm then keeps it instead of the box's first entry. A size that
// is no number is not offered.
void selectText(QComboBox *box, const QString &text)
{
    // With sizes 12 to 15 in the box and "18" stored, findText gives -1, 18 is above 0, so "18"
    // becomes entry 0 and is selected. With an empty text toInt gives 0, nothing is inserted and
    // the selection stays as it was.
    int i = box->findText(text, Qt::MatchExactly);
    if (i < 0 && text.toInt() > 0) {
        box->insertItem(0, text);
        i = 0;
    }
    if (i >= 0)
        box->setCurrentIndex(i);
}

void selectFamily(QComboBox *box, const QString &family)
{
    // An empty family adds no blank entry and leaves the selection alone. The search runs again
    // below because an insertion at the top gives the new family index 0 and moves the others down
    // by one.
    if (findFamily(box, family) < 0 && !family.isEmpty())
        box->insertItem(0, family);
    const int i = findFamily(box, family);
    if (i >= 0)
        box->setCurrentIndex(i);
}

QComboBox *familyBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItems(QFontDatabase().families(QFontDatabase::Any));
    // The item heights in the dialog's style sheet need a QListView here; the default popup of a
    // combo box tends to ignore them. The box takes ownership of the view.
    box->setView(new QListView);
    return box;
}

QComboBox *sizeBox(QWidget *parent, int first, int last)
{
    auto *box = new QComboBox(parent);
    // Both ends are included: 12 to 15 gives four entries.
    for (int s = first; s <= last; ++s)
        box->addItem(QString::number(s));
    box->setView(new QListView);
    return box;
}

} // namespace

// ---- WFrame

WFrame::WFrame(QWidget *parent)
    : QFrame(parent)
{
    setStyleSheet(QStringLiteral("background-color: rgb(255,255,255)"));
    setFrameShape(QFrame::NoFrame);
}

// Breaks by character, not by word: a line is closed when one more character would make it wider
// than the limit. At 10 px a character and a width of 100, ten characters measure exactly 100 and
// still fit, so the 16-character note becomes "AAAABBBBCC" and "CCDDDD". An empty text gives one
// empty line.
QStringList WFrame::wrapNote(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (metrics.horizontalAdvance(line + c) > width) {
            lines << line;
            line = QString(c);
        } else {
            line += c;
        }
    }
    lines << line;
    return lines;
}

void WFrame::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that the cell drawn here lies on top of the background.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int W = cellWidth;
    const int H = cellHeight;
    // The cell is centred in the frame and all its parts are measured from x0 and y0. For a cell
    // of 100 by 60, a is 20, q is 15 and m is 22 (22.5 cut off).
    const int x0 = (width() - W) / 2;
    const int y0 = (height() - H) / 2;
    const int a = int(W * 0.2);
    const int q = int(H * 0.25);
    const int m = int(H * 0.375);
    painter.setPen(Qt::black);
    // Draws a contact: two upright bars with a wire on either side. In the 100 by 60 cell the
    // wires run from 0 to 40 and from 60 to 99 at height 22, and the bars stand at 40 and 60 from
    // height 15 to 30.
    painter.drawLine(x0, y0 + m, x0 + 2 * a, y0 + m);
    painter.drawLine(x0 + 3 * a, y0 + m, x0 + W - 1, y0 + m);
    painter.drawLine(x0 + 2 * a, y0 + q, x0 + 2 * a, y0 + 2 * q);
    painter.drawLine(x0 + 3 * a, y0 + q, x0 + 3 * a, y0 + 2 * q);

    QFont font = painter.font();
    font.setFamily(regFontStyle);
    // A size that is no number draws at 0, which Qt refuses; it keeps the default then.
    if (regFontSize.toInt() > 0)
        font.setPixelSize(regFontSize.toInt());
    painter.setFont(font);
    painter.drawText(QRect(x0 + 1, y0 - 1, W - 2, q), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("SM8000"));

    const int n = noteFontSize.toInt();
    font.setFamily(noteFontStyle);
    // The same QFont object goes on from the register text above, so a note size that is no number
    // leaves the pixel size chosen there.
    if (n > 0)
        font.setPixelSize(n);
    painter.setFont(font);
    painter.setPen(QColor(150, 0, 0));
    // The metrics come from the note font itself, so the wrapping follows the family and size
    // being previewed.
    const QStringList lines = wrapNote(QStringLiteral("AAAABBBBCCCCDDDD"), QFontMetrics(font), W);
    // drawText takes a baseline here, hence k + 1: with a height of 60 and size 10 the first line
    // sits at y0 + 40 and the second at y0 + 50.
    for (int k = 0; k < lines.size(); ++k)
        painter.drawText(x0, int(y0 + H * 0.5 + (k + 1) * n), lines.at(k));
}

// ---- optionSetDlg

optionSetDlg::optionSetDlg(QWidget *parent)
    : baseDlg(QObject::tr("Option"), parent)
{
    setFixedSize(600, 400);

    optionTree = new QTreeWidget(this);
    optionTree->setColumnCount(1);
    optionTree->setHeaderHidden(true);
    optionTree->setItemsExpandable(false);
    optionTree->setRootIsDecorated(true);
    optionTree->setFixedWidth(150);
    // The factory returns null for a style it does not know; the tree then keeps the style of the
    // application.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows"))) {
        style->setParent(optionTree); // a widget does not own the style it is given
        optionTree->setStyle(style);
    }
    // onTreeItemChanged recognises the items by their translated text, so these strings have to
    // stay the same as the ones compared there.
    auto *top = new QTreeWidgetItem(optionTree, QStringList(QObject::tr("Option")));
    auto *normalItem = new QTreeWidgetItem(top, QStringList(QObject::tr("Normal")));
    new QTreeWidgetItem(top, QStringList(QObject::tr("Program editor")));
    optionTree->expandAll();
    optionTree->setCurrentItem(normalItem);

    setStyleSheet(QStringLiteral("QComboBox { min-height: 20px; min-width: 60px; }QComboBox "
                                 "QAbstractItemView::item { min-height: 20px; min-width: 60px; }"));
    pageTab = new QTabWidget(this);
    buildNormalPage();
    pageTab->addTab(normalPage, QObject::tr("Normal"));
    confirmButton = new QPushButton(QObject::tr("Confirm"), this);
    cancelButton = new QPushButton(QObject::tr("Cancel"), this);
    buildProgramEditorPage();

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(100);
    buttons->addWidget(confirmButton);
    buttons->addWidget(cancelButton);
    auto *right = new QVBoxLayout;
    right->addWidget(pageTab);
    right->addLayout(buttons);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(optionTree);
    outer->addLayout(right);

    connect(confirmButton, &QPushButton::clicked, this, &optionSetDlg::onConfirm);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // Connected at the end, after the current item was set and both pages were built: the slot
    // uses pageTab and the pages, which do not exist yet when the tree is filled.
    connect(optionTree, &QTreeWidget::currentItemChanged, this, &optionSetDlg::onTreeItemChanged);
}

void optionSetDlg::buildNormalPage()
{
    normalPage = new QWidget(this);
    auto *page = new QVBoxLayout(normalPage);

    languageGroupBox = new QGroupBox(QObject::tr("Language"), normalPage);
    languageGroupBox->setFixedWidth(280);
    chineseCheckBox = new QCheckBox(QObject::tr("Chinese"), languageGroupBox);
    englishCheckBox = new QCheckBox(QStringLiteral("English"), languageGroupBox);
    auto *languages = new QVBoxLayout(languageGroupBox);
    languages->addWidget(chineseCheckBox);
    languages->addWidget(englishCheckBox);
    // The group makes the two check boxes behave like radio buttons: checking one unchecks the
    // other. Neither is checked until setLanguage runs.
    auto *exclusive = new QButtonGroup(this);
    exclusive->addButton(chineseCheckBox);
    exclusive->addButton(englishCheckBox);
    exclusive->setExclusive(true);

    fontGroupBox = new QGroupBox(QObject::tr("Font"), normalPage);
    fontGroupBox->setFixedWidth(300);
    fontTypeLabel = new QLabel(QObject::tr("Font Type"), fontGroupBox);
    fontStyleLabel = new QLabel(QObject::tr("Font Style"), fontGroupBox);
    fontSizeLabel = new QLabel(QObject::tr("Font Size"), fontGroupBox);
    fontFamilyComboBox = familyBox(fontGroupBox);
    fontWeightComboBox = new QComboBox(fontGroupBox);
    fontWeightComboBox->addItem(QObject::tr("Normal"));
    // The weight is for display: the box holds one entry, is disabled, and Confirm does not read
    // it.
    fontWeightComboBox->setEnabled(false);
    fontSizeComboBox = sizeBox(fontGroupBox, 12, 15);
    auto *fonts = new QGridLayout(fontGroupBox);
    fonts->addWidget(fontTypeLabel, 0, 0, 1, 2);
    fonts->addWidget(fontStyleLabel, 1, 0, 1, 2);
    fonts->addWidget(fontSizeLabel, 2, 0, 1, 2);
    fonts->addWidget(fontFamilyComboBox, 0, 2, 1, 4);
    fonts->addWidget(fontWeightComboBox, 1, 2, 1, 3);
    fonts->addWidget(fontSizeComboBox, 2, 2, 1, 2);

    sampleLabel = new QLabel(QStringLiteral("Sample Text"), normalPage);
    sampleLabel->setAlignment(Qt::AlignCenter);
    sampleLabel->setStyleSheet(QStringLiteral("border: 1px solid #828790"));

    page->addWidget(languageGroupBox);
    page->addWidget(fontGroupBox);
    page->addWidget(sampleLabel);

    // One connection is enough, since in the exclusive group a move between the languages toggles
    // the Chinese box either way.
    connect(chineseCheckBox, &QCheckBox::toggled, this, &optionSetDlg::onCNCheckBox);
    for (QComboBox *box : {fontFamilyComboBox, fontWeightComboBox, fontSizeComboBox})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, box] { onNormalFontChanged(box->currentText()); });
}

void optionSetDlg::buildProgramEditorPage()
{
    programEditorPage = new QWidget(this);
    // The page is a child of the dialog and in no layout, so without hide() it would show over the
    // other widgets. The tab widget shows it once the tree adds it.
    programEditorPage->hide();
    auto *page = new QVBoxLayout(programEditorPage);

    auto *previewGroup = new QGroupBox(QObject::tr("Preview"), programEditorPage);
    previewGroup->setFixedSize(270, 200);
    previewFrame = new WFrame(previewGroup);
    auto *previewLayout = new QHBoxLayout(previewGroup);
    previewLayout->addWidget(previewFrame);

    auto *sizeGroup = new QGroupBox(QObject::tr("Size"), programEditorPage);
    sizeGroup->setFixedHeight(90);
    cellWidthSpinBox = new QSpinBox(sizeGroup);
    cellHeightSpinBox = new QSpinBox(sizeGroup);
    // Ranges are set before any value arrives, so that setEditorSettings gets its values clamped
    // by them.
    cellHeightSpinBox->setRange(60, 80);
    // The RZ50 family's cells are wider and of one height.
    if (isRZ50Series()) {
        cellWidthSpinBox->setRange(100, 300);
        // Disabled for the user alone: setEditorSettings still sets a height here, and Confirm
        // passes it on.
        cellHeightSpinBox->setEnabled(false);
    } else {
        cellWidthSpinBox->setRange(80, 200);
    }
    auto *sizes = new QGridLayout(sizeGroup);
    sizes->addWidget(new QLabel(QObject::tr("Width:"), sizeGroup), 0, 0);
    sizes->addWidget(cellWidthSpinBox, 0, 1, 1, 2);
    sizes->addWidget(new QLabel(QObject::tr("Height:"), sizeGroup), 1, 0);
    sizes->addWidget(cellHeightSpinBox, 1, 1, 1, 2);

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(previewGroup, 1, Qt::AlignTop);
    topRow->addWidget(sizeGroup, 1, Qt::AlignTop);

    // Takes the member pointers by reference, so one helper can create the boxes for both groups
    // and store them in the right members. Sizes 7 to 15 give nine entries.
    const auto fontGroup = [this](const QString &title, QComboBox *&family, QComboBox *&size) {
        auto *group = new QGroupBox(title, programEditorPage);
        family = familyBox(group);
        size = sizeBox(group, 7, 15);
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QObject::tr("Font Type"), group), 0, 0);
        grid->addWidget(family, 0, 1);
        grid->addWidget(new QLabel(QObject::tr("Font Size"), group), 1, 0);
        grid->addWidget(size, 1, 1);
        return group;
    };
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(
        fontGroup(QObject::tr("Program Font"), regFontFamilyComboBox, regFontSizeComboBox));
    bottomRow->addWidget(
        fontGroup(QObject::tr("Notes Font"), noteFontFamilyComboBox, noteFontSizeComboBox));
    page->addLayout(topRow);
    page->addLayout(bottomRow);

    // The selection's text goes to the slot, as the text form of the signal would pass it.
    const auto onText = [this](QComboBox *box, void (optionSetDlg::*slot)(const QString &)) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, box, slot] { (this->*slot)(box->currentText()); });
    };
    // The connections follow the filling of the boxes, so ranges and font lists do not write into
    // the preview. Its fields keep their initial values until setEditorSettings or an edit changes
    // them.
    connect(cellWidthSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &optionSetDlg::onCellWidthChanged);
    connect(cellHeightSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &optionSetDlg::onCellHeightChanged);
    onText(regFontFamilyComboBox, &optionSetDlg::onProgramRegTypeChanged);
    onText(regFontSizeComboBox, &optionSetDlg::onProgramRegSizeChanged);
    onText(noteFontFamilyComboBox, &optionSetDlg::onProgramNoteTypeChanged);
    onText(noteFontSizeComboBox, &optionSetDlg::onProgramNoteSizeChanged);
}

void optionSetDlg::setLanguage(const QString &text)
{
    // Every text other than "Chinese" checks the English box. If the text is not "English" either,
    // Confirm sees a difference and switches the language even though the user touched nothing.
    language = text;
    (text == QLatin1String("Chinese") ? chineseCheckBox : englishCheckBox)->setChecked(true);
}

void optionSetDlg::setNormalFont(const QString &fontSize, const QString &fontStyle)
{
    // These copies are what Confirm compares the boxes with. Selecting the entries below also
    // fires onNormalFontChanged, which brings the sample text up to date.
    normalFontSize = fontSize;
    normalFontStyle = fontStyle;
    selectText(fontSizeComboBox, fontSize);
    selectFamily(fontFamilyComboBox, fontStyle);
}

void optionSetDlg::setEditorSettings(int cellWidth, int cellHeight, const QString &regFontStyle,
                                     const QString &regFontSize, const QString &noteFontStyle,
                                     const QString &noteFontSize)
{
    // setValue emits nothing when the value stays the same, so the preview fields are also written
    // directly below. A stored width of 250 in a range of 80 to 200 gives 200 in both the box and
    // the preview.
    cellWidthSpinBox->setValue(cellWidth);
    cellHeightSpinBox->setValue(cellHeight);
    // The boxes clamp a stored size outside their range: what they show is what Confirm
    // applies.
    previewFrame->cellWidth = cellWidthSpinBox->value();
    previewFrame->cellHeight = cellHeightSpinBox->value();
    previewFrame->regFontStyle = regFontStyle;
    previewFrame->regFontSize = regFontSize;
    previewFrame->noteFontStyle = noteFontStyle;
    previewFrame->noteFontSize = noteFontSize;
    // A selection that changes a box fires its slot, which writes the text shown into the preview
    // field. A family found through its Chinese name therefore replaces the stored name there.
    selectText(regFontSizeComboBox, regFontSize);
    selectFamily(regFontFamilyComboBox, regFontStyle);
    selectText(noteFontSizeComboBox, noteFontSize);
    selectFamily(noteFontFamilyComboBox, noteFontStyle);
}

void optionSetDlg::onTreeItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    const QString option = QObject::tr("Option");
    const QString normal = QObject::tr("Normal");
    // A missing item counts as an empty text. With no current item the tabs are removed and none
    // is added.
    const QString now = current ? current->text(0) : QString();
    const QString before = previous ? previous->text(0) : QString();
    // Both items show the same page, so moving between them needs no exchange of tabs.
    if ((before == option && now == normal) || (before == normal && now == option))
        return;
    // removeTab does not delete the page widget, so the two pages can be taken out and put back as
    // often as the user likes.
    while (pageTab->count() > 0)
        pageTab->removeTab(0);
    if (now == normal || now == option)
        pageTab->addTab(normalPage, normal);
    else if (now == QObject::tr("Program editor"))
        pageTab->addTab(programEditorPage, QObject::tr("Program editor"));
}

void optionSetDlg::onConfirm()
{
    // The language is switched only on a real change: 1 selects Chinese, 0 English. The stored
    // name is updated first, so a repeated Confirm would not switch again.
    if (chineseCheckBox->isChecked() && language != QLatin1String("Chinese")) {
        language = QStringLiteral("Chinese");
        switchLanguage(1);
    } else if (englishCheckBox->isChecked() && language != QLatin1String("English")) {
        language = QStringLiteral("English");
        switchLanguage(0);
    }
    if (fontFamilyComboBox->currentText() != normalFontStyle ||
        fontSizeComboBox->currentText() != normalFontSize) {
        normalFontStyle = fontFamilyComboBox->currentText();
        normalFontSize = fontSizeComboBox->currentText();
        applyNormalFont(normalFontSize, normalFontStyle);
    }
    // The editor settings come from the preview fields, not from the boxes, and are applied on
    // every Confirm, changed or not.
    int width = previewFrame->cellWidth;
    int height = previewFrame->cellHeight;
    QString regStyle = previewFrame->regFontStyle;
    int regSize = previewFrame->regFontSize.toInt();
    QString noteStyle = previewFrame->noteFontStyle;
    int noteSize = previewFrame->noteFontSize.toInt();
    applyProgramDisplay(width, height, regStyle, regSize, noteStyle, noteSize);
    accept();
}

void optionSetDlg::onCNCheckBox()
{
    // The sample follows the checked box rather than the running translation, which is why these
    // texts are not passed through tr().
    sampleLabel->setText(chineseCheckBox->isChecked() ? QString::fromUtf8("示例文本")
                                                      : QStringLiteral("Sample Text"));
}

void optionSetDlg::onNormalFontChanged(const QString &)
{
    // A new style sheet replaces the old one, so the border has to be repeated. The argument is
    // ignored and both boxes are read, giving for example "border: 1px solid #828790; font-size:
    // 13px; font-family: Arial;".
    sampleLabel->setStyleSheet(
        QStringLiteral("border: 1px solid #828790; ") +
        QStringLiteral("font-size: %1px; ").arg(fontSizeComboBox->currentText().toInt()) +
        QStringLiteral("font-family: %1;").arg(fontFamilyComboBox->currentText()));
}

void optionSetDlg::onCellWidthChanged(int value)
{
    previewFrame->cellWidth = value;
    // update() only queues a repaint, so several changes in a row are merged into one drawing.
    previewFrame->update();
}

void optionSetDlg::onCellHeightChanged(int value)
{
    previewFrame->cellHeight = value;
    previewFrame->update();
}

void optionSetDlg::onProgramRegTypeChanged(const QString &text)
{
    previewFrame->regFontStyle = text;
    previewFrame->update();
}

void optionSetDlg::onProgramRegSizeChanged(const QString &text)
{
    // The size stays a text here; paintEvent and onConfirm turn it into a number.
    previewFrame->regFontSize = text;
    previewFrame->update();
}

void optionSetDlg::onProgramNoteTypeChanged(const QString &text)
{
    previewFrame->noteFontStyle = text;
    previewFrame->update();
}

void optionSetDlg::onProgramNoteSizeChanged(const QString &text)
{
    previewFrame->noteFontSize = text;
    previewFrame->update();
}
