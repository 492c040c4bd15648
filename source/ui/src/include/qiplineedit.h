#pragma once

#include <QLineEdit>

// An IPv4 address editor: one framed box holding four octet fields with painted dots.
// The cursor moves between the fields as octets are completed, with a typed dot and with
// Backspace, Left and Right. textChanged() tells the owner that the whole address is valid after a
// change.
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

public slots:
    void onTextChanged(const QString &t);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *octetFields[4];
    // The field the cursor moved to by itself after a complete octet, while nothing has
    // been typed there yet (-1: none): the dot typed after that octet stays there.
    int m_advancedTo = -1;
    // The field that last received a digit key, in any editor (-1: none of its own).
    static int lastDigitField;
};
