#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tvtest {

// A fresh application data root (TOLVEX_HOME) and temporary folder for one test;
// restores the previous ones when it goes out of scope.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_root; } // the data root
    QString temp() const { return m_temp; } // the temporary folder (TMPDIR)
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QString m_temp;
    QByteArray m_oldHome;
    QByteArray m_oldTmp;
    QByteArray m_oldState;
};

// Absolute path of a file in the calling area's source folder (TOLVEX_TEST_DATA).
QString testDataPath(const QString &relative);

} // namespace tvtest
