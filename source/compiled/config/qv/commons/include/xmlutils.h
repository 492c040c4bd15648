#pragma once

#include <pugixml.hpp>

#include <list>
#include <string>

namespace commons {

// Reading of the module description files. Keeps no state: every call opens, reads and
// closes its file; errors leave as exceptions.
class XmlUtils
{
public:
    // The parsed document; std::runtime_error "open failed: <path>" or
    // "parse failed: <path>".
    static pugi::xml_document loadXML(std::string path);
    // The element nodes the query selects from node, in result order; attributes are
    // dropped. An invalid query throws pugi::xpath_exception.
    static std::list<pugi::xml_node> nodes(pugi::xml_node node, std::string xpath);
};

} // namespace commons
