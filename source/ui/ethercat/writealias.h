#pragma once

#include <QByteArray>
#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// Sets the station alias of each drive of the driver configuration. Write packs every
// drive's field into one text of five-character fields (drive i at 5i): a changed alias
// as five decimal digits, an unchanged one as UnchangedField, so that a receiver tells
// them apart and no field ends the text early. The text is sized to the table. Its
// texts are Chinese in every language, as the drives' own tools show them.
class writealias : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *UnchangedField = "-----";

    explicit writealias(QWidget *parent = nullptr);

    void refreshAliasTable();
    void writeAliasResult(bool ok);
    QTreeWidget *aliasTable() const { return m_table; }

signals:
    void writeAlias(char *text);

public slots:
    void writeAliasToDriver();
    void openAliasEditor(QTreeWidgetItem *item, int column);
    void itemChangeHandler(QTreeWidgetItem *item, int column);
    void aliasAleChange(QTreeWidgetItem *item, int column);
    void cancelWriAlias();

private:
    QTreeWidget *m_table = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    QByteArray m_packed; // alive while writeAlias is delivered
};
