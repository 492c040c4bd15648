#include "qiplineedit.h"

#include "ipv4.h"
#include "userinteraction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>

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
        // Only typing moves the cursor on: an address set by the program (the dialog keeping
        // its range in step) must leave the focus where the user types.
        connect(f, &QLineEdit::textEdited, this,
                [this, f](const QString &t) { advanceFrom(fieldIndex(f), t); });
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
    endRun();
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
    endRun();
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

void QIPLineEdit::onTextChanged(const QString &)
{
    if (isValidIp(text()))
        emit textChanged();
}

// An octet that can take no further digit ends there: the cursor goes to the next field.
void QIPLineEdit::advanceFrom(int index, const QString &typed)
{
    bool ok = false;
    int value = typed.toInt(&ok, 10);
    if (!ok)
        value = 0;
    if ((typed.size() == 3 || value * 10 > 255) && index >= 0 && index < 3) {
        focusField(index + 1);
        m_advancedTo = index + 1;
    }
}

// The next octet is typed over what the field holds.
void QIPLineEdit::focusField(int index)
{
    QLineEdit *f = octetFields[index];
    f->setFocus(Qt::OtherFocusReason);
    f->selectAll();
}

void QIPLineEdit::endRun()
{
    m_inRun = false;
    m_runField = -1;
    m_runDigits.clear();
    m_runOctets.clear();
}

void QIPLineEdit::typedDigit(int index, QChar digit)
{
    if (!m_inRun) {
        m_inRun = true;
        m_runStart = index;
        m_runDigits.clear();
        m_runOctets.clear();
    } else if (m_runField >= 0 && m_runField != index) {
        // The cursor moved on by itself: the octet before is complete.
        m_runOctets << m_runDigits;
        m_runDigits.clear();
    }
    m_runField = index;
    m_runDigits += digit;
}

void QIPLineEdit::typedDot(int index)
{
    if (!m_inRun) {
        // A dot alone moves on from a field that holds an octet.
        if (!octetFields[index]->text().isEmpty() && index < 3)
            focusField(index + 1);
        return;
    }
    if (m_runField < 0)
        return; // no digit since the last dot
    m_runOctets << m_runDigits;
    m_runDigits.clear();
    m_runField = -1;
    const int ended = m_runOctets.size();
    if (ended == 3) {
        // Three octets and a dot make a whole address, wherever it was begun and whatever
        // the fields held: the octets are taken as typed.
        const QRegExp octet{QString::fromLatin1(tvcomm::OctetPattern)};
        bool whole = true;
        for (const QString &o : qAsConst(m_runOctets))
            whole = whole && octet.exactMatch(o);
        if (whole) {
            for (int i = 0; i < 3; ++i)
                octetFields[i]->setText(m_runOctets.at(i));
            octetFields[3]->clear();
            focusField(3);
            return;
        }
    }
    focusField(qMin(m_runStart + ended, 3));
}

bool QIPLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldIndex(watched);
    if (index < 0)
        return false;
    if (event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::FocusIn &&
         static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason)) {
        // The user puts the cursor somewhere: what is typed next starts afresh.
        endRun();
        m_advancedTo = -1;
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Focus moving between the fields, to a popup or to another window is no end.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            QApplication::focusWidget() != this && fieldIndex(QApplication::focusWidget()) < 0)
            emit addressEdited();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *field = octetFields[index];
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        endRun();
        emit addressEdited();
        return false;
    }
    const bool advancedHere = m_advancedTo == index;
    m_advancedTo = -1;
    if (key == Qt::Key_Period) {
        // Right after the cursor came here by itself, a dot only ends the octet before.
        if (!(advancedHere && !m_inRun))
            typedDot(index);
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        typedDigit(index, QLatin1Char(char('0' + (key - Qt::Key_0))));
        return false;
    }
    endRun();
    if (key == Qt::Key_Backspace) {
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
