#pragma once

#include "waitprogress.h"

#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

namespace tv {

// The program's progress box for long waits: modal, busy bar, Cancel. Cancel messages
// go through the user-interaction seam.
class WaitProgressDialog : public WaitProgress
{
public:
    WaitProgressDialog();
    ~WaitProgressDialog() override;

    void begin(const QString &text) override;
    bool cancelled() const override;
    void end() override;
    void showMessage(const QString &text) override;
    void progress(int done, int total) override;

    // The box while a wait is shown (for tests), else nullptr.
    QProgressDialog *box() const { return m_box; }

private:
    QPointer<QProgressDialog> m_box;
    int m_depth = 0;
    QStringList m_outerLabels; // the texts of the waits around the shown one
};

} // namespace tv
