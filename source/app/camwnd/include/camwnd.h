#pragma once

#include "keptfile.h"
#include "mdiwindowbase.h"

class QSplitter;
class accelerationManagement;
class electronicCamDiagram;

// The editor window of one CAM table (kind 7): the diagram above the key point table,
// speed and acceleration views and tappet table. Its file "<title>.cam" is read by the
// constructor and written by saveWnd.
class camTableWnd : public MdiWindowBase, public CamWndOps
{
    Q_OBJECT
public:
    camTableWnd(const QString &title, QWidget *parent);

    void initWnd() override {}
    WND_TYPE getWndType() const override { return WND_CAM; }
    bool saveWnd(const QString &dir) override;
    bool compileWnd(const QString &) override { return false; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int, int) override {}
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

    // CamWndOps
    void importCsv() override;
    void exportCsv(bool isNote) override;
    bool checkCamLength() const override;
    QString camProblem() const override;
    void appendProperty(QStringList &properties) const override;
    void appendKeyNodes(QStringList &nodes) const override;
    void appendTappets(QStringList &tappets) const override;
    void setCamProperty(const UploadedCamProperty &record) override;
    void setCamTappets(const QList<UploadedCamTappet> &tappets) override;
    void setCamNodes(const QList<UploadedCamNode> &nodes) override;

    void updateTexts();
    bool loadCamFile();
    electronicCamDiagram *diagram() const { return m_diagram; }
    accelerationManagement *tabs() const { return m_tabs; }
    QSplitter *splitter() const { return m_splitter; }
    // Why the file was refused when the window was made; empty when it was read or missing.
    QString refusedError() const { return m_kept.reason(); }

protected:
    void changeEvent(QEvent *event) override;
    // The table's name is written into its file: an edit of a refused one.
    void nameChanged() override { m_kept.markEdited(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    electronicCamDiagram *m_diagram;
    accelerationManagement *m_tabs;
    QSplitter *m_splitter;
    // The file refused when the window was made, kept until the user agrees to replace it.
    tv::RefusedFileKeeper m_kept;
};

void registerCamWindow();
