#pragma once

#include "basedlg.h"
#include "tablewndops.h"

#include <memory>

class QAbstractButton;
class Ui_MonitorFileRepeatDlg;

// Asks what to do with an imported monitor file whose table already exists: replace
// it, add the file as a further table, or skip it; optionally the same for the
// following clashes of the import. One per shown project, so the answer carries over.
class MonitorFileRepeatDlg : public baseDlg, public MonitorClashChooser
{
    Q_OBJECT
public:
    explicit MonitorFileRepeatDlg(QWidget *parent);
    ~MonitorFileRepeatDlg() override;

    void retranslate();
    void setFileInfo(const QString &importPath, const QString &existingPath,
                     const QString &fileName) override;
    int remainingCount() const override { return m_remaining; }
    void setRemainingCount(int count) override { m_remaining = count; }
    void ask() override;
    int choice() const override { return m_choice; }
    bool isAccepted() const override { return m_accepted; }
    bool isCancelled() const override { return m_cancelled; }
    bool applyToAll() const override { return m_applyToAll; }
    Ui_MonitorFileRepeatDlg *form() const { return m_ui.get(); }

public slots:
    void CopyAndInsteadSlot();
    void CopyAddSlot();
    void on_buttonBox_clicked(QAbstractButton *button);
    void on_checkBox_clicked();
    void on_radioButton_3_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui_MonitorFileRepeatDlg> m_ui;
    int m_choice = CopyAndInstead;
    int m_remaining = 0;
    bool m_accepted = false;
    bool m_applyToAll = false;
    bool m_cancelled = false;
};
