/*
 * Shows one modal box for a wait and the waits nested in it. Calls of begin() and end() must pair
 * up: the depth decides when the box is made and deleted, and the kept labels give each outer wait
 * its text back. An inner wait shares the outer one's range and its Cancel.
 */
#include "waitprogressdialog.h"

#include "userinteraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>

namespace tv {

namespace {
QString text(const char *source)
{
    return QCoreApplication::translate("WaitProgressDialog", source);
}
} // namespace

WaitProgressDialog::WaitProgressDialog() = default;

WaitProgressDialog::~WaitProgressDialog()
{
    delete m_box;
}

void WaitProgressDialog::begin(const QString &label)
{
    // A wait inside a wait keeps the box of the outer one, and gives the outer one's
    // text back at its end.
    if (m_depth++ > 0 && m_box) {
        m_outerLabels << m_box->labelText();
        m_box->setLabelText(label);
        return;
    }
    m_outerLabels.clear();
    auto *box = new QProgressDialog(QApplication::activeWindow());
    box->setWindowTitle(text(QT_TRANSLATE_NOOP("WaitProgressDialog", "Communication")));
    box->setLabelText(label);
    box->setCancelButtonText(text(QT_TRANSLATE_NOOP("WaitProgressDialog", "Cancel")));
    box->setRange(0, 0); // no known end: a busy bar
    box->setWindowModality(Qt::ApplicationModal);
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->setMinimumDuration(0);
    m_box = box;
    box->show();
}

bool WaitProgressDialog::cancelled() const
{
    return m_box && m_box->wasCanceled();
}

void WaitProgressDialog::end()
{
    if (m_depth > 0 && --m_depth > 0) {
        if (m_box && !m_outerLabels.isEmpty())
            m_box->setLabelText(m_outerLabels.takeLast());
        return;
    }
    // Deleting the box clears the QPointer, so cancelled() then gives false and progress() does
    // nothing.
    delete m_box;
}

void WaitProgressDialog::progress(int done, int total)
{
    if (!m_box || total <= 0)
        return;
    // The first known total turns the busy bar into a measured one; 12 done of 10 is shown as 10.
    m_box->setRange(0, total);
    m_box->setValue(qBound(0, done, total));
}

void WaitProgressDialog::showMessage(const QString &message)
{
    ui::information(QApplication::activeWindow(),
                    text(QT_TRANSLATE_NOOP("WaitProgressDialog", "Communication")), message);
}

} // namespace tv
