#pragma once

#include "mdiwindowbase.h"

#include <QPointer>

class CrossRefView;
class MiddleWin;

// The cross-reference window of the open project: one row per use of a soft component
// and the byte and bit usage grids, fed by the program editors while they convert or
// check a block. It has no file and takes no part in undo or monitoring.
class crossWnd : public MdiWindowBase, public CrossRefWndOps
{
    Q_OBJECT
public:
    // area answers the lock states of the blocks that feed the window.
    crossWnd(const QString &title, QWidget *parent, MiddleWin *area = nullptr);

    CrossRefView *view() const { return m_view; }

    void initWnd() override;
    WND_TYPE getWndType() const override { return WND_CROSS; }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &text, bool &found) override;
    void findAll(const QString &text, QList<FIND_RESULT> &hits) override;
    void replace(const QString &, const QString &, bool &done) override { done = false; }
    void replaceAll(const QString &, const QString &, bool &done) override { done = false; }
    void gotoPos(int row, int column) override;
    void toStartPosRow() override;
    void toEndPosRow() override;
    void toStartPosAll() override;
    void toEndPosAll() override;

    // CrossRefWndOps
    void addBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                            bool networkBased, int network) override;
    void clear() override;
    void refreshUsageTab() override;
    void removeBlock(const QString &block) override;
    void renameBlock(const QString &oldName, const QString &newName) override;
    void renameOperand(const QString &oldText, const QString &newText) override;
    void resolveNames() override;
    void onWindowActivated() override;

    void retranslate();
    void gotoIndex(int row, int column) override;

signals:
    void skipToProgramWnd(int row, int column, QString name);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void tableIndexChange(int currentRow, int currentColumn);
    void useActivated(const QString &block, int row, int column, int network);

private:
    void tookFocus();

    CrossRefView *m_view = nullptr;
    QPointer<MiddleWin> m_area;
};

// Makes crossWnd the window of the cross-reference kind.
void registerCrossWindow();
