/*
 * Wraps libxml2's streaming reader and writer in small steps that raise XmlException when
 * something fails. Reading is a forward cursor: ReadDocument places the reader on the first node,
 * the body consumes the root element through the Read steps, and the rest of the input is then
 * read to its end. Each Read step leaves the reader on the node after what it consumed, so the
 * steps chain without extra moves. Writing runs the other way: WriteDocument lets the body emit
 * elements into a memory buffer and returns its bytes.
 */
#include "Storage/StorageXml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace Vorn::StorageXml {

namespace {

const char* Chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

[[noreturn]] void Fail(const std::string& what) {
    throw XmlException("There is an error in XML document: " + what);
}

// The libxml2 writer calls return a byte count or -1, so zero counts as success.
void Check(int result) {
    if (result < 0)
        throw XmlException("There is an error writing the XML document");
}

// Text and CDATA are left out on purpose of this list: stray text between elements makes
// MoveToContent fail instead of being dropped.
bool Skippable(int type) {
    return type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
           type == XML_READER_TYPE_COMMENT || type == XML_READER_TYPE_PROCESSING_INSTRUCTION ||
           type == XML_READER_TYPE_XML_DECLARATION || type == XML_READER_TYPE_DOCUMENT_TYPE;
}

// The end of the document (status 0) passes, since consuming the root's last tag may leave nothing
// more to read.
void Advance(Reader* reader) {
    if (xmlTextReaderRead(reader) < 0)
        Fail("malformed");
}

// from_chars takes no leading blank or plus sign. The test on the stop position refuses "1x",
// which stops at the x, and a number too large for Int, such as 99999999999 for 32 bits, gives an
// error instead of wrapping.
template <class Int> void ParseInt(const std::string& text, Int& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        Fail("\"" + text + "\" is not a number");
}

} // namespace

void WriteStartElement(Writer* writer, const char* name) {
    Check(xmlTextWriterStartElement(writer, BAD_CAST name));
}

void WriteEndElement(Writer* writer) {
    Check(xmlTextWriterEndElement(writer));
}

void WriteElementString(Writer* writer, const char* name, const std::string& text) {
    Check(xmlTextWriterWriteElement(writer, BAD_CAST name, BAD_CAST text.c_str()));
}

// Looks at the current node before reading, so a call made while already on an element does not
// move. The node type is NONE both before the first read and past the end; the next read tells the
// two apart.
bool MoveToContent(Reader* reader) {
    for (;;) {
        const int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_END_ELEMENT)
            return true;
        if (type != XML_READER_TYPE_NONE && !Skippable(type))
            Fail("unexpected text");
        const int status = xmlTextReaderRead(reader);
        if (status < 0)
            Fail("malformed");
        if (status == 0)
            return false;
    }
}

// A null name accepts any element. The local name is compared, so a namespace prefix plays no
// part.
bool IsStartElement(Reader* reader, const char* name) {
    return xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
           (name == nullptr || std::strcmp(Chars(xmlTextReaderConstLocalName(reader)), name) == 0);
}

bool IsEndElement(Reader* reader) {
    return xmlTextReaderNodeType(reader) == XML_READER_TYPE_END_ELEMENT;
}

bool IsEmptyElement(Reader* reader) {
    return xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
           xmlTextReaderIsEmptyElement(reader) == 1;
}

bool ReadStartElement(Reader* reader, const char* name) {
    if (!MoveToContent(reader) || !IsStartElement(reader, name))
        Fail(std::string("<") + (name ? name : "element") + "> expected");
    // Asked before Advance, because afterwards the answer would be about the next node. The form
    // <a/> has no end node, so a caller that gets true must not call ReadEndElement; <a></a> gives
    // false and still has its end to read.
    const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
    Advance(reader);
    return empty;
}

void ReadEndElement(Reader* reader) {
    if (!MoveToContent(reader) || !IsEndElement(reader))
        Fail("end element expected");
    Advance(reader);
}

std::string ReadElementString(Reader* reader, const char* name) {
    if (!MoveToContent(reader) || !IsStartElement(reader, name))
        Fail(std::string("<") + name + "> expected");
    if (xmlTextReaderIsEmptyElement(reader) == 1) {
        Advance(reader);
        return std::string();
    }
    // The end tag is reported at the same depth as its start tag, which is how the loop knows it
    // is done. Content may come in several nodes, such as text, CDATA and text again, so the
    // pieces are joined; blanks inside the element are kept.
    const int depth = xmlTextReaderDepth(reader);
    std::string text;
    Advance(reader);
    for (;;) {
        const int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(reader) == depth)
            break;
        if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
            type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            if (const xmlChar* value = xmlTextReaderConstValue(reader))
                text += Chars(value);
        } else if (type != XML_READER_TYPE_COMMENT &&
                   type != XML_READER_TYPE_PROCESSING_INSTRUCTION) {
            // Elements, and entity references that are never expanded.
            Fail(std::string("<") + name + "> holds more than text");
        }
        // Running out of input is an error here, as the element's end tag has not been seen yet.
        if (xmlTextReaderRead(reader) != 1)
            Fail("unexpected end");
    }
    Advance(reader);
    return text;
}

std::string ToXmlText(const std::string& value) {
    return value;
}
std::string ToXmlText(std::int32_t value) {
    return std::to_string(value);
}
std::string ToXmlText(std::int64_t value) {
    return std::to_string(value);
}
std::string ToXmlText(bool value) {
    return value ? "true" : "false";
}
// Seventeen significant digits bring any finite double back unchanged: 0.1 is written as
// 0.10000000000000001 and reads as 0.1 again.
std::string ToXmlText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}
// Nine digits do the same for a float.
std::string ToXmlText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

void FromXmlText(const std::string& text, std::string& value) {
    value = text;
}
void FromXmlText(const std::string& text, std::int32_t& value) {
    ParseInt(text, value);
}
void FromXmlText(const std::string& text, std::int64_t& value) {
    ParseInt(text, value);
}
// Exact, case-sensitive match: "True" or " true" fails, and the value is then left untouched.
void FromXmlText(const std::string& text, bool& value) {
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        Fail("\"" + text + "\" is not a boolean");
}
// from_chars expects a point as the decimal sign whatever the locale, and reads the exponent form
// that %.17g can give.
void FromXmlText(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        Fail("\"" + text + "\" is not a number");
}
void FromXmlText(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        Fail("\"" + text + "\" is not a number");
}

std::vector<std::uint8_t> WriteDocument(const std::function<void(Writer*)>& body) {
    // Declared before the writer, so it is destroyed after it: the writer flushes into this buffer
    // when freed, also when the body throws.
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer)
        throw XmlException("Out of memory");
    std::unique_ptr<xmlTextWriter, decltype(&xmlFreeTextWriter)> writer(
        xmlNewTextWriterMemory(buffer.get(), 0), &xmlFreeTextWriter);
    if (!writer)
        throw XmlException("Out of memory");
    Check(xmlTextWriterStartDocument(writer.get(), "1.0", "utf-8", nullptr));
    body(writer.get());
    Check(xmlTextWriterEndDocument(writer.get()));
    writer.reset(); // flushes into the buffer
    const auto* content = xmlBufferContent(buffer.get());
    return std::vector<std::uint8_t>(content, content + xmlBufferLength(buffer.get()));
}

void ReadDocument(const std::vector<std::uint8_t>& bytes,
                  const std::function<void(Reader*)>& body) {
    // libxml2 takes the size as an int, so a larger count would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        Fail("too large");
    // No network, no DTD, no entity expansion: a save is data, never a fetch.
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
    if (!reader)
        Fail("no document");
    // Empty input ends here or at the check above, in both cases as an XmlException.
    if (xmlTextReaderRead(reader.get()) != 1)
        Fail("no root element");
    body(reader.get());
    // The rest must be well formed too.
    int status;
    // Reading on makes libxml2 parse the tail, so a document broken after the part the body needed
    // is refused as well.
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        if (!Skippable(type))
            Fail("content after the root element");
    }
    if (status < 0)
        Fail("malformed");
}

} // namespace Vorn::StorageXml
