#pragma once

#include "findoptions.h"
#include "wndtype.h"

#include <QDialog>
#include <QList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// The find/replace dialog of the workspace. It asks for finds and replacements through
// its request signals (answered in the same thread, so the flags and the list come back
// filled) and answers the editors' questions about its options as the installed
// FindOptionsSource.
class findInsDlg : public QDialog, public tv::FindOptionsSource
{
    Q_OBJECT
public:
    explicit findInsDlg(QWidget *parent);
    ~findInsDlg() override;

    int findType() const;
    int findDirection() const;
    int findPlace() const;
    bool isCaseSensitive() const;
    bool isWholeMatching() const;
    bool isLoopLookup() const;
    tv::FindOptions findOptions() const override;

    void setFindType(int type);
    void setFindDirection(int direction);
    void setFindPlace(int place);
    void setLoopLookup(bool on);
    void setCaseSensitive(bool on);
    void setWholeMatching(bool on);
    void setFindText(const QString &text);
    void setReplaceText(const QString &text);

    // Shows the replace row and its buttons.
    void setReplaceEnabled(bool enabled);
    bool isReplaceEnabled() const { return m_replaceEnabled; }
    // Shows the dialog for the active window.
    void showFor();
    void retranslate();

    // Whether the windows of a kind are searched in upper case (the program windows);
    // the caller that knows the kinds sets it. Without it, only the texts asked before
    // the first window change are upper-cased.
    void setUpperCaseQuery(std::function<bool(int wndKind)> query)
    {
        m_upperCaseQuery = std::move(query);
    }
    // The texts as requested: simplified; for windows searched in upper case and the
    // component and instruction types also upper case outside double-quoted tokens.
    QString requestText(const QString &text) const;
    // The message for a request that came back false.
    QString failureText() const;
    QListWidget *resultList() const { return m_results; }

public slots:
    void onMiddleWndChanged(WND_TYPE type, int mode, QString name);
    void findNext();
    void findAll();
    void replaceNext();
    void replaceAll();

signals:
    void findStart(QString text, bool &res);
    void findAllStart(QString text, QList<FIND_RESULT> &list);
    void replaceStart(QString findText, QString replaceText, bool &res);
    void replaceAllStart(QString findText, QString replaceText, bool &res);
    void sigFindReslutSelected(FIND_RESULT result);

private:
    void updateStringOptions();
    void reportFailure();
    void onResultActivated(QListWidgetItem *item);

    QLabel *m_findLabel;
    QLineEdit *m_findEdit;
    QLabel *m_replaceLabel;
    QLineEdit *m_replaceEdit;
    QGroupBox *m_typeBox;
    QRadioButton *m_component;
    QRadioButton *m_instruction;
    QRadioButton *m_string;
    QButtonGroup *m_typeGroup;
    QGroupBox *m_directionBox;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QButtonGroup *m_directionGroup;
    QGroupBox *m_placeBox;
    QRadioButton *m_currentFile;
    QRadioButton *m_allFiles;
    QButtonGroup *m_placeGroup;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeMatching;
    QCheckBox *m_loopLookup;
    QPushButton *m_findButton;
    QPushButton *m_findAllButton;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QPushButton *m_closeButton;
    QListWidget *m_results;
    QList<FIND_RESULT> m_hits;
    bool m_replaceEnabled = false;
    std::function<bool(int)> m_upperCaseQuery;
    // The active window's kind is searched in upper case; a project shows a program
    // window first.
    bool m_upperCase = true;
};
