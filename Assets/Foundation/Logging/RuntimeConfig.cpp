/*
 * Turns the logging configuration into XML and back, with libxml2 for reading and plain string
 * building for writing. Load parses the document, checks the root element and the version, reads
 * all values into locals through the small helpers, and moves them into the members last. Save
 * writes the same element names and spellings that Load looks for. A value that cannot be read
 * raises SerializationException, whose message names the member and quotes its text.
 */
#include "Foundation/Logging/RuntimeConfig.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <system_error>

namespace Vorn::Diagnostics {

FERROX_DESCRIBE(SerializationException) {}
FERROX_DESCRIBE(ConfigSyntaxException) {}

// These defaults differ from what Load gives an omitted member: a fresh configuration has both
// handlers on, while loading a bare Logging element of version 1 turns both off.
void RuntimeConfig::Reset() {
    m_Loggers.clear();
    m_Disabled = 0;
    m_DebugLogHandlerEnabled = true;
    m_FileHandlerEnabled = true;
    m_CaptureOndraLog = false;
}

RuntimeConfig::Logger RuntimeConfig::GetLogger(std::int32_t index) const {
    if (index < 0 || index >= LoggerCount())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    return m_Loggers[static_cast<std::size_t>(index)];
}

void RuntimeConfig::Remove(std::int32_t index) {
    if (index < 0 || index >= LoggerCount())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    // Later entries move down by one, so a loop that removes while counting upwards skips the
    // entry after each removal.
    m_Loggers.erase(m_Loggers.begin() + index);
}

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};

std::string_view Name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// xmlNodeGetContent returns a newly allocated string that the caller must release, so the text is
// copied before xmlFree.
std::string TextOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// For "  20\n" first is 2 and the last kept character is at 3, so substr takes 3 - 2 + 1 = 2
// characters. Blank input returns early, because substr with npos would throw.
std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

[[noreturn]] void ThrowBadValue(std::string_view member, std::string_view text) {
    ferrox::Throw<SerializationException>("The value \"" + std::string(text) + "\" of \"" +
                                          std::string(member) + "\" is not valid.");
}

// A decimal integer, as the XML schema writes one.
std::int32_t ReadInt(const xmlNode* node) {
    const std::string text = TextOf(node);
    std::string_view digits = Trimmed(text);
    // std::from_chars accepts a minus sign but not a plus, so "+20" is cut to "20".
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test refuses trailing characters: "12x" parses as 12 but stops before the x.
    // "2147483648" fails through error, since it does not fit in 32 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        ThrowBadValue(Name(node), text);
    return value;
}

// "true", "false", "1" or "0", as the XML schema writes a boolean.
bool ReadBool(const xmlNode* node) {
    const std::string text = TextOf(node);
    const std::string_view v = Trimmed(text);
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    ThrowBadValue(Name(node), text);
}

// The first child element of that name, or null.
const xmlNode* Child(const xmlNode* parent, std::string_view name) {
    // Only direct children are searched, and the first match wins, so a repeated element is
    // ignored. The type test skips the text nodes that indentation leaves between elements.
    for (const xmlNode* n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && Name(n) == name)
            return n;
    return nullptr;
}

// A carriage return is written as a character reference: a reader turns a raw one into a line
// feed, so a name holding one would not read back.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\r':
            out += "&#13;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // Quotes need no escape because values are written as element text, not inside
            // attributes.
            out += c;
        }
    }
}

void AppendElement(std::string& out, std::string_view indent, std::string_view name,
                   std::string_view value) {
    out += indent;
    out += '<';
    out += name;
    out += '>';
    AppendEscaped(out, value);
    out += "</";
    out += name;
    out += ">\n";
}

const char* BoolText(bool v) {
    return v ? "true" : "false";
}

void CheckVersion(std::int32_t version) {
    if (version != 1)
        ferrox::Throw<SerializationException>("Unsupported config version " +
                                              std::to_string(version));
}

} // namespace

void RuntimeConfig::Load(std::string_view document) {
    // xmlReadMemory takes the size as an int, so a larger one must be refused before the cast.
    if (document.size() > static_cast<std::size_t>(INT32_MAX))
        ferrox::Throw<SerializationException>("The logging configuration is too large.");
    // No network, no external entities, no DTD loading: the document is data only.
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(document.data(), static_cast<int>(document.size()), "logging.xml", "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        ferrox::Throw<ConfigSyntaxException>("The logging configuration is not well-formed XML.");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || Name(root) != "Logging")
        ferrox::Throw<SerializationException>("The configuration's root element is not Logging.");

    // Stays 0 when the attribute is missing, so a document without Version is refused as version
    // 0.
    std::int32_t version = 0;
    if (xmlChar* attr = xmlGetProp(root, reinterpret_cast<const xmlChar*>("Version"))) {
        const std::string text = reinterpret_cast<const char*>(attr);
        // The attribute is a copy owned here; it is released before the checks below can throw.
        xmlFree(attr);
        std::string_view digits = Trimmed(text);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), version);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            ThrowBadValue("Version", text);
    }
    CheckVersion(version);

    std::vector<Logger> loggers;
    if (const xmlNode* list = Child(root, "Loggers")) {
        for (const xmlNode* n = list->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || Name(n) != "Logger")
                continue;
            Logger logger;
            // The name is taken untrimmed, since outer blanks belong to it; ReadInt and ReadBool
            // trim theirs.
            if (const xmlNode* name = Child(n, "Name"))
                logger.Name = TextOf(name);
            if (const xmlNode* level = Child(n, "Level"))
                logger.Level = ReadInt(level);
            if (const xmlNode* propagate = Child(n, "Propagate"))
                logger.Propagate = ReadBool(propagate);
            // Entries are kept in document order and not checked for duplicates; one without
            // children becomes an empty name, level 0 and no propagation.
            loggers.push_back(std::move(logger));
        }
    }
    const xmlNode* disabled = Child(root, "Disabled");
    const xmlNode* debugLog = Child(root, "DebugLogHandlerEnabled");
    const xmlNode* file = Child(root, "FileHandlerEnabled");
    const xmlNode* capture = Child(root, "CaptureOndraLog");
    // All values are parsed before the first member is assigned: a bad boolean in CaptureOndraLog
    // must still leave the old loggers and threshold in place.
    const std::int32_t disabledValue = disabled ? ReadInt(disabled) : 0;
    const bool debugLogValue = debugLog && ReadBool(debugLog);
    const bool fileValue = file && ReadBool(file);
    const bool captureValue = capture && ReadBool(capture);

    m_Loggers = std::move(loggers);
    m_Disabled = disabledValue;
    m_DebugLogHandlerEnabled = debugLogValue;
    m_FileHandlerEnabled = fileValue;
    m_CaptureOndraLog = captureValue;
}

std::string RuntimeConfig::Save() const {
    CheckVersion(1);
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Logging Version=\"1\">\n";
    // Load reads the self-closing form as an empty list, because the element has no children.
    if (m_Loggers.empty()) {
        out += "  <Loggers />\n";
    } else {
        out += "  <Loggers>\n";
        for (const Logger& l : m_Loggers) {
            out += "    <Logger>\n";
            AppendElement(out, "      ", "Name", l.Name);
            AppendElement(out, "      ", "Level", std::to_string(l.Level));
            AppendElement(out, "      ", "Propagate", BoolText(l.Propagate));
            out += "    </Logger>\n";
        }
        out += "  </Loggers>\n";
    }
    AppendElement(out, "  ", "Disabled", std::to_string(m_Disabled));
    AppendElement(out, "  ", "DebugLogHandlerEnabled", BoolText(m_DebugLogHandlerEnabled));
    AppendElement(out, "  ", "FileHandlerEnabled", BoolText(m_FileHandlerEnabled));
    AppendElement(out, "  ", "CaptureOndraLog", BoolText(m_CaptureOndraLog));
    out += "</Logging>";
    return out;
}

} // namespace Vorn::Diagnostics
