#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the table export and import ask of a symbol or monitor table window.
class TableCsvWnd
{
public:
    virtual ~TableCsvWnd();
    // The rows as exported, without the column titles.
    virtual QList<QStringList> csvRows() const = 0;
    // All lines of a read file, header lines and column titles included; the window
    // takes its rows from the sixth line on.
    virtual void importCsvLines(const QList<QStringList> &lines) = 0;
    // Why the table refuses a row of a file (its cells as read) as it would refuse the
    // same texts typed into its cells; empty when it takes the row. A row it takes and
    // marks, as typed, is no refusal.
    virtual QString csvRowRefusal(const QStringList &row) const;
};

// The choice asked when an imported monitor file has the name of a table of the
// project: 0 copy and instead, 1 copy and add, 2 skip.
class MonitorClashChooser
{
public:
    enum Choice { CopyAndInstead = 0, CopyAndAdd = 1, Skip = 2 };
    virtual ~MonitorClashChooser();
    virtual void setFileInfo(const QString &importPath, const QString &existingPath,
                             const QString &fileName) = 0;
    virtual int remainingCount() const = 0;
    virtual void setRemainingCount(int count) = 0;
    // Asks modally (through the interaction seam).
    virtual void ask() = 0;
    virtual int choice() const = 0;
    virtual bool isAccepted() const = 0;
    virtual bool isCancelled() const = 0;
    virtual bool applyToAll() const = 0;
};
