/*
 * Resolves the target of a call, names its inputs and result, and writes the call into a
 * CodeBuffer. CallStack::push picks the target and opens a CallFrame; appendCall then emits the
 * line and stores the result temp in that frame, so resultName can return the temp only
 * afterwards. For function blocks, appendInlined copies a body and moves the labels found in the
 * rename map under the instance name.
 */
#include "calls.h"

#include "functiontable.h"
#include "projectmodel.h"
#include "symbols.h"

namespace tvcc {

CallFrame::CallFrame(PouInfo* callee_)
    : callee(callee_)
{
    // renameOf looks only at the keys, so each label of a function block is entered with an empty
    // text; other callees leave the map empty.
    if (callee && callee->kind == PouKind::FB)
        for (const Label& l : callee->labels)
            renames.emplace(l.name, std::string());
}

std::string CallFrame::calleeName() const
{
    if (entry)
        return entry->name;
    if (!callee)
        return "<NONE>";
    if (callee->kind == PouKind::Function)
        return pouLabel(*callee);
    return callee->name;
}

std::string CallFrame::inputName(int n) const
{
    if (!callee)
        return "<NONE>";
    // n counts from 0 over the input labels alone: with IN1, a local and IN2 declared in that
    // order, n = 1 gives IN2.
    int seen = 0;
    for (const Label& l : callee->labels) {
        if (l.declClass != DeclVarInput)
            continue;
        if (seen++ == n)
            return "/" + callee->name + "/" + l.name;
    }
    return "<NONE>";
}

std::string CallFrame::resultName() const
{
    if (callee && callee->kind == PouKind::Function) {
        for (const Label& l : callee->labels)
            if (l.declClass == DeclResult)
                return "/" + callee->name + "/" + l.name;
        return "<NONE>";
    }
    // A table function has no result label; its value lives in the temp that appendCall stored.
    if (entry && entry->ret != 0 && !resultTemp.empty())
        return resultTemp;
    return "<NONE>";
}

bool CallFrame::hasEnable() const
{
    return entry && entry->en;
}

CallFrame* CallStack::push(const std::string& name)
{
    // An instance label is tried first, then a POU, then the function table, so a project POU
    // hides a table function of the same name. A label that is no instance of a known function
    // block falls through to the POU search.
    if (Label* label = findProjectLabel(*project_, name)) {
        if (label->type.typeClass == ClassFbInstance) {
            PouInfo* block = findPou(*project_, label->type.typeName);
            if (block && block->kind == PouKind::FB) {
                frames_.emplace_back(block);
                frames_.back().instanceName = name;
                return &frames_.back();
            }
        }
    }
    PouInfo* pou = findPou(*project_, name);
    if (!pou) {
        const FunctionInfo* entry = functions_ ? functions_->find(name) : nullptr;
        if (!entry)
            return nullptr;
        frames_.emplace_back(nullptr);
        frames_.back().entry = entry;
        return &frames_.back();
    }
    if (pou->kind == PouKind::Program)
        return nullptr;
    frames_.emplace_back(pou);
    return &frames_.back();
}

void CallStack::pop()
{
    if (!frames_.empty())
        frames_.pop_back();
}

TypeDesc resultType(const FunctionInfo& entry)
{
    const int type = entry.ret >= ValueBool && entry.ret <= ValueReal ? entry.ret : ValueNone;
    return TypeDesc(ClassElementary, type, 0, std::string(), 0);
}

int appendCall(CodeBuffer& buffer, CallFrame& frame, CodeLine tokens)
{
    bool hasResult = false;
    if (frame.callee && frame.callee->kind == PouKind::Function) {
        for (const Label& l : frame.callee->labels)
            hasResult = hasResult || l.declClass == DeclResult;
    } else {
        hasResult = frame.entry && frame.entry->ret != 0;
    }
    if (!hasResult)
        return buffer.append(tokens);
    frame.resultTemp = buffer.context().newTemp(frame.entry ? resultType(*frame.entry) : TypeDesc());
    // With fmt 1 the result is not an operand: an OUT after the call line stores it in the temp.
    // Otherwise the temp becomes the last operand.
    if (frame.entry && frame.entry->fmt == 1) {
        buffer.append(tokens);
        return buffer.append({"OUT", frame.resultTemp});
    }
    tokens.push_back(frame.resultTemp);
    return buffer.append(tokens);
}

bool renameOf(const std::map<std::string, std::string>& renames, const std::string& text)
{
    return renames.count(baseName(text.substr(0, text.find('.')))) != 0;
}

void appendInlined(CodeBuffer& buffer, const CodeBuffer& source, const std::map<std::string, std::string>& renames,
                   const std::string& instanceName)
{
    for (const CodeLine& line : source.lines()) {
        if (line.empty())
            continue;
        CodeLine copy{line[0]};
        const bool comment = isCommentLine(line);
        for (std::size_t k = 1; k < line.size(); ++k) {
            const std::string& t = line[k];
            if (t.empty() || comment) {
                copy.push_back(t);
                continue;
            }
            std::vector<std::string> components;
            std::string second, last;
            splitPath(t, components, &second, &last);
            // Only the first component can be a label of the block; later ones are members below
            // it. Indexes are tested separately, so in instance TMR1 the operand A[N] becomes
            // TMR1.A[TMR1.N] when A and N are both labels.
            if (!components.empty() && renameOf(renames, components[0]))
                components[0] = instanceName + "." + components[0];
            if (!second.empty() && renameOf(renames, second))
                second = instanceName + "." + second;
            if (!last.empty() && renameOf(renames, last))
                last = instanceName + "." + last;
            copy.push_back(joinPath(components, second, last));
        }
        buffer.add(std::move(copy));
    }
}

}  // namespace tvcc
