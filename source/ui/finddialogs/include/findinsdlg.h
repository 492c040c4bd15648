#pragma once

#include "basedlg.h"
#include "findoptions.h"
#include "wndtype.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class findResultDlg;

// The find/replace dialog of the workspace. It searches nothing itself: it normalises
// and checks the texts and asks through its request signals, which the edit router
// answers in the same thread (so the flags and the list come back filled). It answers
// the editors' questions about its options as the installed FindOptionsSource.
class findInsDlg : public baseDlg, public tv::FindOptionsSource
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

    // Presets, as a click on the option would set them.
    void setFindType(int type);
    void setFindDirection(int direction);
    void setFindPlace(int place);
    void setLoopLookup(bool on);
    void setCaseSensitive(bool on);
    void setWholeMatching(bool on);
    void setFindText(const QString &text);
    void setReplaceText(const QString &text);

    // The kind of the active window as last reported; -1 before any.
    int currentWndKind() const { return m_wndKind; }
    bool isReplaceEnabled() const;
    // The text of a field as it is requested in the current window kind.
    QString normalisedText(const QString &typed) const;

    QLineEdit *findField() const { return m_findEdit; }
    QLineEdit *replaceField() const { return m_replaceEdit; }
    QComboBox *placeBox() const { return m_place; }
    QRadioButton *typeButton(int type) const;
    QRadioButton *upButton() const { return m_up; }
    QCheckBox *caseSensitiveBox() const { return m_caseSensitive; }
    QCheckBox *wholeMatchingBox() const { return m_wholeMatching; }
    QCheckBox *loopLookupBox() const { return m_loopLookup; }
    QPushButton *findButton() const { return m_findButton; }
    QPushButton *findAllButton() const { return m_findAllButton; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QPushButton *replaceAllButton() const { return m_replaceAllButton; }
    findResultDlg *resultDialog() const { return m_resultDlg; }
    const QList<FIND_RESULT> &results() const { return m_results; }

public slots:
    // Applies the rule of the current window kind and shows the dialog; a kind without
    // rule shows nothing.
    void showFor();
    // Monitoring or simulation takes replacing away (false) and gives it back (true).
    void setReplaceEnabled(bool on);
    void retranslate();

    void findSlot();
    void findAllSlot();
    void replaceSlot();
    void replaceAllSlot();
    void findTextChangedSlot(QString text);
    void replaceTextChangedSlot(QString text);
    void findTypeStrChange(bool check);
    void onMiddleWndChanged(WND_TYPE type, int mode, QString title);

signals:
    void findStart(QString text, bool &res);
    void findAllStart(QString text, QList<FIND_RESULT> &list);
    void replaceStart(QString findText, QString replaceText, bool &res);
    void replaceAllStart(QString findText, QString replaceText, bool &res);
    void sigFindReslutSelected(FIND_RESULT result);

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class RuleCall { Show, WndChange };
    bool applyRule(RuleCall call);
    void enableReplacing();
    bool checkInstruction(const QString &text);
    // The find text (and the replace text) as requested, after the type's check; false
    // when the action stops (its message shown).
    bool requestTexts(QString &findText, QString *replaceText);
    void replaceWith(bool all);

    int m_wndKind = WND_NONE;
    QGroupBox *m_typeBox;
    QRadioButton *m_component;
    QRadioButton *m_instruction;
    QRadioButton *m_string;
    QButtonGroup *m_typeGroup;
    QLabel *m_placeLabel;
    QComboBox *m_place;
    QLabel *m_findLabel;
    QLineEdit *m_findEdit;
    QLabel *m_replaceLabel;
    QLineEdit *m_replaceEdit;
    QPushButton *m_findButton;
    QPushButton *m_findAllButton;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QGroupBox *m_methodBox;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeMatching;
    QGroupBox *m_directionBox;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QButtonGroup *m_directionGroup;
    QCheckBox *m_loopLookup;
    findResultDlg *m_resultDlg;
    QList<FIND_RESULT> m_results;
};
