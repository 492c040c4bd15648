#pragma once

#include <QDialog>

// The release notes: the builds of the program, oldest first, each with its changes.
// The notes are built in; the tree starts with every build collapsed.
class NewFeaturesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit NewFeaturesDlg(QWidget *parent);
    ~NewFeaturesDlg() override;

protected:
    void changeEvent(QEvent *event) override;
};
