/*
 * Reads the StructProject.xml of a project, and of the libraries it references, into a
 * ProjectModel. Every label passes through buildLabel, which settles its class, type, flags and
 * offsets before an initial value is read for it. The order of reading matters, because a label of
 * an enumeration type looks up its value type in the groups read before it. Failures in the XML
 * helpers travel as exceptions to loadProject, which logs them and returns false. After loading,
 * findPou looks units up, and pouLabel gives them call labels from the counter they share.
 */
#include "projectmodel.h"

#include "diagnostics.h"
#include "texthelpers.h"

#include <boost/lexical_cast.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstdio>
#include <filesystem>
#include <ostream>

namespace tvcc {

namespace fs = std::filesystem;
using boost::property_tree::ptree;

// The initial value may instead be an address pair or a map of member addresses; for those the
// result refers to a static empty string, so the reference stays valid.
const std::string& Label::initialText() const
{
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&initialValue);
    return text ? *text : empty;
}

// Names not listed count as a word, INT for example, and the comparison is case-sensitive.
int typeCodeOf(const std::string& typeName)
{
    if (typeName == "BOOL")
        return ValueBool;
    if (typeName == "DWORD")
        return ValueDWord;
    if (typeName == "REAL" || typeName == "FLOAT")
        return ValueReal;
    return ValueWord;
}

int declClassOf(const std::string& text)
{
    // The position plus one is the class code, so the order must match the Decl constants:
    // VAR_INPUT at index 4 gives 5.
    static const char* const names[] = {"VAR_GLOBAL", "VAR_GLOBAL_CONSTANT", "VAR",        "VAR_CONSTANT",
                                        "VAR_INPUT",  "VAR_OUTPUT",          "VAR_IN_OUT", "RESULT"};
    for (int i = 0; i < 8; ++i)
        if (text == names[i])
            return i + 1;
    return DeclUnknown;
}

int typeClassOf(const std::string& text)
{
    if (text == "T")
        return ClassStruct;
    if (text == "F")
        return ClassFbInstance;
    if (text == "E")
        return ClassEnum;
    return ClassElementary;
}

// Finds the group that readEnumerations stored under the marked name, so enumerations must be read
// before the labels that use them. The first match wins, which puts a project's own enumeration
// ahead of a library's; an unknown one gives 0.
int enumerationCode(const ProjectModel& model, const std::string& typeClassText, const std::string& typeText)
{
    if (typeClassText != "E")
        return 0;
    for (const LabelGroup& g : model.labelGroups)
        if (g.name == "@@enum@@" + typeText)
            return g.code;
    return 0;
}

namespace {

// Project descriptions nest a few levels (members of structures in structures);
// the XML reader recurses per level, so a damaged file must not go arbitrarily deep.
constexpr int maxDescriptionNesting = 256;

// Throws on empty text or trailing characters, as in 12px. readOffsets catches this itself;
// elsewhere during loading it ends the whole load.
int number(const std::string& text)
{
    return boost::lexical_cast<int>(text);
}

// The fallback applies only to an absent attribute: one that is present but empty yields empty
// text, which number refuses.
std::string attr(const ptree& node, const char* name, const char* fallback = "")
{
    return node.get<std::string>(std::string("<xmlattr>.") + name, fallback);
}

// Which offset is filled depends on label.type, so the type must be set first. A BOOL takes a bit
// offset, a structure or block instance a pair of bits and words, anything else a word offset. A
// bad number is logged and the load goes on.
void readOffsets(Label& label, const std::string& offsetText)
{
    if (offsetText.empty())
        return;
    try {
        if (label.type.type == ValueBool) {
            label.bitOffset = number(offsetText);
        } else if (label.type.typeClass == ClassStruct || label.type.typeClass == ClassFbInstance) {
            // Either half of the pair may be left out and counts as 0: ",12" becomes "0,12", for
            // bit 0 and word 12, and "3," becomes "3,0".
            std::string text = offsetText;
            if (text.front() == ',')
                text.insert(0, "0");
            if (text.back() == ',')
                text += "0";
            const auto parts = splitText(text, ",");
            if (parts.size() == 2) {
                label.bitOffset = number(parts[0]);
                label.wordOffset = number(parts[1]);
            }
        } else {
            label.wordOffset = number(offsetText);
        }
    } catch (const boost::bad_lexical_cast&) {
        logStream() << "label addr align error!" << std::endl;
    }
}

// Flattens nested members into upper-case dotted paths: B inside A is stored as A.B. UserAddr is
// preferred to Addr, and a member with an address of its own is not searched for nested ones.
void readMemberAddresses(const ptree& memberList, const std::string& enclosing, std::map<std::string, std::string>& out)
{
    for (const auto& child : memberList) {
        if (child.first != "Member")
            continue;
        const std::string name = attr(child.second, "Name");
        const std::string path = enclosing.empty() ? name : enclosing + "." + name;
        std::string text = attr(child.second, "UserAddr");
        if (text.empty())
            text = attr(child.second, "Addr");
        if (!text.empty())
            out[toUpperCopy(path)] = text;
        else if (auto nested = child.second.get_child_optional("MemberList"))
            readMemberAddresses(*nested, path, out);
    }
}

// Needs label.type and label.mode to be set. Structures and block instances get a member map in
// mode 1 and otherwise the two halves of Addr; other labels get a single text.
void readInitialValue(const ptree& element, Label& label)
{
    if (label.type.typeClass == ClassStruct || label.type.typeClass == ClassFbInstance) {
        if (label.mode == 1) {
            std::map<std::string, std::string> members;
            if (auto list = element.get_child_optional("MemberList"))
                readMemberAddresses(*list, std::string(), members);
            label.initialValue = std::move(members);
            return;
        }
        const auto parts = splitText(attr(element, "Addr"), ",");
        if (parts.size() == 2)
            label.initialValue = std::make_pair(parts[0], parts[1]);
        else
            ErrorDesc(21901, 0, 0, "address align error", std::string()).report();
        return;
    }
    std::string text = attr(element, "UserAddr");
    if (text.empty())
        text = attr(element, "Addr");
    // A constant's text becomes an operand according to its type: 5 turns into K5 for a word, and
    // 1.5 into E1.5 for a real.
    if (label.type.flags & FlagConst) {
        switch (label.type.type) {
        // TRUE in any case, as the language writes it: a constant declared true must not be off.
        case ValueBool: text = (toUpperCopy(text) == "TRUE" || text == "1") ? "SM8000" : "SM8001"; break;
        case ValueWord:
        case ValueDWord: text = "K" + text; break;
        case ValueReal: text = "E" + text; break;
        default: break;
        }
    }
    label.initialValue = text;
}

// Labels keep the order of the description, on which the positional arguments of calls rest.
std::vector<Label> readLabels(const ProjectModel& model, const ptree& labelList, bool withInitialValues)
{
    std::vector<Label> labels;
    for (const auto& child : labelList) {
        if (child.first != "Label")
            continue;
        const ptree& e = child.second;
        const std::string typeClass = attr(e, "TypeClass");
        const std::string type = attr(e, "Type");
        Label label =
            buildLabel(attr(e, "Class"), attr(e, "Name"), type, attr(e, "ArraySize", "0"), typeClass,
                       number(attr(e, "Mode", "0")) & 0xFF, attr(e, "Off"), enumerationCode(model, typeClass, type));
        if (withInitialValues)
            readInitialValue(e, label);
        labels.push_back(std::move(label));
    }
    return labels;
}

// Turns each enumeration into a group of global constants whose initial value is K followed by the
// member's value, K3 for 3. One without a MemberList makes no group, so enumerationCode finds
// nothing for its labels.
void readEnumerations(ProjectModel& model, const ptree& root, const std::string& owner)
{
    auto list = root.get_child_optional("EnumerateList");
    if (!list)
        return;
    for (const auto& child : *list) {
        if (child.first != "Enumerate")
            continue;
        auto members = child.second.get_child_optional("MemberList");
        if (!members)
            continue;
        LabelGroup group;
        const std::string name = attr(child.second, "Name");
        group.name = "@@enum@@" + name;
        group.owner = owner;
        group.code = typeCodeOf(attr(child.second, "Type", "WORD"));
        for (const auto& m : *members) {
            if (m.first != "Member")
                continue;
            Label label = buildLabel("VAR_GLOBAL_CONSTANT", attr(m.second, "Name"), name, "0", "E", 0, "0", group.code);
            label.initialValue = "K" + attr(m.second, "Value", "0");
            group.labels.push_back(std::move(label));
        }
        model.labelGroups.push_back(std::move(group));
    }
}

void readPous(ProjectModel& model, const ptree& root, const char* listName, const char* childName, PouKind kind,
              const fs::path& folder)
{
    auto list = root.get_child_optional(listName);
    if (!list)
        return;
    for (const auto& child : *list) {
        if (child.first != childName)
            continue;
        PouInfo pou;
        pou.name = attr(child.second, "Name");
        pou.kind = kind;
        pou.language = attr(child.second, "Lang", "ST") == "ST" ? PouLanguage::ST : PouLanguage::PIL;
        // The counter is shared by all units, so that no two draw the same call label.
        pou.labelCounter = model.labelCounter;
        // The name becomes part of the source path, so one that is not a plain file name drops the
        // unit while the load goes on.
        if (!isSafeFileName(pou.name)) {
            logStream() << "POU name '" << pou.name << "' is no file name; POU skipped" << std::endl;
            continue;
        }
        pou.sourcePath = (folder / (pou.name + (pou.language == PouLanguage::ST ? ".st" : ".pil"))).string();
        model.pous.push_back(std::move(pou));
        if (auto labels = child.second.get_child_optional("LabelList"))
            model.pous.back().labels = readLabels(model, *labels, kind != PouKind::FB);
    }
}

void readStructs(ProjectModel& model, const ptree& root)
{
    auto list = root.get_child_optional("StructList");
    if (!list)
        return;
    for (const auto& child : *list) {
        if (child.first != "Struct")
            continue;
        StructInfo info;
        info.name = attr(child.second, "Name");
        std::string size = attr(child.second, "Size", "0,0");
        if (!size.empty() && size.front() == ',')
            size.insert(0, "0");
        if (!size.empty() && size.back() == ',')
            size += "0";
        int bits = 0, words = 0;
        // A size with one number, such as 16, sets the bits and leaves the words at 0; with no
        // number both stay 0.
        if (std::sscanf(size.c_str(), "%d,%d", &bits, &words) < 1)
            bits = 0;
        info.bitSize = bits;
        info.wordSize = words;
        info.align = number(attr(child.second, "Align", "1"));
        if (auto members = child.second.get_child_optional("MemberList")) {
            for (const auto& m : *members) {
                if (m.first != "Member")
                    continue;
                StructMember member;
                member.type = TypeDesc(ClassElementary, typeCodeOf(attr(m.second, "Type")),
                                       number(attr(m.second, "ArraySize", "0")), std::string(), 0);
                member.offset = number(attr(m.second, "Off", "0"));
                const std::string memberName = toUpperCopy(attr(m.second, "Name"));
                // A repeated member keeps its first place in the order but takes the later
                // definition.
                if (!info.members.count(memberName))
                    info.memberOrder.push_back(memberName);
                info.members[memberName] = member;
            }
        }
        model.structs[toUpperCopy(info.name)] = std::move(info);
    }
}

ptree readRoot(const fs::path& file)
{
    refuseDeepXmlFile(file.string(), maxDescriptionNesting);
    ptree document;
    boost::property_tree::read_xml(file.string(), document);
    // Throws when the document has no StructProject root, which loadProject turns into a failed
    // load.
    return document.get_child("StructProject");
}

}  // namespace

// Accepts a name only as a single path component: no separators, not . or .., and no NUL, at which
// C file functions would cut the name short.
bool isSafeFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Elementary labels get their value type from the type name and leave the stored name empty. The
// other classes keep the upper-case name, and of these only enumerations get a value type, taken
// from enumCode.
Label buildLabel(const std::string& classText, const std::string& nameText, const std::string& typeText,
                 const std::string& arraySizeText, const std::string& typeClassText, int mode,
                 const std::string& offsetText, int enumCode)
{
    Label label;
    label.declClass = declClassOf(classText);
    label.name = toUpperCopy(nameText);
    const int typeClass = typeClassOf(typeClassText);
    std::string typeName;
    int valueType = ValueNone;
    if (typeClass == ClassElementary) {
        valueType = typeCodeOf(typeText);
    } else {
        typeName = toUpperCopy(typeText);
        valueType = typeClass == ClassEnum ? enumCode : ValueNone;
    }
    const bool constant = label.declClass == DeclVarGlobalConstant || label.declClass == DeclVarConstant;
    label.type = TypeDesc(typeClass, valueType, number(arraySizeText), typeName, constant ? FlagConst : 0);
    label.mode = mode;
    readOffsets(label, offsetText);
    return label;
}

// A missing description returns false without touching error. An exception is logged, copied to
// error if one was given, and also returns false; the model then keeps whatever was read before
// the failure.
bool loadProject(ProjectModel& model, const std::string& projectPath, const std::string& baseDir, std::string* error)
{
    *model.labelCounter = 1024;
    model.projectPath = projectPath;
    model.pous.clear();
    model.labelGroups.clear();
    model.currentPou = nullptr;
    model.currentPouName.clear();
    const fs::path file = fs::path(projectPath) / "StructProject.xml";
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    try {
        const ptree root = readRoot(file);
        readEnumerations(model, root, "@@local@@");
        readPous(model, root, "ProgramList", "Program", PouKind::Program, projectPath);
        readPous(model, root, "SubProgramList", "SubProgram", PouKind::SubProgram, projectPath);
        readPous(model, root, "IntProgramList", "SubProgram", PouKind::SubProgram, projectPath);
        readPous(model, root, "FunctionList", "Function", PouKind::Function, projectPath);
        readPous(model, root, "FBList", "FB", PouKind::FB, projectPath);
        if (auto globals = root.get_child_optional("GlobalList")) {
            for (const auto& child : *globals) {
                if (child.first != "Global")
                    continue;
                auto labels = child.second.get_child_optional("LabelList");
                if (!labels)
                    continue;
                LabelGroup group;
                group.name = attr(child.second, "Name", "global_label");
                group.owner = "@@local@@";
                group.labels = readLabels(model, *labels, true);
                model.labelGroups.push_back(std::move(group));
            }
        }
        readStructs(model, root);
        if (auto references = root.get_child_optional("ReferenceList")) {
            for (const auto& child : *references) {
                if (child.first != "Reference")
                    continue;
                const std::string name = attr(child.second, "Name");
                if (!isSafeFileName(name)) {
                    logStream() << "reference '" << name << "' is no folder name; skipped" << std::endl;
                    continue;
                }
                // A library contributes only its enumerations, structures and function blocks; its
                // programs, functions and global labels are not read. A reference without a
                // description is passed over without a message.
                const fs::path folder = fs::path(baseDir) / name;
                if (!fs::exists(folder / "StructProject.xml", ec))
                    continue;
                const ptree library = readRoot(folder / "StructProject.xml");
                readEnumerations(model, library, name);
                readStructs(model, library);
                readPous(model, library, "FBList", "FB", PouKind::FB, folder);
            }
        }
        return true;
    } catch (const std::exception& e) {
        logStream() << e.what() << std::endl;
        if (error)
            *error = e.what();
        return false;
    }
}

// Names match in any case and the first match wins, so a project's own block hides a library's of
// the same name. The pointer leads into model.pous and must not be kept once that vector changes.
PouInfo* findPou(ProjectModel& model, const std::string& name)
{
    const std::string key = toUpperCopy(name);
    for (PouInfo& pou : model.pous)
        if (toUpperCopy(pou.name) == key)
            return &pou;
    return nullptr;
}

// Repeated calls give the same label, because a drawn one is kept in callLabel. After a load the
// first unit to draw one gets P1024, the next P1025.
std::string pouLabel(PouInfo& pou)
{
    // Interrupt entries I0 to I999 are their own labels.
    if (pou.name.size() > 1 && pou.name[0] == 'I' && isDecimalDigits(pou.name.substr(1))) {
        const std::string digits = pou.name.substr(1);
        // Leading zeros do not count toward the three digits: I0010 keeps its name, while I1000
        // gets a P label.
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos || digits.size() - first <= 3)
            return pou.name;
    }
    if (!pou.callLabel.empty())
        return pou.callLabel;
    pou.callLabel = "P" + std::to_string((*pou.labelCounter)++);
    return pou.callLabel;
}

}  // namespace tvcc
