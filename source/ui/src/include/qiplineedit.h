#pragma once

#include <QLineEdit>
#include <QStringList>

// An IPv4 address editor: one framed box holding four octet fields with painted dots.
// The cursor moves between the fields as octets are typed to their end, with a typed dot and
// with Backspace, Left and Right. A dotted address typed in one go fills the whole editor,
// whichever field it was started in. textChanged() tells the owner that the whole address is
// valid after a change.
class QIPLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QIPLineEdit(QWidget *parent = nullptr);
    ~QIPLineEdit() override;

    // The four fields joined with "." (always three dots; empty fields stay empty).
    QString text() const;
    // Fills the fields from a valid address; otherwise warns ("Attention") and returns
    // false with the fields unchanged.
    bool setText(const QString &address);
    bool isValidIp(const QString &text) const;
    void focusLastField();
    int fieldIndex(QObject *w) const;
    QLineEdit *field(int index) const;

signals:
    void textChanged();
    // The user ended an edit: the focus left the editor for a widget outside it, or Return
    // or Enter was pressed in it. What follows an address (another field kept in step
    // with it) waits for this, never for the digits typed on the way.
    void addressEdited();

public slots:
    void onTextChanged(const QString &t);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void advanceFrom(int index, const QString &typed);
    void focusField(int index);
    void endRun();
    void typedDigit(int index, QChar digit);
    void typedDot(int index);

    QLineEdit *octetFields[4];
    // The field the cursor moved to by itself after a complete octet, while nothing has
    // been typed there yet (-1: none): the dot typed after that octet stays there.
    int m_advancedTo = -1;
    // Digits and dots typed one after the other, as typed (a field may have refused some).
    // Each octet ended (by a dot, or by the cursor moving on by itself) is kept, so that
    // three of them make a whole address even where the typing began in a later field.
    bool m_inRun = false;
    int m_runStart = 0;
    int m_runField = -1; // the field taking the octet typed now (-1: none since the last dot)
    QString m_runDigits; // the octet typed now
    QStringList m_runOctets;
};
