/*
 * Drives a password dialog the way a user would, with key presses and a mouse click, and finds its
 * buttons by their visible text.
 */
#include "admindialogsfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace admintest {

QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

int confirmWith(QDialog *dialog, const QString &password, const QString &verify)
{
    if (!dialog)
        return -1;
    dialog->show();
    // The fields come in the order of the widget tree, so the password field has to be the
    // dialog's first line edit and the verification field its second.
    const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
    if (fields.isEmpty())
        return -1;
    fields.at(0)->clear();
    QTest::keyClicks(fields.at(0), password);
    if (fields.size() > 1) {
        fields.at(1)->clear();
        QTest::keyClicks(fields.at(1), verify);
    }
    QPushButton *confirm = button(dialog, QStringLiteral("Confirm"));
    if (!confirm)
        return -1;
    QTest::mouseClick(confirm, Qt::LeftButton);
    return dialog->isVisible() ? -1 : dialog->result();
}

} // namespace admintest
