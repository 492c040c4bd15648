// Compiler diagnostics: one record per message, formatted onto the
// diagnostics stream, counted and queued for the host to drain.
#pragma once

#include <exception>
#include <ostream>
#include <string>

namespace tvcc {

enum DiagnosticCode : int {
    CodeSyntaxError = 21100,
    CodeNoViableAlternative = 21101,
    CodeInternalError = 29999,
};

// Also the exception type of the compiler: thrown without a position, given
// one by the innermost handler that knows it, then reported.
class ErrorDesc
{
public:
    int code = 0;
    int line = -1;
    int column = 0;
    std::string message;
    std::string file;

    ErrorDesc(int code, std::string message);
    ErrorDesc(int code, int line, int column, std::string message, std::string file);

    bool setPosition(int line, int column);
    void report();
    std::string formatted() const;
};

const char* severityWord(int code);  // "WARNNING", "ERROR" or "NOTE"
bool isWarningCode(int code);
bool isErrorCode(int code);

// Point the formatted lines at `stream`, zero the counters and drop the queue.
void resetDiagnostics(std::ostream& stream);
// Only the stream changes; counters and queue stay.
void redirectDiagnostics(std::ostream& stream);
int errorCount();
int warningCount();
std::ostream& logStream();

// Runs one step of a unit's work; what it throws becomes a diagnostic of the
// unit (a non-UTF-8 source, a failed conversion) and the step yields false.
template <class Fn>
bool runReported(const std::string& file, Fn&& fn)
{
    try {
        return fn();
    } catch (ErrorDesc& e) {
        e.report();
    } catch (const std::exception& e) {
        logStream() << "Caught exception " << e.what() << std::endl;
        ErrorDesc(CodeInternalError, 0, 0, e.what(), file).report();
    }
    return false;
}

// Drain side: the oldest queued record, removed; false when the queue is empty.
bool takeDiagnostic(ErrorDesc& out);

}  // namespace tvcc
