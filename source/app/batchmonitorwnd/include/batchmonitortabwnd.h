#pragma once

#include "mdiwindowbase.h"

#include <QModelIndex>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QTimer;
class WScrollBar;
class writeRegDlg;

// The batch monitor (window kind 3): consecutive devices of one kind in a grid of 24
// rows, one row per group of points or per device, moved through the kind's whole range
// by the scroll bar beside it. While monitoring or simulating it polls the shown rows; a
// click hands the device under the cell to the register-write dialog. Nothing is kept
// with the project.
class BatchMonitorTabWnd : public MdiWindowBase
{
    Q_OBJECT
public:
    enum ViewButton { View16Int, View32Int, View32Float, ViewAscii };
    enum { kShownRows = 24, kColumns = 18, kValueColumn = 17 };

    BatchMonitorTabWnd(const QString &name, QWidget *parent);
    ~BatchMonitorTabWnd() override;

    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_BATCH_MONITOR; }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &list) override;
    void startMonitor() override;
    void stopMonitor() override;
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int, int) override {}
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;

    void retranslateUi();

    QComboBox *componentBox() const { return m_compCombo; }
    QTableWidget *grid() const { return m_grid; }
    QScrollBar *scrollBar() const;
    QPushButton *viewButton(ViewButton b) const { return m_viewButtons[b]; }
    QPushButton *hexButton() const { return m_hexButton; }
    QPushButton *decButton() const { return m_decButton; }
    // 0: 8 points, 1: 10, 2: 16.
    QPushButton *pointButton(int i) const { return m_pointButtons[i]; }
    QString componentText() const { return m_compText; }
    int componentKind() const { return m_compKind; }
    int startNumber() const { return m_startNumber; }
    int pointsPerRow() const { return m_pointsPerRow; }
    int totalRows() const { return m_totalRows; }
    int maxCount() const { return m_maxCount; }

    // The first pass after a start, the pause between passes and the delay of a link
    // restart (400, 1 and 100 ms); tests shorten them.
    static void setIntervals(int firstMs, int nextMs, int relinkMs);

signals:
    void compNumChanged();

public slots:
    void updateBatchMonTabSlot();
    void updateBatchScrollSlot(int value);
    void setVerticalScrollBar(QScrollBar *scrollbar);
    void batchMonitorOut();
    void srcTimtOut();
    void updateOnLineRegAddrSlot(QModelIndex index);
    void onItemDoubleClicked(QModelIndex index);
    void onGroupBtn1Clicked(QAbstractButton *button);
    void onGroupBtn3Clicked(QAbstractButton *button);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool applyComponentText();
    void setupColumns();
    // The grid's width beyond its columns' own goes to the stretching columns.
    void spreadColumns();
    // remember: the first row's label joins the box's list (a component applied), else
    // the box only shows it (a scroll step).
    void fillRowLabels(bool remember);
    void alignCell(int row, int column);
    void selectStartCell();
    void shadeOddValueCells();
    void restartOnlineMonitor();
    void readDeviceValues(const QString &area, int start, int count, void *buffer);
    void setCellValue(int row, int column, const QString &text);
    void monitorBitRows(int rows);
    void monitorSmRows();
    void monitorTimerRows();
    void monitorWordRows();
    void showBits(int row, quint32 value, int points, int shift);
    QString valueText(quint32 value, bool wide) const;
    int checkedView() const;
    bool hexChecked() const;
    int checkedPoints() const;
    writeRegDlg *writeDialog() const;

    QString m_compText;
    int m_totalRows = 24;
    int m_pointsPerRow = 8;
    int m_maxCount = 0;
    int m_startNumber = 0;
    int m_compKind = 0;

    QScrollArea *m_scrollArea = nullptr;
    QFrame *m_frame = nullptr;
    QGroupBox *m_topBox = nullptr;
    QLabel *m_compLabel = nullptr;
    QComboBox *m_compCombo = nullptr;
    QGroupBox *m_formatBox = nullptr;
    QLabel *m_viewLabel = nullptr;
    QLabel *m_baseLabel = nullptr;
    QLabel *m_pointLabel = nullptr;
    QPushButton *m_viewButtons[4] = {};
    QPushButton *m_decButton = nullptr;
    QPushButton *m_hexButton = nullptr;
    QPushButton *m_pointButtons[3] = {};
    QButtonGroup *m_viewGroup = nullptr;
    QButtonGroup *m_baseGroup = nullptr;
    QButtonGroup *m_pointGroup = nullptr;
    QTableWidget *m_grid = nullptr;
    QList<int> m_columnWidths; // the shown columns' own widths, by column
    QList<int> m_stretching;   // the columns that take the room beyond them
    WScrollBar *m_scrollBar = nullptr;
    QTimer *m_batchTimer = nullptr;
    QTimer *m_scrollTimer = nullptr;
};

// Makes BatchMonitorTabWnd the window of the batch monitor kind.
void registerBatchMonitorWindow();
