// An RZ50-series project (RZ50 unless told) in SFC mode with one block, written through the project
// model as the program would save it.
#pragma once

#include "datacenterinterface.h"
#include "project.h"
#include "projecthost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sfctest {

// Names the project's SFC block and writes its file, as the tree and the SFC window of
// a saved project would.
class Rz50SfcHost : public ProjectHost
{
public:
    void getProgramFileNames(QStringList &) override {}
    void getMainChildNames(QStringList &n) override { n = QStringList{entry}; }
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
        if (kind != 6 || name != entry)
            return true;
        QFile f(folder + QLatin1Char('/') + name.mid(4) + QStringLiteral(".pgm"));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool saveSectionFiles(const QString &) override { return true; }
    bool compileCurrentWindow(const QString &) override { return false; }
    QString entry = QStringLiteral("000:Block");
    QByteArray bytes;
};

inline bool makeRz50SfcProject(const QString &path, const QByteArray &block,
                               const QString &model = QStringLiteral("RZ50"),
                               const QString &points = QStringLiteral("60TD"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectHost *host = projectHost();
    Rz50SfcHost fixture;
    fixture.bytes = block;
    setProjectHost(&fixture);
    compiled::DataCenterInterface::onDBEvent(compiled::NewProject, QString());
    project::createInstance();
    project *p = project::instance();
    p->initProject(path, model, 2, points, QStringLiteral("RZ series/") + model);
    p->addDefaultSymbolTables();
    const bool saved = p->save();
    p->close();
    project::destroyInstance();
    setProjectHost(host);
    return saved;
}

} // namespace sfctest
