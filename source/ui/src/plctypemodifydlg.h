#pragma once

#include "basedlg.h"

class QComboBox;

// Chooses the controller model and point count an open project changes to. Confirm
// names the target model and what the change touches, and accepts only when the user
// agrees.
class PLCTypeModifyDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit PLCTypeModifyDlg(QWidget *parent = nullptr);

    // Selects the project's current model and points.
    void preselect(const QString &type, const QString &points);
    void selection(QString &type, QString &points) const;
    QComboBox *typeBox() const { return m_type; }
    QComboBox *pointsBox() const { return m_points; }

public slots:
    void accept() override;

private:
    void fillPoints();

    QComboBox *m_type;
    QComboBox *m_points;
};
