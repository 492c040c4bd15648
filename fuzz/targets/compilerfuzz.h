// A scratch copy of the compiler test project per fuzz process, with one of its
// files replaced by the input before each compile.
#pragma once

#include "diagnostics.h"
#include "driver.h"
#include "functiontable.h"
#include "symbols.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path &scratchProject()
{
    static const std::filesystem::path folder = [] {
        const auto dir =
            std::filesystem::temp_directory_path() / ("tvcc-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto &entry : std::filesystem::directory_iterator(TV_FUZZ_PROJECT))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchProject(), ec);
        });
        return dir;
    }();
    return folder;
}

inline const tvcc::FunctionTable &functionTable()
{
    static const tvcc::FunctionTable *table = [] {
        auto *t = new tvcc::FunctionTable;
        tvcc::loadFunctionTable(*t, TV_FUZZ_TABLE);
        return t;
    }();
    return *table;
}

inline void writeFile(const std::filesystem::path &path, const uint8_t *data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

// Quiet diagnostics, emptied before each input so they never pile up; the
// compiler's progress log (standard output) is dropped too.
inline void resetDiagnostics()
{
    static std::ostringstream sink;
    static const bool quiet = (std::cout.rdbuf(sink.rdbuf()), true);
    (void)quiet;
    sink.str(std::string());
    tvcc::resetDiagnostics(sink);
}

// Replaces `file` in the scratch project by the input and compiles `pou`.
inline void compileWith(const char *file, const char *pou, const uint8_t *data, size_t size)
{
    const auto &folder = scratchProject();
    const auto &table = functionTable();
    resetDiagnostics();
    writeFile(folder / file, data, size);
    tvcc::CompileContext context(folder.string(), std::string(), &table);
    tvcc::compileOne(context, pou);
}

} // namespace fuzz
