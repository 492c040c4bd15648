// An SFC project on disk, as a saved project of the program holds it: its blocks named
// in the project and their block files in the container.
#pragma once

#include "sfcfixtures.h"

#include "datacenterinterface.h"
#include "project.h"
#include "projecthost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sfctest {

struct Block
{
    QString entry; // "NNN:name"
    QByteArray bytes;
};

// Names the project's SFC blocks and writes their files, as the tree and the SFC
// window of a saved project would.
class SfcFixtureHost : public ProjectHost
{
public:
    void getProgramFileNames(QStringList &) override {}
    void getMainChildNames(QStringList &n) override
    {
        n.clear();
        for (const Block &b : blocks)
            n << b.entry;
    }
    void getMonitorTableNames(QStringList &) override {}
    void getSymbolTableNames(QStringList &n) override
    {
        n = QStringList{QStringLiteral("GlobalSymbol")};
    }
    void getCamTableNames(QStringList &) override {}
    void getAxisNames(QStringList &) override {}
    void getWndLockStates(int, QStringList &) override {}
    bool saveElementWindow(int kind, const QString &name, const QString &folder) override
    {
        if (kind != 6)
            return true;
        for (const Block &b : blocks) {
            if (b.entry != name)
                continue;
            QFile f(folder + QLatin1Char('/') + name.mid(4) + QStringLiteral(".pgm"));
            return f.open(QIODevice::WriteOnly) && f.write(b.bytes) == b.bytes.size();
        }
        return false;
    }
    bool saveSectionFiles(const QString &) override { return true; }
    bool compileCurrentWindow(const QString &) override { return false; }
    QList<Block> blocks;
};

inline bool makeSfcProject(const QString &path, const QList<Block> &blocks)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectHost *host = projectHost();
    SfcFixtureHost fixture;
    fixture.blocks = blocks;
    setProjectHost(&fixture);
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project::createInstance();
    project *p = project::instance();
    p->initProject(path, QStringLiteral("RZ30"), 2, QString(), QStringLiteral("RZ series/RZ30"));
    p->addDefaultSymbolTables();
    const bool saved = p->save();
    p->close();
    project::destroyInstance();
    setProjectHost(host);
    return saved;
}

inline QByteArray ladderOnlyBlock(const QString &name, int number,
                                  const QString &comment = QString())
{
    FileSpec s;
    s.header = comment.isEmpty() ? name : name + QLatin1Char('\n') + comment;
    s.number = number;
    s.mode = 2;
    s.lines = QStringList{"LD\tX0", "OUT\tY0"};
    return fileBytes(s);
}

} // namespace sfctest
