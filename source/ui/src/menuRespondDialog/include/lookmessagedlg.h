#pragma once

#include "basedlg.h"

#include <QStringList>

class QLineEdit;
class PlcInformationJob;

// "Look Message": the connected controller's model, point counts, firmware version and
// memory capacity, read once from its information registers.
class lookMessageDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit lookMessageDlg(QWidget *parent);
    ~lookMessageDlg() override;

    // Starts the read; the fields fill when the answer comes.
    void readPlcInfo();
    // The fields in grid order: model, points, inputs, outputs, version, memory, TF card,
    // company, series.
    QList<QLineEdit *> fields() const { return m_fields; }

public slots:
    // The answer, its tag first; anything but six values is a failed read.
    void onReadData(QStringList list);

private:
    void setValue(const QStringList &values);

    QList<QLineEdit *> m_fields;
    PlcInformationJob *m_job = nullptr;
};

// "BD Board Info": the expansion board's type and version.
class BDBoardInfoDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit BDBoardInfoDlg(QWidget *parent);
    ~BDBoardInfoDlg() override;

    // Item 0: the type code in decimal; item 1: the version, shown as it is. The caller
    // gives at least two items.
    void showBoardInfo(const QStringList &info);
    QLineEdit *typeField() const { return m_type; }
    QLineEdit *versionField() const { return m_version; }

private:
    QLineEdit *m_type;
    QLineEdit *m_version;
};
