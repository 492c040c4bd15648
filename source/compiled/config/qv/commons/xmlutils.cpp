/*
 * Loads an XML file with pugixml and runs XPath queries on its nodes. The nodes returned are
 * handles into the document, so the document from loadXML must be kept alive while they are used.
 */
#include "xmlutils.h"

#include <fstream>
#include <stdexcept>

namespace commons {

pugi::xml_document XmlUtils::loadXML(std::string path)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error("open failed: " + path);
    pugi::xml_document doc;
    // pugixml works out the encoding from the raw bytes, hence the binary mode above.
    const pugi::xml_parse_result result = doc.load(in, pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw std::runtime_error("parse failed: " + path);
    in.close();
    return doc;
}

std::list<pugi::xml_node> XmlUtils::nodes(pugi::xml_node node, std::string xpath)
{
    std::list<pugi::xml_node> out;
    const pugi::xpath_node_set set = node.select_nodes(xpath.c_str());
    for (const pugi::xpath_node &n : set)
        if (n.node() && !n.attribute())
            out.push_back(n.node());
    return out;
}

} // namespace commons
