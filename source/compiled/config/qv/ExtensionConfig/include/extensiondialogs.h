#pragma once

#include "modext_global.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QSpinBox;

namespace qv {
namespace extension {

// Chooses the type of the module to install in a slot.
class MODEXT_EXPORT AddExtensionModuleDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AddExtensionModuleDlg(QWidget *parent = nullptr);
    void setModuleTypeList(QList<QString> &types);
    QString getModuleType();
    void retranslateUI();

public slots:
    void onEditTextChanged(const QString &text);

private:
    void initWidget();
    QListWidget *m_list = nullptr;
};

// Edits the start address of the expansion modules, 1 to 247.
class MODEXT_EXPORT SetStartAddressDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SetStartAddressDlg(QWidget *parent = nullptr);
    void setAddress(quint16 address);
    quint16 getAddress();
    // Whether the user changed the address since setAddress: an address the spin box
    // had to limit is shown limited, and only a change of the user replaces it.
    bool addressChanged() const { return m_changed; }
    void retranslateUI();

private:
    void initWidget();
    QLabel *m_label = nullptr;
    QSpinBox *m_address = nullptr;
    bool m_changed = false;
};

} // namespace extension
} // namespace qv
