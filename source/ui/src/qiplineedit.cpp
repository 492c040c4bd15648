#include "qiplineedit.h"

#include "ipv4.h"
#include "userinteraction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>

int QIPLineEdit::lastDigitField = 0;

QIPLineEdit::QIPLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    const QRegExp octet{QString::fromLatin1(tvcomm::OctetPattern)};
    setFixedWidth(160);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(1, 1, 1, 1);
    for (QLineEdit *&f : octetFields) {
        f = new QLineEdit(this);
        f->setFrame(false);
        f->setMaxLength(3);
        f->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        f->installEventFilter(this);
        f->setValidator(new QRegExpValidator(octet, this));
        f->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout->addWidget(f, 0);
        connect(f, &QLineEdit::textChanged, this, &QIPLineEdit::onTextChanged);
    }
    setReadOnly(true);
}

QIPLineEdit::~QIPLineEdit() = default;

QString QIPLineEdit::text() const
{
    QStringList parts;
    for (const QLineEdit *f : octetFields)
        parts << f->text();
    return parts.join(QLatin1Char('.'));
}

bool QIPLineEdit::setText(const QString &address)
{
    if (!isValidIp(address)) {
        // Shown as it stands, in every language.
        tv::ui::warning(this, QStringLiteral("Attention"),
                        QStringLiteral("Your IP Address is Invalid!"), tv::ui::UI::Ok);
        return false;
    }
    const QStringList parts = address.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        octetFields[i]->setText(parts.at(i));
    return true;
}

bool QIPLineEdit::isValidIp(const QString &text) const
{
    return tvcomm::isValidIp(text);
}

void QIPLineEdit::focusLastField()
{
    octetFields[3]->setFocus(Qt::OtherFocusReason);
    for (QLineEdit *f : octetFields)
        f->deselect();
    octetFields[3]->setCursorPosition(octetFields[3]->text().size());
}

int QIPLineEdit::fieldIndex(QObject *w) const
{
    for (int i = 0; i < 4; ++i)
        if (octetFields[i] == w)
            return i;
    return -1;
}

QLineEdit *QIPLineEdit::field(int index) const
{
    return index >= 0 && index < 4 ? octetFields[index] : nullptr;
}

void QIPLineEdit::onTextChanged(const QString &t)
{
    bool ok = false;
    int value = t.toInt(&ok, 10);
    if (!ok)
        value = 0;
    if (t.size() == 3 || value * 10 > 255) {
        const int from = lastDigitField;
        if (from >= 0 && from < 3) {
            QLineEdit *next = octetFields[from + 1];
            next->setFocus(Qt::OtherFocusReason);
            next->selectAll();
            m_advancedTo = from + 1;
        }
    }
    if (isValidIp(text()))
        emit textChanged();
}

bool QIPLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldIndex(watched);
    if (index < 0 || event->type() != QEvent::KeyPress)
        return false;
    auto *field = octetFields[index];
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool advancedHere = m_advancedTo == index;
    m_advancedTo = -1;
    if (key == Qt::Key_Period) {
        // A dot ends the octet typed: the next field takes the rest of the address, its
        // old text selected to be typed over. Right after the cursor came here by
        // itself, the dot only ends the octet before.
        if (!advancedHere && !field->text().isEmpty() && index < 3) {
            QLineEdit *next = octetFields[index + 1];
            next->setFocus(Qt::OtherFocusReason);
            next->selectAll();
        }
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        lastDigitField = index;
    } else if (key == Qt::Key_Backspace) {
        if ((field->text().isEmpty() || field->cursorPosition() == 0) && index > 0) {
            QLineEdit *prev = octetFields[index - 1];
            prev->setFocus(Qt::OtherFocusReason);
            prev->setCursorPosition(prev->text().size());
        }
    } else if (key == Qt::Key_Left) {
        if (field->cursorPosition() == 0 && index > 0) {
            QLineEdit *prev = octetFields[index - 1];
            prev->setFocus(Qt::OtherFocusReason);
            prev->setCursorPosition(prev->text().size());
        }
    } else if (key == Qt::Key_Right) {
        if (field->cursorPosition() == field->text().size() && index < 3) {
            QLineEdit *next = octetFields[index + 1];
            next->setFocus(Qt::OtherFocusReason);
            next->setCursorPosition(0);
        }
    } else {
        return false;
    }
    return QLineEdit::eventFilter(watched, event);
}

void QIPLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        x += octetFields[i]->width();
        painter.drawEllipse(x + 10 * i + 3, height() / 2 - 2, 4, 4);
    }
}
