// Calls in generated code: what a called name resolves to, the frame kept
// while the call is compiled, the call instruction with its result operand,
// and the copy of a compiled function-block body into its caller.
#pragma once

#include "codebuffer.h"
#include "coretables.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tvcc {

struct FunctionInfo;
struct PouInfo;
class ProjectModel;

struct CallFrame
{
    explicit CallFrame(PouInfo* callee = nullptr);

    PouInfo* callee;
    std::map<std::string, std::string> renames;  // callee label -> bound argument text
    std::string resultTemp;
    const FunctionInfo* entry = nullptr;
    std::string instanceName;

    std::string calleeName() const;
    std::string inputName(int n) const;
    std::string resultName() const;
    bool hasEnable() const;
};

class CallStack
{
public:
    CallStack(const FunctionTable* functions, ProjectModel* project)
        : functions_(functions)
        , project_(project)
    {}

    CallFrame* push(const std::string& name);
    void pop();
    CallFrame* top() { return frames_.empty() ? nullptr : &frames_.back(); }
    std::size_t size() const { return frames_.size(); }
    const std::deque<CallFrame>& frames() const { return frames_; }

private:
    const FunctionTable* functions_;
    ProjectModel* project_;
    // A deque keeps the frames in place while nested calls push further ones.
    std::deque<CallFrame> frames_;
};
using CallResolver = CallStack;

TypeDesc resultType(const FunctionInfo& entry);

int appendCall(CodeBuffer& buffer, CallFrame& frame, CodeLine tokens);
bool renameOf(const std::map<std::string, std::string>& renames, const std::string& text);
void appendInlined(CodeBuffer& buffer, const CodeBuffer& source, const std::map<std::string, std::string>& renames,
                   const std::string& instanceName);

}  // namespace tvcc
