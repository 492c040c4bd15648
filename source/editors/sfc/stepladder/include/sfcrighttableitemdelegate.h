/*
 * Declares the drawing side of the step ladder grid as a Qt item delegate. The view calls paint
 * for a cell, and the private helpers each draw one part of it. They are const like paint itself,
 * so fonts and sizes are set beforehand through setFonts and only read while painting.
 */
#pragma once

#include <QItemDelegate>

class QItemSelectionModel;
class SFCRightCell;

// Paints the step ladder's cells: vertical line halves, the element's figure, operand
// and note texts, power flow and monitored values, and the selection outline.
class SFCRightTableItemDelegate : public QItemDelegate
{
public:
    SFCRightTableItemDelegate(QItemSelectionModel *selection, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setFonts(const QString &operandFamily, int operandSize, const QString &noteFamily,
                  int noteSize);
    QItemSelectionModel *selectionModel() const { return m_selectionModel; }
    int operandFontSize() const { return m_operandFontSize; }
    int noteFontSize() const { return m_noteFontSize; }
    int selectionSides(const QModelIndex &index) const;

private:
    void drawCellSides(QPainter *painter, int sides, const QRect &r) const;
    void paintNarrowElement(QPainter *painter, QStyleOptionViewItem &option,
                            const SFCRightCell *cell, const QRect &r) const;
    void paintWideElement(QPainter *painter, QStyleOptionViewItem &option, const SFCRightCell *cell,
                          const QRect &r) const;
    // Takes the style option by reference, so changes made to it here remain visible to the
    // calling painter method.
    void drawOperandText(QPainter *painter, QStyleOptionViewItem &option, const QRect &r,
                         const QString &text) const;
    // Takes the option by value, unlike its neighbours: changes made for the note do not reach the
    // caller.
    void drawNote(QPainter *painter, QStyleOptionViewItem option, const QRect &r,
                  const QString &operand) const;

    QItemSelectionModel *m_selectionModel;
    QString m_operandFontFamily;
    // Both sizes start at 12, so they are usable before setFonts is first called.
    int m_operandFontSize = 12;
    QString m_noteFontFamily;
    int m_noteFontSize = 12;
};
