#pragma once

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QValidator>

#include <memory>

// A spin box for whole numbers in a chosen base (8, 10, 16, ...) or, in float mode,
// for floating-point numbers. Texts are checked against the minimum and maximum
// truncated to whole numbers; letters show in upper case.
class WSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit WSpinBox(QWidget *parent = nullptr);
    ~WSpinBox() override;

    // Bases other than 8, 10 and 16 are accepted with a warning, clamped to 2..36.
    void setDisplayIntegerBase(int base);
    int displayIntegerBase() const;
    void setFloatMode(bool on);

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;

private:
    class Interpreter;
    std::unique_ptr<Interpreter> m_interpreter;
};

// The in-cell line editor of the tables: hidden until its owner shows it, reports
// focus loss, Return/Enter and Ctrl+V, and can limit its text to a number of bytes
// in the 8-bit (GB2312) code, where a Chinese character takes two.
class WLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit WLineEdit(QWidget *parent = nullptr);

    // 0 or less: no limit.
    virtual void setByteLimit(int bytes);

signals:
    void editHide();
    void editDown();
    void pasteSet(QString text);

public slots:
    void onTextChange(QString str);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_byteLimit = -1;
};

namespace tv::ui {

// Puts text into a line editor for editing, typing limited to typedLimit characters. A
// longer text (read from a file, written elsewhere) is shown whole and may be shortened
// but not lengthened, instead of being cut as the editor opens.
void setTextToEdit(QLineEdit *edit, const QString &text, int typedLimit);

} // namespace tv::ui
