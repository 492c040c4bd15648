#pragma once

#include <QList>
#include <QObject>
#include <QString>

class instructionDefinition;
class instructionGroup;

// Reads the current controller model's instruction workbook into the catalogue and
// owns it: the groups (All_Groups sheet) and the definitions (GroupN sheets).
class excelReader : public QObject
{
    Q_OBJECT
public:
    excelReader() = default;
    ~excelReader() override;

    // Replaces the whole catalogue with the one of the current controller model.
    void loadInstructionTable();
    // Read a workbook of the 22-column (classic) or 23-column (RZ50 family) layout.
    void loadInsFile(const QString &path);
    void loadInsFile_RZ50(const QString &path);
    // Deletes every group and definition.
    void clear();

    const QList<instructionGroup *> &groups() const { return m_groups; }
    const QList<instructionDefinition *> &definitions() const { return m_definitions; }
    // Why the last load left the catalogue empty (no workbook for the model, damaged
    // workbook); empty after a successful load.
    QString lastError() const { return m_lastError; }

private:
    void readWorkbook(const QString &path, bool rz50Layout);

    QList<instructionGroup *> m_groups;           // owned
    QList<instructionDefinition *> m_definitions; // owned
    QString m_lastError;
};
