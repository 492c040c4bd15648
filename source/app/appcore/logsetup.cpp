/*
 * Builds the process-wide spdlog logger and the time-stamped file it writes to. setupLog() turns
 * the current local time into one stamp, derives the day folder and the file name from it, creates
 * the folder and hands the path on; the installer then joins the console and file sinks in one
 * logger and makes it the default.
 */
#include "logsetup.h"

#include <QDir>
#include <QString>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace logsetup {

const char *const kPattern = "[%H:%M:%S.%e][%n][%^-%L-%$][thread %t][%s:%#] %v";

// The first eight characters of the stamp are year, month and day, so all logs of one day share a
// folder.
std::string logFolder(const std::string &stamp)
{
    return (QDir::homePath() + QStringLiteral("/tolvex/log/")).toStdString() + stamp.substr(0, 8);
}

std::string logFileName(const std::string &prefix, const std::string &stamp)
{
    return fmt::format("{0}_log.{1}.txt", prefix, stamp);
}

bool installDefaultLogger(const std::string &path, std::size_t rotatedFiles, bool console)
{
    try {
        std::vector<spdlog::sink_ptr> sinks;
        if (console)
            sinks.push_back(std::make_shared<spdlog::sinks::stdout_color_sink_mt>());
        // The last argument rotates on opening: a file already at this path is moved aside, not
        // appended to.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileBytes,
                                                                               rotatedFiles, true));
        auto logger = std::make_shared<spdlog::logger>("default", sinks.begin(), sinks.end());
        logger->set_formatter(std::make_unique<spdlog::pattern_formatter>(
            kPattern, spdlog::pattern_time_type::local, "\r\n"));
        // Flushing from the lowest level up means each message reaches the file at once, so a
        // crash loses little, at the price of slower logging.
        logger->flush_on(spdlog::level::trace);
        logger->set_level(spdlog::level::trace);
        // Done last, so an exception above leaves the previous default logger in place.
        spdlog::set_default_logger(logger);
        std::cout << "spdlog init OK." << std::endl;
        return true;
    } catch (const std::exception &e) {
        std::cerr << "exception spdlog init: " << e.what() << std::endl;
        std::cout << "spdlog init failed." << std::endl;
        return false;
    }
}

} // namespace logsetup

void setupDefaultLogger(const std::string &path, std::size_t rotatedFiles)
{
    logsetup::installDefaultLogger(path, rotatedFiles, true);
}

void setupLog(const std::string &prefix)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Only the part below a second, 0 to 999; it is padded to three digits below so names sort by
    // time.
    const auto ms = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%s%03llu", buf, ms);

    const std::string folder = logsetup::logFolder(stamp);
    const QString qFolder = QString::fromStdString(folder);
    if (!QDir(qFolder).exists())
        QDir().mkpath(qFolder);
    const QString path = QDir(qFolder).absoluteFilePath(
        QString::fromStdString(logsetup::logFileName(prefix, stamp)));
    setupDefaultLogger(path.toUtf8().toStdString(), 1);
}
