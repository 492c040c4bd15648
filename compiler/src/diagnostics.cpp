/*
 * Turns diagnostics into formatted lines on a replaceable stream, counts them by code range and
 * queues copies for the host. A record is built, given a position if it lacks one, then reported,
 * which does all three; takeDiagnostic() hands the copies out oldest first. The mutex covers the
 * queue alone, while the stream pointer and counters are plain shared state.
 */
#include "diagnostics.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>

namespace tvcc {

namespace {
std::deque<ErrorDesc> diagnosticsQueue;
std::mutex diagnosticsMutex;
std::ostream* diagnosticsStream = &std::cout;
int errors = 0;
int warnings = 0;
}  // namespace

ErrorDesc::ErrorDesc(int code, std::string message)
    : code(code)
    , message(std::move(message))
{}

ErrorDesc::ErrorDesc(int code, int line, int column, std::string message, std::string file)
    : code(code)
    , line(line)
    , column(column)
    , message(std::move(message))
    , file(std::move(file))
{}

bool ErrorDesc::setPosition(int newLine, int newColumn)
{
    // -1 means no position yet; the first one set stays, so outer handlers cannot overwrite it.
    if (line != -1)
        return false;
    line = newLine;
    column = newColumn;
    return true;
}

bool isWarningCode(int code)
{
    return code >= 10000 && code <= 19999;
}
bool isErrorCode(int code)
{
    return code >= 20000 && code <= 29999;
}

const char* severityWord(int code)
{
    if (isWarningCode(code))
        return "WARNNING";
    if (isErrorCode(code))
        return "ERROR";
    // A code outside both ranges, such as 30000, is printed and queued but not counted.
    return "NOTE";
}

std::string ErrorDesc::formatted() const
{
    char buffer[4096];
    // snprintf cuts the line at 4095 characters; the queued record keeps the full message.
    std::snprintf(buffer, sizeof buffer, "%s(%d:%d): %s#%d: %s", file.c_str(), line, column, severityWord(code), code,
                  message.c_str());
    return buffer;
}

void ErrorDesc::report()
{
    // From here on setPosition() refuses, since 0 counts as a position.
    if (line == -1)
        line = 0;
    if (isErrorCode(code))
        ++errors;
    else if (isWarningCode(code))
        ++warnings;
    *diagnosticsStream << formatted() << std::endl;
    std::lock_guard<std::mutex> lock(diagnosticsMutex);
    diagnosticsQueue.push_back(*this);
}

void resetDiagnostics(std::ostream& stream)
{
    diagnosticsStream = &stream;
    errors = 0;
    warnings = 0;
    // Declared outside the locked block, so the old records are destroyed after the mutex is
    // released.
    std::deque<ErrorDesc> old;
    {
        std::lock_guard<std::mutex> lock(diagnosticsMutex);
        old.swap(diagnosticsQueue);
    }
}

void redirectDiagnostics(std::ostream& stream)
{
    diagnosticsStream = &stream;
}

int errorCount()
{
    return errors;
}
int warningCount()
{
    return warnings;
}
std::ostream& logStream()
{
    return std::cout;
}

bool takeDiagnostic(ErrorDesc& out)
{
    std::lock_guard<std::mutex> lock(diagnosticsMutex);
    if (diagnosticsQueue.empty())
        return false;
    out = std::move(diagnosticsQueue.front());
    diagnosticsQueue.pop_front();
    return true;
}

}  // namespace tvcc
