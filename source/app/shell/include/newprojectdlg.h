#pragma once

#include "basedlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The new-project dialog: name, save folder, family, PLC type, program language and,
// for RZ50, the point variant of a new project. It creates nothing; File > New reads
// the choices through the getters once the dialog was accepted.
class newProjectDlg : public baseDlg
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
    // QV20 projects: File > New follows with the navigation wizard.
    bool isNavigationChecked() const;
    // The user agreed to replace an existing project file of that name.
    bool replaceConfirmed() const { return m_replaceConfirmed; }

    // For callers that fill the dialog in without a user (tests, scripts).
    void setProjectName(const QString &name);
    void setSaveFolder(const QString &folder);
    bool selectPlcType(const QString &family, const QString &type);
    void selectPoints(const QString &points);
    QLineEdit *nameEdit() const { return projectNameEdit; }
    QComboBox *familyCombo() const { return familyBox; }
    QComboBox *plcTypeCombo() const { return plcTypeBox; }
    QComboBox *languageCombo() const { return languageBox; }
    QComboBox *pointsCombo() const { return pointsBox; }

    // An environment flag: unset or empty gives the default; "0" and "false" in any
    // letter case are false, every other value true.
    static bool environmentFlag(const char *name, bool defaultValue);
    // The name offered where the user has given none: the time, "yyMMdd.HHmmss".
    static QString proposedName();

public slots:
    void accept() override;

private slots:
    void confirmClicked_slot();
    void changeProjectPath();
    void onPLCFamilyChanged(int index);
    void onPLCtypeChanged(QString plcType);
    void onPrjTypeChanged(QString prjType);

private:
    QLineEdit *projectNameEdit;
    QLineEdit *savePathEdit;
    QLabel *familyLabel;
    QComboBox *familyBox;
    QComboBox *plcTypeBox;
    QComboBox *languageBox;
    QLabel *pointsLabel;
    QComboBox *pointsBox;
    QCheckBox *navigationCheck;
    bool m_replaceConfirmed = false;
    QString m_proposedName; // the time stamp offered for a QV project, until the user types
};
