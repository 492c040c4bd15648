#pragma once

#include "esirecords.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The project's library of ESI files: an index (one group per imported file in the
// project's EtherCAT ini) and the files themselves in the data root's xml folder.
class esimanager : public QDialog
{
    Q_OBJECT
public:
    explicit esimanager(QWidget *parent = nullptr);
    ~esimanager() override;

    void fillEsiTree();
    // Reads the ESI file and prepares it for the dialogs: array objects expanded and, for
    // the one vendor whose modular devices come as several slots, one device per slot.
    // Mode 1 keeps only the device the identity names; mode 0 keeps all.
    static bool loadEsiFile(const QString &path, EtherCATInfo *info, int mode, esiInfo_s identity);
    static void expandArrayObjects(EtherCATInfo &info);
    static void splitSlots(EtherCATInfo &info);
    // False when the index could not be written.
    static bool writeEsiSetting(const QString &group, const QString &key, const QString &value);
    // The folder the library's ESI files lie in.
    static QString esiFolder();
    // The ESI file of that name the open project uses: its own copy, which it brought or
    // which an import made, else the library's; empty for a name that is not plain.
    static QString esiFile(const QString &name);

    QTreeWidget *tree() const { return m_tree; }

signals:
    void updateEsi();
    // Connect directly: res is read right after the emission.
    void checkRepeatSig(bool &res, EtherCATInfo ecatBuf);

private slots:
    void on_esi_push_addfile_clicked();
    void on_esi_push_delete_clicked();
    void esiTreeNodeActive(QTreeWidgetItem *cur_item);
    void on_esi_push_export_clicked();

private:
    bool treeHasText(const QString &text) const;

    QTreeWidget *m_tree = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_export = nullptr;
};

// Copies source to target ("\" in target read as "/"); true without copying when both are
// the same file name. With overwrite an existing target is replaced only once the copy is
// complete.
bool copyEsiFile(const QString &source, QString target, bool overwrite);
// True when there is no file at path afterwards.
bool removeEsiFileIfExists(const QString &path);
