#pragma once

#include "basedlg.h"
#include "wndtype.h"

#include <QList>

class QTableWidget;

// The hits of a Find All, one row each; a double click hands the hit back so that the
// workspace can open its window at the position.
class findResultDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit findResultDlg(QWidget *parent);

    // The owner's hit list, read at each showResults; the owner keeps it alive.
    void setResultList(QList<FIND_RESULT> *list) { m_results = list; }
    // Lists the hits of the list for the searched text and shows the dialog.
    void showResults(const QString &text);
    // Drops the rows and hides the dialog: the list they showed is gone.
    void clearResults();
    void retranslate();
    QTableWidget *table() const { return m_table; }

    // The "File type" text of a window kind; empty for the kinds without one.
    static QString kindText(int wndType);

public slots:
    void onItemDoubleClicked(int row, int);

signals:
    void sigItemSelected(FIND_RESULT res);

private:
    QTableWidget *m_table;
    QList<FIND_RESULT> *m_results = nullptr;
};
