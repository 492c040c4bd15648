#pragma once

#include <QByteArray>
#include <QString>

class SfcChart;

// The block file of one SFC block: "<folder>/<block name>.pgm", not scrambled. The
// magic 0x0ACA1785 is written; 0x0ACA1785 and 0xACA12385 are read. After the optional
// password block comes the header (the block name, "\n" and the comment when there is
// one), the format version 2, the block number and mode, then the ladder-only block's
// lines or the chart's cells.
namespace sfc {

enum class BlockReadResult {
    Ok,
    CannotOpen,
    BadName,
    BadMagic,
    WrongPassword,
    OtherBlock, // the header names another block
    BadVersion,
    Damaged, // cut short, or a count or number outside the chart
};

// True when name can be a block file name inside its folder: not empty, no path
// separators, not "." or "..", no control characters.
bool isPlainBlockName(const QString &name);

// The file's bytes for the chart.
QByteArray blockFileBytes(const SfcChart &chart, const QString &password);

// Reads the bytes of block name into chart, which must be fresh (empty cells) and is
// changed only when the whole file was read: a refused file leaves it as it was.
BlockReadResult readBlockBytes(const QByteArray &bytes, const QString &name,
                               const QString &password, SfcChart &chart, QString *error = nullptr);

// The path of a block's file; empty when the name is not a plain name.
QString blockFilePath(const QString &folder, const QString &name);

// Reads the block file of name from folder. On any refusal the file's bytes are kept
// in the chart (SfcChart::keptFile), so that saving writes them back untouched.
BlockReadResult loadBlockFile(const QString &folder, const QString &name, const QString &password,
                              SfcChart &chart, QString *error = nullptr);

// Writes the chart's block file (its title names it) into folder through a
// write-then-replace; a chart holding a refused file writes that file back as it was.
bool saveBlockFile(const QString &folder, const SfcChart &chart, const QString &password,
                   QString *error = nullptr);

} // namespace sfc
