/*
 * Resolves a keyed text to its current translation and moves its three fields through libxml2's
 * streaming XML writer and reader. Reading passes attributes, bare text and child elements through
 * Keep, which uses one Found per call to settle which source fills a field. Writing emits just the
 * child elements, so the surrounding element is left to the caller.
 */
#include "Localization/LocalizedString.h"

#include "Localization/Strings.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cstring>

namespace Vorn::Localization {

namespace {

const char* Chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

// Owns a string the reader hands out.
std::string Take(xmlChar* text) {
    // A null string becomes an empty value. The reader hands over ownership of these strings, so
    // each must be released with xmlFree.
    std::string value = text ? Chars(text) : "";
    xmlFree(text);
    return value;
}

// Tracked apart from the fields because an empty value also counts as an occurrence: after id="" a
// later id child is ignored.
struct Found {
    bool context = false, id = false, comment = false;
};

void Keep(LocalizedString& s, Found& found, const char* name, std::string value) {
    if (std::strcmp(name, "context") == 0 && !found.context) {
        s.context = std::move(value);
        found.context = true;
    } else if (std::strcmp(name, "id") == 0 && !found.id) {
        s.id = std::move(value);
        found.id = true;
    } else if (std::strcmp(name, "comment") == 0 && !found.comment) {
        s.comment = std::move(value);
        found.comment = true;
    }
}

bool IsTextNode(int type) {
    return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA;
}

} // namespace

std::string LocalizedString::ToString() const {
    const Text text =
        context.empty() ? Strings::Get(Id()) : Strings::GetParticular(Context(), Id());
    return text.value_or(std::string());
}

bool LocalizedString::WriteXml(_xmlTextWriter* writer) const {
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string*>{"context", &context},
          {"id", &id},
          {"comment", &comment}}) {
        if (value->empty())
            continue;
        if (xmlTextWriterWriteElement(writer, BAD_CAST name, BAD_CAST value->c_str()) < 0)
            return false;
    }
    return true;
}

bool LocalizedString::ReadXml(_xmlTextReader* reader) {
    Found found;
    for (const char* name : {"context", "id", "comment"}) {
        xmlChar* value = xmlTextReaderGetAttribute(reader, BAD_CAST name);
        if (value != nullptr)
            Keep(*this, found, name, Take(value));
    }
    const int depth = xmlTextReaderDepth(reader);
    if (xmlTextReaderIsEmptyElement(reader) == 1)
        return xmlTextReaderRead(reader) >= 0;
    int status = xmlTextReaderRead(reader);
    bool textSeen = false;
    while (status == 1) {
        const int type = xmlTextReaderNodeType(reader);
        // An end tag has the depth of its start tag, so a nested element's end cannot finish the
        // loop. A read result of 0 means the document ended right after the element, which still
        // succeeds.
        if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(reader) == depth)
            return xmlTextReaderRead(reader) >= 0;
        if (IsTextNode(type) && !textSeen) {
            // Text content: the id itself.
            textSeen = true;
            Keep(*this, found, "id", Take(xmlTextReaderValue(reader)));
            status = xmlTextReaderRead(reader);
        } else if (type == XML_READER_TYPE_ELEMENT) {
            const std::string name = Chars(xmlTextReaderConstLocalName(reader));
            if (name == "context" || name == "id" || name == "comment")
                Keep(*this, found, name.c_str(), Take(xmlTextReaderReadString(reader)));
            // Reading the string left the reader on the child, so this steps over its whole
            // subtree and its text is not taken for the id.
            status = xmlTextReaderNext(reader);
        } else {
            status = xmlTextReaderRead(reader);
        }
    }
    return false;
}

} // namespace Vorn::Localization
