#include "inputwidgets.h"

#include "numbertext.h"

#include <QKeyEvent>
#include <QTextCodec>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A bound of the spin box truncated toward zero, kept inside the 64-bit range.
qint64 wholeBound(double v)
{
    constexpr double limit = 9.2e18;
    return static_cast<qint64>(std::trunc(qBound(-limit, v, limit)));
}

} // namespace

// Reads a text of the spin box as a value and a validator state.
class WSpinBox::Interpreter
{
public:
    explicit Interpreter(const WSpinBox &box)
        : m_box(box)
    {}

    struct Result
    {
        double value = 0;
        QValidator::State state = QValidator::Invalid;
    };

    Result read(const QString &text) const
    {
        QString rest = text;
        // The prefix and suffix are dropped by length, not compared.
        if (!m_box.prefix().isEmpty())
            rest.remove(0, m_box.prefix().size());
        if (!m_box.suffix().isEmpty())
            rest.chop(m_box.suffix().size());
        const qint64 lo = wholeBound(m_box.minimum());
        const qint64 hi = wholeBound(m_box.maximum());
        if (rest.isEmpty() || (lo < 0 && rest == QLatin1String("-")))
            return {double(lo), QValidator::Intermediate};
        bool ok = false;
        double v = 0;
        bool negative = false;
        bool above = false;
        bool below = false;
        if (floatMode) {
            v = rest.toDouble(&ok);
            negative = v < 0;
            above = v > double(hi);
            below = v < double(lo);
        } else {
            const qint64 whole = rest.toLongLong(&ok, base);
            v = double(whole);
            negative = whole < 0;
            above = whole > hi;
            below = whole < lo;
        }
        if (!ok)
            return {double(lo), QValidator::Invalid};
        if (!above && !below)
            return {v, rest == rest.toUpper() ? QValidator::Acceptable : QValidator::Intermediate};
        // Typing towards the range (below a positive minimum) may still end inside it.
        const bool invalid = (!negative && above) || (negative && below);
        return {v, invalid ? QValidator::Invalid : QValidator::Intermediate};
    }

    QString write(double value) const
    {
        if (floatMode)
            return tv::exactNumberText(value);
        return QString::number(wholeBound(value), base);
    }

    int base = 10;
    bool floatMode = false;

private:
    const WSpinBox &m_box;
};

WSpinBox::WSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_interpreter(std::make_unique<Interpreter>(*this))
{}

WSpinBox::~WSpinBox() = default;

void WSpinBox::setDisplayIntegerBase(int base)
{
    if (base != 8 && base != 10 && base != 16)
        qWarning("base be 8 , 10 or 16");
    m_interpreter->base = qBound(2, base, 36);
}

int WSpinBox::displayIntegerBase() const
{
    return m_interpreter->base;
}

void WSpinBox::setFloatMode(bool on)
{
    m_interpreter->floatMode = on;
    // The spin box rounds every value set to its decimals: in float mode as many as a
    // double holds, so that a value set is the value typed.
    setDecimals(on ? std::numeric_limits<double>::max_exponent10 +
                         std::numeric_limits<double>::digits10
                   : 2);
}

QValidator::State WSpinBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    text = text.toUpper();
    return m_interpreter->read(text).state;
}

void WSpinBox::fixup(QString &text) const
{
    text = prefix() + m_interpreter->write(m_interpreter->read(text).value) + suffix();
}

double WSpinBox::valueFromText(const QString &text) const
{
    return m_interpreter->read(text).value;
}

QString WSpinBox::textFromValue(double value) const
{
    return m_interpreter->write(value).toUpper();
}

WLineEdit::WLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setVisible(false);
    connect(this, &QLineEdit::textChanged, this, &WLineEdit::onTextChange);
}

void WLineEdit::setByteLimit(int bytes)
{
    m_byteLimit = bytes;
}

void WLineEdit::onTextChange(QString str)
{
    if (m_byteLimit <= 0)
        return;
    static QTextCodec *const codec = QTextCodec::codecForName("GB2312");
    const int bytes = codec ? codec->fromUnicode(str).size() : str.toLocal8Bit().size();
    const int pos = cursorPosition();
    // Lowering the length cuts a text that went past the limit back from its end; the
    // textChanged of that cut sets the length again.
    setMaxLength(qMax(0, m_byteLimit + str.size() - bytes));
    setCursorPosition(pos);
}

void WLineEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit editDown();
    else if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier)
        emit pasteSet(text());
}

void WLineEdit::focusOutEvent(QFocusEvent *)
{
    emit editHide();
}

void tv::ui::setTextToEdit(QLineEdit *edit, const QString &text, int typedLimit)
{
    edit->setMaxLength(std::max(typedLimit, int(text.size())));
    edit->setText(text);
}
