#pragma once

#include "modboard_global.h"

#include <QWidget>

#include <functional>

namespace qv {

// The board configuration widget; it reaches the controller only through the runner
// the program hands it.
class MODBOARD_EXPORT BDConfig : public QWidget
{
    Q_OBJECT
public:
    // Runs one exchange: the first callable writes the next request frame and its
    // length, the second consumes one reply.
    using CommTaskRunner =
        std::function<void(std::function<bool(char *, int &)>, std::function<bool(char *, int)>)>;

    explicit BDConfig(QWidget *parent = nullptr);
    ~BDConfig() override;

    void setCommTaskRunner(CommTaskRunner runner);

private:
    CommTaskRunner m_runner;
};

} // namespace qv
