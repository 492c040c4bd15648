/*
 * Builds the settings pages of the expansion modules, one class per module family, from widgets
 * bound to setting keys. Each constructor first sets up the Module base with its visitor, then
 * stores what the page needs to know and calls newTabBasicSettings, which creates the widgets and
 * shows the stored values. Radio buttons are not bound widgets, so their pages read, default and
 * store the texts themselves through the visitor. packModule later looks up the same keys, and
 * item values such as modes and sensor names follow its codes, so keys, list orders and value
 * ranges must change on both sides together.
 */
#include "modulepages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {
namespace extension {

namespace {

// The position in the list is the code in the module record: J is 0, K is 1, N is 6. Reordering or
// inserting a name changes the meaning of existing records.
const QStringList kTcSensors = {"J", "K", "T", "E", "R", "S", "N"};
// PT100 is 0 and PT1000 is 1; the record has a single bit for this, so there is no room for a
// third entry.
const QStringList kPtSensors = {"PT100", "PT1000"};

// Must give the same text as the function of this name in moduleconfig.cpp: channel 0 with
// "adjust" is "basicSettings.channel_0_adjust".
QString tempKey(int channel, const char *setting)
{
    return QStringLiteral("%1.%2").arg(QStringLiteral("basicSettings"),
                                       QStringLiteral("channel_%1_").arg(channel) +
                                           QLatin1String(setting));
}

QLabel *fixedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // Wider where the caption needs it in this language and font.
    label->setFixedWidth(qMax(135, label->sizeHint().width()));
    return label;
}

// The expanding spacer takes up the spare width, which keeps label and group together at the left.
void addChannelRow(QVBoxLayout *layout, QLabel *label, QGroupBox *group)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(group);
    row->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
}

QFrame *line(QFrame::Shape shape)
{
    auto *f = new QFrame;
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Plain);
    return f;
}

// Reads a yes/no entry of the module description. Missing, empty, "0" and "false" in any letter
// case mean no; every other text means yes.
bool flag(const QMap<QString, QString> &info, const QString &key)
{
    if (!info.contains(key))
        return false;
    const QString v = info.value(key).toLower();
    return !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false"));
}

// Missing, unreadable and negative numbers all become 0, so the channel loops can use the result
// directly.
int count(const QMap<QString, QString> &info, const QString &key)
{
    bool ok = false;
    const int n = info.value(key).toInt(&ok);
    return ok ? qMax(0, n) : 0;
}

// Offset and preset values: a 16-bit signed number; anything else is corrected.
bool rangeCheck(QString text, QString &corrected)
{
    // Set first, so a text that is no number is replaced by "0". It also holds "0" when the check
    // succeeds, so the caller may use it only after a false result. "40000" yields false and
    // "32767".
    corrected = QStringLiteral("0");
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    if (v < -32768) {
        corrected = QStringLiteral("-32768");
        return false;
    }
    if (v > 32767) {
        corrected = QStringLiteral("32767");
        return false;
    }
    return true;
}

} // namespace

// The visitor is built in the base, before the body of a derived constructor runs, so the pages
// can already hand it to their widgets there.
Module::Module(int moduleId, QWidget *parent)
    : QWidget(parent)
    , m_visitor(moduleId)
    , m_moduleId(moduleId)
{}

void Module::enableChannel(QGroupBox *group, QWidget *enableBox, bool on)
{
    // Only widgets placed directly in the group's grid are reached: spacers and nested layouts
    // have no widget and are skipped. The enable box is left out because disabling it would leave
    // the user no way to switch the channel on again.
    QLayout *layout = group->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (w && w != enableBox)
            w->setEnabled(on);
    }
}

// -- thermocouple
TC_Module::TC_Module(int moduleId, QWidget *parent)
    : Module(moduleId, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    layout->addWidget(tabs);
}

QString TC_Module::quint16_to_sensor_type(quint16 code)
{
    // A code past the end of the list gives an empty text, which unpackModule takes as an error.
    return code < kTcSensors.size() ? kTcSensors.at(code) : QString();
}

quint16 TC_Module::sensor_type_to_quint16(QString text)
{
    const int i = kTcSensors.indexOf(text);
    // An unknown name becomes 0xFFFF, the same code packModule writes when the setting is missing.
    return i < 0 ? 0xFFFF : quint16(i);
}

QWidget *TC_Module::newTabBasicSettings()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    content->setMaximumWidth(600);
    FixedItemComboBox::Items sensors;
    for (const QString &s : kTcSensors)
        sensors.append({s, s});
    for (int n = 0; n < 4; ++n) {
        QLabel *channel = fixedLabel(tr("channel") + QString::number(n));
        auto *group = new QGroupBox;
        auto *grid = new QGridLayout(group);
        grid->addWidget(fixedLabel(tr("sensor type")), 1, 0);
        // No default is passed for the sensor type, unlike for the enable box below. Text and
        // stored value of each item are the same, the sensor's name.
        grid->addWidget(new FixedItemComboBox(sensors, tempKey(n, "sensor_type"), visitor(), this),
                        1, 1);
        auto *enable = new CheckBox(tempKey(n, "enable_channel"), tr("enable channel"),
                                    QStringLiteral("1"), visitor(), this);
        grid->addWidget(enable, 0, 0);
        // enableChannel is static, so the lambda needs just the two widgets. A partly checked
        // state would count as enabled.
        connect(enable, &QCheckBox::stateChanged, this, [group, enable](int state) {
            enableChannel(group, enable, state != Qt::Unchecked);
        });
        // The signal reports later changes only; without this call a channel stored as disabled
        // would open with its fields enabled.
        enableChannel(group, enable, enable->checkState() != Qt::Unchecked);
        addChannelRow(layout, channel, group);
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return content;
}

// -- RTD
PT_Module::PT_Module(int moduleId, QWidget *parent)
    : Module(moduleId, parent)
{
    setStyleSheet(QStringLiteral(
        "QTreeView {background-color: white;}QTreeView::item { border-right:1px solid "
        "white;border-bottom:1px solid gray;padding: 2px;margin: 0px;margin-left:-2px;}"
        "QTreeView::item:hover{background-color:rgb(230,245,255)}QTreeView::item:selected{"
        "background-color:rgb(80,180,240)};"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    layout->addWidget(tabs);
    // Whoever emits onWriteToPLCSuccess on this page gets the adjust boxes cleared; the signal
    // exists to reach the slot from outside.
    connect(this, &PT_Module::onWriteToPLCSuccess, this, &PT_Module::doWriteToPLCSuccess);
}

QString PT_Module::quint16_to_sensor_type(quint16 code)
{
    return code < kPtSensors.size() ? kPtSensors.at(code) : QString();
}

quint16 PT_Module::sensor_type_to_quint16(QString text)
{
    const int i = kPtSensors.indexOf(text);
    return i < 0 ? 0xFFFF : quint16(i);
}

void PT_Module::doWriteToPLCSuccess()
{
    // Makes adjust a request for one transfer: after a successful write the box has to be ticked
    // again to ask for it once more. qAsConst keeps the loop from detaching the list.
    for (QCheckBox *box : qAsConst(m_adjustBoxes))
        box->setCheckState(Qt::Unchecked);
}

// Also collects the adjust boxes for doWriteToPLCSuccess. It is meant to run once, from the
// constructor, since another call would append a second set to the list.
QWidget *PT_Module::newTabBasicSettings()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    content->setMaximumWidth(600);
    FixedItemComboBox::Items sensors;
    for (const QString &s : kPtSensors)
        sensors.append({s, s});
    // The stored value is a step number, not the seconds: 0 is 1 s, 1 is 10 s, and 20 is 200 s.
    // The highest, 20, fits the 5 bits the record has for it.
    FixedItemComboBox::Items filters{{QStringLiteral("%1 s").arg(1), QStringLiteral("0")}};
    for (int k = 1; k <= 20; ++k)
        filters.append({QStringLiteral("%1 s").arg(10 * k), QString::number(k)});
    FixedItemComboBox::Items periods;
    // Here value and milliseconds are the same. The range 0 to 127 is exactly what the 7 bits in
    // the record can hold.
    for (int k = 0; k < 128; ++k)
        periods.append({QStringLiteral("%1 ms").arg(k), QString::number(k)});
    for (int n = 0; n < 4; ++n) {
        QLabel *channel = fixedLabel(tr("channel") + QString::number(n));
        auto *group = new QGroupBox;
        auto *grid = new QGridLayout(group);
        grid->setSpacing(10);
        grid->addWidget(fixedLabel(tr("sensor type")), 1, 0);
        grid->addWidget(new FixedItemComboBox(sensors, tempKey(n, "sensor_type"), visitor(), this),
                        1, 1);
        grid->addWidget(fixedLabel(tr("filter time")), 3, 0);
        grid->addWidget(new FixedItemComboBox(filters, tempKey(n, "filter_time"),
                                              QStringLiteral("0"), visitor(), this),
                        3, 1);
        grid->addWidget(fixedLabel(tr("sampling period")), 4, 0);
        grid->addWidget(new FixedItemComboBox(periods, tempKey(n, "sampling_period"),
                                              QStringLiteral("5"), visitor(), this),
                        4, 1);
        auto *adjust =
            new CheckBox(tempKey(n, "adjust"), tr("adjust"), QStringLiteral("0"), visitor(), this);
        grid->addWidget(adjust, 5, 0);
        m_adjustBoxes.append(adjust);
        grid->addWidget(new CheckBox(tempKey(n, "usecalibrate"), tr("use calibrate"),
                                     QStringLiteral("0"), visitor(), this),
                        6, 0);
        auto *enable = new CheckBox(tempKey(n, "enable_channel"), tr("enable channel"),
                                    QStringLiteral("1"), visitor(), this);
        grid->addWidget(enable, 0, 0);
        connect(enable, &QCheckBox::stateChanged, this, [group, enable](int state) {
            enableChannel(group, enable, state != Qt::Unchecked);
        });
        enableChannel(group, enable, enable->checkState() != Qt::Unchecked);
        addChannelRow(layout, channel, group);
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *scroll = new QScrollArea;
    scroll->setStyleSheet(QStringLiteral("background: white"));
    scroll->setWidget(content);
    // Lets the content follow the size of the view; without it the content would keep its own size
    // inside the scroll area.
    scroll->setWidgetResizable(true);
    return scroll;
}

// -- digital I/O
IO_Module::IO_Module(QMap<QString, QString> info, QString type, int moduleId, QWidget *parent)
    : Module(moduleId, parent)
    , m_moduleName(std::move(type))
    , m_moduleInfo(std::move(info))
{
    // The name has to be in m_moduleName before the tab is built, because newTabBasicSettings
    // chooses the blocks by it. The parameter itself has been moved from by now.
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    layout->addWidget(tabs);
}

QWidget *IO_Module::newTabBasicSettings()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    // These names must match the ones packModule tests. A type that is none of the four gets a tab
    // without any settings.
    const bool in16 = m_moduleName == QLatin1String("QV90-16DI");
    const bool out16 = m_moduleName == QLatin1String("QV90-16DO");
    const bool mixed = m_moduleName == QLatin1String("QV90-8DI8DO") ||
                       m_moduleName == QLatin1String("QV90-8DI8RO");
    if (in16 || mixed) {
        auto *group = new QGroupBox(tr("filter parameter"));
        group->setMaximumWidth(945);
        auto *grid = new QGridLayout(group);
        grid->setSpacing(5);
        inputBlock(grid, 0, 0);
        if (in16) {
            // An input block takes two grid rows, so the first uses 0 and 1. The empty label in
            // row 2 makes a gap, and the second block starts at row 3.
            grid->addWidget(new QLabel, 2, 0);
            inputBlock(grid, 1, 3);
        }
        layout->addWidget(group);
    }
    if (out16 || mixed) {
        auto *group = new QGroupBox(tr("disconnected/stop output mode"));
        group->setMaximumWidth(945);
        auto *grid = new QGridLayout(group);
        grid->setSpacing(5);
        outputBlock(grid, 0, 0);
        if (out16) {
            // An output block takes six rows, 0 to 5; row 6 is the gap and the second block starts
            // at 7.
            grid->addWidget(new QLabel, 6, 0);
            outputBlock(grid, 1, 7);
        }
        layout->addWidget(group);
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return tab;
}

void IO_Module::inputBlock(QGridLayout *grid, int block, int row)
{
    FixedItemComboBox::Items filters{{tr("no filter"), QStringLiteral("0")}};
    // With "no filter" as 0 the values run from 0 to 255, the range of the one byte each input has
    // in the record.
    for (int ms = 1; ms <= 255; ++ms)
        filters.append({tr("%1 ms").arg(ms), QString::number(ms)});
    for (int i = 0; i < 8; ++i) {
        // Block 1 gives X10 to X17, the numbers packInputs uses for group 1.
        const int n = 10 * block + i;
        const QString base = QStringLiteral("%1.%2.X%3").arg("basicSettings", "input").arg(n);
        grid->addWidget(new QLabel(QStringLiteral("X%1:    ").arg(n), this), row, 2 * i);
        grid->addWidget(new FixedItemComboBox(filters, base + QStringLiteral(".filter_time"),
                                              QStringLiteral("1"), visitor(), this),
                        row + 1, 2 * i);
        // Points sit in the even columns and separators in the odd ones between them, so the last
        // point needs none. The line spans both rows of the block.
        if (i < 7)
            grid->addWidget(line(QFrame::VLine), row, 2 * i + 1, 2, 1);
    }
}

// Rows from the block's start: 0 the label, 1 and 2 keep and set, 3 the horizontal line, 4 and 5
// ON and OFF. The vertical separators are split in two so that row 3 stays free.
void IO_Module::outputBlock(QGridLayout *grid, int block, int row)
{
    for (int i = 0; i < 8; ++i) {
        const int n = 10 * block + i;
        const QString base = QStringLiteral("%1.%2.Y%3").arg("basicSettings", "output").arg(n);
        const QString modeKey = base + QStringLiteral(".mode");
        const QString valueKey = base + QStringLiteral(".value");
        grid->addWidget(new QLabel(QStringLiteral("Y%1:    ").arg(n), this), row, 2 * i);
        auto *keep = new QRadioButton(tr("keep"), this);
        auto *set = new QRadioButton(tr("set"), this);
        auto *on = new QRadioButton(tr("ON"), this);
        auto *off = new QRadioButton(tr("OFF"), this);
        grid->addWidget(keep, row + 1, 2 * i);
        grid->addWidget(set, row + 2, 2 * i);
        grid->addWidget(on, row + 4, 2 * i);
        grid->addWidget(off, row + 5, 2 * i);
        if (i < 7) {
            grid->addWidget(line(QFrame::VLine), row, 2 * i + 1, 3, 1);
            grid->addWidget(line(QFrame::VLine), row + 4, 2 * i + 1, 2, 1);
        }
        // Radio buttons with the same parent exclude one another by default. The two groups
        // separate mode from value; without them, choosing ON would uncheck "set".
        auto *modes = new QButtonGroup(this);
        modes->addButton(keep, 0);
        modes->addButton(set, 1);
        QString mode;
        // A point without a stored mode gets "set", and the default is written at once so that the
        // record packed later agrees with what the page shows.
        if (!visitor()->get(modeKey, mode)) {
            mode = QStringLiteral("set");
            visitor()->set(modeKey, mode);
        }
        if (mode == QLatin1String("keep"))
            keep->setChecked(true);
        else if (mode == QLatin1String("set"))
            set->setChecked(true);
        // With "keep" the value cannot be edited, but its key is left alone, so the earlier choice
        // is back when the user returns to "set".
        on->setEnabled(mode != QLatin1String("keep"));
        off->setEnabled(mode != QLatin1String("keep"));
        // idClicked comes from user clicks and not from setChecked, so showing the stored state
        // above writes nothing back. The ids are those given in addButton: 0 keep, 1 set.
        connect(modes, &QButtonGroup::idClicked, this, [this, modeKey, on, off](int id) {
            visitor()->set(modeKey, id == 0 ? QStringLiteral("keep") : QStringLiteral("set"));
            on->setEnabled(id != 0);
            off->setEnabled(id != 0);
        });
        // Exclusive groups cannot show "no choice"; a stored unknown text shows none.
        auto *values = new QButtonGroup(this);
        values->addButton(on, 0);
        values->addButton(off, 1);
        QString value;
        if (!visitor()->get(valueKey, value)) {
            value = QStringLiteral("off");
            visitor()->set(valueKey, value);
        }
        if (value == QLatin1String("on"))
            on->setChecked(true);
        else if (value == QLatin1String("off"))
            off->setChecked(true);
        connect(values, &QButtonGroup::idClicked, this, [this, valueKey](int id) {
            visitor()->set(valueKey, id == 0 ? QStringLiteral("on") : QStringLiteral("off"));
        });
    }
    // One line under the whole block: 16 columns cover the eight points and the separators between
    // them.
    grid->addWidget(line(QFrame::HLine), row + 3, 0, 1, 16);
}

// -- analog
AD_Module::AD_Module(QMap<QString, QString> info, QString type, int moduleId, QWidget *parent)
    : Module(moduleId, parent)
    , m_type(std::move(type))
    , m_info(std::move(info))
{
    // As on the digital page, the description must be in m_info before the tab is built, since the
    // channel counts come from it.
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    layout->addWidget(tabs);
}

QWidget *AD_Module::newTabBasicSettings()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // The position is the code stored and packed as the mode byte, from 0 for -10V~10V to 7 for
    // 4mA~20mA. Inputs and outputs share the list, so its order must not change for either.
    const QStringList modeTexts = {"-10V~10V", "0V~10V",     "-5V~5V",   "0V~5V",
                                   "1V~5V",    "-20mA~20mA", "0mA~20mA", "4mA~20mA"};
    FixedItemComboBox::Items modes;
    for (int c = 0; c < modeTexts.size(); ++c)
        modes.append({modeTexts.at(c), QString::number(c)});
    FixedItemComboBox::Items filters;
    // 256 entries, one for each value of the filter byte in the record.
    for (int v = 0; v < 256; ++v)
        filters.append({QStringLiteral("%1 ms").arg(v), QString::number(v)});
    const auto numberEdit = [this](const QString &key) {
        auto *edit = new LineEdit(key, QStringLiteral("0"), visitor(), this, rangeCheck);
        edit->setPlaceholderText(QStringLiteral("-32768~32767"));
        // The pattern only limits typing to a sign and five digits, so 99999 still gets through.
        // The real bounds are kept by rangeCheck, which is passed to the edit above.
        edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[-+]?\\d{1,5}")), edit));
        return edit;
    };
    // The number counts only when the matching flag is set as well; a description without
    // "isInput" gets no input channels even if "input" is 8.
    const int inputs =
        flag(m_info, QStringLiteral("isInput")) ? count(m_info, QStringLiteral("input")) : 0;
    const int outputs =
        flag(m_info, QStringLiteral("isOutput")) ? count(m_info, QStringLiteral("output")) : 0;
    for (int i = 0; i < inputs; ++i) {
        const QString base = QStringLiteral("basicSettings.input.channel.%1").arg(i);
        auto *group = new QGroupBox(tr("Channel ") + QString::number(i));
        group->setMaximumWidth(945);
        group->setMinimumHeight(80);
        auto *grid = new QGridLayout(group);
        grid->setSpacing(5);
        grid->addWidget(new QLabel(tr("Input Mode ")), 0, 0, Qt::AlignTop);
        grid->addWidget(new FixedItemComboBox(modes, base + QStringLiteral(".input_mode"),
                                              QStringLiteral("0"), visitor(), this),
                        0, 1, Qt::AlignTop);
        grid->addWidget(new QLabel(tr("Filter Parameters ")), 0, 2, Qt::AlignTop);
        grid->addWidget(new FixedItemComboBox(filters, base + QStringLiteral(".filter_parameters"),
                                              QStringLiteral("1"), visitor(), this),
                        0, 3, Qt::AlignTop);
        grid->addWidget(new QLabel(tr("offset ")), 0, 4, Qt::AlignTop);
        grid->addWidget(numberEdit(base + QStringLiteral(".offset")), 0, 5, Qt::AlignTop);
        // The expanding item in a column to the right of all fields takes the spare width, so the
        // fields stay at the left.
        grid->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 10);
        layout->addWidget(group);
    }
    // Outputs are numbered on from the inputs. With 4 inputs and 4 outputs they are channels 4 to
    // 7, as packModule expects for QV90-4AD4DA; with no inputs they start at 0.
    for (int k = inputs; k < inputs + outputs; ++k) {
        const QString base = QStringLiteral("basicSettings.output.channel.%1").arg(k);
        const QString statusKey = base + QStringLiteral(".output_status");
        auto *group = new QGroupBox(tr("Channel ") + QString::number(k));
        group->setMaximumWidth(945);
        group->setMinimumHeight(170);
        auto *grid = new QGridLayout(group);
        grid->setSpacing(5);
        grid->addWidget(new QLabel(tr("Output Mode ")), 0, 0, Qt::AlignTop);
        grid->addWidget(new FixedItemComboBox(modes, base + QStringLiteral(".output_mode"),
                                              QStringLiteral("0"), visitor(), this),
                        0, 1, Qt::AlignTop);
        auto *status = new QGridLayout;
        status->setSpacing(10);
        status->addWidget(new QLabel(tr("Output Status After Stop ")), 0, 0);
        auto *clear = new QRadioButton(tr("Output Clear"));
        auto *hold = new QRadioButton(tr("Output Hold"));
        auto *preset = new QRadioButton(tr("Output Preset Value "));
        status->addWidget(clear, 1, 0);
        status->addWidget(hold, 2, 0);
        status->addWidget(preset, 3, 0);
        LineEdit *value = numberEdit(base + QStringLiteral(".preset_value"));
        status->addWidget(value, 3, 1);
        grid->addLayout(status, 0, 2, 1, 4, Qt::AlignTop);
        auto *buttons = new QButtonGroup(this);
        // The ids are the positions in the texts array of the click handler below, so both have to
        // keep the same order.
        buttons->addButton(clear, 0);
        buttons->addButton(hold, 1);
        buttons->addButton(preset, 2);
        QString stored;
        // A channel without a stored status becomes "clear", and this is written straight away so
        // that the settings hold what the page shows.
        if (!visitor()->get(statusKey, stored)) {
            stored = QStringLiteral("clear");
            visitor()->set(statusKey, stored);
        }
        if (stored == QLatin1String("clear"))
            clear->setChecked(true);
        else if (stored == QLatin1String("hold"))
            hold->setChecked(true);
        else if (stored == QLatin1String("preset"))
            preset->setChecked(true);
        // The preset value can be edited unless the status is clear or hold. An unknown stored
        // text therefore checks no button but leaves the field enabled until the user picks a
        // status.
        value->setEnabled(stored != QLatin1String("clear") && stored != QLatin1String("hold"));
        connect(buttons, &QButtonGroup::idClicked, this, [this, statusKey, value](int id) {
            static const char *const texts[] = {"clear", "hold", "preset"};
            visitor()->set(statusKey, QLatin1String(texts[id]));
            // Only the field is switched; the stored preset value remains and is packed for clear
            // and hold too.
            value->setEnabled(id == 2);
        });
        layout->addWidget(group);
    }
    // Takes the spare height, so that a few channels stay at the top instead of spreading over the
    // page.
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *scroll = new QScrollArea;
    scroll->setStyleSheet(QStringLiteral("background: white"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    return scroll;
}

} // namespace extension
} // namespace qv
