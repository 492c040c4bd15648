/*
 * Edits the channel settings of one module, held as words with four bits per channel. loadSettings
 * takes the module type and its words, applyModuleType fits the widgets to the type, and the
 * nibbles are then spread over the channel boxes. While the user works, polarityChanged and
 * rangeChanged keep an analog channel's range texts and current label in step. Confirming packs
 * the boxes into m_result in the layout loadSettings reads, so a change to one side needs the same
 * change on the other.
 */
#include "moduleconfigchilddlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A range is stored as its position in this list, so reordering entries changes the meaning of
// saved words: -5V~5V is 1. The unipolar list must keep the same length, because polarityChanged
// overwrites the texts in place and adds or removes no items.
const QStringList kBipolarRanges{QStringLiteral("-10V~10V"), QStringLiteral("-5V~5V"),
                                 QStringLiteral("-2.5V~2.5V")};
const QStringList kUnipolarRanges{QStringLiteral("0V~10V"), QStringLiteral("0V~5V"),
                                  QStringLiteral("0V~2.5V")};
// Stored by position as well: K is 1 and N is 6.
const QStringList kThermocouples{QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("T"),
                                 QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("S"),
                                 QStringLiteral("N")};
const QStringList kRtdSensors{QStringLiteral("PT100"), QStringLiteral("PT200"),
                              QStringLiteral("PT500"), QStringLiteral("PT1000"),
                              QStringLiteral("NI100"), QStringLiteral("NI120"),
                              QStringLiteral("NI1000")};

// Sits above the three index bits of an analog nibble: 1 means -5V~5V, 1 + 8 = 9 means 0V~5V.
constexpr int kUnipolarBit = 8;

bool isAnalog(const QString &type)
{
    return type == QLatin1String("4AI2AO") || type == QLatin1String("8AI") ||
           type == QLatin1String("4AI");
}

// Channels 4 to 7 wrap round to the four nibbles of the second word, so the caller has to pass the
// right word. With word 0x00A1, channel 1 (or 5) shifts by 4 and gives 0xA.
int nibble(int word, int channel)
{
    return (word >> (4 * (channel % 4))) & 0xF;
}

} // namespace

moduleConfigChildDlg::moduleConfigChildDlg(QWidget *parent)
    : baseDlg(tr("Module Config"), parent)
{
    // The widgets must exist before the other two steps use them. Connecting last keeps the slots
    // from running during the set-up.
    setupUi();
    retranslateUi();
    initConnections();
}

void moduleConfigChildDlg::setupUi()
{
    setStyleSheet(QStringLiteral(
        "QGroupBox{background-color: rgb(255,255,255);}QComboBox{border:1px solid grey;}"));
    auto *grid = new QGridLayout;
    for (int n = 0; n < kChannels; ++n) {
        Channel &c = m_ch[size_t(n)];
        c.box = new QGroupBox(this);
        // Both buttons share the box as parent, which makes them exclusive within their channel
        // and independent of the other channels.
        c.bipolar = new QRadioButton(c.box);
        c.bipolar->setChecked(true);
        c.unipolar = new QRadioButton(c.box);
        c.rangeLabel = new QLabel(c.box);
        c.range = new QComboBox(c.box);
        c.range->addItems(kBipolarRanges);
        c.range->setFixedWidth(100);
        c.current = new QLabel(c.box);
        c.current->hide();
        auto *layout = new QVBoxLayout(c.box);
        layout->addWidget(c.bipolar);
        layout->addWidget(c.unipolar);
        auto *rangeRow = new QHBoxLayout;
        rangeRow->addWidget(c.rangeLabel);
        rangeRow->addWidget(c.range);
        rangeRow->addStretch();
        rangeRow->addWidget(c.current);
        rangeRow->addStretch();
        layout->addLayout(rangeRow);
        // Only the first four channels get a wiring choice. For the rest the pointer must stay
        // null, as retranslateUi and applyModuleType test it.
        if (n < 4) {
            c.wiringLabel = new QLabel(c.box);
            c.wiring = new QComboBox(c.box);
            // Two blank items hold the places that retranslateUi fills by index.
            c.wiring->addItems({QString(), QString()});
            c.wiring->setFixedWidth(100);
            auto *wiringRow = new QHBoxLayout;
            wiringRow->addWidget(c.wiringLabel);
            wiringRow->addWidget(c.wiring);
            wiringRow->addStretch();
            layout->addLayout(wiringRow);
        }
        // Two boxes per row, each two grid columns wide: n = 5 lands in row 2, column 2.
        grid->addWidget(c.box, n / 2, 2 * (n % 2), 1, 2);
    }
    m_confirm = new QPushButton(this);
    m_cancel = new QPushButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(200);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void moduleConfigChildDlg::initConnections()
{
    using Polarity = void (moduleConfigChildDlg::*)(bool);
    using Range = void (moduleConfigChildDlg::*)(const QString &);
    // The position in both arrays is the channel number, so the order of the entries ties each
    // slot to its box.
    const Polarity polarity[kChannels] = {
        &moduleConfigChildDlg::onRadioBtn1Clicked, &moduleConfigChildDlg::onRadioBtn2Clicked,
        &moduleConfigChildDlg::onRadioBtn3Clicked, &moduleConfigChildDlg::onRadioBtn4Clicked,
        &moduleConfigChildDlg::onRadioBtn5Clicked, &moduleConfigChildDlg::onRadioBtn6Clicked,
        &moduleConfigChildDlg::onRadioBtn7Clicked, &moduleConfigChildDlg::onRadioBtn8Clicked};
    const Range range[kChannels] = {
        &moduleConfigChildDlg::combox1ChangeSlot, &moduleConfigChildDlg::combox2ChangeSlot,
        &moduleConfigChildDlg::combox3ChangeSlot, &moduleConfigChildDlg::combox4ChangeSlot,
        &moduleConfigChildDlg::combox5ChangeSlot, &moduleConfigChildDlg::combox6ChangeSlot,
        &moduleConfigChildDlg::combox7ChangeSlot, &moduleConfigChildDlg::combox8ChangeSlot};
    for (int n = 0; n < kChannels; ++n) {
        // One button is enough: picking unipolar unchecks this one, which then reports false.
        connect(m_ch[size_t(n)].bipolar, &QRadioButton::toggled, this, polarity[n]);
        QComboBox *combo = m_ch[size_t(n)].range;
        const Range slot = range[n];
        // The slots want the text while the signal carries an index, so the text is read from the
        // combo when the signal fires.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo, slot](int) { (this->*slot)(combo->currentText()); });
    }
    connect(m_confirm, &QPushButton::clicked, this, &moduleConfigChildDlg::onConfirmBtnClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
}

void moduleConfigChildDlg::retranslateUi()
{
    setWindowTitle(tr("Module Config"));
    for (int n = 0; n < kChannels; ++n) {
        Channel &c = m_ch[size_t(n)];
        c.box->setTitle(tr("Passageway") + QString::number(n + 1));
        c.bipolar->setText(tr("Bipolar"));
        c.unipolar->setText(tr("Unipolarity"));
        c.rangeLabel->setText(tr("Corresponding voltage:"));
        c.current->setText(tr("Current: %1mA").arg(QStringLiteral("0~20")));
        if (c.wiring) {
            c.wiringLabel->setText(tr("Wiring mode:"));
            c.wiring->setItemText(0, tr("Two line /Four line"));
            c.wiring->setItemText(1, tr("Three line"));
        }
    }
    m_confirm->setText(tr("Confirm"));
    m_cancel->setText(tr("Cancel"));
}

void moduleConfigChildDlg::applyModuleType()
{
    const bool analog = isAnalog(m_type);
    const bool tc = m_type == QLatin1String("8TC") || m_type == QLatin1String("4TC");
    const bool rtd = m_type == QLatin1String("4RTD");
    if (analog || tc || rtd) {
        const QString label = analog ? tr("Corresponding voltage:")
                              : tc   ? tr("TC type:")
                                     : tr("RTD type:");
        const QStringList items = analog ? kBipolarRanges : tc ? kThermocouples : kRtdSensors;
        for (Channel &c : m_ch) {
            c.bipolar->setVisible(analog);
            c.unipolar->setVisible(analog);
            c.rangeLabel->setText(label);
            // Refilled quietly: the range slots follow the user's choices, not this.
            c.range->blockSignals(true);
            c.range->clear();
            c.range->addItems(items);
            c.range->blockSignals(false);
            // loadAnalog shows the label again where the loaded range calls for it.
            c.current->hide();
            if (c.wiring) {
                c.wiringLabel->setVisible(rtd);
                c.wiring->setVisible(rtd);
            }
        }
        if (m_type == QLatin1String("4TC"))
            setChannelsEnabled(4, 7, false);
    }
    // Rows were shown or hidden above, so the size the dialog needs may have changed.
    adjustSize();
}

void moduleConfigChildDlg::setChannelsEnabled(int first, int last, bool on)
{
    for (int n = first; n <= last; ++n)
        m_ch[size_t(n)].box->setEnabled(on);
}

// A nibble can hold up to 15 but the lists are shorter. A value past the end falls back to the
// first entry: 12 with seven thermocouples selects J.
void moduleConfigChildDlg::setIndex(QComboBox *combo, int nibble)
{
    combo->setCurrentIndex(nibble < combo->count() ? nibble : 0);
}

void moduleConfigChildDlg::loadAnalog(int channel, int value)
{
    Channel &c = m_ch[size_t(channel)];
    const bool bipolar = !(value & kUnipolarBit);
    (bipolar ? c.bipolar : c.unipolar)->setChecked(true);
    // Called directly because toggled is silent when the button was already checked, while
    // applyModuleType has just put the bipolar texts back. It also resets the index to 0, so the
    // stored index has to be set after it. The nibble 0xA gives unipolar and index 2, which is
    // 0V~2.5V.
    polarityChanged(channel, bipolar);
    setIndex(c.range, value & 0x7);
    // An index that stays at 0 emits no signal, so the current label is brought up to date here.
    rangeChanged(channel, c.range->currentText());
}

void moduleConfigChildDlg::loadSettings(const QString &type, const QList<int> &words)
{
    // applyModuleType reads m_type, so it is set first.
    m_type = type;
    applyModuleType();
    // A missing word counts as 0, which selects the first entry for its channels.
    const int word1 = words.value(0, 0);
    const int word2 = words.value(1, 0);
    if (isAnalog(type)) {
        const bool eight = type == QLatin1String("8AI");
        // The unused channels are loaded with 0 too, so nothing from the module edited before
        // remains in them.
        for (int n = 0; n < kChannels; ++n) {
            if (n < 4 || eight)
                loadAnalog(n, nibble(n < 4 ? word1 : word2, n));
            else
                loadAnalog(n, 0);
        }
        setChannelsEnabled(4, 7, eight);
    } else if (type == QLatin1String("8TC") || type == QLatin1String("4TC")) {
        const bool eight = type == QLatin1String("8TC");
        for (int n = 0; n < kChannels; ++n)
            setIndex(m_ch[size_t(n)].range, n < 4 || eight ? nibble(n < 4 ? word1 : word2, n) : 0);
        setChannelsEnabled(4, 7, eight);
    } else if (type == QLatin1String("4RTD")) {
        for (int n = 0; n < kChannels; ++n)
            setIndex(m_ch[size_t(n)].range, n < 4 ? nibble(word1, n) : 0);
        // For this type the second word holds the wiring mode of channels 0 to 3, not four more
        // channels.
        for (int n = 0; n < 4; ++n)
            setIndex(m_ch[size_t(n)].wiring, nibble(word2, n));
        setChannelsEnabled(4, 7, false);
    }
}

void moduleConfigChildDlg::polarityChanged(int channel, bool bipolar)
{
    Channel &c = m_ch[size_t(channel)];
    const QStringList &texts = bipolar ? kBipolarRanges : kUnipolarRanges;
    for (int i = 0; i < texts.size() && i < c.range->count(); ++i)
        c.range->setItemText(i, texts.at(i));
    // rangeChanged acts only on a unipolar channel, so the label has to be hidden here when the
    // polarity goes back.
    if (bipolar)
        c.current->hide();
    c.range->setCurrentIndex(0);
}

void moduleConfigChildDlg::rangeChanged(int channel, const QString &text)
{
    Channel &c = m_ch[size_t(channel)];
    // Only the 0-5 V input range also reads a 0-20 mA current.
    if (c.unipolar->isChecked())
        c.current->setVisible(text == QLatin1String("0V~5V"));
}

int moduleConfigChildDlg::rangeIndex(int channel) const
{
    // An empty combo has index -1, which would become 15 under the mask; qMax makes it 0.
    return qMax(0, m_ch[size_t(channel)].range->currentIndex()) & 0xF;
}

int moduleConfigChildDlg::analogNibble(int channel) const
{
    return (rangeIndex(channel) & 0x7) |
           (m_ch[size_t(channel)].unipolar->isChecked() ? kUnipolarBit : 0);
}

void moduleConfigChildDlg::onConfirmBtnClicked()
{
    // Packs four channels from first upwards, the lowest channel in the lowest bits: the values 1,
    // 9, 0, 2 give 0x2091.
    const auto word = [](int first, const std::function<int(int)> &value) {
        int w = 0;
        for (int n = 0; n < 4; ++n)
            w |= value(first + n) << (4 * n);
        return w;
    };
    const auto analog = [this](int n) { return analogNibble(n); };
    const auto range = [this](int n) { return rangeIndex(n); };
    if (m_type == QLatin1String("4AI2AO") || m_type == QLatin1String("4AI")) {
        m_result = {word(0, analog)};
    } else if (m_type == QLatin1String("8AI")) {
        m_result = {word(0, analog), word(4, analog)};
    } else if (m_type == QLatin1String("8TC") || m_type == QLatin1String("4TC")) {
        // For 4TC the second word is 0, since loadSettings put channels 4 to 7 on index 0 and
        // disabled them.
        m_result = {word(0, range), word(4, range)};
    } else if (m_type == QLatin1String("4RTD")) {
        m_result = {word(0, range), word(0, [this](int n) {
                        return qMax(0, m_ch[size_t(n)].wiring->currentIndex()) & 0xF;
                    })};
    }
    accept();
}
