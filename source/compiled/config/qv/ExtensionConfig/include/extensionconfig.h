#pragma once

#include "modext_global.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace qv {

// The expansion-module configuration widget. It reaches the controller only through
// the runner the program hands it, and reports module changes through the notifier.
class MODEXT_EXPORT ExtensionConfig : public QWidget
{
    Q_OBJECT
public:
    // Runs one exchange: the first callable writes the next request frame and its
    // length, the second consumes one reply.
    using CommTaskRunner =
        std::function<void(std::function<bool(char *, int &)>, std::function<bool(char *, int)>)>;
    // (event type, slot, module name)
    using Notifier = std::function<void(int, int, QString)>;

    explicit ExtensionConfig(QWidget *parent = nullptr);
    ~ExtensionConfig() override;

    void setCommTaskRunner(CommTaskRunner runner);
    void setNotifier(Notifier notifier);

public slots:
    // Selects the slot in the widget.
    void setCurrentSlot(int slot);

private:
    CommTaskRunner m_runner;
    Notifier m_notifier;
    int m_currentSlot = -1;
};

} // namespace qv
