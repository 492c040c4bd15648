/*
 * Builds the settings page of one axis, with a tab for basic settings and one for unit conversion,
 * and stores each setting as a key and value row. The constructor finds or creates the axis row
 * before it builds the tabs, because the editors load their values, and write missing defaults,
 * through get and set during construction. Later edits go through the same set as soon as an
 * editor reports them, so there is no separate save step. Register choices are queried on demand,
 * which withholds a register that another setting already holds.
 */
#include "axisconfig.h"

#include "acwidgets.h"
#include "axisstore.h"
#include "domain.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <regex>
#include <stdexcept>
#include <tuple>

namespace qv {

namespace {

const axisstore::Tables &tables()
{
    return axisstore::axisTables();
}

// The width is a minimum: a caption that needs 60 pixels still gets 135, so short captions line up
// in a column, while one that needs 180 gets 180.
QLabel *fixedLabel(const QString &text, int width = 135)
{
    auto *label = new QLabel(text);
    // Wider where the caption needs it in this language and font.
    label->setFixedWidth(qMax(width, label->sizeHint().width()));
    return label;
}

} // namespace

AxisConfig::AxisConfig(QString name, QWidget *parent)
    : QWidget(parent)
    , m_db(axisstore::database())
{
    const axisstore::Row row = axisstore::findOrCreate(m_db, tables(), name);
    m_axisId = row.id;
    m_axisNum = row.number;

    m_tabWidget = new QTabWidget;
    m_basicSettings = newTabBasicSettings();
    m_tabWidget->addTab(m_basicSettings, QObject::tr("Basic settings"));
    m_unitConversion = newTabUnitConversion();
    m_tabWidget->addTab(m_unitConversion, QObject::tr("Unit conversion"));
    axisstore::buildFrame(this, m_tabWidget);
}

int AxisConfig::nextAixsNumber()
{
    return axisstore::nextNumber(tables());
}

QList<QString> AxisConfig::aixsNameList()
{
    return axisstore::names(tables());
}

void AxisConfig::remove()
{
    axisstore::remove(m_db, tables(), m_axisId);
}

bool AxisConfig::has(QString key)
{
    return axisstore::has(m_db, tables(), m_axisId, key);
}

bool AxisConfig::get(QString key, QString &value)
{
    return axisstore::get(m_db, tables(), m_axisId, key, value);
}

void AxisConfig::set(QString key, QString value)
{
    // A page without a row skips the lookup, since has would log the missing row once and set
    // would log it again.
    const bool present = m_axisId >= 0 && has(key);
    axisstore::set(m_db, tables(), m_axisId, key, value, present);
}

// Registers of the type that no setting of any axis holds; throws when the statement fails.
QList<QString> AxisConfig::freeRegisters(const QString &type)
{
    if (!m_db.isValid())
        return {}; // no project open: nothing to offer
    // A register counts as taken when the value of any setting equals its name, whatever the key.
    // If one axis stores "Y1" as its pulse output, the join gives Y1 a key and the filter drops
    // it; an unused Y2 has a NULL key and stays. The type is bound as a value, but table names
    // cannot be bound and are put into the text.
    QSqlQuery q = axisstore::run(
        m_db,
        QStringLiteral("SELECT * FROM ( SELECT \"%1\".name,\"%1\".type,\"%2\".key FROM \"%1\" "
                       "LEFT JOIN \"%2\" ON \"%1\".name=\"%2\".value ) AS a "
                       "WHERE a.type=? AND a.key IS NULL ;")
            .arg(QLatin1String(compiled::AxisConfigDomain::TB_axis_register),
                 QLatin1String(compiled::AxisConfigDomain::TB_axis_config)),
        {type});
    return axisstore::nameColumn(q);
}

QWidget *AxisConfig::newTabBasicSettings()
{
    const QString prefix =
        QStringLiteral("%1.%2").arg(m_axisNum).arg(QLatin1String("basicSettings"));
    // For axis number 3, "axisType" becomes "3.basicSettings.axisType". The lambda refers to the
    // local prefix, so it must not be kept beyond this function.
    auto key = [&prefix](const char *name) {
        return QStringLiteral("%1.%2").arg(prefix, QLatin1String(name));
    };
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    page->setMaximumWidth(600);

    auto *number = new AC_LineEdit(key("axisNumber"), this, QString::number(m_axisNum), this);
    number->setReadOnly(true);
    layout->addLayout(axisstore::labelledRow(QObject::tr("axis number"), number));

    // The first text of each pair is shown and the second is stored, so a change of language
    // leaves stored values valid. A new axis gets the first item, "busServoAxis", written at once.
    auto *type = new AC_FixedItemComboBox(
        {std::make_tuple(QObject::tr("bus servo axis"), QStringLiteral("busServoAxis")),
         std::make_tuple(QObject::tr("bus encoder axis"), QStringLiteral("busEncoderAxis")),
         std::make_tuple(QObject::tr("local pulse axis"), QStringLiteral("localPulseAxis")),
         std::make_tuple(QObject::tr("local encoder axis"), QStringLiteral("localEncoderAxis"))},
        key("axisType"), this, this);
    layout->addLayout(axisstore::labelledRow(QObject::tr("axis type"), type));

    // These lambdas capture just the page and are kept by the boxes, which call them once when
    // built and again at each popup.
    auto counterInputs = [this] { return freeRegisters(QStringLiteral("HSC")); };
    auto pulseOutputs = [this] {
        QList<QString> out;
        // The whole name must match, so "Y0" and "y3" pass while "Y4" and "Y10" do not. Being
        // static, the pattern is compiled once.
        static const std::regex pulse("^[yY](0|1|2|3)$", std::regex::ECMAScript);
        for (const QString &name : freeRegisters(QStringLiteral("Y"))) {
            // Matching can throw; catching inside the loop loses just the one name and still
            // offers the rest.
            try {
                if (std::regex_match(name.toStdString(), pulse))
                    out.append(name);
            } catch (const std::exception &e) {
                axisstore::logException(e.what());
            }
        }
        return out;
    };
    // Direction accepts each free Y register, including the four that the pulse box offers. The
    // two boxes therefore compete: once "Y1" is stored as pulse, the direction box no longer lists
    // it at its next popup.
    auto directionOutputs = [this] { return freeRegisters(QStringLiteral("Y")); };
    // The stored values are the texts "false" and "true". "false" comes first because the box
    // writes its first item when nothing is stored yet.
    auto reversal = [] {
        return QList<std::tuple<QString, QString>>{
            std::make_tuple(QObject::tr("no reversal"), QStringLiteral("false")),
            std::make_tuple(QObject::tr("reversal"), QStringLiteral("true"))};
    };

    auto *input = new QGroupBox;
    auto *inputGrid = new QGridLayout(input);
    inputGrid->addWidget(fixedLabel(QObject::tr("encoder")), 0, 0);
    inputGrid->addWidget(new AC_DynamicItemComboBox(counterInputs, key("encoder"), this, this), 0,
                         1);
    layout->addLayout(axisstore::labelledRow(QObject::tr("input"), input));

    auto *output = new QGroupBox;
    auto *outputGrid = new QGridLayout(output);
    outputGrid->addWidget(fixedLabel(QObject::tr("pulse")), 0, 0);
    outputGrid->addWidget(new AC_DynamicItemComboBox(pulseOutputs, key("pulse"), this, this), 0, 1);
    outputGrid->addWidget(fixedLabel(QObject::tr("pulse popularity")), 1, 0);
    outputGrid->addWidget(new AC_FixedItemComboBox(reversal(), key("pulsePopularity"), this, this),
                          1, 1);
    outputGrid->addWidget(fixedLabel(QObject::tr("pulse direction")), 2, 0);
    outputGrid->addWidget(
        new AC_DynamicItemComboBox(directionOutputs, key("pulseDirection"), this, this), 2, 1);
    outputGrid->addWidget(fixedLabel(QObject::tr("pulse dir popularity")), 3, 0);
    outputGrid->addWidget(
        new AC_FixedItemComboBox(reversal(), key("pulseDirPopularity"), this, this), 3, 1);
    layout->addLayout(axisstore::labelledRow(QObject::tr("output"), output));

    auto *option = new QGroupBox;
    auto *optionGrid = new QGridLayout(option);
    // The check boxes store "1" or "0", unlike the reversal boxes above, and write "0" when the
    // key is missing.
    optionGrid->addWidget(
        new AC_CheckBox(key("virtualMode"), this, QObject::tr("virtual mode"), this), 0, 0);
    optionGrid->addWidget(
        new AC_CheckBox(key("autoMapping"), this, QObject::tr("auto mapping"), this), 0, 1);
    layout->addLayout(axisstore::labelledRow(QObject::tr("option"), option));

    axisstore::endTab(layout);
    return page;
}

QWidget *AxisConfig::newTabUnitConversion()
{
    const QString prefix =
        QStringLiteral("%1.%2").arg(m_axisNum).arg(QLatin1String("unitConversion"));
    auto key = [&prefix](const char *name) {
        return QStringLiteral("%1.%2").arg(prefix, QLatin1String(name));
    };
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    page->setMaximumWidth(600);

    layout->addWidget(
        new AC_CheckBox(key("reverseDirection"), this, QObject::tr("reverse direction"), this));

    // Adds one line of caption, number and unit. The default is written to the database when the
    // key is missing, so opening a new axis already stores "10000" pulses per circle. The unit is
    // display text and is not stored.
    auto unitRow = [&](const QString &label, const char *setting, const QString &defaultValue,
                       const QString &unit) {
        auto *row = new QHBoxLayout;
        row->addWidget(fixedLabel(label));
        row->addWidget(new AC_LineEdit(key(setting), this, defaultValue, this));
        row->addWidget(fixedLabel(unit, 75));
        row->addItem(new QSpacerItem(2, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addLayout(row);
    };
    unitRow(QObject::tr("pulse per circle"), "pulsePerCircle", QStringLiteral("10000"),
            QStringLiteral("pulse"));
    unitRow(QObject::tr("distance per circle"), "distancePerCircle", QStringLiteral("10"),
            QStringLiteral("user unit"));

    auto *reducerBox = new QGroupBox;
    auto *reducerGrid = new QGridLayout(reducerBox);
    auto *enable = new QRadioButton(QObject::tr("enable"));
    auto *disable = new QRadioButton(QObject::tr("disable"));
    reducerGrid->addWidget(enable, 0, 0);
    reducerGrid->addWidget(disable, 0, 1);
    // The group has no place in the layout, so the page is given as its parent to own it.
    auto *buttons = new QButtonGroup(page);
    buttons->setExclusive(true);
    // The button ids double as the stored values: 1 for enabled, 0 for disabled. Changing an id
    // changes what is written to the database.
    buttons->addButton(enable, 1);
    buttons->addButton(disable, 0);
    layout->addLayout(axisstore::labelledRow(QObject::tr("speed reducer"), reducerBox));

    // The click handler outlives this function and needs its own copy of the finished key, as the
    // key lambda refers to a local string.
    const QString reducerKey = key("speedReducer");
    // buttonClicked reports user clicks and not setChecked, so showing the stored state below does
    // not write it back. The widget list is still empty here; the handler reads it at click time,
    // after factorRow has filled it.
    connect(buttons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this, buttons, reducerKey](QAbstractButton *) {
                const int id = buttons->checkedId();
                set(reducerKey, QString::number(id));
                for (QWidget *w : qAsConst(m_speedReducerWidgets))
                    w->setEnabled(id == 1);
            });
    QString reducer;
    // A missing setting is stored as "0", disabled. Any stored text other than "1" also shows as
    // disabled, but stays as it is until a button is clicked.
    if (!get(reducerKey, reducer)) {
        reducer = QStringLiteral("0");
        set(reducerKey, reducer);
    }
    (reducer == QLatin1String("1") ? enable : disable)->setChecked(true);

    // The caption goes into the list along with the editor, so both are greyed out together. The
    // factor keeps its stored value while the reducer is disabled.
    auto factorRow = [&](const QString &label, const char *setting) {
        auto *text = fixedLabel(label);
        auto *edit = new AC_LineEdit(key(setting), this, QStringLiteral("1"), this);
        layout->addLayout(axisstore::labelledRow(text, edit));
        m_speedReducerWidgets << text << edit;
    };
    factorRow(QObject::tr("motor factor"), "motorFactor");
    factorRow(QObject::tr("workpiece factor"), "workpieceFactor");
    // Needed for the first display, because the click handler has not run yet.
    for (QWidget *w : qAsConst(m_speedReducerWidgets))
        w->setEnabled(reducer == QLatin1String("1"));

    axisstore::endTab(layout);
    return page;
}

} // namespace qv
