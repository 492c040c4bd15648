#pragma once

// What the project benches share: the large project's programs, the dense export file,
// the import through the project tree, and the process's size from /proc.

#include "insmodule.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "wndtype.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItem>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace projectbench {

inline QStringList programNames(int count)
{
    QStringList names{QStringLiteral("MAIN")};
    for (int i = 1; i < count; ++i)
        names << QStringLiteral("SUB%1").arg(i);
    return names;
}

// Networks of 10 filled lines each: eight contacts and a coil, the lines below the first
// joined to it in column 2.
inline void fillProgram(ladderData &g, int seed, int networks)
{
    insModule *ins = insModule::instance();
    const int ld = ins->definitionByName(QStringLiteral("LD"))->typeCode();
    const int out = ins->definitionByName(QStringLiteral("OUT"))->typeCode();
    QList<ladderRow *> rows;
    for (int n = 1; n <= networks; ++n) {
        auto *header = new ladderRow(ladderRow::Header);
        header->setNetworkNumber(n);
        rows << header;
        for (int line = 0; line < 10; ++line) {
            auto *top = new ladderRow(ladderRow::Grid);
            auto *lower = new ladderRow(ladderRow::Grid);
            top->setNetworkNumber(n);
            lower->setNetworkNumber(n);
            for (int c = 1; c <= 8; ++c)
                top->cellAt(c)->setElement(ins->createElementByType(
                    ld, {QStringLiteral("X%1").arg((seed + n + line + c) % 64)}));
            top->cellAt(9)->setElement(
                ins->createElementByType(out, {QStringLiteral("Y%1").arg((n + line) % 64)}));
            if (line > 0) {
                top->cellAt(2)->addLinks(1);
                rows.at(rows.size() - 2)->cellAt(2)->addLinks(2);
            }
            rows << top << lower;
        }
    }
    g.loadRows(rows, networks);
}

// VmRSS or VmHWM of this process in kB.
inline long statusKb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, len) == 0 && line[len] == ':') {
            kb = std::atol(line + len + 1);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

// Starts the peak (VmHWM) again from the present size.
inline void resetPeak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (f) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

inline double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

inline void settle()
{
    QApplication::processEvents();
}

// An export file of MAIN with the given rungs: four parallel lines of eight contacts
// driving one coil, 36 list lines and about 311 bytes a rung.
inline QByteArray denseExportFile(int rungs)
{
    QByteArray body;
    body.reserve(rungs * 320);
    for (int i = 0; i < rungs; ++i) {
        for (int line = 0; line < 4; ++line) {
            for (int c = 0; c < 8; ++c) {
                body += c == 0 ? "LD " : "AND ";
                body += line == 0 ? "X" + QByteArray::number((i + c) % 8)
                                  : "M" + QByteArray::number(1000 + (i * 7 + line * 8 + c) % 1000);
                body += '\n';
            }
            if (line > 0)
                body += "ORB\n";
        }
        body += "OUT Y" + QByteArray::number(i % 8) + '\n';
    }
    return "AllProgram\nProgram Title\nMAIN\nModeType:0\nrowCount:1\nNetwork Stl Start\n" + body +
           "Program Stl End\n";
}

// Right click on Program Block, Import, and path chosen in the file dialog.
inline bool importThroughTree(MainWindow &window, const QString &path)
{
    ProjectTreeView &tree = *window.projectTreeDock()->getTreeView();
    auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
    if (!model)
        return false;
    QStandardItem *root = model->rootItem();
    QModelIndex index;
    for (int r = 0; root && r < root->rowCount() && !index.isValid(); ++r)
        if (root->child(r)->text() == QLatin1String("Program Block"))
            index = root->child(r)->index();
    if (!index.isValid())
        return false;
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(QStringLiteral("Import"));
    ui.answerText(path);
    tree.setCurrentIndex(index);
    emit tree.customContextMenuRequested(tree.visualRect(index).center());
    settle();
    return window.outputDock()->messages() == QStringList{QStringLiteral("Import succeed .")};
}

inline programWnd *mainProgram(MainWindow &window)
{
    return qobject_cast<programWnd *>(
        window.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

} // namespace projectbench
