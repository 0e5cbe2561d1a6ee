// Vorn.XmlText: what the content readers share over libxml2: a document read from memory
// without network access, DTD loading or entity expansion; attributes and element text as
// strings; trimming. Each reader keeps its own writer (their output forms differ byte for byte).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace Vorn::XmlText {

struct DocumentFree {
    void operator()(_xmlDoc* doc) const;
};
using Document = std::unique_ptr<_xmlDoc, DocumentFree>;

// Null when the text is not well-formed XML (or larger than libxml2 reads at once).
Document ReadDocument(std::string_view text, const char* url);
const _xmlNode* RootElement(const Document& document);

// The attribute without namespace, or none.
std::optional<std::string> Attribute(const _xmlNode* node, const char* name);
// The element's text content (empty for none).
std::string TextOf(const _xmlNode* node);
// Without leading and trailing spaces, tabs and line breaks.
std::string_view Trim(std::string_view text);

} // namespace Vorn::XmlText
