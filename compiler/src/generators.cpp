// The ST and PIL generators as the driver knows them: one per language and
// POU kind that can be translated, and the line analysis of the editor.
#include "generators.h"

#include "driver.h"
#include "pilgenerator.h"
#include "stgenerator.h"

namespace tvcc {

namespace {

template <class Impl>
class UnitGenerator : public Generator
{
public:
    UnitGenerator(CompileContext& context, CodeBuffer& buffer)
        : impl_(&context, &context.calls, &buffer)
    {}

    bool compilePou(PouInfo& pou, const std::string& projectPath) override
    {
        if constexpr (std::is_base_of_v<StGenerator, Impl>)
            return impl_.compileSource(&pou, projectPath);
        else
            return impl_.compilePou(&pou, projectPath);
    }

private:
    Impl impl_;
};

template <class Impl>
GeneratorFactory factoryOf()
{
    return [](CompileContext& context, CodeBuffer& buffer) -> std::unique_ptr<Generator> {
        return std::make_unique<UnitGenerator<Impl>>(context, buffer);
    };
}

// The library's own generators are there from load on.
const bool registered = (registerBuiltInGenerators(), true);

}  // namespace

void registerBuiltInGenerators()
{
    registerGenerator(PouLanguage::ST, PouKind::Program, factoryOf<StProgramGenerator>());
    registerGenerator(PouLanguage::ST, PouKind::Function, factoryOf<StFunctionGenerator>());
    registerGenerator(PouLanguage::ST, PouKind::FB, factoryOf<StFBGenerator>());
    registerGenerator(PouLanguage::PIL, PouKind::Program, factoryOf<PilProgramGenerator>());
    registerGenerator(PouLanguage::PIL, PouKind::SubProgram, factoryOf<PilSubProgramGenerator>());
    registerLineAnalyzer([](CompileContext& context, CodeBuffer& buffer, PouInfo& pou, const std::string& projectPath,
                            const std::string& instruction) {
        PilGenerator analyzer(&context, &context.calls, &buffer);
        return analyzer.analyzeLine(&pou, projectPath, instruction);
    });
}

}  // namespace tvcc
