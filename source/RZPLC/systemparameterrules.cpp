/*
 * Holds the rules for a controller's system parameters: memory capacity, comment blocks, latch
 * ranges and RUN input. A record is filled from form texts by recordOf or from an uploaded list by
 * takeControllerList, and matchesControllerList compares it with such a list. Against a model's
 * bounds, problemsOf collects the faults in a list of texts, firstOutside stops at the first value
 * of a record that does not fit, and fitToModel changes the record until it does. Latch rows are
 * known by their index throughout, with the start at 2 * row and the end at 2 * row + 1 in flat
 * lists.
 */
#include "systemparameterrules.h"

#include <QCoreApplication>

namespace sysparam {

namespace {

// C stands here twice, for the 16 bit and the 32 bit counters, so a row must be looked up by its
// index and not by its area name. The order is also that of the latch values in a controller's
// list.
const LatchRow kLatchRows[kLatchRowCount] = {
    {"M", 0, 1023, 0}, {"S", 0, 999, 0}, {"C", 0, 199, 0}, {"C", 200, 255, 200}, {"D", 0, 511, 0}};

// A number typed or stored as text; anything that is not a decimal number counts 0.
qint32 numberOf(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

qint32 capacityOfIndex(int index)
{
    // Each step doubles the one before: index 0 is 2000, index 3 is 16000 and index 6 is 128000.
    // An index outside the steps gives 0.
    return index >= 0 && index < kCapacityStepCount ? qint32(2000) << index : 0;
}

int indexOfCapacity(qint32 capacity)
{
    for (int i = 0; i < kCapacityStepCount; ++i) {
        if (capacityOfIndex(i) == capacity)
            return i;
    }
    return -1;
}

int chunkMaximum(int index)
{
    // A block takes 500 steps, so step 0 with 2000 holds 4 of them and each further step twice as
    // many. One less is allowed, which leaves at least 500 steps for the program: index 3 gives
    // 31, and 16000 - 31 * 500 = 500.
    return index >= 0 && index < kCapacityStepCount ? (4 << index) - 1 : -1;
}

ChunkShare chunkShare(int index, qint32 capacity, qint32 blocks)
{
    const int maximum = chunkMaximum(index);
    if (maximum < 0 || blocks < 0 || blocks > maximum)
        return {};
    // Each block yields 50 comment points and costs 500 program steps: 3 blocks of a capacity of
    // 8000 give 150 points and leave 6500 steps.
    return {blocks * 50, capacity - blocks * 500};
}

const LatchRow &latchRow(int row)
{
    // A row out of range falls back to the first one, so the returned reference is valid for any
    // argument.
    return kLatchRows[row >= 0 && row < kLatchRowCount ? row : 0];
}

int firstInvertedLatchRow(const LatchValues &values)
{
    for (int row = 0; row < kLatchRowCount; ++row) {
        // Equal start and end pass, as a range of one device.
        if (values[size_t(2 * row + 1)] < values[size_t(2 * row)])
            return row;
    }
    return -1;
}

QString noRunInput()
{
    // This exact text is list item 0 and is found by plain comparison. Trimming it would make
    // runInputItemOfText miss it.
    return QStringLiteral("      ");
}

QStringList runInputItems()
{
    QStringList items{noRunInput()};
    // Inputs are numbered in octal, so X007 is followed by X010: n = 8 gives "10", padded to three
    // digits, and stands at item 9 behind the blank entry.
    for (int n = 0; n < 16; ++n)
        items << QStringLiteral("X%1").arg(QString::number(n, 8), 3, QLatin1Char('0'));
    return items;
}

int runInputItemOfCode(int code)
{
    if (code == 0)
        return 0;
    // Codes 128 to 143 are X000 to X017. Item 0 is the blank entry, so 128 maps to 1 and 143 to
    // 16; an unknown code gives -1.
    return code >= 128 && code <= 143 ? code - 127 : -1;
}

int runInputItemOfText(const QString &text)
{
    return runInputItems().indexOf(text);
}

SystemParameter recordOf(const Shown &shown)
{
    SystemParameter p;
    p.capacity = numberOf(shown.capacity);
    p.chunkCount = numberOf(shown.chunks);
    p.commentPoints = numberOf(shown.points);
    p.programSteps = numberOf(shown.steps);
    for (int row = 0; row < kLatchRowCount; ++row) {
        const LatchRow &r = kLatchRows[row];
        // The start and end come from the form, while the area name and both limits come from the
        // fixed table.
        p.latchRanges[row] = {QLatin1String(r.area), shown.latch[size_t(2 * row)],
                              shown.latch[size_t(2 * row + 1)], r.upper, r.lower};
    }
    p.runInput = shown.runInput;
    return p;
}

QStringList sectionTexts(const SystemParameter &p, bool hasCapacityChoice)
{
    // The order built here is the one problemsOf reads by position: capacity, blocks, points,
    // steps, the latch values, then the RUN input. A model without a capacity choice gets an empty
    // first text, which problemsOf expects of it.
    QStringList texts;
    texts << (hasCapacityChoice ? QString::number(p.capacity) : QString());
    texts << QString::number(p.chunkCount) << QString::number(p.commentPoints)
          << QString::number(p.programSteps);
    for (int row = 0; row < kLatchRowCount; ++row)
        texts << QString::number(p.latchRanges[row].latchStart)
              << QString::number(p.latchRanges[row].latchEnd);
    texts << p.runInput;
    return texts;
}

namespace {

// The ten latch values in the order of a controller's list: start and end per row.
qint32 &latchValue(SystemParameter &p, int i)
{
    LatchRange &r = p.latchRanges[i / 2];
    return i % 2 == 0 ? r.latchStart : r.latchEnd;
}

} // namespace

// The list holds the capacity at 0, the latch values at 1 to 10, the block count at 11 and the RUN
// input code at 12. Each part is taken only if the list reaches that far, so a short list leaves
// the remaining values of p as they were, apart from what a new capacity resets.
void takeControllerList(SystemParameter &p, const QStringList &list,
                        const QList<qint32> &capacityChoices, bool rz50Series)
{
    qint32 capacity = p.capacity;
    const qint32 before = capacity;
    if (!list.isEmpty()) {
        const qint32 read = numberOf(list.at(0));
        // An RZ50-series controller reports 128000 for the one capacity its model offers.
        if (read == 128000 && rz50Series && !capacityChoices.isEmpty())
            capacity = capacityChoices.first();
        else if (capacityChoices.contains(read))
            capacity = read;
    }
    // Looked up after the choice above, so the shares below are worked out for the new capacity. A
    // read capacity the model does not offer has left the old one in place.
    const int index = indexOfCapacity(capacity);
    p.capacity = capacity;
    // Another capacity step starts with no comment blocks.
    if (capacity != before && index >= 0) {
        // This has to come before the list's own block count is read, or it would wipe that count.
        // Going from 16000 to 8000 first gives 0 blocks and 8000 steps; a count of 3 then makes it
        // 150 points and 6500 steps.
        p.chunkCount = 0;
        p.commentPoints = 0;
        p.programSteps = capacity;
    }
    for (int i = 1; i <= 2 * kLatchRowCount && i < list.size(); ++i)
        latchValue(p, i - 1) = numberOf(list.at(i));
    if (list.size() > 11) {
        const qint32 blocks = numberOf(list.at(11));
        p.chunkCount = blocks;
        // Models without capacity steps (RZ50 series, RZ60) keep their comment share as
        // the controller's count alone.
        if (index >= 0) {
            const ChunkShare share = chunkShare(index, capacity, blocks);
            p.commentPoints = share.points;
            p.programSteps = share.steps;
        }
    }
    if (list.size() > 12) {
        const int item = runInputItemOfCode(numberOf(list.at(12)));
        p.runInput = item >= 0 ? runInputItems().at(item) : noRunInput();
    }
}

bool matchesControllerList(const SystemParameter &p, const QStringList &list, bool rz50Series)
{
    // Without the block count at position 11 the list cannot be compared, so it counts as
    // different.
    if (list.size() < 12)
        return false;
    // Capacities of the steps are compared; others (1024000, 4096000) are not.
    const qint32 capacity = numberOf(list.at(0));
    // An RZ50-series controller reports 128000 whatever its model offers, so for that series the
    // number says nothing about p.
    if (capacity == 128000) {
        if (!rz50Series && p.capacity != 128000)
            return false;
    } else if (indexOfCapacity(capacity) >= 0 && p.capacity != capacity) {
        return false;
    }
    // latchValue hands out a writable reference, so the comparison works on a copy of the constant
    // record.
    SystemParameter own = p;
    for (int i = 1; i <= 2 * kLatchRowCount; ++i) {
        // The texts themselves are compared, so "0100" does not equal 100 here, although
        // takeControllerList would read it as 100.
        if (QString::number(latchValue(own, i - 1)) != list.at(i))
            return false;
    }
    if (QString::number(p.chunkCount) != list.at(11))
        return false;
    // The RUN input goes down with the parameters and comes back with them: a controller
    // started by another input does not fit. An unknown code reads as none, as the upload
    // takes it.
    if (list.size() > 12 && qMax(0, runInputItemOfCode(numberOf(list.at(12)))) !=
                                qMax(0, runInputItemOfText(p.runInput)))
        return false;
    return true;
}

namespace {

QString trText(const char *text)
{
    // The context must be the same as in the QT_TRANSLATE_NOOP marks, or the translation is not
    // found and the source text is shown.
    return QCoreApplication::translate("SystemParameter", text);
}

// The name of section text i in a message.
QString textName(int i)
{
    // The names are kept untranslated and go through trText on each call, so they follow the
    // translator installed at that moment.
    static const char *const kNames[] = {QT_TRANSLATE_NOOP("SystemParameter", "Memory capacity"),
                                         QT_TRANSLATE_NOOP("SystemParameter", "Comment blocks"),
                                         QT_TRANSLATE_NOOP("SystemParameter", "Comment points"),
                                         QT_TRANSLATE_NOOP("SystemParameter", "Program steps")};
    static const char *const kAreas[] = {"M", "S", "C (16 bit)", "C (32 bit)", "D"};
    if (i >= 0 && i < 4)
        return trText(kNames[i]);
    // Even offsets are starts and odd ones ends: i = 7 has offset 3, so it is the end of row 1,
    // "S".
    if (i >= 4 && i < 4 + 2 * kLatchRowCount)
        return ((i - 4) % 2 == 0 ? trText(QT_TRANSLATE_NOOP("SystemParameter", "Latch start of %1"))
                                 : trText(QT_TRANSLATE_NOOP("SystemParameter", "Latch end of %1")))
            .arg(QLatin1String(kAreas[(i - 4) / 2]));
    return trText(QT_TRANSLATE_NOOP("SystemParameter", "RUN input"));
}

// A whole decimal number of 32 bits, as the settings accept it.
bool strictNumber(const QString &text, qint32 &value)
{
    bool ok = false;
    // Unlike numberOf, this tells a real 0 from a text that is no number; value is 0 in both
    // cases.
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

QList<Problem> problemsOf(const QStringList &texts, const ModelBounds &bounds)
{
    QList<Problem> problems;
    const int count = 5 + 2 * kLatchRowCount;
    // All checks below go by position, so a wrong count ends the work with one problem that
    // belongs to no text, index -1.
    if (texts.size() != count) {
        problems << Problem{
            Problem::OutOfRange, -1,
            trText(QT_TRANSLATE_NOOP("SystemParameter", "The list holds %1 values instead of %2."))
                .arg(texts.size())
                .arg(count)};
        return problems;
    }
    const auto add = [&](Problem::Kind kind, int i, const QString &why) {
        problems << Problem{kind, i,
                            QStringLiteral("%1 \"%2\": %3").arg(textName(i), texts.at(i), why)};
    };
    const auto range = [](qint64 low, qint64 high) {
        return trText(QT_TRANSLATE_NOOP("SystemParameter", "not within %1..%2")).arg(low).arg(high);
    };
    const QString notANumber = trText(QT_TRANSLATE_NOOP("SystemParameter", "not a number"));
    std::array<qint32, 4 + 2 * kLatchRowCount> v{};
    // Marks the texts that parsed. Later checks skip the others, so a text that is no number is
    // not also reported as out of range.
    std::array<bool, 4 + 2 * kLatchRowCount> ok{};
    for (int i = 0; i < 4 + 2 * kLatchRowCount; ++i) {
        // A model without a capacity choice stores no capacity.
        if (i == 0 && bounds.capacities.isEmpty()) {
            // Only an empty text is right here. v[0] stays 0 and is not used, because the capacity
            // check below runs only for models with choices.
            ok[0] = texts.at(0).trimmed().isEmpty();
            if (!ok[0])
                add(Problem::OutOfRange, 0,
                    trText(QT_TRANSLATE_NOOP("SystemParameter", "this model has no choice")));
            continue;
        }
        ok[size_t(i)] = strictNumber(texts.at(i), v[size_t(i)]);
        if (!ok[size_t(i)])
            add(Problem::NotANumber, i, notANumber);
    }
    // The capacity and the comment share it leaves.
    qint32 capacity = 0;
    if (!bounds.capacities.isEmpty() && ok[0]) {
        if (bounds.capacities.contains(v[0])) {
            capacity = v[0];
        } else {
            QStringList choices;
            for (qint32 c : bounds.capacities)
                choices << QString::number(c);
            add(Problem::OutOfRange, 0,
                trText(QT_TRANSLATE_NOOP("SystemParameter", "not one of %1"))
                    .arg(choices.join(QStringLiteral(", "))));
        }
    }
    // Blocks of 500 steps: at most one less than the capacity holds (the largest step's
    // 255 where the model has no capacity choice). The points and steps they leave are
    // shown, not sent: they only need to be counts of the largest memory.
    const qint32 maxBlocks = capacity > 0 ? chunkMaximumOf(bounds, capacity) : 255;
    // Limits for texts 1 to 3: blocks, points and steps. With a rejected capacity the block limit
    // is 255 too, so one wrong capacity does not raise a second problem about the blocks.
    const qint32 highs[3] = {maxBlocks, 4096000, 4096000};
    for (int i = 1; i <= 3; ++i) {
        if (ok[size_t(i)] && (v[size_t(i)] < 0 || v[size_t(i)] > highs[i - 1]))
            add(Problem::OutOfRange, i, range(0, highs[i - 1]));
    }
    for (int row = 0; row < kLatchRowCount; ++row) {
        const int s = 4 + 2 * row;
        const bool has = bounds.hasLatch[size_t(row)];
        const qint32 low = bounds.latchMinimum[size_t(row)];
        const qint32 high = bounds.latchMaximum[size_t(row)];
        // Stays true for a row without bounds, whose order is still checked. A value out of range
        // suppresses the order check, so its row is not reported again as inverted.
        bool inRange = true;
        for (int i : {s, s + 1}) {
            if (ok[size_t(i)] && has && (v[size_t(i)] < low || v[size_t(i)] > high)) {
                add(Problem::OutOfRange, i, range(low, high));
                inRange = false;
            }
        }
        // The problem is attached to the end text: start 600 and end 500 mark the end as below
        // 600.
        if (inRange && ok[size_t(s)] && ok[size_t(s + 1)] && v[size_t(s + 1)] < v[size_t(s)])
            add(Problem::InvertedLatch, s + 1,
                trText(QT_TRANSLATE_NOOP("SystemParameter", "below the latch start %1"))
                    .arg(v[size_t(s)]));
    }
    // Files of older versions may store no RUN input at all.
    const QString run = texts.at(count - 1);
    if (!run.isEmpty() && runInputItemOfText(run) < 0)
        add(Problem::UnknownRunInput, count - 1,
            trText(QT_TRANSLATE_NOOP("SystemParameter", "not an input of the list")));
    return problems;
}

int chunkMaximumOf(const ModelBounds &bounds, qint32 capacity)
{
    // Gives -1 for a capacity the model does not offer, which makes any block count too large for
    // a caller that compares with it.
    if (!bounds.capacities.contains(capacity))
        return -1;
    // The large capacities go down as the 128000 step does.
    return bounds.largeMemory ? chunkMaximum(kCapacityStepCount - 1)
                              : chunkMaximum(indexOfCapacity(capacity));
}

void fitToModel(SystemParameter &p, const ModelBounds &bounds)
{
    if (!bounds.capacities.isEmpty()) {
        if (!bounds.capacities.contains(p.capacity)) {
            p.capacity = bounds.capacities.last();
            p.chunkCount = 0;
        }
        // A block count that does not fit is dropped to 0, not cut to the maximum. This runs after
        // the capacity is settled because the maximum depends on it.
        if (p.chunkCount < 0 || p.chunkCount > chunkMaximumOf(bounds, p.capacity))
            p.chunkCount = 0;
        p.commentPoints = p.chunkCount * 50;
        // Large memory keeps all its steps whatever the blocks; otherwise 4 blocks of 16000 leave
        // 14000.
        p.programSteps = bounds.largeMemory ? p.capacity : p.capacity - p.chunkCount * 500;
    }
    for (int row = 0; row < kLatchRowCount; ++row) {
        if (!bounds.hasLatch[size_t(row)])
            continue;
        LatchRange &r = p.latchRanges[row];
        const qint32 low = bounds.latchMinimum[size_t(row)];
        const qint32 high = bounds.latchMaximum[size_t(row)];
        r.latchStart = qBound(low, r.latchStart, high);
        r.latchEnd = qBound(low, r.latchEnd, high);
        // Clamping keeps the order of two values, so only a pair that was inverted before gets
        // here, and both ends then take the defaults. With a limit of 1023, start 2000 and end
        // 1500 both become 1023 and are kept.
        if (r.latchEnd < r.latchStart) {
            r.latchStart = bounds.defaultStart[size_t(row)];
            r.latchEnd = bounds.defaultEnd[size_t(row)];
        }
    }
}

// Looks at the same values fitToModel would correct, but changes nothing. The order is capacity,
// blocks, then latch rows; the row is -1 for the first two, and the allowed values come back as
// text for a message.
Outside firstOutside(const SystemParameter &p, const ModelBounds &bounds)
{
    Outside o;
    if (!bounds.capacities.isEmpty()) {
        if (!bounds.capacities.contains(p.capacity)) {
            QStringList choices;
            for (qint32 c : bounds.capacities)
                choices << QString::number(c);
            return {Outside::Capacity, -1, p.capacity, choices.join(QLatin1String(", "))};
        }
        const int maximum = chunkMaximumOf(bounds, p.capacity);
        if (p.chunkCount < 0 || p.chunkCount > maximum)
            return {Outside::CommentBlocks, -1, p.chunkCount, QStringLiteral("0~%1").arg(maximum)};
    }
    for (int row = 0; row < kLatchRowCount; ++row) {
        if (!bounds.hasLatch[size_t(row)])
            continue;
        const LatchRange &r = p.latchRanges[row];
        const qint32 low = bounds.latchMinimum[size_t(row)];
        const qint32 high = bounds.latchMaximum[size_t(row)];
        const QString allowed = QStringLiteral("%1~%2").arg(low).arg(high);
        if (r.latchStart < low || r.latchStart > high)
            return {Outside::Latch, row, r.latchStart, allowed};
        // An end below its start is reported with the plain limits of the row, even if it lies
        // within them.
        if (r.latchEnd < low || r.latchEnd > high || r.latchEnd < r.latchStart)
            return {Outside::Latch, row, r.latchEnd, allowed};
    }
    return o;
}

} // namespace sysparam
