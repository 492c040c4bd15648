/*
 * Exports the compiler as C functions that work on one process-wide LibraryState. tvccInit must
 * succeed before the compile and analyzer calls, which otherwise return -2, and tvccCreateAnalyzer
 * must come before tvccAnalysisIns, which otherwise returns -3. A failed or interrupted run
 * returns -1; diagnostics are fetched one at a time with tvccAquireEvent.
 */
#include "tvcc.h"

#include "compilerinstance.h"
#include "diagnostics.h"
#include "driver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace tvcc {

LibraryState& libraryState()
{
    static LibraryState state;
    return state;
}

}  // namespace tvcc

using namespace tvcc;

namespace {

// room counts the terminating zero and must be at least 1: with room 512, at most 511 bytes of
// text are copied.
void copyCut(char* target, const std::string& text, std::size_t room)
{
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// Nothing may escape the C boundary; a failure is a failed run.
template <class Fn>
int guardedRun(Fn&& fn)
{
    try {
        return fn() ? 0 : -1;
    } catch (const std::exception& e) {
        logStream() << "Caught exception " << e.what() << std::endl;
    } catch (ErrorDesc& e) {
        logStream() << "Caught exception " << e.message << std::endl;
    } catch (...) {
        logStream() << "Caught exception" << std::endl;
    }
    // An exception can cut a run short before it restores its output, so diagnostics are pointed
    // back to std::cout here.
    redirectDiagnostics(std::cout);
    return -1;
}

}  // namespace

extern "C" {

const char* tvccGetVersion(void)
{
    return "v1.01b";
}

int tvccInit(const char* tablePath, const char* baseDir)
{
    LibraryState& state = libraryState();
    state.instance.reset();
    // An analyzer refers to the table of the instance it was made with.
    state.analyzer.reset();
    try {
        state.baseDir = baseDir ? baseDir : "";
        // The instance is stored in the state only once its table has loaded; after a failed load
        // it stays null and later compile calls return -2.
        auto instance = std::make_unique<CompilerInstance>();
        loadFunctionTable(instance->functions, tablePath ? tablePath : "");
        state.instance = std::move(instance);
        return 0;
    } catch (const std::exception& e) {
        logStream() << e.what() << std::endl;
    } catch (...) {
        logStream() << "unknown failure" << std::endl;
    }
    return -2;
}

void tvccDeinit(void)
{
    libraryState().analyzer.reset();
    libraryState().instance.reset();
}

void tvccClean(const char* projectDir)
{
    if (projectDir && *projectDir) {
        // With an error_code a failed removal is logged instead of thrown, and a missing directory
        // is no error.
        std::error_code ec;
        const std::filesystem::path out = std::filesystem::path(projectDir) / "out";
        std::filesystem::remove_all(out, ec);
        if (ec)
            logStream() << "clean " << out.string() << ": " << ec.message() << std::endl;
    }
    resetDiagnostics(std::cout);
}

int tvccAquireEvent(char* message, int* code, char* file, int* line, int* column)
{
    ErrorDesc record(0, std::string());
    if (!takeDiagnostic(record))
        return 0;
    // Each output pointer may be null and is then skipped, but the record has been taken all the
    // same. message needs room for 4096 bytes and file for 512.
    if (message)
        copyCut(message, record.message, 4096);
    if (code)
        *code = record.code;
    if (file)
        copyCut(file, record.file, 512);
    if (line)
        *line = record.line;
    if (column)
        *column = record.column;
    return 1;
}

int tvccCompile(const char* projectDir, const char* pouName)
{
    LibraryState& state = libraryState();
    if (!state.instance)
        return -2;
    return guardedRun([&] {
        // Each run builds its own context, so only the function table and the base directory carry
        // over from one run to the next.
        CompileContext context(projectDir ? projectDir : "", state.baseDir, &state.instance->functions);
        return compileOne(context, pouName ? pouName : "");
    });
}

int tvccComileAll(const char* projectDir)
{
    LibraryState& state = libraryState();
    if (!state.instance)
        return -2;
    return guardedRun([&] {
        CompileContext context(projectDir ? projectDir : "", state.baseDir, &state.instance->functions);
        return compileAll(context);
    });
}

int tvccCreateAnalyzer(const char* projectDir)
{
    LibraryState& state = libraryState();
    if (!state.instance)
        return -2;
    // This context outlives the call and serves each tvccAnalysisIns until it is replaced here or
    // dropped by tvccInit or tvccDeinit.
    state.analyzer =
        std::make_unique<CompileContext>(projectDir ? projectDir : "", state.baseDir, &state.instance->functions);
    return 0;
}

int tvccAnalysisIns(const char* pouName, const char* instructionText)
{
    LibraryState& state = libraryState();
    if (!state.instance)
        return -2;
    if (!state.analyzer)
        return -3;
    return guardedRun([&] {
        return analyzeInstruction(*state.analyzer, pouName ? pouName : "", instructionText ? instructionText : "");
    });
}

}  // extern "C"
