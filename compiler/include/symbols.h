// What the generators ask about operand texts: labels of the project, the
// register table of constants and addresses, temporaries and jump labels,
// all held by one compile context.
#pragma once

#include "calls.h"
#include "coretables.h"
#include "projectmodel.h"

#include <bitset>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tvcc {

class FunctionTable;

// Path helpers over operand texts such as A.B[I].C.
std::string baseName(const std::string& text);
bool splitIndex(const std::string& text, std::string* base, std::string* index);
void splitPath(const std::string& operand, std::vector<std::string>& components, std::string* secondIndex,
               std::string* lastIndex);
std::string joinPath(const std::vector<std::string>& components, const std::string& secondIndex,
                     const std::string& lastIndex);
bool isTempName(const std::string& text);
std::string registerName(int index);

// The line that writes the arithmetic flags of a folded addition or subtraction (or of
// the subtraction in a remainder): its ADD or SUB, with the operands of each width, is
// written for the width the constant is used at.
struct FlagLine
{
    int line = -1;
    char op = '+';
    long long wordA = 0;
    long long wordB = 0;
    long long dwordA = 0;
    long long dwordB = 0;
};

// An integer constant of structured text as the instructions of each width see it: the
// value a chain of 16-bit instructions stores and the value of the 32-bit ones. A literal
// beyond 16 bits has no 16-bit value; its text and position are kept for the error.
struct ConstantWidths
{
    long long word = 0;
    long long dword = 0;
    bool fitsWord = true;
    std::string literal;  // the first literal that does not fit 16 bits
    int line = 0;
    int column = 0;
    // The flag lines of the operators folded into the value, in the order they were met.
    std::vector<FlagLine> flagLines;
};

// Constants and device addresses of one compilation, named "$" + index. The
// first 15 entries are fixed; every other request appends a new entry.
class RegisterTable
{
public:
    static constexpr int RegisterClass = 9;

    void reset();
    // A constant typed WORD when it fits 16 bits (its text the 16-bit value), else DWORD.
    std::string widthConstant(const ConstantWidths& widths);
    // The widths of a constant made by widthConstant; null for any other entry.
    const ConstantWidths* widthsOf(const std::string& name) const;
    std::string intConstant(const std::string& text, bool checked);
    std::string intConstantOf(int n);
    std::string realConstant(const std::string& text);
    std::string stringConstant(const std::string& text);
    std::string address(const std::string& text, bool checked);
    std::string operand(const std::string& text, bool checked);
    Label* find(const std::string& name);
    const std::vector<Label>& entries() const { return entries_; }

private:
    std::string append(const std::string& name, const std::string& value, int type, int flags, bool checked);
    std::vector<Label> entries_;
    std::map<std::string, ConstantWidths> widths_;
    bool fixedNames_ = false;
};
using LiteralPool = RegisterTable;

struct TempEntry
{
    TypeDesc type;
    int slot = -1;     // first occupied slot of its window; -1 while unplaced
    int useCount = 0;  // operands that named it when lines were added
    int usesSeen = 0;  // operands met while the instruction list is written
    int slotsTaken = 0;
    bool rangeReported = false;  // its address left the device range once already
};

// The temporaries of the POU being compiled and their two 256-slot windows
// in the bit area B and the word area W.
class TempTable
{
public:
    static constexpr int WindowSlots = 256;

    void reset(int base);
    std::string add(const TypeDesc& type);
    std::string tempName() const;
    void removeLast();
    std::vector<TempEntry>& entries() { return entries_; }
    const std::vector<TempEntry>& entries() const { return entries_; }

    void saveBases();
    void restoreBases();

    // Places an entry at its first use; false when its window has no room.
    bool place(TempEntry& entry);
    void release(TempEntry& entry);

    int bitBase = 0;
    int wordBase = 0;
    int initialBase = 0;
    int bitMax = 0;
    int wordMax = 0;

private:
    std::vector<TempEntry> entries_;
    std::vector<int> bitStack_, wordStack_;
    std::bitset<WindowSlots> bitMap_, wordMap_;
};

int slotSize(int valueType);

// One run's context: the project, the register table, the temporaries and
// the counters shared by every POU compiled in the run.
class CompileContext
{
public:
    CompileContext(std::string projectPath, std::string baseDir, const FunctionTable* functions);
    CompileContext(const CompileContext&) = delete;
    CompileContext& operator=(const CompileContext&) = delete;

    std::string projectPath;
    ProjectModel project;
    std::string baseDir;
    std::filesystem::path outputFolder;
    int temporaryBase = 0;
    const FunctionTable* functions;

    int nextJumpLabel = 2048;
    TypeDesc noneType{ClassElementary, ValuePlaceholder, 0, std::string(), 0};
    TempTable temporaries;
    RegisterTable registers;
    int indexRegistersUsed = 0;
    CallStack calls;

    Label* findLabel(const std::vector<std::string>& components, std::size_t& consumed);
    TypeDesc typeOf(const std::string& operand);
    TypeDesc memberType(const TypeDesc& structType, const std::string& member, const std::string& operand);
    bool constantValue(const std::string& name, int& value);
    bool constantIndex(const std::string& operand, std::string& base, int& value);
    std::string newTemp(const TypeDesc& type);
    int tempIndex(const std::string& text, int* elementIndex);
    TempEntry* findTemp(const std::string& text);
    std::string newJumpLabel();
};

// The element name + "[" + the register name of the constant index + "]".
std::string indexedElementText(RegisterTable& registers, const std::string& element, int index);

// Lookups in the project description (current POU first, then the globals).
Label* findProjectLabel(ProjectModel& model, const std::string& name);
Label* resolvePath(ProjectModel& model, const std::vector<std::string>& components, std::size_t& consumed);
const StructInfo* findStruct(const ProjectModel& model, const std::string& typeName);
Label* findPouLabel(PouInfo& pou, const std::string& name);

}  // namespace tvcc
