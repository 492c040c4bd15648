// Helpers of the compiler tests: capture of the standard output (the log
// stream) and draining of the diagnostics queue.
#pragma once

#include "diagnostics.h"

#include <QList>
#include <QString>

#include <iostream>
#include <sstream>
#include <vector>

namespace tvcctest {

class CoutCapture
{
public:
    CoutCapture()
        : old_(std::cout.rdbuf(buffer_.rdbuf()))
    {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

inline std::vector<tvcc::ErrorDesc> drain()
{
    std::vector<tvcc::ErrorDesc> out;
    tvcc::ErrorDesc d(0, std::string());
    while (tvcc::takeDiagnostic(d))
        out.push_back(d);
    return out;
}

// "code line:column message" per drained record, for compact comparisons.
inline QStringList drainText()
{
    QStringList out;
    for (const auto& d : drain())
        out << QString("%1 %2:%3 %4").arg(d.code).arg(d.line).arg(d.column).arg(QString::fromStdString(d.message));
    return out;
}

}  // namespace tvcctest
