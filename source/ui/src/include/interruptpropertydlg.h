#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The property of an interrupt program of a ladder or instruction-list project: its
// name and its interrupt source (such as I001).
class InterruptPropertyDlg : public QDialog
{
    Q_OBJECT
public:
    InterruptPropertyDlg(const QString &title, QWidget *parent = nullptr);

    // The name, selected after its "INT_" prefix.
    void setOldName(const QString &name);
    // The source from a text such as I001; an unknown one leaves the first source.
    void setInterruptKind(const QString &source);
    // The new program name, "<name>(<source>)".
    QString applyToProgram() const;

signals:
    // repeat comes preset to true; the receiver clears it when the name is free.
    void checkRepeatName(int kind, QString name, bool *repeat);

public slots:
    void accept() override;

private:
    QLineEdit *m_name;
    QComboBox *m_source;
    QString m_oldName;
};
