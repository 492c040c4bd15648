#include "tvcc.h"

#include "compilerinstance.h"
#include "diagnostics.h"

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

void copyCut(char* target, const std::string& text, std::size_t room)
{
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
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
    try {
        state.baseDir = baseDir ? baseDir : "";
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
    libraryState().instance.reset();
}

void tvccClean(const char* projectDir)
{
    if (projectDir) {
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

}  // extern "C"
