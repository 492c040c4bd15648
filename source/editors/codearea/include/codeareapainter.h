#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

class CodeAreaModel;
class QPainter;
class QRect;
class instructionBaseClass;

// Paints the grid of a code area (an RZ50-family SFC step or transition, a function-block
// network): lines, contacts, coils and boxes at fixed pixel positions inside their cells,
// their operands and notes, and while monitoring the power flow and monitored values.
class CodeAreaPainter
{
public:
    static const int kRowHeight = 72;

    struct Style
    {
        int cellWidth = 90;
        // Pixel offset of row 0's top; the function-block editor draws its rows lower.
        int top = 0;
        QString operandFamily = QStringLiteral("Arial");
        int operandSize = 12;
        QString noteFamily = QStringLiteral("Arial");
        int noteSize = 12;
        bool monitoring = false;
    };

    CodeAreaPainter(QPainter &painter, const Style &style);

    // Paints every row that meets the clip rectangle. While monitoring, the power flow
    // of the whole grid is worked out first, so one paint shows it settled.
    void paintGrid(const CodeAreaModel &model, const QRect &clip);

    // The power flow of the grid while monitoring: element flags and cell link flags.
    void computePowerFlow(const CodeAreaModel &model);
    bool isPowered(const instructionBaseClass *element) const;

    void drawLineElement(const CodeAreaModel &model, int row, int column,
                         const instructionBaseClass *element);
    void drawContact(const CodeAreaModel &model, int row, int column,
                     const instructionBaseClass *element);
    void drawCoil(const CodeAreaModel &model, int row, int column,
                  const instructionBaseClass *element);
    void drawFunctionBox(const CodeAreaModel &model, int row, int column,
                         const instructionBaseClass *element);
    void drawSimpleBox(const CodeAreaModel &model, int row, int column,
                       const instructionBaseClass *element);
    void drawCallBox(const CodeAreaModel &model, int row, int column,
                     const instructionBaseClass *element);
    void drawVerticalLinks(const CodeAreaModel &model, int row, int column);

    void drawCellText(int x, int y, int w, int h, int alignment, const QString &text,
                      bool secondFont);
    void drawOperandText(int x, int y, int w, int h, int alignment, const QString &operand,
                         const QString &context, bool valid);

    // Numbers, "K", "H" and "E" constants and quoted texts.
    static bool isConstantOperand(const QString &text);
    // The colour an operand is written in while editing.
    static QColor operandColour(const QString &operand, bool valid);
    // A contact passes power: its monitored values against its kind.
    static bool contactClosed(const instructionBaseClass *element);

    static const QColor kPower;
    static const QColor kOff;
    static const QColor kOffLink;
    static const QColor kValue;

private:
    int x0(int column) const { return column * m_style.cellWidth; }
    int y0(int row) const { return row * kRowHeight + m_style.top; }
    bool inputPowered(const CodeAreaModel &model, int row, int column) const;
    void line(const QColor &colour, int xa, int ya, int xb, int yb);
    void drawNote(const instructionBaseClass *element, int x, int y);
    void drawContactOperands(const instructionBaseClass *element, int x, int y, bool valuesShown);
    void drawBoxPins(const instructionBaseClass *element, int x, int y, bool call, bool powered);
    bool stepPower(const CodeAreaModel &model, int row, int column);

    QPainter &m_p;
    Style m_style;
    QFont m_operandFont;
    QFont m_noteFont;
    QHash<const instructionBaseClass *, bool> m_powered;
};
