#pragma once

#include <QString>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>

namespace tvtest {

// Everything logged through the default logger while it is in scope, at every level, as
// text. The previous default logger comes back when the capture goes out of scope, also
// when a check fails half-way, so no test leaves its capture behind.
class LogCapture
{
public:
    LogCapture()
        : m_previous(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>(
            "capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(m_text));
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
    }
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QString text() const { return QString::fromStdString(m_text.str()); }

private:
    std::shared_ptr<spdlog::logger> m_previous;
    std::ostringstream m_text;
};

} // namespace tvtest
