#pragma once

#include "esirecords.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// The modules that can be plugged into a modular slave, one row each (name, type).
// A double-clicked row is reported through moduleSig; the dialog stays open so that
// several modules can be added in one run.
class moduleDlg : public QDialog
{
    Q_OBJECT
public:
    moduleDlg(const QString &title, QWidget *parent = nullptr);

    void addModule(const QString &name, const QString &type);
    QTreeWidget *tree() const { return moduleTree; }

signals:
    void moduleSig(moduleNameType module);

public slots:
    void moduleSlot(QTreeWidgetItem *item, int column);

private:
    QTreeWidget *moduleTree = nullptr;
};
