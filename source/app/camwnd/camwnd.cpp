/*
 * Binds the cam diagram, which owns the table's model, to the point table, the tappet table and
 * the speed and acceleration views, and moves that model to and from its file. Edits travel
 * between the parts as signals, and each edit also marks the refused-file keeper, which saveWnd
 * consults before it writes. The constructor wires the signals first, then takes the table ID from
 * the title, sets up the plot and loads the file or starts a new table. Export, checks and the
 * lists handed to callers read the same model, while CSV import and the uploaded records write
 * into it.
 */
#include "camwnd.h"

#include "accelerationview.h"
#include "camdiagram.h"
#include "camfile.h"
#include "camrecords.h"
#include "middlewin.h"
#include "pointtable.h"
#include "project.h"
#include "tappettable.h"
#include "userinteraction.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <spdlog/spdlog.h>

camTableWnd::camTableWnd(const QString &title, QWidget *parent)
    : MdiWindowBase(title, parent)
    , m_diagram(new electronicCamDiagram(this))
    , m_tabs(new accelerationManagement(this))
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    // The splitter stacks its children in the order they are added, so the diagram comes above the
    // tabs.
    m_splitter->addWidget(m_diagram);
    m_splitter->addWidget(m_tabs);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle{border: 1px solid #828790}"));
    setWidget(m_splitter);

    PointTable *points = m_tabs->pointTable();
    TappetTable *tappets = m_tabs->tappetTable();
    Acceleration *speed = m_tabs->speedView();
    Acceleration *acceleration = m_tabs->accelerationView();
    connect(m_diagram, &electronicCamDiagram::sigKeyPoint, points, &PointTable::curvePointsSlot);
    // This string-based connection is matched at run time: a renamed signal or slot still
    // compiles, and only a warning at run time tells that the range no longer reaches the table.
    connect(m_diagram, SIGNAL(sigMaxRangeChanged(double, double, double, double)), points,
            SLOT(onMaxRangeChanged(double, double, double, double)));
    // Points and tappets are each connected in both directions. A slot on one side that answered
    // an update with its own change signal would send it back and forth, so keep that in mind when
    // changing either slot.
    connect(points, &PointTable::sigCamTabPointChange, m_diagram,
            &electronicCamDiagram::updateCurvePointSlot);
    connect(m_diagram, &electronicCamDiagram::tappetChangeSignal, tappets,
            &TappetTable::updateTappetTableSlot);
    connect(tappets, &TappetTable::tappetTableChangedSignal, m_diagram,
            &electronicCamDiagram::updateTappetsPointSlot);
    for (Acceleration *view : {speed, acceleration}) {
        connect(m_diagram, &electronicCamDiagram::sigUnitChanged, view,
                &Acceleration::onUnitChanged);
        connect(m_diagram, &electronicCamDiagram::sigMasterRangeChanged, view,
                &Acceleration::onMasterRangeChanged);
    }
    connect(m_diagram, &electronicCamDiagram::sigCoordinateSpeed, speed,
            &Acceleration::moveCurveSlot);
    connect(m_diagram, &electronicCamDiagram::sigCoordinateAcce, acceleration,
            &Acceleration::moveCurveSlot);
    // A new CAM ID: the title, the window's name and the tree item follow.
    connect(m_diagram, &electronicCamDiagram::sigRetitle, this,
            [this](const QString &newTitle, const QString &oldTitle) {
                // The area is looked up at the time of the signal, not in the constructor, because
                // the window has no MDI area until it is placed in one; without one, only the name
                // changes.
                setWndName(newTitle);
                if (auto *area = qobject_cast<MiddleWin *>(mdiArea()))
                    area->renameCamTableItem(newTitle, oldTitle);
            });
    // The point and tappet tables are connected here on their own, so an edit made there counts
    // whether or not the diagram reports it too.
    const auto edited = [this] { m_kept.markEdited(); };
    connect(m_diagram, &electronicCamDiagram::edited, this, edited);
    connect(points, &PointTable::sigCamTabPointChange, this, edited);
    connect(tappets, &TappetTable::tappetTableChangedSignal, this, edited);

    // The ID is the number in the last pair of brackets: for "CAM(12)" open is 3 and close is 6,
    // so two characters from position 4 give 12. Text that is no number gives 0, and a title
    // without an opening bracket leaves the diagram's ID alone.
    const int open = title.lastIndexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = title.lastIndexOf(QLatin1Char(')'));
        m_diagram->setCamTableId(title.mid(open + 1, close - open - 1).toInt());
    }
    m_diagram->initPlot();
    // A loaded model gets its markers and curves from what was read, and the point table takes its
    // pitch from the first segment. A missing or refused file takes the other branch and starts a
    // new table.
    if (loadCamFile()) {
        m_diagram->rebuildMarkers();
        m_diagram->initCurves(false);
        points->setPitch(m_diagram->firstSegmentPitchText().toDouble());
    } else {
        m_diagram->initCurves(true);
    }
}

// Returns true only when the model was filled from the file. With no open project it returns
// before the keeper is touched.
bool camTableWnd::loadCamFile()
{
    const project *p = project::instance();
    if (!p)
        return false;
    const QString title = windowTitle();
    CamModel &model = m_diagram->model();
    const cam::FileResult r = cam::readCamFile(cam::camFilePath(p->workDir(), title), title, model);
    // An earlier refusal is dropped before the new result is looked at, so after a successful read
    // refusedError is empty again.
    m_kept.release();
    if (r.status == cam::FileStatus::Refused) {
        // Kept as it is: every save writes it back until the user agrees to replace it.
        m_kept.keep(cam::camFilePath(p->workDir(), title), r.error);
        SPDLOG_WARN("cam table file refused: {}", r.error.toStdString());
        tv::ui::warning(nullptr, tr("CAM Table"),
                        tr("The CAM table file could not be read and is kept as it is; the "
                           "window shows a new table.\n%1")
                            .arg(r.error));
    }
    if (r.status != cam::FileStatus::Ok)
        return false;
    // The views take their settings from the model, so this has to follow the successful read.
    for (Acceleration *view : {m_tabs->speedView(), m_tabs->accelerationView()})
        view->applyPropertyText(model.propertyText());
    return true;
}

// The keeper gets the question and the write as callables and decides which of them to run. With
// no open project the question answers false, so consent to replace a refused file is never
// assumed. A failure is logged and returned, with no message box from here.
bool camTableWnd::saveWnd(const QString &dir)
{
    QString error;
    const QString title = windowTitle();
    const project *p = project::instance();
    const auto ask = [this, p, title] {
        return p && p->replacesRefusedFile(this, project::RefusedFile::CamTable, title);
    };
    const auto write = [&] {
        return cam::writeCamFile(cam::camFilePath(dir, title), title, m_diagram->model(), &error);
    };
    if (!m_kept.save(cam::camFilePath(dir, title), ask, write, &error)) {
        SPDLOG_WARN("cam table not saved: {}", error.toStdString());
        return false;
    }
    return true;
}

void camTableWnd::updateTexts()
{
    m_diagram->retranslate();
    m_tabs->updateTexts();
}

void camTableWnd::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        updateTexts();
    MdiWindowBase::changeEvent(event);
}

// The window is shown maximized: its splitter is held at the size of the area it fills.
void camTableWnd::resizeEvent(QResizeEvent *event)
{
    MdiWindowBase::resizeEvent(event);
    // The size is the parent's, not the one in the event. A window without a parent leaves the
    // splitter as it is.
    if (QWidget *area = parentWidget())
        m_splitter->setFixedSize(area->size());
}

void camTableWnd::importCsv()
{
    // The mark is set before the import and does not depend on its outcome; the recalculation then
    // brings the diagram in line with the model.
    m_kept.markEdited();
    m_diagram->model().importCsv();
    m_diagram->recalculate();
}

void camTableWnd::exportCsv(bool isNote)
{
    if (isNote)
        m_diagram->model().exportCsv(windowTitle());
    else
        m_diagram->model().exportPositionTable(windowTitle());
}

bool camTableWnd::checkCamLength() const
{
    return m_diagram->model().isCamLengthValid();
}

QString camTableWnd::camProblem() const
{
    return m_diagram->model().profileProblem();
}

// This method and the two after it read the live model, the one saveWnd writes, so changes not yet
// saved are included.
void camTableWnd::appendProperty(QStringList &properties) const
{
    m_diagram->model().camPropertyData(properties);
}

void camTableWnd::appendKeyNodes(QStringList &nodes) const
{
    m_diagram->model().camNodeData(nodes);
}

void camTableWnd::appendTappets(QStringList &tappets) const
{
    m_diagram->model().camTappetData(tappets);
}

void camTableWnd::setCamProperty(const UploadedCamProperty &record)
{
    // Only the model changes here and nothing is redrawn; setCamNodes recalculates the diagram
    // once it has taken its segments.
    m_kept.markEdited();
    m_diagram->model().setCamProperty(record);
}

void camTableWnd::setCamTappets(const QList<UploadedCamTappet> &tappets)
{
    m_kept.markEdited();
    m_diagram->model().setCamTappets(tappets);
    // Tappets are drawn as markers, so the markers are rebuilt and the curves are not
    // recalculated.
    m_diagram->rebuildMarkers();
}

void camTableWnd::setCamNodes(const QList<UploadedCamNode> &nodes)
{
    m_kept.markEdited();
    // The diagram is recalculated only if the model accepts the segments; otherwise the log and
    // the message below report the count against the limit.
    if (m_diagram->model().setCamNodes(nodes)) {
        m_diagram->recalculate();
        return;
    }
    // The read said succeed: say which table is not the controller's.
    SPDLOG_WARN("uploaded cam table with {} segments not taken", nodes.size());
    tv::ui::warning(nullptr, tr("CAM Table"),
                    tr("The CAM table %1 read from the controller holds %2 segments; a CAM "
                       "table takes at most %3. The window keeps the table it showed.")
                        .arg(windowTitle())
                        .arg(nodes.size())
                        .arg(cam::kMaxSegments));
}

void registerCamWindow()
{
    MiddleWin::setWndFactory(WND_CAM, [](const WndRequest &r) -> MdiWindowBase * {
        // The requested name becomes the title, and from it come both the table ID and the file
        // name.
        return new camTableWnd(r.name, nullptr);
    });
}
