// The project description in memory: POUs, labels, label groups and struct
// types, read from "StructProject.xml" of the project and its libraries.
#pragma once

#include "coretables.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tvcc {

enum DeclClass : int {
    DeclUnknown = 0,
    DeclVarGlobal = 1,
    DeclVarGlobalConstant = 2,
    DeclVar = 3,
    DeclVarConstant = 4,
    DeclVarInput = 5,
    DeclVarOutput = 6,
    DeclVarInOut = 7,
    DeclResult = 8,
};

enum class PouKind : int { Program = 0, SubProgram = 1, Function = 2, FB = 3 };
enum class PouLanguage : int { PIL = 0, ST = 1 };

// A device address or value text, a (bit, word) address pair, or the member
// addresses of a structure whose members carry their own.
using InitialValue = std::variant<std::string, std::pair<std::string, std::string>, std::map<std::string, std::string>>;

class Label
{
public:
    virtual ~Label() = default;

    int declClass = DeclUnknown;
    int mode = 0;
    std::string name;
    TypeDesc type;
    InitialValue initialValue{std::string()};
    int wordOffset = 0;
    int bitOffset = 0;

    const std::string& initialText() const;  // empty unless the value is a text
};

struct PouInfo
{
    std::vector<Label> labels;
    std::string name;
    PouKind kind = PouKind::Program;
    PouLanguage language = PouLanguage::ST;
    std::string callLabel;
    std::string sourcePath;
    std::shared_ptr<int> labelCounter;  // the model's shared counter
};

struct StructMember
{
    TypeDesc type;
    int offset = 0;
};

struct StructInfo
{
    std::string name;
    std::unordered_map<std::string, StructMember> members;
    std::vector<std::string> memberOrder;  // member names as the description lists them
    int bitSize = 0;
    int wordSize = 0;
    int align = 1;
};

struct LabelGroup
{
    std::string name;
    std::string owner;
    int code = 0;
    std::vector<Label> labels;
};

class ProjectModel
{
public:
    ProjectModel()
        : labelCounter(std::make_shared<int>(1024))
    {}

    std::vector<PouInfo> pous;
    std::unordered_map<std::string, StructInfo> structs;
    std::vector<LabelGroup> labelGroups;
    std::shared_ptr<int> labelCounter;
    std::string currentPouName;
    PouInfo* currentPou = nullptr;
    std::string projectPath;
};

int typeCodeOf(const std::string& typeName);
int declClassOf(const std::string& text);
int typeClassOf(const std::string& text);
int enumerationCode(const ProjectModel& model, const std::string& typeClassText, const std::string& typeText);

// A label from its declaration texts; throws on an array size that is no number.
Label buildLabel(const std::string& classText, const std::string& nameText, const std::string& typeText,
                 const std::string& arraySizeText, const std::string& typeClassText, int mode,
                 const std::string& offsetText, int enumCode);

// Reads projectPath/StructProject.xml and the referenced libraries under baseDir.
// error, when given, receives the text of a read that stopped on a malformed description.
bool loadProject(ProjectModel& model, const std::string& projectPath, const std::string& baseDir,
                 std::string* error = nullptr);

PouInfo* findPou(ProjectModel& model, const std::string& name);
std::string pouLabel(PouInfo& pou);

// Names from the description become file names; these must stay in their folder.
bool isSafeFileName(const std::string& name);

}  // namespace tvcc
