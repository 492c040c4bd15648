#pragma once

#include "modboard_global.h"

#include "extensiondialogs.h"
#include "moduleconfig.h"
#include "modulestore.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;

namespace qv {
namespace BD {

// The board's settings are key/value rows of the same layout as the expansion modules',
// in the board domain's database: the access interface, the bound widgets, the slot and
// type definitions and the add dialog are shared with modext.
using INKVVisitor = qv::extension::INKVVisitor;
using LineEdit = qv::extension::LineEdit;
using CheckBox = qv::extension::CheckBox;
using FixedItemComboBox = qv::extension::FixedItemComboBox;
using SlotInfo = qv::extension::SlotInfo;
using ModuleInfo = qv::extension::ModuleInfo;
using AddModuleDlg = qv::extension::AddExtensionModuleDlg;

// The rows of one board in the board database.
class MODBOARD_EXPORT ModuleKVVisitor : public qv::extension::ModuleKVVisitor
{
public:
    explicit ModuleKVVisitor(int moduleId);
};

// Base of the board setting pages: binds the page to the board's module id.
class MODBOARD_EXPORT Module : public QWidget
{
    Q_OBJECT
public:
    explicit Module(int moduleId, QWidget *parent = nullptr);
    int moduleId() const { return m_moduleId; }

protected:
    ModuleKVVisitor m_visitor;
    int m_moduleId;
};

// The two-channel resistance-thermometer board QV05-2PT.
class MODBOARD_EXPORT PT_Module : public Module
{
    Q_OBJECT
public:
    explicit PT_Module(int moduleId, QWidget *parent = nullptr);
    QWidget *newTabBasicSettings();
    static QString quint16_to_sensor_type(quint16 code);
    static int sensor_type_to_quint16(QString text);

signals:
    void onWriteToPLCSuccess();

public slots:
    void doWriteToPLCSuccess();

private:
    QList<QCheckBox *> m_adjustBoxes;
};

// The digital boards: inputs, outputs and their addresses, shown read-only.
class MODBOARD_EXPORT IO_Module : public Module
{
    Q_OBJECT
public:
    IO_Module(QMap<QString, QString> info, QString name, int moduleId, QWidget *parent = nullptr);
    QWidget *newTabModuleInfo();
    QWidget *newTabBasicSettings();

private:
    QWidget *infoTab(const QString &group, bool fixedCounts);

    QString m_moduleName;
    QMap<QString, QString> m_moduleInfo;
};

// The analog boards QV05-2AD ("2AD") and QV05-2DA ("2DA").
class MODBOARD_EXPORT AD_Module : public Module
{
    Q_OBJECT
public:
    AD_Module(QString type, int moduleId, QWidget *parent = nullptr);
    QWidget *newTabBasicSettings();

    static quint16 input_range_to_quint16(QString text);
    static quint16 output_range_to_quint16(QString text);
    static QString quint16_to_input_range(unsigned short code);
    static QString quint16_to_output_range(unsigned short code);

private:
    QString m_type;
};

} // namespace BD
} // namespace qv
