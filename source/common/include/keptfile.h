#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tv {

// The kinds of file a project reads and keeps when it cannot read them.
enum class RefusedKind {
    Program,
    SymbolTable,
    MonitorTable,
    ExpansionModules,
    Board,
    SfcBlock,
    DataBlock,
    MonitorList,
    CamTable,
    SystemParameters,
    ModuleConfig,
    CommSettings,
    AxisConfig,
    MotionAxes
};

// The question before what is shown replaces a refused file of kind (of the element
// name): one sentence for every kind, in the words of that kind.
QString refusedFileQuestion(RefusedKind kind, const QString &name = QString());

// The file of a window that could not be read when the window was made. Every save
// writes it back byte for byte until the user agrees that what the window shows goes
// in its place; the save asks that only once the window's content was changed. Every
// window kind over a file keeps its refused file through one of these.
class RefusedFileKeeper
{
public:
    RefusedFileKeeper() = default;
    explicit RefusedFileKeeper(RefusedKind kind, const QString &name = QString())
        : m_kind(kind)
        , m_name(name)
    {}
    // What the kept file is, for the question its save asks.
    void setKind(RefusedKind kind, const QString &name = QString())
    {
        m_kind = kind;
        m_name = name;
    }
    RefusedKind kind() const { return m_kind; }
    QString question() const { return refusedFileQuestion(m_kind, m_name); }

    // The file at path was refused for why: its bytes are kept from now on (none when it
    // cannot be opened; the file itself is then left alone where it is).
    void keep(const QString &path, const QString &why);
    void keepBytes(const QString &path, const QByteArray &bytes, const QString &why);
    // Nothing is kept any more: the window's content is saved from now on.
    void release();

    bool keeps() const { return m_keeps; }
    QString reason() const { return m_reason; }
    QString path() const { return m_path; }
    QByteArray bytes() const { return m_bytes; }

    // Every change of the window's content calls this: typing, paste, import, replace,
    // rename, a note, a code-mode switch, a compile that changes what is kept.
    void markEdited()
    {
        if (m_keeps)
            m_edited = true;
    }
    bool edited() const { return m_edited; }
    // The window's content as it stood when the file was refused, compared at the save
    // with current: a difference counts as an edit, whichever way it was made.
    void setShownContent(const QByteArray &content) { m_shown = content; }
    void compareContent(const QByteArray &current)
    {
        if (m_keeps && current != m_shown)
            m_edited = true;
    }

    // At a save: true when the window writes its own content, that is when nothing is
    // kept, or the content was changed and ask() (the user's Yes) agreed to replace the
    // file; the keeper then lets the file go.
    bool mayReplace(const std::function<bool()> &ask);
    // Writes the kept bytes to path; a kept file that is path itself stays as it is.
    bool writeKept(const QString &path, QString *cause = nullptr) const;
    // The whole save: writeContent() when mayReplace, else the kept bytes to path.
    bool save(const QString &path, const std::function<bool()> &ask,
              const std::function<bool()> &writeContent, QString *cause = nullptr);

private:
    RefusedKind m_kind = RefusedKind::Program;
    QString m_name;
    QString m_path;
    QString m_reason;
    QByteArray m_bytes;
    QByteArray m_shown;
    bool m_keeps = false;
    bool m_read = false;
    bool m_edited = false;
};

// The content of a table of texts, for RefusedFileKeeper::setShownContent.
QByteArray textRowsFingerprint(const QList<QStringList> &rows);

} // namespace tv
