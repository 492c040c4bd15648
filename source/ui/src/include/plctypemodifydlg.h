#pragma once

#include "basedlg.h"

class QComboBox;

// Chooses the controller model (and on the RZ50 series the point count) an open project
// changes to. Only the models a project of the current model may change to are offered;
// Confirm asks before accepting, and a choice of the project's own model is no change.
class PLCTypeModifyDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCTypeModifyDlg(QWidget *parent = nullptr);

    void selection(QString &type, QString &points) const;
    QComboBox *typeBox() const { return typeCombo; }
    // Null unless the current model is of the RZ50 series.
    QComboBox *pointsBox() const { return pointsCombo; }

public slots:
    void confirmSlot();
    void currentText(const QString &text);
    void PLCPointChanged(const QString &text);

private:
    void buildLayout();

    QComboBox *typeCombo = nullptr;
    QComboBox *pointsCombo = nullptr;
    QString chosenType;
    QString chosenPoints;
};
