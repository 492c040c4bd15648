/*
 * Paints the grid of contacts, coils, boxes and vertical links, either as plain edit view or with
 * live values. While monitoring, paintGrid first runs computePowerFlow over the whole model, which
 * leaves its result in m_powered, keyed by element, and in the link flags of the cells. The
 * drawing methods then read that state through inputPowered and linkFlag to choose their colours,
 * so the flow has to be computed before any cell is drawn. Each element is sent to a drawing
 * method by its drawing class, and the links of a cell are drawn after its element.
 */
#include "codeareapainter.h"

#include "codeareamodel.h"
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"

#include <QPainter>
#include <algorithm>

const QColor CodeAreaPainter::kPower(Qt::blue);
const QColor CodeAreaPainter::kOff(192, 192, 192);
// One step of green away from kOff, so the two greys look the same on screen but remain distinct
// values.
const QColor CodeAreaPainter::kOffLink(192, 191, 192);
const QColor CodeAreaPainter::kValue(128, 128, 0);

namespace {

const int kCentred = Qt::AlignCenter;
const int kHCentred = Qt::AlignHCenter;

bool hasLetter(const QString &t)
{
    for (const QChar ch : t)
        if ((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
            (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')))
            return true;
    return false;
}

// The comparison a contact's symbol text ends in, tested longest first.
template <typename T>
bool compareBySymbol(const QString &sym, T a, T b)
{
    // The two-character signs have to come first: "<=" also ends in "=" and "<>" also ends in ">",
    // so the single tests would claim them. Text before the sign is ignored, and a symbol without
    // a sign yields false.
    if (sym.endsWith(QLatin1String("<=")))
        return a <= b;
    if (sym.endsWith(QLatin1String(">=")))
        return a >= b;
    if (sym.endsWith(QLatin1String("<>")))
        return a != b;
    if (sym.endsWith(QLatin1Char('=')))
        return a == b;
    if (sym.endsWith(QLatin1Char('<')))
        return a < b;
    if (sym.endsWith(QLatin1Char('>')))
        return a > b;
    return false;
}

QStringList monitorValues(const instructionBaseClass *e)
{
    QStringList v;
    e->getMonitorValues(v);
    return v;
}

// The block name wins over the mnemonic; with neither a name nor a definition the title is empty.
QString titleOf(const instructionBaseClass *e)
{
    const QString fb = e->fbName();
    if (!fb.isEmpty())
        return fb;
    return e->definition() ? e->definition()->mnemonic() : QString();
}

} // namespace

CodeAreaPainter::CodeAreaPainter(QPainter &painter, const Style &style)
    : m_p(painter)
    , m_style(style)
    , m_operandFont(style.operandFamily)
    , m_noteFont(style.noteFamily)
{
    // Qt rejects pixel sizes of zero or less, so the size is held at 1 or more.
    m_operandFont.setPixelSize(std::max(1, style.operandSize));
    m_noteFont.setPixelSize(std::max(1, style.noteSize));
}

// Drops one leading K, H or E and then looks for a capital letter in the rest: "K100" leaves "100"
// and is a constant, "D100" keeps its D and is not. Text starting with a quote is a constant
// whatever follows, and so is empty text, which drawBoxPins meets when an operand is absent.
bool CodeAreaPainter::isConstantOperand(const QString &text)
{
    if (text.startsWith(QLatin1Char('"')))
        return true;
    QString rest = text;
    if (rest.startsWith(QLatin1Char('K')) || rest.startsWith(QLatin1Char('H')) ||
        rest.startsWith(QLatin1Char('E')))
        rest = rest.mid(1);
    for (const QChar ch : rest)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            return false;
    return true;
}

// Red takes precedence, for invalid operands and those starting with "?". Otherwise "D10" is black
// because of its letter, while "10", "16#FF" and quoted text get the value colour.
QColor CodeAreaPainter::operandColour(const QString &operand, bool valid)
{
    if (!valid || operand.startsWith(QLatin1Char('?')))
        return Qt::red;
    if (hasLetter(operand) && !operand.startsWith(QLatin1Char('"')) &&
        !operand.startsWith(QLatin1String("16#")))
        return Qt::black;
    return kValue;
}

bool CodeAreaPainter::contactClosed(const instructionBaseClass *e)
{
    const QStringList v = monitorValues(e);
    const int t = e->typeCode();
    // value(0) gives an empty string when there are no monitor values, which equals neither "1"
    // nor "0", so both kinds of contact then count as open.
    if (t >= 1 && t <= 3)
        return v.value(0) == QLatin1String("1");
    if (t >= 4 && t <= 6)
        return v.value(0) == QLatin1String("0");
    // An edge contact is closed for the moment after its edge, which the state update keeps.
    if (t >= 7 && t <= 12)
        return e->energised;
    if (t < 200 || t > 299 || v.size() != 2)
        return false;
    const QString sym = e->definition() ? e->definition()->symbolText() : QString();
    // The float comparisons compare the values as floats: read as integers, 2.5 and 1.5
    // did not convert and the contact showed open whatever the values.
    bool ok = false;
    // ok must stand to the right of the comparison, because the conversion inside that call sets
    // it. Tested first it would still be false and the contact could not close.
    if (t >= 236)
        return compareBySymbol(sym, v.at(0).toDouble(), v.at(1).toDouble(&ok)) && ok;
    return compareBySymbol(sym, v.at(0).toLongLong(), v.at(1).toLongLong(&ok)) && ok;
}

void CodeAreaPainter::line(const QColor &colour, int xa, int ya, int xb, int yb)
{
    m_p.setPen(QPen(colour, 2));
    m_p.drawLine(xa, ya, xb, yb);
}

// Sets the font but not the pen, so the caller has to choose the colour beforehand.
void CodeAreaPainter::drawCellText(int x, int y, int w, int h, int alignment, const QString &text,
                                   bool secondFont)
{
    m_p.setFont(secondFont ? m_noteFont : m_operandFont);
    m_p.drawText(QRect(x, y, w, h), alignment, text);
}

// Shows symbol and address together whichever of the two was entered: with a symbol Start at X0,
// both "Start" and "X0" read "Start:X0". The operand is tried as a symbol first, and context
// matters only for the reverse lookup. Once a pair is found, validity alone decides between black
// and red.
void CodeAreaPainter::drawOperandText(int x, int y, int w, int h, int alignment,
                                      const QString &operand, const QString &context, bool valid)
{
    QColor colour = operandColour(operand, valid);
    QString text = operand;
    const QString address = symbolToAddress(operand);
    if (!address.isEmpty()) {
        text = operand + QLatin1Char(':') + address;
        colour = valid ? Qt::black : Qt::red;
    } else {
        const QString symbol = addressToSymbol(operand, context);
        if (!symbol.isEmpty()) {
            text = symbol + QLatin1Char(':') + operand;
            colour = valid ? Qt::black : Qt::red;
        }
    }
    m_p.setPen(colour);
    drawCellText(x, y, w, h, alignment, text, false);
}

// An element missing from the map counts as unpowered, so the flow need not enter elements that
// stay off.
bool CodeAreaPainter::isPowered(const instructionBaseClass *element) const
{
    return m_powered.value(element, false);
}

// Column 0 is fed unconditionally. Elsewhere power comes from the element to the left or from the
// vertical link at the cell's own left edge, which is how parallel branches join.
bool CodeAreaPainter::inputPowered(const CodeAreaModel &model, int row, int column) const
{
    if (column == 0)
        return true;
    const codeAreaCell *left = model.cellAt(row, column - 1);
    if (left && left->element() && isPowered(left->element()))
        return true;
    const codeAreaCell *cell = model.cellAt(row, column);
    return cell && cell->linkFlag();
}

// One step of the power flow at a cell; true when a flag changed.
bool CodeAreaPainter::stepPower(const CodeAreaModel &model, int row, int column)
{
    bool changed = false;
    codeAreaCell *cell = model.cellAt(row, column);
    if (const instructionBaseClass *e = cell->element()) {
        const bool in = inputPowered(model, row, column);
        const int cls = CodeAreaModel::drawingClass(e);
        bool out = in;
        // Contacts pass power only when closed. Classes 0 and 2 to 5 hand their input on
        // unchanged, and a class outside 0 to 5 blocks it.
        if (cls == 1)
            out = in && contactClosed(e);
        else if (cls < 0 || cls > 5)
            out = false;
        if (isPowered(e) != out) {
            m_powered.insert(e, out);
            changed = true;
        }
    }
    // The top of a chain of vertical links decides the whole chain.
    if (column > 0 && (cell->links() & 2) && !(cell->links() & 1)) {
        // Bit 2 of links() is a link downwards and bit 1 a link upwards, so the top cell has 2
        // without 1. With downward links in rows 2 and 3, last becomes 4. One powered element to
        // the left of rows 2 to 4 then switches on the flag of all three cells, above and below
        // the feeding row alike.
        int last = row;
        while (last + 1 < model.rowCount() && (model.cellAt(last, column)->links() & 2))
            ++last;
        bool on = false;
        for (int r = row; r <= last && !on; ++r) {
            const instructionBaseClass *left = model.cellAt(r, column - 1)->element();
            on = left && isPowered(left);
        }
        for (int r = row; r <= last; ++r) {
            codeAreaCell *c = model.cellAt(r, column);
            changed = changed || c->linkFlag() != on;
            c->setLinkFlag(on);
        }
    }
    return changed;
}

void CodeAreaPainter::computePowerFlow(const CodeAreaModel &model)
{
    // The link flags live in the model's cells and outlast a paint. A flag left on could feed its
    // own branch and keep it powered, so everything starts from off.
    m_powered.clear();
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            model.cellAt(r, c)->setLinkFlag(false);
    // Power only grows from all-off, so this settles; a chain fed from a lower row
    // takes another pass.
    for (int pass = 0; pass <= model.rowCount(); ++pass) {
        bool changed = false;
        // stepPower is the left operand of the || below so that it runs for every cell; the other
        // way round, the first change would skip the rest of the pass.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < CodeAreaModel::kColumns; ++c)
                changed = stepPower(model, r, c) || changed;
        if (!changed)
            break;
    }
}

void CodeAreaPainter::paintGrid(const CodeAreaModel &model, const QRect &clip)
{
    // Covers all rows, not just the clip, since a visible chain may be fed from a row outside it.
    if (m_style.monitoring)
        computePowerFlow(model);
    // Starts 8 rows early so that a tall box beginning above the clip still paints its lower part:
    // a clip starting in row 20 draws from row 12, one starting in row 3 from row 0.
    const int first = std::max(0, (clip.top() - m_style.top) / kRowHeight - 8);
    const int last = std::min(model.rowCount() - 1, (clip.bottom() - m_style.top) / kRowHeight);
    m_p.setRenderHint(QPainter::Antialiasing, false);
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            const codeAreaCell *cell = model.cellAt(r, c);
            if (const instructionBaseClass *e = cell->element()) {
                switch (CodeAreaModel::drawingClass(e)) {
                case 0: drawLineElement(model, r, c, e); break;
                case 1: drawContact(model, r, c, e); break;
                case 2: drawCoil(model, r, c, e); break;
                case 3: drawFunctionBox(model, r, c, e); break;
                case 4: drawSimpleBox(model, r, c, e); break;
                case 5: drawCallBox(model, r, c, e); break;
                default: break;
                }
            }
            if (cell->links() != 0)
                drawVerticalLinks(model, r, c);
        }
    }
}

void CodeAreaPainter::drawLineElement(const CodeAreaModel &model, int row, int column,
                                      const instructionBaseClass *e)
{
    const int w = m_style.cellWidth, x = x0(column), y = y0(row), M = x + w / 2;
    QColor colour = Qt::black;
    if (m_style.monitoring)
        colour = (column == 0 || inputPowered(model, row, column)) ? kPower : kOff;
    // Only these four type codes are drawn: 0 is the bare line, 18 adds a slash, 29 an arrow up
    // and 30 an arrow down.
    const int t = e->typeCode();
    if (t != 0 && t != 18 && t != 29 && t != 30)
        return;
    line(colour, x + 1, y + 46, x + w - 1, y + 46);
    if (t == 18) {
        line(colour, M - 10, y + 56, M + 10, y + 36);
    } else if (t == 29) {
        line(colour, M, y + 29, M, y + 61);
        line(colour, M - 8, y + 36, M - 1, y + 29);
        line(colour, M + 7, y + 36, M, y + 29);
    } else if (t == 30) {
        line(colour, M, y + 31, M, y + 63);
        line(colour, M - 8, y + 56, M - 1, y + 63);
        line(colour, M + 7, y + 56, M, y + 63);
    }
}

void CodeAreaPainter::drawContactOperands(const instructionBaseClass *e, int x, int y,
                                          bool valuesShown)
{
    const int w = m_style.cellWidth;
    const QStringList ops = e->operands();
    const int rows[2] = {y + 22, y + 56};
    if (!m_style.monitoring) {
        for (int i = 0; i < 2 && i < ops.size(); ++i)
            drawOperandText(x + 1, rows[i], w - 2, 15, kCentred, ops.at(i), QString(),
                            e->isOperandValid(i));
        return;
    }
    const QStringList values = monitorValues(e);
    // Values are shown only if they pair up one to one with one or two operands. Otherwise the
    // operands appear alone in grey, so no value is set beside the wrong operand.
    const bool matching = valuesShown && ((ops.size() == 1 && values.size() == 1) ||
                                          (ops.size() == 2 && values.size() == 2));
    for (int i = 0; i < 2 && i < ops.size(); ++i) {
        if (!matching) {
            m_p.setPen(kOff);
            drawCellText(x + 1, rows[i], w - 2, 15, kCentred, ops.at(i), false);
            continue;
        }
        // The label is right-aligned and the value starts where it ends: at a cell width of 100
        // the label fills x + 1 to x + 55 and the value begins at x + 56, next to the equals sign.
        m_p.setPen(Qt::black);
        drawCellText(x + 1, rows[i], w / 2 + 5, 15, Qt::AlignRight | Qt::AlignVCenter,
                     ops.at(i) + QLatin1Char('='), false);
        m_p.setPen(kValue);
        drawCellText(x + w / 2 + 6, rows[i], w / 2 - 5, 15, Qt::AlignLeft | Qt::AlignVCenter,
                     values.at(i), false);
    }
}

void CodeAreaPainter::drawContact(const CodeAreaModel &model, int row, int column,
                                  const instructionBaseClass *e)
{
    // X centres the 32 pixel wide symbol: in a cell 100 wide it is x + 34, with the right bar at x
    // + 65.
    const int w = m_style.cellWidth, x = x0(column), y = y0(row), X = x + (w - 32) / 2;
    const int t = e->typeCode();
    const QString symbol = e->definition() ? e->definition()->symbolText() : QString();
    QColor leftColour = Qt::black, rightColour = Qt::black, markColour = Qt::black;
    bool closed = false;
    if (m_style.monitoring) {
        // The left half shows the power arriving and the right half the power passed on. A contact
        // whose condition holds but which gets no power is therefore not drawn as closed.
        const bool in = inputPowered(model, row, column);
        closed = in && contactClosed(e);
        leftColour = in ? kPower : kOff;
        rightColour = closed ? kPower : kOff;
        markColour = closed ? kPower : kOff;
    }
    line(leftColour, x + 1, y + 46, X, y + 46);
    line(leftColour, X, y + 37, X, y + 55);
    line(rightColour, X + 31, y + 37, X + 31, y + 55);
    line(rightColour, X + 31, y + 46, x + w - 1, y + 46);
    auto marks = [&](const QColor &c) {
        if (t >= 4 && t <= 6) {
            line(c, X + 8, y + 52, X + 22, y + 38);
        } else if (t >= 7 && t <= 9) {
            line(c, X + 15, y + 37, X + 15, y + 55);
            line(c, X + 9, y + 42, X + 14, y + 37);
            line(c, X + 20, y + 42, X + 15, y + 37);
        } else if (t >= 10 && t <= 12) {
            line(c, X + 15, y + 37, X + 15, y + 55);
            line(c, X + 9, y + 50, X + 14, y + 55);
            line(c, X + 20, y + 50, X + 15, y + 55);
        }
    };
    if (!symbol.isEmpty()) {
        m_p.setPen(m_style.monitoring ? kOff : QColor(Qt::black));
        drawCellText(X + 2, y + 38, 29, 15, kCentred, symbol, false);
    }
    marks(m_style.monitoring ? kOff : markColour);
    drawContactOperands(e, x, y, true);
    // The filled block covers the symbol and marks drawn above, so both are repeated in white on
    // top of it.
    if (closed) {
        m_p.setPen(QPen(kPower, 2));
        m_p.setBrush(kPower);
        m_p.drawRect(QRect(QPoint(X + 4, y + 36), QPoint(X + 25, y + 54)));
        // The painter is shared by all cells; with the brush left set, the frames of later boxes
        // would be filled as well.
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(Qt::white);
        if (!symbol.isEmpty())
            drawCellText(e->operands().size() >= 2 ? X + 4 : X + 2, y + 38, 29, 15, kCentred,
                         symbol, false);
        marks(Qt::white);
    }
}

void CodeAreaPainter::drawCoil(const CodeAreaModel &model, int row, int column,
                               const instructionBaseClass *e)
{
    const int w = m_style.cellWidth, x = x0(column), y = y0(row), P = (w - 60) / 2;
    const QString symbol = e->definition() ? e->definition()->symbolText() : QString();
    bool powered = false;
    QColor colour = Qt::black;
    if (m_style.monitoring) {
        powered = inputPowered(model, row, column);
        colour = powered ? kPower : kOff;
    }
    line(colour, x + 1, y + 46, x + P + 1, y + 46);
    m_p.setPen(QPen(colour, 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. This arc runs
    // from 140 to 220 degrees, the left side of its ellipse; the next runs from 320 through 0 to
    // 40, the right side.
    m_p.drawArc(QRect(x + P, y + 31, 44, 28), 140 * 16, 80 * 16);
    m_p.drawArc(QRect(x + w - P - 44, y + 31, 44, 28), 320 * 16, 80 * 16);
    if (!symbol.isEmpty()) {
        m_p.setPen(colour);
        drawCellText(x + 1, y + 39, w - 2, 15, kCentred, symbol, false);
    }
    drawContactOperands(e, x, y, true);
    if (powered) {
        m_p.setPen(QPen(kPower, 2));
        m_p.setBrush(kPower);
        // Painted over the symbol, which is then written again in white.
        m_p.drawRect(QRect(QPoint(x + P + 10, y + 36), QPoint(x + P + 49, y + 54)));
        m_p.setBrush(Qt::NoBrush);
        if (!symbol.isEmpty()) {
            m_p.setPen(Qt::white);
            drawCellText(x + 1, y + 39, w - 2, 15, kCentred, symbol, false);
        }
    }
}

// The note takes the strip from y to y + 15, above the frames of the boxes, which start at y + 20
// or lower.
void CodeAreaPainter::drawNote(const instructionBaseClass *e, int x, int y)
{
    if (e->comment().isEmpty())
        return;
    m_p.setPen(Qt::darkGreen);
    drawCellText(x, y, m_style.cellWidth, 15, kCentred, e->comment(), true);
}

void CodeAreaPainter::drawBoxPins(const instructionBaseClass *e, int x, int y, bool call,
                                  bool powered)
{
    Q_UNUSED(powered)
    const int w = m_style.cellWidth;
    const QStringList ops = e->operands();
    const QStringList values = m_style.monitoring ? monitorValues(e) : QStringList();
    const int inputs = e->inputLineCount(), outputs = e->outputLineCount();
    // In a call, operand 0 belongs to no pin, so pin operands start at 1 while pin names still
    // count from 0. With two inputs, the first output of a call reads operand 3 and name 2; in a
    // function box both are 2.
    const int shift = call ? 1 : 0;
    const instructionDefinition *def = e->definition();
    auto pinName = [&](int k) {
        if (call)
            return e->paramName(k);
        return def ? def->operandHelp(k) : QString();
    };
    auto pinOperand = [&](int index, int x1, int yi, int align, bool input) {
        const bool present = index < ops.size();
        if (!m_style.monitoring) {
            // An operand not yet present is marked in red on its pin while editing.
            if (!present) {
                m_p.setPen(Qt::red);
                drawCellText(x1, yi, w - 2, 15, align, QStringLiteral("????"), false);
                return;
            }
            drawOperandText(x1, yi, w - 2, 15, align, ops.at(index), pinName(index - shift),
                            e->isOperandValid(index));
            return;
        }
        // A call pin lacking its operand or value stays blank; for other boxes value() below turns
        // the gap into empty text.
        if (call && (index >= ops.size() || index >= values.size()))
            return;
        const QString op = ops.value(index);
        const QString value = values.value(index);
        // The operand stays next to the box and the value lies outside it: "(5)  D10" on an input,
        // "D20  (5)" on an output. A constant is shown once, without a value.
        QString text = op;
        if (!isConstantOperand(op))
            text = input ? QLatin1Char('(') + value + QStringLiteral(")  ") + op
                         : op + QStringLiteral("  (") + value + QLatin1Char(')');
        m_p.setPen(kValue);
        drawCellText(x1, yi, w - 2, 15, align, text, false);
    };
    for (int i = 0; i < inputs; ++i) {
        const int yi = y + 72 + 18 * i;
        line(Qt::black, x + 1, yi + 8, x + 3, yi + 8);
        m_p.setPen(Qt::black);
        drawCellText(x + 8, yi, w / 2 + 10, 15, Qt::AlignLeft | Qt::AlignVCenter, pinName(i),
                     false);
        // Input operands lie in the width of the cell to the left, aligned right against the box;
        // output operands start just past the right edge.
        pinOperand(i + shift, x - w + 1, yi, Qt::AlignRight | Qt::AlignVCenter, true);
    }
    for (int j = 0; j < outputs; ++j) {
        const int yj = y + 72 + 18 * j;
        line(Qt::black, x + w - 2, yj + 8, x + w, yj + 8);
        m_p.setPen(Qt::black);
        drawCellText(x + w / 2 - 5, yj, w / 2 - 1, 15, Qt::AlignRight | Qt::AlignVCenter,
                     pinName(inputs + j), false);
        pinOperand(inputs + j + shift, x + w + 3, yj, Qt::AlignLeft | Qt::AlignVCenter, false);
    }
}

void CodeAreaPainter::drawFunctionBox(const CodeAreaModel &model, int row, int column,
                                      const instructionBaseClass *e)
{
    const int w = m_style.cellWidth, x = x0(column), y = y0(row);
    const int L = std::max(1, e->boxLineCount());
    bool powered = false;
    QColor colour = Qt::black;
    if (m_style.monitoring) {
        powered = inputPowered(model, row, column);
        colour = powered ? kPower : kOff;
    }
    m_p.setPen(QPen(colour, 2));
    // The height follows the line count: 6 lines put the bottom at y + 106, just below the second
    // pin row, whose text starts at y + 90. drawBoxPins uses the same step of 18, so the two must
    // change together.
    m_p.drawRect(QRect(QPoint(x + 5, y + 20), QPoint(x + w - 4, y + L * 18 - 2)));
    line(colour, x + 1, y + 46, x + 3, y + 46);
    m_p.setPen(Qt::black);
    drawCellText(x + 5, y + 20, w - 11, 15, kHCentred | Qt::AlignVCenter, titleOf(e), false);
    drawCellText(x + 8, y + 38, w / 2, 15, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EN"),
                 false);
    drawCellText(x + w / 2 - 5, y + 38, w / 2 - 1, 15, Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("ENO"), false);
    drawNote(e, x, y);
    drawBoxPins(e, x, y, false, powered);
}

void CodeAreaPainter::drawSimpleBox(const CodeAreaModel &model, int row, int column,
                                    const instructionBaseClass *e)
{
    const int w = m_style.cellWidth, x = x0(column), y = y0(row);
    drawNote(e, x, y);
    QColor colour = Qt::black;
    if (m_style.monitoring)
        colour = inputPowered(model, row, column) ? kPower : kOff;
    m_p.setPen(QPen(colour, 2));
    // The height is fixed, and only the first operand is shown, above the frame.
    m_p.drawRect(QRect(QPoint(x + 5, y + 38), QPoint(x + w - 4, y + 70)));
    line(colour, x + 1, y + 46, x + 3, y + 46);
    m_p.setPen(Qt::black);
    drawCellText(x + 8, y + 40, w - 11, 15, kCentred,
                 e->definition() ? e->definition()->mnemonic() : QString(), false);
    const QStringList ops = e->operands();
    if (ops.isEmpty())
        return;
    if (!m_style.monitoring) {
        drawOperandText(x + 5, y + 22, w - 11, 15, kCentred, ops.first(), QString(),
                        e->isOperandValid(0));
        return;
    }
    const QStringList values = monitorValues(e);
    // Without values the operand is grey; a constant stands alone in the value colour, since its
    // value would only repeat it.
    if (values.isEmpty()) {
        m_p.setPen(kOff);
        drawCellText(x + 5, y + 22, w - 11, 15, kCentred, ops.first(), false);
    } else if (isConstantOperand(ops.first())) {
        m_p.setPen(kValue);
        drawCellText(x + 5, y + 22, w - 11, 15, kCentred, ops.first(), false);
    } else {
        m_p.setPen(Qt::black);
        drawCellText(x + 5, y + 22, w / 2 + 5, 15, kCentred, ops.first() + QLatin1Char('='), false);
        m_p.setPen(kValue);
        drawCellText(x + w / 2 + 10, y + 22, w / 2, 15, kCentred, values.first(), false);
    }
}

// Has the same frame as drawFunctionBox but no ENO label, and asks drawBoxPins for the call
// layout, which takes pin names from the element rather than from its definition.
void CodeAreaPainter::drawCallBox(const CodeAreaModel &model, int row, int column,
                                  const instructionBaseClass *e)
{
    const int w = m_style.cellWidth, x = x0(column), y = y0(row);
    const int L = std::max(1, e->boxLineCount());
    bool powered = false;
    QColor colour = Qt::black;
    if (m_style.monitoring) {
        powered = inputPowered(model, row, column);
        colour = powered ? kPower : kOff;
    }
    m_p.setPen(QPen(colour, 2));
    m_p.drawRect(QRect(QPoint(x + 5, y + 20), QPoint(x + w - 4, y + L * 18 - 2)));
    line(colour, x + 1, y + 46, x + 3, y + 46);
    m_p.setPen(Qt::black);
    drawCellText(x + 5, y + 20, w - 11, 15, kHCentred | Qt::AlignVCenter, titleOf(e), false);
    drawCellText(x + 8, y + 38, w / 2, 15, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EN"),
                 false);
    drawNote(e, x, y);
    drawBoxPins(e, x, y, true, powered);
}

void CodeAreaPainter::drawVerticalLinks(const CodeAreaModel &model, int row, int column)
{
    const codeAreaCell *cell = model.cellAt(row, column);
    if (!cell)
        return;
    const int x = x0(column) + 1, y = y0(row);
    QColor colour = Qt::black;
    if (m_style.monitoring) {
        // stepPower works out no chains in column 0, so there is no flag to colour by and its
        // links are left out while monitoring.
        if (column == 0)
            return;
        colour = cell->linkFlag() ? kPower : kOffLink;
    }
    // Each cell draws its own half of a link, from the wire level at y + 46 towards the neighbour,
    // so a continuous line needs bit 2 in the upper cell and bit 1 in the lower one.
    if (cell->links() & 2)
        line(colour, x, y + 46, x, y + 71);
    if (cell->links() & 1)
        line(colour, x, y + 1, x, y + 46);
}
