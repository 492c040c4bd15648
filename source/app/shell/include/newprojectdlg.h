#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The new-project dialog: name, save folder, family, PLC type, points and program
// language of a new project.
class newProjectDlg : public QDialog
{
    Q_OBJECT
public:
    newProjectDlg(const QString &title, QWidget *parent);

    void preselect(const QString &plcType, int language);
    QString projectFilePath() const;
    QString familyAndType() const;
    QString plcType() const;
    QString pointsText() const;
    int programLanguage() const;
    bool isNavigationChecked() const { return false; }
    // The user agreed to replace an existing project file of that name.
    bool replaceConfirmed() const { return m_replaceConfirmed; }

    // For callers that fill the dialog in without a user (tests, scripts).
    void setProjectName(const QString &name);
    void setSaveFolder(const QString &folder);
    bool selectPlcType(const QString &family, const QString &type);
    void selectPoints(const QString &points);

    // A name the project file may take: 1 to 50 characters, none of \ / : * ? " < > |.
    static bool isValidName(const QString &name);

public slots:
    void accept() override;

private slots:
    void familyChanged();
    void typeChanged();
    void browse();

private:
    QLineEdit *m_name;
    QLineEdit *m_folder;
    QComboBox *m_family;
    QComboBox *m_type;
    QComboBox *m_points;
    QComboBox *m_language;
    bool m_replaceConfirmed = false;
};
