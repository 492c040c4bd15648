#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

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
    // The first definition of this mnemonic, any case; null when there is none.
    instructionDefinition *definitionByName(const QString &mnemonic) const
    {
        return definitionByName(QStringView(mnemonic));
    }
    instructionDefinition *definitionByName(QStringView mnemonic) const
    {
        // Lines nearly always spell a mnemonic as the workbook does: no folded copy then.
        if (instructionDefinition *d = m_byText.value(mnemonic, nullptr))
            return d;
        return m_byName.value(mnemonic.toString().toCaseFolded(), nullptr);
    }
    // Why the last load left the catalogue empty (no workbook for the model, damaged
    // workbook); empty after a successful load.
    QString lastError() const { return m_lastError; }

private:
    void readWorkbook(const QString &path, bool rz50Layout);
    void parseWorkbook(const QString &path, bool rz50Layout, QVector<int> &groupIds);
    // Owns the definition; indexes it and adds it to its group.
    void addDefinition(instructionDefinition *def, int groupId);

    QList<instructionGroup *> m_groups;           // owned
    QList<instructionDefinition *> m_definitions; // owned
    // Every compile looks mnemonics up per line: indexed as the definitions are read.
    QHash<QString, instructionDefinition *> m_byName;
    // The same answers by the mnemonics' own text: each stored spelling maps to what
    // m_byName gives for it. The keys view m_texts, which keeps their characters alive.
    QHash<QStringView, instructionDefinition *> m_byText;
    QStringList m_texts;
    QString m_lastError;
};
