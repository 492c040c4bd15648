// Process-wide state behind the C interface: the compiler instance with its
// function table and the base directory of referenced libraries.
#pragma once

#include "functiontable.h"
#include "symbols.h"

#include <memory>
#include <string>

namespace tvcc {

struct CompilerInstance
{
    FunctionTable functions;
};

struct LibraryState
{
    std::unique_ptr<CompilerInstance> instance;
    std::string baseDir;
    std::unique_ptr<CompileContext> analyzer;
};

LibraryState& libraryState();

}  // namespace tvcc
