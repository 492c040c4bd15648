#pragma once

#include "modext_global.h"
#include "modulestore.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QGroupBox;

namespace qv {
namespace extension {

// Base of the module settings pages: binds the page to the module's id and holds the
// visitor its bound widgets store through.
class MODEXT_EXPORT Module : public QWidget
{
    Q_OBJECT
public:
    explicit Module(int moduleId, QWidget *parent = nullptr);
    int moduleId() const { return m_moduleId; }

protected:
    INKVVisitor *visitor() { return &m_visitor; }
    // Enables every widget of the group's grid but the enable box itself.
    static void enableChannel(QGroupBox *group, QWidget *enableBox, bool on);

    ModuleKVVisitor m_visitor;
    int m_moduleId;
};

// The four-channel thermocouple module.
class MODEXT_EXPORT TC_Module : public Module
{
    Q_OBJECT
public:
    explicit TC_Module(int moduleId, QWidget *parent = nullptr);
    static QString quint16_to_sensor_type(quint16 code);
    static quint16 sensor_type_to_quint16(QString text);

private:
    QWidget *newTabBasicSettings();
};

// The four-channel RTD module.
class MODEXT_EXPORT PT_Module : public Module
{
    Q_OBJECT
public:
    explicit PT_Module(int moduleId, QWidget *parent = nullptr);
    static QString quint16_to_sensor_type(quint16 code);
    static quint16 sensor_type_to_quint16(QString text);

signals:
    void onWriteToPLCSuccess();

public slots:
    void doWriteToPLCSuccess();

private:
    QWidget *newTabBasicSettings();
    QList<QCheckBox *> m_adjustBoxes;
};

// The digital modules: input filter times, output behaviour on stop.
class MODEXT_EXPORT IO_Module : public Module
{
    Q_OBJECT
public:
    IO_Module(QMap<QString, QString> info, QString type, int moduleId, QWidget *parent = nullptr);
    QWidget *newTabBasicSettings();

private:
    void inputBlock(QGridLayout *grid, int block, int row);
    void outputBlock(QGridLayout *grid, int block, int row);

    QString m_moduleName;
    QMap<QString, QString> m_moduleInfo;
};

// The analog modules: input mode, filter and offset; output mode and behaviour on stop.
class MODEXT_EXPORT AD_Module : public Module
{
    Q_OBJECT
public:
    AD_Module(QMap<QString, QString> info, QString type, int moduleId, QWidget *parent = nullptr);
    QWidget *newTabBasicSettings();

private:
    QString m_type;
    QMap<QString, QString> m_info;
};

} // namespace extension
} // namespace qv
