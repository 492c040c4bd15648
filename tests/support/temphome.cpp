/*
 * Points three environment variables at folders inside one temporary directory while a TempHome
 * exists, and finds test data files through a fourth.
 */
#include "temphome.h"

#include "appdataroot.h"

#include <QDir>

namespace tvtest {

// The old values are read here, before the body overwrites the variables, so that the destructor
// can put them back.
TempHome::TempHome()
    : m_oldHome(qgetenv("TOLVEX_HOME"))
    , m_oldTmp(qgetenv("TMPDIR"))
    , m_oldState(qgetenv("XDG_STATE_HOME"))
{
    m_root = m_dir.path() + QStringLiteral("/home");
    m_temp = m_dir.path() + QStringLiteral("/tmp");
    QDir().mkpath(m_root);
    QDir().mkpath(m_temp);
    qputenv("TOLVEX_HOME", m_root.toLocal8Bit());
    qputenv("TMPDIR", m_temp.toLocal8Bit());
    // The user's state (the project locks' own folder) stays in the test's folder too.
    QDir().mkpath(m_dir.path() + QStringLiteral("/state"));
    qputenv("XDG_STATE_HOME", QString(m_dir.path() + QStringLiteral("/state")).toLocal8Bit());
}

TempHome::~TempHome()
{
    qputenv("TOLVEX_HOME", m_oldHome);
    qputenv("TMPDIR", m_oldTmp);
    qputenv("XDG_STATE_HOME", m_oldState);
}

QString testDataPath(const QString &relative)
{
    return QString::fromLocal8Bit(qgetenv("TOLVEX_TEST_DATA")) + QLatin1Char('/') + relative;
}

} // namespace tvtest
