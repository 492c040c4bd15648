#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Joins the instruction lists of a project's programs into the one listing that goes to
// the controller or is compared with it: subroutine names become P labels, function
// blocks FB labels, interrupt programs their I labels, LIB lines are expanded from the
// program library, and (outside the RZ50 series) symbols become device addresses.

// What linking asks of the project around it.
class LinkingContext
{
public:
    virtual ~LinkingContext() = default;
    virtual QStringList subroutineNames() const = 0;
    // The device address of a symbol; empty when the text is no symbol.
    virtual QString symbolToAddress(const QString &text) const = 0;
    // The model's P labels: first number and end number (exclusive).
    virtual void pLabelRange(int &first, int &end) const = 0;
    // The program library folder (ProgLib).
    virtual QString libraryFolder() const = 0;
    // An error line for the Information Output.
    virtual void reportError(const QString &line) = 0;
};

// Linking over the open project: the tree's subroutines, the symbol tables, the model's P
// range and the program library; each error line goes to report (none: dropped).
class ProjectLinkingContext : public LinkingContext
{
public:
    explicit ProjectLinkingContext(std::function<void(const QString &)> report = {})
        : m_report(std::move(report))
    {}
    QStringList subroutineNames() const override;
    QString symbolToAddress(const QString &text) const override;
    void pLabelRange(int &first, int &end) const override;
    QString libraryFolder() const override;
    void reportError(const QString &line) override
    {
        if (m_report)
            m_report(line);
    }

private:
    std::function<void(const QString &)> m_report;
};

// The line with every operand that names a symbol replaced by its device address
// (addressOf answers empty for a text that is no symbol). The fields are separated by
// blanks, as the program check writes them; a double-quoted text is one operand.
QString substituteSymbols(const QString &line,
                          const std::function<QString(const QString &)> &addressOf);

// The first free label of the model's P range ("P63" is never given); empty when the
// range is exhausted.
QString nextFreePLabel(const QStringList &usedLabels, int first, int end);

// Reads the lines of the library named on a LIB line ("LIB LIB_name") from folder;
// comment lines, empty lines and nested LIB_ lines are dropped. False when the name is
// not a plain library name (LIB_ and up to 64 letters, digits or "_", so it never leaves
// the folder) or the file is missing, foreign or damaged.
bool loadLibraryListing(const QString &libLine, const QString &folder, QStringList &lines);

// Links the combined listing (every program's lines in project order, ending "END") for
// a ladder or instruction-list project and appends the result to listing. False when a
// library failed to load or the P labels ran out (both reported); listing is then
// partial.
bool linkProgramListing(const QStringList &combined, bool rz50Series, LinkingContext &context,
                        QStringList &listing);

// The listing of an SFC project: symbols replaced, cut after the first "END".
void collectSfcProgramListing(const QStringList &combined, const LinkingContext &context,
                              QStringList &listing);

// The listing of an SFC project with its function blocks: the chart as collected above,
// then, behind its FEND, the blocks' lines (each opened by its LBL_FB marker) linked as
// the RZ50 series links a ladder project's, so that a step's FB_CALL reaches code the
// controller holds. Without blocks the chart alone. False (reported) when blocks are
// given outside the RZ50 series, whose linking carries none, or the linking fails;
// listing is then left as it was.
bool linkSfcProgramListing(const QStringList &combined, const QStringList &functionBlocks,
                           bool rz50Series, LinkingContext &context, QStringList &listing);
