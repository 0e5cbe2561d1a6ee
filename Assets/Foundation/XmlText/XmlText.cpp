/*
 * Parses XML held in memory through libxml2 and hands back plain C++ values; the Document pointer
 * owns the tree, and nodes are only borrowed from it.
 */
#include "Foundation/XmlText/XmlText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

namespace Vorn::XmlText {

void DocumentFree::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

Document ReadDocument(std::string_view text, const char* url) {
    // xmlReadMemory takes its size as an int, so a longer text is refused before the cast could
    // change the number.
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    // No network, no DTD, no entity substitution: the documents come from downloads.
    return Document(xmlReadMemory(text.data(), static_cast<int>(text.size()), url, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

const _xmlNode* RootElement(const Document& document) {
    return document ? xmlDocGetRootElement(document.get()) : nullptr;
}

std::optional<std::string> Attribute(const _xmlNode* node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::nullopt;
    // libxml2 returns an allocated copy, which must be freed once the text has been copied out.
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string TextOf(const _xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    // For " ab ", first is 1 and the last kept index 2, so the length is 2 - 1 + 1 = 2. The view
    // still points into the caller's text.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace Vorn::XmlText
