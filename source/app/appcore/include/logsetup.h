#pragma once

#include <cstddef>
#include <string>

// The process-wide logger "default": colour console and a rotating file in the
// home folder under tolvex/log/<yyyyMMdd>/, named "<prefix>_log.<start stamp>.txt".
void setupLog(const std::string &prefix);

// Creates the logger on the given file (UTF-8 path) and makes it the default; prints
// "spdlog init OK." or, on failure, the reason and "spdlog init failed." and keeps
// the previous default logger. Throws nothing.
void setupDefaultLogger(const std::string &path, std::size_t rotatedFiles);

namespace logsetup {
constexpr std::size_t kMaxFileBytes = 10485760;
extern const char *const kPattern;
// The folder and file name setupLog uses for a start stamp "yyyyMMddhhmmsszzz".
std::string logFolder(const std::string &stamp);
std::string logFileName(const std::string &prefix, const std::string &stamp);
// setupDefaultLogger with the console sink optional (tests keep stdout quiet).
bool installDefaultLogger(const std::string &path, std::size_t rotatedFiles, bool console);
} // namespace logsetup
