/*
 * Shows a read-only table of motion enumeration symbols with their K addresses and notes, and
 * answers lookups between parameter names, symbols and addresses. Two axis sections sized by the
 * controller come first, followed by sections from a static list of untranslated texts. Building
 * fills the widget's cells and then a parallel set of lists plus a symbol-to-address map; the
 * lookups read only these lists and the map, not the cells. A language change empties all of this
 * and builds it again, so both copies stay in the same language.
 */
#include "symboltableenum.h"

#include "plc.h"
#include "project.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>

namespace {

// Looks a text up at run time in the "QObject" context. The QT_TRANSLATE_NOOP marks in the tables
// must name that same context, or the extracted translations would not be found here; a text with
// no translation comes back as written.
QString enumTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// One row of a fixed section, kept as raw literals so that translation can wait until the table or
// the lists are built.
struct Member
{
    const char *symbol;
    const char *address;
    // May be empty but must not be null: both builders dereference it to test for an empty text
    // before translating.
    const char *note;
};

// A fixed section together with the instruction parameters that take its values.
struct Group
{
    const char *heading;
    const char *description;
    // Names that groupOf() compares exactly, including case. Several parameters may share one
    // section, as ReferenceType and MasterValSource do.
    QList<const char *> parameters;
    QList<Member> members;
};

// Groups 3 to 14; the axes and axis groups depend on the configuration.
const QList<Group> &fixedGroups()
{
    // Created once, on the first call, and holds source texts rather than translations, so a
    // language change needs no new copy. Position matters: entry 0 fills m_lists[2], entry 1 fills
    // m_lists[3], and so on. Addresses need not start at K0, as the switch mode shows with K3 and
    // K4, so they can't be used as list indexes.
    static const QList<Group> groups{
        {"MC_DIRECTION",
         QT_TRANSLATE_NOOP("QObject", "Direction of movement"),
         {"Direction"},
         {{"mcPositiveDirection", "K0", QT_TRANSLATE_NOOP("QObject", "Positive direction")},
          {"mcShortestWay", "K1", QT_TRANSLATE_NOOP("QObject", "Minimum displacement direction")},
          {"mcNegativeDirection", "K2", QT_TRANSLATE_NOOP("QObject", "Negative direction")},
          {"mcCurrentDirection", "K3", QT_TRANSLATE_NOOP("QObject", "Current direction")}}},
        {"MC_HOME_DIRECTION",
         QT_TRANSLATE_NOOP("QObject", "Origin regression direction"),
         {"HomeDirection"},
         {{"mcHomePositiveDirection", "K0",
           QT_TRANSLATE_NOOP(
               "QObject",
               "Specifies that the origin regression is positive (for rotation axis only)")},
          {"mcHomeNegativeDirection", "K1",
           QT_TRANSLATE_NOOP(
               "QObject",
               "Specifies that the origin regression is reversed (used only as an axis of "
               "rotation)")},
          {"mcHomeSwitchPositive", "K2",
           QT_TRANSLATE_NOOP("QObject",
                             "When the instruction is in effect, if the origin signal is false, "
                             "the motion direction is mcpositivedirection, otherwise it is "
                             "mcnegativedirection")},
          {"mcHomeSwitchNegative", "K3",
           QT_TRANSLATE_NOOP("QObject", "Contrary to mchomeswitchpositive")}}},
        {"MC_BUFFER_MODE",
         QT_TRANSLATE_NOOP("QObject", "Instruction buffering mode"),
         {"BufferMode"},
         {{"mcBM_Aborting", "K0", QT_TRANSLATE_NOOP("QObject", "Interrupt mode")},
          {"mcBM_Buffered", "K1", QT_TRANSLATE_NOOP("QObject", "Buffer mode")},
          {"mcBM_BlendingLow", "K2",
           QT_TRANSLATE_NOOP("QObject",
                             "The minimum speed of continuous interpolation mode is too high")},
          {"mcBM_BlendingPrevious", "K3",
           QT_TRANSLATE_NOOP(
               "QObject", "Excessive speed in the last segment of continuous interpolation mode")},
          {"mcBM_BlendingNext", "K4",
           QT_TRANSLATE_NOOP("QObject", "A period of over speed in continuous interpolation mode")},
          {"mcBM_BlendingHigh", "K5",
           QT_TRANSLATE_NOOP("QObject",
                             "The maximum speed of continuous interpolation mode is too high")}}},
        {"MC_SWITCH_MODE",
         QT_TRANSLATE_NOOP("QObject", "Switch mode"),
         {"SwitchMode"},
         {{"mcRisingEdge", "K3", QT_TRANSLATE_NOOP("QObject", "Rising edge effective")},
          {"mcFallingEdge", "K4", QT_TRANSLATE_NOOP("QObject", "Falling edge effective")}}},
        {"MC_SOURCE",
         QT_TRANSLATE_NOOP("QObject", "Data source"),
         {"ReferenceType", "MasterValSource"},
         {{"mcSetValue", "K0", QT_TRANSLATE_NOOP("QObject", "Setting value")},
          {"mcActualValue", "K1", QT_TRANSLATE_NOOP("QObject", "Actual value")}}},
        {"MC_CIRC_MODE",
         QT_TRANSLATE_NOOP("QObject", "Arc mode"),
         {"CircMode"},
         {{"mcBordef", "K0", QT_TRANSLATE_NOOP("QObject", "Any point on the circle")},
          {"mcCenter", "K1", QT_TRANSLATE_NOOP("QObject", "Center mode")},
          {"mcRadius", "K2", QT_TRANSLATE_NOOP("QObject", "Radius mode")}}},
        {"MC_CIRC_PATHCHOICE",
         QT_TRANSLATE_NOOP("QObject", "Clockwise or anticlockwise"),
         {"PathChoice"},
         {{"mcCW", "K0", QT_TRANSLATE_NOOP("QObject", "Forward circle")},
          {"mcCCW", "K1", QT_TRANSLATE_NOOP("QObject", "Inverse circle")}}},
        {"MC_TRANSITION_MODE",
         QT_TRANSLATE_NOOP("QObject", "Over interpolation transition mode"),
         {"TranstionMode"},
         {{"mcTMNone", "K0", QT_TRANSLATE_NOOP("QObject", "Do not use circular arcs transition")},
          {"mcTMComerSuperimposed", "K1",
           QT_TRANSLATE_NOOP("QObject", "Use circular arcs transition")}}},
        {"TRIGGER_PATTERN",
         QT_TRANSLATE_NOOP("QObject", "Trigger pattern"),
         {"TriggerPattern"},
         {{"mckTriggerRisingEdge", "K0", QT_TRANSLATE_NOOP("QObject", "Rising edge trigger")},
          {"mcTriggerFallingEdge", "K1", QT_TRANSLATE_NOOP("QObject", "Falling edge trigger")}}},
        {"MOVE_TYPE",
         QT_TRANSLATE_NOOP("QObject", "Move type"),
         {"MoveType"},
         {{"mcLine", "K0", QT_TRANSLATE_NOOP("QObject", "Straight line")},
          {"mcArc", "K1", QT_TRANSLATE_NOOP("QObject", "Circular arc")}}},
        {"MOVE_MODE",
         QT_TRANSLATE_NOOP("QObject", "Move mode"),
         {"MoveMode"},
         {{"mcAbsolute", "K0", QT_TRANSLATE_NOOP("QObject", "Absolute")},
          {"mcRelative", "K1", QT_TRANSLATE_NOOP("QObject", "Relative")}}},
        // The second record keeps its trailing blank: operands must type it so.
        {"COORD_SYSTEM",
         QT_TRANSLATE_NOOP("QObject", "Coord system"),
         {"CoordSystem"},
         {{"mcAcs", "K0", ""}, {"mcPolar ", "K1", ""}}},
    };
    return groups;
}

// Parameters that all take an axis number and therefore share m_lists[0].
const QStringList kAxisParameters{"AxisId",  "Master",     "Slave",   "AxisId1",
                                  "AxisId2", "RotaryAxis", "FeedAxis"};

// Classifies a 1-based axis number. Axis 3 is real and axis 6 imaginary on every controller, while
// axis 12 is remote with rz60 set and imaginary without it.
QString axisNote(int n, bool rz60)
{
    if (n <= 4)
        return enumTr(QT_TRANSLATE_NOOP("QObject", "Real axis"));
    // Axes above 8 reach the remote case only with rz60 set; the 12-axis configuration stays
    // imaginary from 5 to 12.
    if (n <= 8 || !rz60)
        return enumTr(QT_TRANSLATE_NOOP("QObject", "Imaginary axis"));
    return enumTr(QT_TRANSLATE_NOOP("QObject", "Remote axis"));
}

QString axisDescription(bool rz60)
{
    return rz60
               ? enumTr(QT_TRANSLATE_NOOP("QObject",
                                          "The RZ60 has at most 32 axes, axis1-axis8 is the loacal "
                                          "axis, and axis9-axis32 is the remote axis"))
               : enumTr(QT_TRANSLATE_NOOP("QObject",
                                          "The rz52 / RZ50 has at most 8 axes, axis1-axis4 is the "
                                          "real axis, and axis5-axis8 is the virtual axis"));
}

QString groupDescription(bool rz60)
{
    return rz60 ? enumTr(QT_TRANSLATE_NOOP("QObject", "The RZ60 has up to 16 shaft groups"))
                : enumTr(QT_TRANSLATE_NOOP("QObject", "The rz52 / RZ50 has up to 4 shaft groups"));
}

} // namespace

symbolTableEnum::symbolTableEnum(const QString &title, QWidget *parent)
    : QTableWidget(parent)
{
    // Set outside build(), so a rebuild after a language change leaves the title as the caller
    // passed it.
    setWindowTitle(title);
    build();
}

symbolTableEnum::~symbolTableEnum() = default;

// Picks the axis and group counts, then passes the same numbers to the table and the lists so that
// they offer the same symbols. It appends to the lists, so they must be empty on entry.
void symbolTableEnum::build()
{
    const bool rz60 = isRZ60();
    const project *p = project::instance();
    // The project is consulted only when isRZ60() is false, and it may be null; in that case the
    // smallest configuration, 8 axes and 4 groups, is used.
    const bool td60 = !rz60 && p && p->pointCount() == QLatin1String("60TD");
    const int axes = rz60 ? 32 : (td60 ? 12 : 8);
    const int groups = rz60 ? 16 : (td60 ? 6 : 4);
    buildTable(axes, groups, rz60);
    buildLists(axes, groups, rz60);
}

// Rebuilds everything on a language change, because translated texts are stored in the cells and
// lists. Other events go straight to the base class.
void symbolTableEnum::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Drops the items and the header labels but keeps the row and column counts, which
        // buildTable() sets again.
        clear();
        // Spans are not removed by clear(), and build() sets them anew.
        clearSpans();
        // buildLists() only appends, so without this each language change would duplicate every
        // option.
        for (QList<MotionEnumItem> &list : m_lists)
            list.clear();
        // buildLists() skips symbols already in the map, so entries left here would outlive the
        // rebuild.
        m_addressOfSymbol.clear();
        build();
    }
    QTableWidget::changeEvent(event);
}

// Lays out the sections from top to bottom. The row count has to match what is written: 14
// headings, 13 separators, 33 fixed members, 8 axes, 4 groups and the final empty row make 73.
// With 32 axes and 16 groups it becomes 73 + 24 + 12 = 109. Adding a fixed member means raising 73
// by one; a new section also needs a heading and a separator.
void symbolTableEnum::buildTable(int axes, int groups, bool rz60)
{
    setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(240, 240, 240); gridline-color : rgb(216, 216, "
        "216)}QTableWidget::item{background-color: rgb(255, 255, 255)}QTableWidget::item:"
        "selected { color: rgb(0, 0, 0); background-color: lightblue}QHeaderView{background-"
        "color: rgb(240, 240, 240);}QHeaderView::section{background-color: white; "
        "padding-bottom: 0; padding-top: 0; padding-left: 3;}"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns and rows must exist before widths, labels and items are set, since setItem() doesn't
    // enlarge the table.
    setColumnCount(3);
    // Every section and the one empty row at the end.
    setRowCount(73 + (axes - 8) + (groups - 4));
    setColumnWidth(0, 250);
    setColumnWidth(1, 150);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setFixedWidth(25);
    verticalHeader()->setDefaultSectionSize(20);
    setHorizontalHeaderLabels({enumTr(QT_TRANSLATE_NOOP("QObject", "Symbol")),
                               enumTr(QT_TRANSLATE_NOOP("QObject", "Address")),
                               enumTr(QT_TRANSLATE_NOOP("QObject", "Note"))});

    // Next row to write, shared by reference with both lambdas below; each leaves it just past its
    // last row.
    int row = 0;
    const QString indent(8, QLatin1Char(' '));
    // Starts a section. The heading covers the first two columns and its description goes into the
    // third.
    auto heading = [&](const QString &text, const QString &description) {
        // Every section except the first is preceded by an empty row merged across all three
        // columns.
        if (row > 0)
            setSpan(row++, 0, 1, 3); // the separator
        auto *item = new QTableWidgetItem(text);
        QFont font = item->font();
        font.setWeight(75);
        item->setFont(font);
        setItem(row, 0, item);
        setSpan(row, 0, 1, 2);
        setItem(row, 2, new QTableWidgetItem(description));
        ++row;
    };
    // Writes one symbol row. A null note leaves the third cell without an item, as for the axis
    // groups; the table takes ownership of the items created.
    auto member = [&](const QString &symbol, const QString &address, const QString *note) {
        setItem(row, 0, new QTableWidgetItem(indent + symbol));
        setItem(row, 1, new QTableWidgetItem(address));
        if (note)
            setItem(row, 2, new QTableWidgetItem(*note));
        ++row;
    };

    heading(QStringLiteral("AXIS_REF_AXISID"), axisDescription(rz60));
    for (int n = 1; n <= axes; ++n) {
        const QString note = axisNote(n, rz60);
        member(QStringLiteral("Axis%1").arg(n), QStringLiteral("K%1").arg(n), &note);
    }
    heading(QStringLiteral("AXIS_REF_AXISGROUPID"), groupDescription(rz60));
    for (int n = 1; n <= groups; ++n)
        member(QStringLiteral("AxisGroup%1").arg(n), QStringLiteral("K%1").arg(n), nullptr);
    for (const Group &g : fixedGroups()) {
        heading(QLatin1String(g.heading), enumTr(g.description));
        for (const Member &m : g.members) {
            const QString note = *m.note ? enumTr(m.note) : QString();
            // The table shows the coordinate system without the record's trailing blank.
            member(QString::fromLatin1(m.symbol).trimmed(), QLatin1String(m.address), &note);
        }
    }
    // The notes keep their whole text: the last column is as wide as its longest note,
    // and the table scrolls sideways where the window is narrower.
    horizontalHeader()->setStretchLastSection(false);
    setColumnWidth(2, qMax(columnWidth(2), sizeHintForColumn(2)));
}

// Fills the data behind the lookups: axes in list 0, axis groups in list 1, then one list for each
// fixed section. Symbols are stored untrimmed and without the table's indent.
void symbolTableEnum::buildLists(int axes, int groups, bool rz60)
{
    for (int n = 1; n <= axes; ++n)
        m_lists[0] << MotionEnumItem{QStringLiteral("Axis%1").arg(n), QStringLiteral("K%1").arg(n),
                                     axisNote(n, rz60)};
    for (int n = 1; n <= groups; ++n)
        m_lists[1] << MotionEnumItem{QStringLiteral("AxisGroup%1").arg(n),
                                     QStringLiteral("K%1").arg(n), QString()};
    // Must advance in step with fixedGroups(), exactly as groupOf() counts, or a parameter would
    // get another section's values.
    int i = 2;
    for (const Group &g : fixedGroups()) {
        for (const Member &m : g.members)
            m_lists[i] << MotionEnumItem{QLatin1String(m.symbol), QLatin1String(m.address),
                                         *m.note ? enumTr(m.note) : QString()};
        ++i;
    }
    // Merges the lists into one map for lookups that have no parameter name. Symbols therefore
    // need to be unique across sections; for a repeated one, the address from the lowest-numbered
    // list is kept.
    for (const QList<MotionEnumItem> &list : m_lists)
        for (const MotionEnumItem &item : list)
            if (!m_addressOfSymbol.contains(item.symbol))
                m_addressOfSymbol.insert(item.symbol, item.address);
}

// Maps a parameter name to its value list, or null when the name is unknown. For example,
// PathChoice belongs to the seventh fixed section and yields m_lists[8]. The pointer refers into
// this object, and the list behind it is emptied and refilled on a language change.
const QList<MotionEnumItem> *symbolTableEnum::groupOf(const QString &parameter) const
{
    if (kAxisParameters.contains(parameter))
        return &m_lists[0];
    if (parameter == QLatin1String("AxisGroupId"))
        return &m_lists[1];
    int i = 2;
    for (const Group &g : fixedGroups()) {
        for (const char *name : g.parameters)
            if (parameter == QLatin1String(name))
                return &m_lists[i];
        ++i;
    }
    return nullptr;
}

// Appends to both lists without clearing them, so entries at the same offset belong together only
// if the caller passes lists of equal length. An unknown parameter adds nothing.
void symbolTableEnum::enumOptionsOfParameter(const QString &parameter, QStringList &symbols,
                                             QStringList &addresses) const
{
    if (const QList<MotionEnumItem> *list = groupOf(parameter)) {
        for (const MotionEnumItem &item : *list) {
            symbols << item.symbol;
            addresses << item.address;
        }
    }
}

// Needs the parameter because addresses repeat between sections: K1 is mcShortestWay for Direction
// but mcCenter for CircMode. Returns an empty string if the parameter or the address is unknown.
QString symbolTableEnum::enumSymbolOfValue(const QString &parameter, const QString &address) const
{
    if (const QList<MotionEnumItem> *list = groupOf(parameter))
        for (const MotionEnumItem &item : *list)
            if (item.address == address)
                return item.symbol;
    return QString();
}

// Like enumSymbolOfValue(), but also delivers the note. The outputs are written only on success,
// so after false they still hold the caller's values; after true the note may be empty.
bool symbolTableEnum::enumSymbolAndNote(const QString &parameter, const QString &address,
                                        QString &symbol, QString &note) const
{
    if (const QList<MotionEnumItem> *list = groupOf(parameter)) {
        for (const MotionEnumItem &item : *list) {
            if (item.address == address) {
                symbol = item.symbol;
                note = item.note;
                return true;
            }
        }
    }
    return false;
}

// Translates a typed symbol to its address, with or without a suffix after a colon. The match is
// exact, so case and blanks count.
QString symbolTableEnum::enumValueOfSymbol(const QString &text) const
{
    // No symbol is blank.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // Cuts at the last colon: "Axis3:x" is looked up as "Axis3" and gives K3. Unknown symbols, and
    // text with nothing before the colon, give an empty string.
    return m_addressOfSymbol.value(colon >= 0 ? text.left(colon) : text);
}
