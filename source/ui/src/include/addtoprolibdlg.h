#pragma once

#include "basedlg.h"

class QLineEdit;

// Asks for the name of a new program library entry: letters, digits and "_"; the
// library folder is shown as where it is saved.
class addToProLibDlg : public baseDlg
{
    Q_OBJECT
public:
    addToProLibDlg(const QString &title, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QString name() const;

public slots:
    void accept() override;

private:
    QLineEdit *m_name;
    QLineEdit *m_folder;
};
