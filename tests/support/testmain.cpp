// Runner of an area's test executable: runs every registered test class in turn.
//   <exe>                       all classes
//   <exe> Class [qtest args]    one class, with Qt Test's own arguments
//   <exe> -list                 class names
#include "testregistry.h"
#include "testtiming.h"
#include "userinteraction.h"

#include <QApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <spdlog/spdlog.h>

namespace {

// Where the sandbox goes: the temporary folder the caller gave (TMPDIR), else a memory
// file system when there is one with room. The tests save and open projects all the time,
// and each save syncs its file to disk: beside a busy build, waiting on a disk costs more
// than the work itself.
QString sandboxParent()
{
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return QDir::tempPath();
    const QString shm = QStringLiteral("/dev/shm");
    const QStorageInfo info(shm);
    const qint64 room = qint64(2) << 30;
    if (info.isValid() && info.isReady() && !info.isReadOnly() &&
        info.fileSystemType() == "tmpfs" && info.bytesAvailable() >= room &&
        QFileInfo(shm).isWritable())
        return shm;
    return QDir::tempPath();
}

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Lighter than the defaults where it costs the tests most: allocation stacks of ten frames
// (reports still name the caller's caller's caller), and a quarantine that keeps a freed
// block from reuse for 64 MB of frees, not 256: a smaller process forks for the archive
// tool in less time. A caller's ASAN_OPTIONS still wins.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=10:quarantine_size_mb=64";
}
#endif
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Keep every test away from the user's files: a private data root and temp folder.
    QTemporaryDir sandbox(sandboxParent() + QStringLiteral("/tolvex-test-XXXXXX"));
    if (!sandbox.isValid()) {
        std::fprintf(stderr, "cannot create a test sandbox\n");
        return 2;
    }
    const QString home = sandbox.path() + QStringLiteral("/home");
    const QString tmp = sandbox.path() + QStringLiteral("/tmp");
    QDir().mkpath(home);
    QDir().mkpath(tmp);
    qputenv("TOLVEX_HOME", home.toLocal8Bit());
    qputenv("TMPDIR", tmp.toLocal8Bit());
    qputenv("HOME", (sandbox.path() + QStringLiteral("/user")).toLocal8Bit());
    QDir().mkpath(sandbox.path() + QStringLiteral("/user"));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));

    auto &entries = tvtest::registry();
    if (argc > 1 && std::strcmp(argv[1], "-list") == 0) {
        for (const auto &e : entries)
            std::printf("%s\n", e.name);
        return 0;
    }
    if (tvtest::timeFactor() != 1.0)
        std::fprintf(stderr, "time limits scaled by %g\n", tvtest::timeFactor());
    // Qt Test's own watchdog ends a test function after five minutes, below ctest's limit
    // for the class and deaf to the factor: a long table under a sanitizer on a loaded
    // machine passed ctest's limit and still died there. ctest's limit decides.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(tvtest::scaledMs(900 * 1000)));
    const char *only = (argc > 1 && argv[1][0] != '-') ? argv[1] : nullptr;
    QStringList qtArgs{QString::fromLocal8Bit(argv[0])};
    for (int i = only ? 2 : 1; i < argc; ++i)
        qtArgs << QString::fromLocal8Bit(argv[i]);

    int failedClasses = 0;
    int ran = 0;
    for (const auto &e : entries) {
        if (only && std::strcmp(only, e.name) != 0)
            continue;
        // A class leaves no global behind: what it changed would decide how the classes
        // after it run, and a class would pass alone yet fail in the whole run. The
        // default logger and the interaction seam are checked and put back here.
        const auto logger = spdlog::default_logger();
        tv::UserInteraction *const seam = tv::UserInteraction::installed();
        bool failed = false;
        {
            auto obj = e.make();
            failed = QTest::qExec(obj.get(), qtArgs) != 0;
        }
        if (spdlog::default_logger() != logger) {
            std::fprintf(stderr, "%s left another default logger behind\n", e.name);
            spdlog::set_default_logger(logger);
            failed = true;
        }
        if (tv::UserInteraction::installed() != seam) {
            std::fprintf(stderr, "%s left the user-interaction seam changed\n", e.name);
            tv::UserInteraction::install(seam);
            failed = true;
        }
        if (failed) {
            ++failedClasses;
            std::fprintf(stderr, "FAILED: %s\n", e.name);
        }
        ++ran;
    }
    if (only && ran == 0) {
        std::fprintf(stderr, "no test class named %s\n", only);
        return 2;
    }
    std::printf("%d test classes, %d failed\n", ran, failedClasses);
    return failedClasses == 0 ? 0 : 1;
}
