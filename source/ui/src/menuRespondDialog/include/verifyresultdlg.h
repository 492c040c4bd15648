#pragma once

#include "basedlg.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// "Last Verify result": the outcome of the last comparison between the project and the
// controller's program, kept while the project is open and shown without blocking.
class verifyResultDlg : public baseDlg
{
    Q_OBJECT
public:
    verifyResultDlg(const QString &title, QWidget *parent);
    ~verifyResultDlg() override;

    void retranslateUi();
    void clearResults();
    // flags: bit 0 the program was compared, bit 1 the configuration.
    void setResults(int flags, const QString &programResult, const QString &configResult);
    void showForCurrentProject();

    QTableWidget *table() const { return m_table; }
    QLineEdit *projectField() const { return m_project; }
    QLineEdit *modelField() const { return m_model; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void setRow(int row, const QStringList &texts);
    void writeRows();

    QLineEdit *m_project = nullptr;
    QLineEdit *m_model = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_pcLabel = nullptr;
    QLabel *m_plcLabel = nullptr;
    // The last results, written again in a new language.
    bool m_hasResults = false;
    int m_flags = 0;
    QString m_programResult, m_configResult;
    QString m_programSource, m_configSource;
};
