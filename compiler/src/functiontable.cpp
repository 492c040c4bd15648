/*
 * Loads the instruction table from XML into a map keyed by upper-case name, so that lookups ignore
 * case. loadFunctionTable() compares the file's bytes with those of the last table read and copies
 * that table on a match; otherwise readTable() walks the groups and functions and the result is
 * kept for the next call. A missing file or a parse error comes out as FunctionTableError, with
 * the caller's table left empty.
 */
#include "functiontable.h"

#include "coretables.h"
#include "texthelpers.h"

#include <boost/lexical_cast.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace tvcc {

const char* const functionTableNotFoundText = "Error: 找不到指令表";
const char* const functionTableFormatText = "Error: 指令表格式错误";
const char* const functionTableFileName = "functionTable.xml";

using boost::property_tree::ptree;

const FunctionInfo* FunctionTable::find(const std::string& name) const
{
    // The pointer refers to the table's own entry, so it must not be used after the table is
    // cleared or loaded again.
    auto it = entries_.find(toUpperCopy(name));
    return it == entries_.end() ? nullptr : &it->second;
}

void FunctionTable::insert(FunctionInfo info)
{
    // The key is taken before the move empties info.name. Names that differ only in case share one
    // entry, and the last one read wins.
    std::string key = toUpperCopy(info.name);
    entries_[key] = std::move(info);
}

int parseValueType(const std::string& name)
{
    if (name == "BOOL")
        return ValueBool;
    if (name == "WORD")
        return ValueWord;
    if (name == "DWORD")
        return ValueDWord;
    if (name == "REAL" || name == "FLOAT")
        return ValueReal;
    if (name == "ANY")
        return ValueAny;
    // Names are compared with case, and an unknown or empty one gives ValueNone rather than an
    // error.
    return ValueNone;
}

namespace {

std::string attribute(const ptree& node, const char* name, const char* fallback)
{
    return node.get<std::string>(std::string("<xmlattr>.") + name, fallback);
}

// Optional sign and digits only, within 32 bits; anything else aborts the load.
int integerAttribute(const ptree& node, const char* name, const char* fallback)
{
    // The fallback serves only a missing attribute: one that is present but empty, or written as
    // "0x10", makes lexical_cast throw.
    return boost::lexical_cast<int>(attribute(node, name, fallback));
}

bool isMarkupChild(const std::string& key)
{
    // Attributes and comments are children in the tree; they are no parameters.
    return key == "<xmlattr>" || key == "<xmlcomment>";
}

FunctionParam readParameter(const ptree& node)
{
    static const std::pair<const char*, int> kinds[] = {
        {"alwaysTrue", FlagAlwaysTrue}, {"isConst", FlagConst},     {"isCntCoil", FlagCntCoil},
        {"isCnt32Coil", FlagCnt32Coil}, {"isTmrCoil", FlagTmrCoil}, {"isPLabel", FlagPLabel},
        {"isILabel", FlagILabel},
    };
    FunctionParam param;
    param.name = attribute(node, "name", "");
    // Keeps the low 16 bits as a signed number: 65535 is stored as -1, 65538 as 2.
    param.arraySize = static_cast<std::int16_t>(integerAttribute(node, "arraySize", "0") & 0xFFFF);
    param.type = parseValueType(attribute(node, "type", ""));
    param.replace = integerAttribute(node, "replace", "-1");
    // kind holds a single flag, so with several attributes set the one latest in the list stays:
    // alwaysTrue with isPLabel gives FlagPLabel.
    for (const auto& k : kinds)
        if (integerAttribute(node, k.first, "0") != 0)
            param.kind = k.second;
    return param;
}

void readTable(FunctionTable& table, const std::string& path)
{
    // The XML reader recurses per element level; the table has three.
    refuseDeepXmlFile(path, 64);
    ptree document;
    boost::property_tree::read_xml(path, document);
    // Throws when the root element has another name, which the caller turns into the format error.
    const ptree& root = document.get_child("functionTable");
    for (const auto& group : root) {
        if (group.first != "group")
            continue;
        for (const auto& function : group.second) {
            if (function.first != "function")
                continue;
            const ptree& node = function.second;
            FunctionInfo info;
            // Functions without a name all get this key, so only the last of them stays in the
            // table.
            info.name = attribute(node, "name", "@@UNKNOW@@");
            info.realName = attribute(node, "realName", "");
            info.ret = parseValueType(attribute(node, "ret", ""));
            info.en = integerAttribute(node, "en", "0") != 0;
            info.fmt = integerAttribute(node, "fmt", "0");
            // The element is optional; without it the parameter list stays empty. Parameters keep
            // the order of the file.
            if (auto parameters = node.get_child_optional("parameters")) {
                for (const auto& child : *parameters)
                    if (!isMarkupChild(child.first))
                        info.parameters.push_back(readParameter(child.second));
            }
            table.insert(std::move(info));
        }
    }
}

}  // namespace

void loadFunctionTable(FunctionTable& table, const std::string& path)
{
    // Every compile starts with the table, and parsing its XML costs more than many a
    // compile: the table last read is kept, and taken again while the file holds the
    // same bytes.
    struct Known
    {
        std::string path;
        std::string bytes;
        FunctionTable table;
    };
    static std::mutex lock;
    static Known known;

    // Cleared before anything can throw, so no entries of an earlier load survive a failure.
    table.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw FunctionTableError(functionTableNotFoundText);
    std::string bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Empty bytes mean "not known": the kept table is then neither used nor replaced.
        if (in.bad())
            bytes.clear();
    } catch (const std::exception&) {
        // A folder throws from the stream's buffer: the reader below refuses it.
        bytes.clear();
    }
    // Held during parsing too, so a second thread waits and can then take the table just read.
    std::lock_guard<std::mutex> guard(lock);
    if (!bytes.empty() && known.path == path && known.bytes == bytes) {
        table = known.table;
        return;
    }
    try {
        readTable(table, path);
    } catch (const std::exception& e) {
        // Drops the functions inserted before the error.
        table.clear();
        throw FunctionTableError(std::string(functionTableFormatText) + "\r\n" + e.what());
    }
    // Reached only after a successful parse, so a broken file does not push out the table kept
    // before.
    if (!bytes.empty())
        known = Known{path, std::move(bytes), table};
}

}  // namespace tvcc
