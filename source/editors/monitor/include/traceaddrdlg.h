#pragma once

#include "basedlg.h"

#include <QColor>
#include <QPoint>

#include <qwt_plot_panner.h>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Asks for one traced register: its name, value type and curve colour. Closes with
// Accepted only for a name the address check accepts.
class EditAddrDlg : public baseDlg
{
    Q_OBJECT
public:
    using AddressCheck = std::function<bool(const QString &)>;

    EditAddrDlg(const QColor &color, QWidget *parent);
    ~EditAddrDlg() override;

    // The check of a typed register (the program's address check); none accepts all.
    void setAddressCheck(AddressCheck check) { m_check = std::move(check); }

    void setValues(const QString &name, const QString &type, const QColor &color);
    QString regName() const;
    QString regType() const;
    QColor color() const { return m_color; }

    QLineEdit *nameField() const { return m_name; }
    QComboBox *typeBox() const { return m_type; }
    QPushButton *colorButton() const { return m_colorButton; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private slots:
    void onTextChanged(const QString &text);
    void onColorClicked();
    void onComfirm();

private:
    void paintButton(const QColor &color);

    QColor m_color;
    QLineEdit *m_name;
    QComboBox *m_type;
    QPushButton *m_colorButton;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    AddressCheck m_check;
};

// The oscilloscope's panner: a drag pans only while the pointer stays on the row of
// pixels where the button went down, so that a vertical slip does not move the values.
class CustomQwtPlotPanner : public QwtPlotPanner
{
    Q_OBJECT
public:
    explicit CustomQwtPlotPanner(QWidget *canvas);

protected:
    void widgetMousePressEvent(QMouseEvent *event) override;
    void widgetMouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPos;
};
