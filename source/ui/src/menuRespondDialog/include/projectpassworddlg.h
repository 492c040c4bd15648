#pragma once

#include "basedlg.h"

#include <QString>

class QLineEdit;
class QPushButton;

// The project password: set (mode 0), asked for when a protected project opens (mode 1)
// and proved before it is cleared (mode 2). Only the scrambled form is ever kept or
// compared. Accepted only after a good Confirm; in mode 0 the project holds the new
// password by then, in the other modes the caller acts on the result.
class projectPasswordDlg : public baseDlg
{
    Q_OBJECT
public:
    projectPasswordDlg(int mode, QWidget *parent);

    int passwordMode() const { return mode; }
    QLineEdit *passwordField() const { return passwordEdit; }
    // Null except in mode 0.
    QLineEdit *verifyField() const { return verifyEdit; }
    QPushButton *confirmButton() const { return m_confirm; }

    // The characters a project password may hold, 1 to 16 of them.
    static QString allowedPattern();

public slots:
    void onConfirm();

private:
    void initUi();

    int mode;
    QString password;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *verifyEdit = nullptr;
    QPushButton *m_confirm = nullptr;
};

// The password of one extension program (1 to 3), kept as plain text by the project:
// set (mode 0), verified (mode 1) and verified before it is cleared (mode 2).
class extensionPasswordDlg : public baseDlg
{
    Q_OBJECT
public:
    extensionPasswordDlg(int mode, QWidget *parent);

    void setExtensionNumber(int number) { extensionNumber = number; }
    int passwordMode() const { return mode; }
    QLineEdit *passwordField() const { return passwordEdit; }
    QLineEdit *verifyField() const { return verifyEdit; }
    QPushButton *confirmButton() const { return m_confirm; }

public slots:
    void onConfirm();

private:
    void initUi();

    int mode;
    QString password;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *verifyEdit = nullptr;
    QPushButton *m_confirm = nullptr;
    int extensionNumber = 3;
};
