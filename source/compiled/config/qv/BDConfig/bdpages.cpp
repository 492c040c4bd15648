/*
 * Builds the setting pages of the controller's boards as Qt widgets bound to the key/value rows of
 * one board in the board database. A page reaches those rows through the visitor its base class
 * holds for the module id, and hands the visitor's address to the input widgets together with a
 * key. The constructors build their tabs at once, so the base and every member the tab builders
 * read must already be initialised when the constructor body starts. The static conversions
 * translate between setting texts and their positions in the tables below, and bdrecord.cpp uses
 * those positions as the codes in the board record.
 */
#include "bdpages.h"

#include "datacenterinterface.h"
#include "domain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {
namespace BD {

namespace {

// Without a board domain the result is a default-constructed, invalid QSqlDatabase, so callers
// still get an object to pass on. Otherwise it is the domain's named connection, which the second
// argument opens if it is not open yet.
QSqlDatabase boardDatabase()
{
    compiled::ConfigBDDomain *domain = compiled::DataCenterInterface::configBD();
    if (!domain)
        return QSqlDatabase();
    return QSqlDatabase::database(domain->connectionName(), true);
}

// Channel 1 with "filter_time" gives basicSettings.channel_1_filter_time. packBoard and
// unpackBoard build the same keys with a helper of their own, so both have to change together, or
// the record no longer finds the settings.
QString channelKey(int channel, const char *setting)
{
    return QStringLiteral("%1.%2").arg(QStringLiteral("basicSettings"),
                                       QStringLiteral("channel_%1_").arg(channel) +
                                           QLatin1String(setting));
}

QLabel *fixedLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Wider where the caption needs it in this language and font.
    label->setFixedWidth(qMax(135, label->sizeHint().width()));
    return label;
}

void addChannelRow(QVBoxLayout *layout, QLabel *label, QGroupBox *group)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(group);
    // The expanding spacer takes the surplus width, so the label and its group stay side by side
    // instead of drifting apart.
    row->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
}

// A QVariant's reading of a text as a flag.
bool flag(const QMap<QString, QString> &info, const QString &key)
{
    if (!info.contains(key))
        return false;
    // Lower-casing makes "False" and "FALSE" count as unset too. Every other non-empty text is
    // true, even "no" or "00".
    const QString v = info.value(key).toLower();
    return !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false"));
}

// Both bounds are included: numbered(0, 100, "%1 s") gives 101 items, the sixth pairing the
// caption "5 s" with the bare number "5". Only the bare number can be parsed by packBoard, which
// would turn "5 s" into 0.
FixedItemComboBox::Items numbered(int from, int to, const char *format)
{
    FixedItemComboBox::Items items;
    for (int i = from; i <= to; ++i)
        items.append({QString::fromLatin1(format).arg(i), QString::number(i)});
    return items;
}

// The position in each of these lists is the code in the board record: PT100 is 0 and PT1000 is 1.
// Reordering or inserting entries changes the meaning of records already in a controller. The code
// field has three bits and 7 stands for an unknown text, so a list can grow to seven entries at
// most.
const QStringList kSensors = {QStringLiteral("PT100"), QStringLiteral("PT1000")};
const QStringList kInputRanges = {QStringLiteral("-10V-10V"), QStringLiteral("0-20mA")};
const QStringList kOutputRanges = {QStringLiteral("0-10V"), QStringLiteral("0-20mA")};

} // namespace

ModuleKVVisitor::ModuleKVVisitor(int moduleId)
    : qv::extension::ModuleKVVisitor(boardDatabase(), moduleId)
{}

Module::Module(int moduleId, QWidget *parent)
    : QWidget(parent)
    , m_visitor(moduleId)
    , m_moduleId(moduleId)
{}

// -- QV05-2PT
PT_Module::PT_Module(int moduleId, QWidget *parent)
    : Module(moduleId, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    tabs->addTab(new QWidget, tr("Module Information"));
    layout->addWidget(tabs);
    // The signal belongs to the page itself: whoever completes a write emits it on the page, and
    // the slot then clears the adjust boxes.
    connect(this, &PT_Module::onWriteToPLCSuccess, this, &PT_Module::doWriteToPLCSuccess);
}

QWidget *PT_Module::newTabBasicSettings()
{
    auto *content = new QWidget;
    content->setMaximumWidth(600);
    auto *layout = new QVBoxLayout(content);
    FixedItemComboBox::Items sensors;
    for (const QString &s : kSensors)
        sensors.append({s, s});
    // The second text of each pair is the number packBoard places in the two connect_type bits, so
    // it must stay decimal and within 0 to 3.
    const FixedItemComboBox::Items connects = {{QStringLiteral("2 lines"), QStringLiteral("0")},
                                               {QStringLiteral("3 lines"), QStringLiteral("1")}};
    // Filter time and sampling period each get one byte in the PT record. The upper bounds 100 and
    // 200 fit; a choice above 255 would lose its high bits there.
    const FixedItemComboBox::Items filters = numbered(0, 100, "%1 s");
    const FixedItemComboBox::Items periods = numbered(0, 200, "%1 ms");
    for (int n = 0; n < 2; ++n) {
        QLabel *channel = fixedLabel(tr("channel") + QString::number(n), this);
        auto *group = new QGroupBox;
        auto *grid = new QGridLayout(group);
        INKVVisitor *kv = &m_visitor;
        grid->addWidget(fixedLabel(tr("sensor type")), 1, 0);
        grid->addWidget(new FixedItemComboBox(sensors, channelKey(n, "sensor_type"), kv, this), 1,
                        1);
        grid->addWidget(fixedLabel(tr("connect type")), 2, 0);
        grid->addWidget(new FixedItemComboBox(connects, channelKey(n, "connect_type"), kv, this), 2,
                        1);
        grid->addWidget(fixedLabel(tr("filter time")), 3, 0);
        grid->addWidget(new FixedItemComboBox(filters, channelKey(n, "filter_time"),
                                              QStringLiteral("5"), kv, this),
                        3, 1);
        grid->addWidget(fixedLabel(tr("sampling period")), 4, 0);
        grid->addWidget(new FixedItemComboBox(periods, channelKey(n, "sampling_period"),
                                              QStringLiteral("5"), kv, this),
                        4, 1);
        auto *adjust =
            new CheckBox(channelKey(n, "adjust"), tr("adjust"), QStringLiteral("0"), kv, this);
        grid->addWidget(adjust, 5, 0);
        // Remembered so that doWriteToPLCSuccess can reach the box of both channels.
        m_adjustBoxes.append(adjust);
        grid->addWidget(new CheckBox(channelKey(n, "usecalibrate"), tr("use calibrate"),
                                     QStringLiteral("0"), kv, this),
                        6, 0);
        // Created after the other widgets but placed in row 0, above the settings it switches.
        auto *enable = new CheckBox(channelKey(n, "enable_channel"), tr("enable channel"),
                                    QStringLiteral("1"), kv, this);
        grid->addWidget(enable, 0, 0);
        // Walks whatever the grid holds instead of naming the widgets, so a row added later is
        // covered too. The enable box is left out because once disabled it could not be ticked
        // again. Layout items without a widget give null and are passed over.
        const auto apply = [grid, enable](int state) {
            for (int i = 0; i < grid->count(); ++i) {
                QWidget *w = grid->itemAt(i)->widget();
                if (w && w != enable)
                    w->setEnabled(state != Qt::Unchecked);
            }
        };
        connect(enable, &QCheckBox::stateChanged, this, apply);
        // The connection reports only later changes, so the state the box starts with is applied
        // by hand. This must come after the last addWidget, or widgets added afterwards would stay
        // enabled on a channel that is switched off.
        apply(enable->checkState());
        addChannelRow(layout, channel, group);
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return content;
}

// Unticks adjust on both channels after a successful write; the other settings stay as they are. A
// box that is already clear emits no change signal.
void PT_Module::doWriteToPLCSuccess()
{
    for (QCheckBox *box : qAsConst(m_adjustBoxes))
        box->setChecked(false);
}

// Codes 0 and 1 have a text. Any other code gives an empty string, which unpackBoard takes as the
// sign of an unknown sensor.
QString PT_Module::quint16_to_sensor_type(quint16 code)
{
    return code < kSensors.size() ? kSensors.at(code) : QString();
}

// An unknown text gives -1, whose low three bits are 7, the code packBoard then stores. The
// comparison is exact, including case.
int PT_Module::sensor_type_to_quint16(QString text)
{
    return kSensors.indexOf(text);
}

// -- digital boards
IO_Module::IO_Module(QMap<QString, QString> info, QString name, int moduleId, QWidget *parent)
    : Module(moduleId, parent)
    , m_moduleName(std::move(name))
    , m_moduleInfo(std::move(info))
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabModuleInfo(), tr("Module Information"));
    layout->addWidget(tabs);
}

QWidget *IO_Module::newTabModuleInfo()
{
    return infoTab(QStringLiteral("moduleInformation"), false);
}

// With fixed counts the tab passes 16 as the default for inputs and outputs, whatever the board's
// description says; the addresses still come from the description.
QWidget *IO_Module::newTabBasicSettings()
{
    return infoTab(QStringLiteral("basicSettings"), true);
}

// Builds a read-only list for one key group, so the same names live under moduleInformation or
// basicSettings depending on the caller. A board flagged as both input and output gets four rows,
// and one with neither flag only the spacer.
QWidget *IO_Module::infoTab(const QString &group, bool fixedCounts)
{
    auto *content = new QWidget;
    content->setMaximumWidth(600);
    auto *layout = new QVBoxLayout(content);
    // The lambda captures by reference and is used only while infoTab runs, so group and layout
    // outlive every call. Its default value goes to the LineEdit along with the key.
    const auto row = [&](const QString &caption, const char *name, const QString &defaultValue) {
        auto *line = new QHBoxLayout;
        line->addWidget(fixedLabel(caption, this));
        auto *edit = new LineEdit(QStringLiteral("%1.%2").arg(group, QLatin1String(name)),
                                  defaultValue, &m_visitor, this);
        edit->setReadOnly(true);
        line->addWidget(edit);
        line->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(line);
    };
    // The fallback applies only when the description lacks the key; a key that is present with an
    // empty text yields that empty text.
    const auto value = [this](const char *key, const char *fallback) {
        const QString k = QLatin1String(key);
        return m_moduleInfo.contains(k) ? m_moduleInfo.value(k) : QString::fromLatin1(fallback);
    };
    if (flag(m_moduleInfo, QStringLiteral("isInput"))) {
        row(tr("input"), "input", fixedCounts ? QStringLiteral("16") : value("input", "16"));
        row(tr("input address"), "inputAddress", value("inputAddress", "DFFFF"));
    }
    if (flag(m_moduleInfo, QStringLiteral("isOutput"))) {
        row(tr("output"), "output", fixedCounts ? QStringLiteral("16") : value("output", "16"));
        row(tr("output address"), "outputAddress", value("outputAddress", "DFFFF"));
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return content;
}

// -- analog boards
AD_Module::AD_Module(QString type, int moduleId, QWidget *parent)
    : Module(moduleId, parent)
    , m_type(std::move(type))
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(newTabBasicSettings(), tr("Basic Settings"));
    layout->addWidget(tabs);
}

QWidget *AD_Module::newTabBasicSettings()
{
    auto *content = new QWidget;
    content->setMaximumWidth(600);
    auto *layout = new QVBoxLayout(content);
    FixedItemComboBox::Items inputs;
    for (const QString &r : kInputRanges)
        inputs.append({r, r});
    FixedItemComboBox::Items outputs;
    for (const QString &r : kOutputRanges)
        outputs.append({r, r});
    // The shortest period offered here is 5 ms, whereas the PT page starts at 0. The analog record
    // keeps the period in a whole word, so the one-byte limit of the PT board does not apply.
    const FixedItemComboBox::Items periods = numbered(5, 200, "%1 ms");
    for (int n = 0; n < 2; ++n) {
        QLabel *channel = fixedLabel(tr("channel") + QString::number(n));
        auto *group = new QGroupBox;
        auto *grid = new QGridLayout(group);
        // The page expects the short type names "2AD" and "2DA", while packBoard compares the full
        // "QV05-2AD" and "QV05-2DA". Any other text leaves both channel groups empty.
        if (m_type == QLatin1String("2AD")) {
            grid->addWidget(fixedLabel(tr("input range")), 1, 0);
            grid->addWidget(
                new FixedItemComboBox(inputs, channelKey(n, "input_range"), &m_visitor, this), 1,
                1);
            grid->addWidget(fixedLabel(tr("sampling period")), 2, 0);
            grid->addWidget(new FixedItemComboBox(periods, channelKey(n, "sampling_period"),
                                                  QStringLiteral("10"), &m_visitor, this),
                            2, 1);
        } else if (m_type == QLatin1String("2DA")) {
            grid->addWidget(fixedLabel(tr("output range")), 1, 0);
            grid->addWidget(
                new FixedItemComboBox(outputs, channelKey(n, "output_range"), &m_visitor, this), 1,
                1);
        }
        addChannelRow(layout, channel, group);
    }
    layout->addItem(new QSpacerItem(1, 2, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return content;
}

// An unknown text gives 0xFFFF, which cannot be mistaken for a table position. packBoard keeps its
// low three bits, so it reaches the record as 7, while "0-20mA" gives 1.
quint16 AD_Module::input_range_to_quint16(QString text)
{
    const int i = kInputRanges.indexOf(text);
    return i < 0 ? quint16(0xFFFF) : quint16(i);
}

quint16 AD_Module::output_range_to_quint16(QString text)
{
    const int i = kOutputRanges.indexOf(text);
    return i < 0 ? quint16(0xFFFF) : quint16(i);
}

// The bound check keeps at() within the list. An empty result means the code has no range, and
// unpackBoard turns it into an exception.
QString AD_Module::quint16_to_input_range(unsigned short code)
{
    return code < kInputRanges.size() ? kInputRanges.at(code) : QString();
}

QString AD_Module::quint16_to_output_range(unsigned short code)
{
    return code < kOutputRanges.size() ? kOutputRanges.at(code) : QString();
}

} // namespace BD
} // namespace qv
