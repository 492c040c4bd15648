// The three kinds of run: compile one POU, compile all POUs, analyse one
// instruction line. Each run clears the output folder, writes err.tlog and
// loads the project description before it picks a generator per POU.
#pragma once

#include "codebuffer.h"
#include "projectmodel.h"
#include "symbols.h"

#include <functional>
#include <memory>
#include <string>

namespace tvcc {

// A code generator for one POU; it fills the code buffer it was made with.
class Generator
{
public:
    virtual ~Generator() = default;
    virtual bool compilePou(PouInfo& pou, const std::string& projectPath) = 0;
};

using GeneratorFactory = std::function<std::unique_ptr<Generator>(CompileContext&, CodeBuffer&)>;
using LineAnalyzer = std::function<bool(CompileContext&, CodeBuffer&, PouInfo&, const std::string& projectPath,
                                        const std::string& instruction)>;

// The generators register themselves per language and kind; a pair without
// one fails to compile.
void registerGenerator(PouLanguage language, PouKind kind, GeneratorFactory factory);
void unregisterGenerator(PouLanguage language, PouKind kind);
void registerLineAnalyzer(LineAnalyzer analyzer);

bool prepareOutputFolder(CompileContext& context);
bool compileOne(CompileContext& context, const std::string& pouName);
bool compileAll(CompileContext& context);
bool analyzeInstruction(CompileContext& context, const std::string& pouName, const std::string& instruction);
bool compilePou(CompileContext& context, PouInfo& pou);

// Writes through a temporary file that replaces the target only when complete;
// text line ends become CR LF.
bool writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tvcc
