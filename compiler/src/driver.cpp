/*
 * Runs compiles from a project description to listing files. An entry point first opens a run: the
 * output folder is emptied and made again, err.tlog in it becomes the diagnostics stream, and the
 * project is loaded, in that order. The generator registered for a POU's language and kind then
 * fills a code buffer, from which the .tir and .til texts are written. The context carries
 * project, temporaries and registers through these steps, and generators have to be registered
 * before a compile looks them up.
 */
#include "driver.h"

#include "addressing.h"
#include "generatorbase.h"
#include "diagnostics.h"
#include "listing.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace tvcc {

namespace fs = std::filesystem;

namespace {

// Compile-all gives each POU but the function blocks the next window of temporaries.
constexpr int allWindowBase = 32768;
// The first POU that is no function block starts at 32768, the second at 33024, the third at
// 33280.
constexpr int windowSize = 256;

// The table is built on first use, so registrations may run during static initialization, whatever
// the order of the source files.
std::map<std::pair<int, int>, GeneratorFactory>& generators()
{
    static std::map<std::pair<int, int>, GeneratorFactory> table;
    return table;
}

LineAnalyzer& lineAnalyzer()
{
    static LineAnalyzer analyzer;
    return analyzer;
}

// Expects bare LF ends: a line that already ends in CR LF would come out with two CRs.
std::string crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// err.tlog: lines as they are reported, with CR LF ends.
class CrlfBuf : public std::streambuf
{
public:
    explicit CrlfBuf(std::streambuf* target)
        : target_(target)
    {}

protected:
    // No put area is ever set, so each character written to the stream arrives here. An eof
    // argument carries no character and is answered with success.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // If the CR cannot be written, the LF is not tried; the eof result makes the stream above
        // go bad.
        if (traits_type::to_char_type(c) == '\n' && traits_type::eq_int_type(target_->sputc('\r'), traits_type::eof()))
            return traits_type::eof();
        return target_->sputc(traits_type::to_char_type(c));
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
};

// One run's diagnostics file, the diagnostics stream while it is open.
class RunLog
{
public:
    explicit RunLog(const fs::path& path)
        : file_(path, std::ios::binary | std::ios::trunc)
        , buf_(file_.rdbuf())
        , stream_(&buf_)
    {
        if (!file_)
            logStream() << "cannot open " << path.string() << std::endl;
        // Resetting also zeroes the counters, so errorCount() speaks for this run alone, even when
        // the file did not open and std::cout stands in.
        resetDiagnostics(file_ ? stream_ : std::cout);
    }
    ~RunLog()
    {
        stream_.flush();
        // Later reports must not reach a closed file; the queue stays for the host.
        redirectDiagnostics(std::cout);
    }

private:
    // Members are constructed in this order: buf_ needs the buffer of file_, and stream_ needs
    // buf_. Reordering them would hand out pointers to unbuilt objects.
    std::ofstream file_;
    CrlfBuf buf_;
    std::ostream stream_;
};

// The folder must exist before the log is opened in it, and the log must be open before the
// project is loaded, so that load errors are written and counted there. The count decides the
// result, so errors reported during loading also stop the run. The caller owns the log and keeps
// it open for the rest of its work.
bool openRun(CompileContext& context, std::unique_ptr<RunLog>& log)
{
    if (!prepareOutputFolder(context))
        return false;
    log = std::make_unique<RunLog>(context.outputFolder / "err.tlog");
    // A description that stops half read would leave POUs out of the run unnoticed.
    std::string loadError;
    if (!loadProject(context.project, context.projectPath, context.baseDir, &loadError) && !loadError.empty())
        ErrorDesc(CodeProjectUnreadable, 0, 0, "the project description cannot be read: " + loadError,
                  "StructProject.xml")
            .report();
    return errorCount() == 0;
}

// Opens a run for one named POU; null when the run cannot go on.
PouInfo* openRunFor(CompileContext& context, std::unique_ptr<RunLog>& log, const std::string& pouName)
{
    if (!openRun(context, log))
        return nullptr;
    PouInfo* pou = findPou(context.project, pouName);
    if (pou) {
        // The window compile-all gives this POU: temporaries land inside the B and W areas.
        context.temporaryBase = allWindowBase;
        // Counts the windows used before this POU, and so must follow the order and the FB rule of
        // compileAll(). With a program, a function block and a function in the list, the function
        // gets 32768 + 256 = 33024.
        for (const PouInfo& other : context.project.pous) {
            if (&other == pou)
                break;
            if (other.kind != PouKind::FB)
                context.temporaryBase += windowSize;
        }
    }
    return pou;
}

const char* languageName(PouLanguage l)
{
    return l == PouLanguage::ST ? "ST" : "PIL";
}

const char* kindName(PouKind k)
{
    switch (k) {
    case PouKind::Program: return "program";
    case PouKind::SubProgram: return "subprogram";
    case PouKind::Function: return "function";
    default: return "function block";
    }
}

}  // namespace

void registerGenerator(PouLanguage language, PouKind kind, GeneratorFactory factory)
{
    // A second registration for the same language and kind replaces the first.
    generators()[{static_cast<int>(language), static_cast<int>(kind)}] = std::move(factory);
}

void unregisterGenerator(PouLanguage language, PouKind kind)
{
    generators().erase({static_cast<int>(language), static_cast<int>(kind)});
}

void registerLineAnalyzer(LineAnalyzer analyzer)
{
    lineAnalyzer() = std::move(analyzer);
}

// The text goes to a ".part" file that is renamed when complete, so a failed write never leaves
// half a listing under the final name.
bool writeTextFile(const fs::path& path, const std::string& text)
{
    fs::path temp = path;
    temp += ".part";
    {
        // Binary mode keeps the platform from translating line ends a second time after crlf().
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string data = crlf(text);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Without the flush, a full disk might show only when the stream closes, after the check
        // below.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool prepareOutputFolder(CompileContext& context)
{
    // Without a project folder "out" would be taken relative to whatever the working folder is.
    if (context.projectPath.empty()) {
        // err.tlog is not open yet at this stage, so failures here go to logStream() and are not
        // counted as errors.
        logStream() << "no project folder given" << std::endl;
        return false;
    }
    std::error_code ec;
    // A folder that does not exist is no error here. Listings of earlier runs go too, so they
    // cannot pass for results of this one.
    fs::remove_all(context.outputFolder, ec);
    if (ec) {
        logStream() << "cannot remove " << context.outputFolder.string() << ": " << ec.message() << std::endl;
        return false;
    }
    // Returns true only if it makes a directory, which relies on the removal above.
    const bool created = fs::create_directories(context.outputFolder, ec);
    if (!created)
        logStream() << "cannot create " << context.outputFolder.string() << ": " << ec.message() << std::endl;
    return created;
}

bool compilePou(CompileContext& context, PouInfo& pou)
{
    logStream() << "[Compile POU] Start compile '" << pou.name << "', lang=" << languageName(pou.language) << std::endl;
    const fs::path base = context.outputFolder / pou.name;
    // The state of the previous POU is replaced before the buffer and the generator start to use
    // this context. The caller must have set temporaryBase.
    context.project.currentPouName = pou.name;
    context.project.currentPou = &pou;
    context.temporaries.reset(context.temporaryBase);
    context.registers.reset();
    context.indexRegistersUsed = 0;
    CodeBuffer buffer(context, context.functions);
    bool ok = false;
    auto it = generators().find({static_cast<int>(pou.language), static_cast<int>(pou.kind)});
    if (it == generators().end()) {
        // Without a translation the POU would be missing from the controller's program.
        ErrorDesc(CodeNoTranslator, 0, 0,
                  std::string("a ") + kindName(pou.kind) + " written in " + languageName(pou.language) +
                      " cannot be compiled",
                  pou.name)
            .report();
    } else {
        ok = runReported(pou.sourcePath, [&] {
            // A factory may return null; the POU then counts as failed.
            std::unique_ptr<Generator> generator = it->second(context, buffer);
            return generator && generator->compilePou(pou, context.projectPath);
        });
    }
    if (ok) {
        // The result of the listing step below is not looked at; a rise of this count is what
        // marks it as failed.
        const int errorsBefore = errorCount();
        // Both texts are built in memory first, so no file is written when the listing reports an
        // error.
        std::ostringstream tir, til;
        runReported(pou.sourcePath, [&] {
            tir << "IR:\n";
            writeIrListing(buffer, tir);
            if (pou.kind != PouKind::FB) {
                writeInstructionList(buffer, til);
                tir << "\nTEMP:\n";
                dumpTemporaries(context, tir);
                tir << "\nIID:\n";
                dumpLiteralPool(context, tir);
            }
            return true;
        });
        // A listing with unplaceable operands is no result to hand on.
        ok = errorCount() == errorsBefore;
        // A listing that did not reach the disk is no compiled POU either.
        const auto write = [&](const char* suffix, const std::string& text) {
            // += appends without a separator and to a copy of base: "Main" becomes "Main.tir",
            // then "Main.til".
            const fs::path path = fs::path(base) += suffix;
            if (writeTextFile(path, text))
                return true;
            ErrorDesc(CodeOutputUnwritable, 0, 0, "cannot write " + path.string(), pou.name).report();
            return false;
        };
        // A function block has only the .tir file. For the others a failed .tir skips the .til.
        if (ok)
            ok = write(".tir", tir.str()) && (pou.kind == PouKind::FB || write(".til", til.str()));
    }
    logStream() << (ok ? "Compile ok!" : "Compile failed!") << std::endl;
    // Moves on after a failure too, so the window of a later POU does not depend on how earlier
    // ones fared, and openRunFor() can compute the same one.
    context.temporaryBase += windowSize;
    return ok;
}

bool compileOne(CompileContext& context, const std::string& pouName)
{
    // Lives until the function returns, so the reports of compilePou() still reach err.tlog.
    std::unique_ptr<RunLog> log;
    PouInfo* pou = openRunFor(context, log, pouName);
    return pou && compilePou(context, *pou);
}

bool compileAll(CompileContext& context)
{
    std::unique_ptr<RunLog> log;
    if (!openRun(context, log))
        return false;
    context.temporaryBase = allWindowBase;
    // A POU that failed without a diagnostic still fails the run.
    bool all = true;
    // Function blocks are passed over, and a failed POU does not end the loop: one run gives the
    // diagnostics of the rest as well.
    for (PouInfo& pou : context.project.pous)
        if (pou.kind != PouKind::FB && !compilePou(context, pou))
            all = false;
    // The count also catches errors reported while a generator still returned true.
    return all && errorCount() == 0;
}

// Opens a full run, so the output folder is emptied here as well, but no listing is written. A POU
// that is not PIL, or a missing analyzer, gives false.
bool analyzeInstruction(CompileContext& context, const std::string& pouName, const std::string& instruction)
{
    std::unique_ptr<RunLog> log;
    PouInfo* pou = openRunFor(context, log, pouName);
    if (!pou)
        return false;
    context.project.currentPouName = pou->name;
    context.project.currentPou = pou;
    // Takes the place of the window openRunFor() worked out, which is not used here.
    context.temporaries.reset(600000);
    context.registers.reset();
    CodeBuffer buffer(context, context.functions);
    bool ok = false;
    if (pou->language == PouLanguage::PIL && lineAnalyzer())
        ok = runReported(pou->sourcePath,
                         [&] { return lineAnalyzer()(context, buffer, *pou, context.projectPath, instruction); });
    logStream() << (ok ? "Analysis instruct ok!" : "Analysis instruct failed!") << std::endl;
    return ok;
}

}  // namespace tvcc
