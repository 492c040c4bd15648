// Compiler diagnostics: one record per message, formatted onto the
// diagnostics stream, counted and queued for the host to drain.
#pragma once

#include <iosfwd>
#include <string>

namespace tvcc {

enum DiagnosticCode : int {
    CodeSyntaxError = 21100,
    CodeNoViableAlternative = 21101,
    CodeInternalError = 29999,
};

// Also the exception type of the compiler: thrown without a position, given
// one by the innermost handler that knows it, then reported.
class ErrorDesc {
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

// Drain side: the oldest queued record, removed; false when the queue is empty.
bool takeDiagnostic(ErrorDesc& out);

}  // namespace tvcc
