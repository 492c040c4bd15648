#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

// One symbolic constant of a motion-control operand.
struct MotionEnumItem
{
    QString symbol;
    QString address; // "K<value>"
    QString note;
};

// The read-only reference of the motion-control constants (axes, axis groups and the
// small enumerations of the motion instructions), and the lookups the editors ask of it.
// Which axes and axis groups exist is decided once, at construction, by the controller
// model and the project's point count.
class symbolTableEnum : public QTableWidget
{
    Q_OBJECT
public:
    symbolTableEnum(const QString &title, QWidget *parent);
    ~symbolTableEnum() override;

    // Appends the symbols and addresses of the parameter's group (nothing when none).
    void enumOptionsOfParameter(const QString &parameter, QStringList &symbols,
                                QStringList &addresses) const;
    QString enumSymbolOfValue(const QString &parameter, const QString &address) const;
    bool enumSymbolAndNote(const QString &parameter, const QString &address, QString &symbol,
                           QString &note) const;
    // The address of a constant typed as an operand ("Axis1" or "Axis1:remark").
    QString enumValueOfSymbol(const QString &text) const;

    static constexpr int kGroups = 14;

protected:
    // A language switch shows the headings, descriptions and notes in the new language,
    // and the editors' tooltips take the notes in it too.
    void changeEvent(QEvent *event) override;

private:
    void build();
    void buildTable(int axes, int groups, bool rz60);
    void buildLists(int axes, int groups, bool rz60);
    const QList<MotionEnumItem> *groupOf(const QString &parameter) const;

    QList<MotionEnumItem> m_lists[kGroups];
    // Every operand of every line a program reads is looked up here: the first address
    // of each symbol, in list order.
    QHash<QString, QString> m_addressOfSymbol;
};
