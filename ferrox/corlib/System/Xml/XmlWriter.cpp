/*
 * Builds XML text in m_Out and hands it to a stream or text writer on Flush. A start tag is left
 * without its '>' so that attributes can still be added; the next text, comment or child element
 * closes it, and ending the element at once turns it into an empty tag. m_Open is the stack of
 * open elements, and its flags decide where line breaks may go. The Ref<String> methods are thin
 * forms of the native ones and treat null as empty text, except for the value of
 * WriteElementString. Close ends what is still open, then flushes.
 */
#include "ferrox/corlib/System/Xml/XmlWriter.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"

namespace System::Xml {

using ferrox::Ref;

namespace {
// Copies the caller's settings so that filling in defaults, or Create replacing Encoding, does not
// change the caller's object. Null settings give a fresh object with the defaults.
Ref<XmlWriterSettings> Defaults(Ref<XmlWriterSettings> settings) {
    auto copy = ferrox::New<XmlWriterSettings>();
    if (settings) {
        copy->Indent = settings->Indent;
        copy->OmitXmlDeclaration = settings->OmitXmlDeclaration;
        copy->IndentChars = settings->IndentChars;
        copy->NewLineChars = settings->NewLineChars;
        copy->Encoding = settings->Encoding;
    }
    if (!copy->IndentChars)
        copy->IndentChars = ferrox::NewString("  ");
    if (!copy->NewLineChars)
        copy->NewLineChars = ferrox::NewString("\n");
    return copy;
}

std::u16string_view TextView(const Ref<String>& text) {
    return text ? text->View() : std::u16string_view();
}
} // namespace

Ref<XmlWriter> XmlWriter::Create(Ref<IO::Stream> output, Ref<XmlWriterSettings> settings) {
    if (!output)
        ferrox::corlib::RaiseArgumentNull("output");
    auto writer = ferrox::New<XmlWriter>();
    writer->m_Settings = Defaults(std::move(settings));
    // The false argument asks for UTF-8 without a byte-order mark, so Flush has no preamble to put
    // before the text by default.
    if (!writer->m_Settings->Encoding)
        writer->m_Settings->Encoding = ferrox::New<Text::UTF8Encoding>(false);
    writer->m_Stream = std::move(output);
    return writer;
}

Ref<XmlWriter> XmlWriter::Create(Ref<IO::TextWriter> output, Ref<XmlWriterSettings> settings) {
    if (!output)
        ferrox::corlib::RaiseArgumentNull("output");
    auto writer = ferrox::New<XmlWriter>();
    writer->m_Settings = Defaults(std::move(settings));
    // Overrides any encoding in the settings, because the text writer does the encoding and the
    // declaration has to agree with it.
    writer->m_Settings->Encoding = output->get_Encoding(); // the declaration names the writer's
    writer->m_Writer = std::move(output);
    return writer;
}

bool XmlWriter::Indenting() const {
    return m_Settings && m_Settings->Indent;
}

// Appends text to out with markup characters replaced. Quotes, line feeds and tabs are escaped
// just in attributes, where a parser would otherwise end the value or normalize the whitespace to
// spaces. A carriage return is escaped in both, since parsers turn a literal one into a line feed.
void XmlWriter::Escape(std::u16string& out, std::u16string_view text, bool attribute) {
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            if (attribute)
                out += u"&quot;";
            else
                out += c;
            break;
        case u'\n':
            if (attribute)
                out += u"&#xA;";
            else
                out += c;
            break;
        case u'\r':
            out += u"&#xD;";
            break;
        case u'\t':
            if (attribute)
                out += u"&#x9;";
            else
                out += c;
            break;
        default:
            if (c < 0x20) {
                // Not representable in XML 1.0: refuse rather than write a broken document.
                ferrox::RaiseArgument("The character 0x" + std::to_string(static_cast<int>(c)) +
                                      " is not valid in XML text.");
            }
            out += c;
        }
    }
}

void XmlWriter::CloseStartTag() {
    if (m_StartTagOpen) {
        m_Out += u'>';
        m_StartTagOpen = false;
    }
}

// Does nothing before the first output, so a document without a declaration does not begin with an
// empty line.
void XmlWriter::NewLine(std::size_t depth) {
    if (!Indenting() || !m_Started)
        return;
    m_Out += TextView(m_Settings->NewLineChars);
    for (std::size_t i = 0; i < depth; ++i)
        m_Out += TextView(m_Settings->IndentChars);
}

void XmlWriter::WriteStartDocument() {
    if (m_Started)
        ferrox::corlib::RaiseInvalidOperation("WriteStartDocument must be the first call.");
    if (!m_Settings->OmitXmlDeclaration) {
        m_Out += u"<?xml version=\"1.0\" encoding=\"";
        m_Out += ferrox::NewString(m_Settings->Encoding->WebName())->View();
        m_Out += u"\"?>";
    }
    // Stays false when the declaration is omitted, so the root element still starts without a line
    // break.
    m_Started = !m_Out.empty();
}

void XmlWriter::WriteEndDocument() {
    while (!m_Open.empty())
        EndElement();
}

void XmlWriter::StartElement(std::u16string_view name) {
    if (m_Closed)
        ferrox::corlib::RaiseInvalidOperation("The writer is closed.");
    if (name.empty())
        ferrox::RaiseArgument("The empty string is not a valid element name.");
    CloseStartTag();
    // Read before the new element is pushed, since it describes the parent. It is passed on to the
    // child, so a whole subtree below mixed content stays on one line; added whitespace there
    // would become part of the text.
    bool mixed = !m_Open.empty() && m_Open.back().mixed;
    if (!m_Open.empty())
        m_Open.back().children = true;
    // The depth is the number of open ancestors: with indentation, a root gets none and its child
    // gets one IndentChars.
    if (!mixed)
        NewLine(m_Open.size());
    m_Out += u'<';
    m_Out += name;
    m_Open.push_back({std::u16string(name), false, mixed});
    m_StartTagOpen = true;
    m_Started = true;
}

void XmlWriter::Attribute(std::u16string_view name, std::u16string_view value) {
    if (!m_StartTagOpen)
        ferrox::corlib::RaiseInvalidOperation(
            "An attribute can only be written inside a start tag.");
    m_Out += u' ';
    m_Out += name;
    m_Out += u"=\"";
    Escape(m_Out, value, true);
    m_Out += u'"';
}

void XmlWriter::Text(std::u16string_view text) {
    if (m_Open.empty())
        ferrox::corlib::RaiseInvalidOperation("Text can only be written inside an element.");
    CloseStartTag();
    // Set even for empty text, so WriteString("") gives <a></a>, while an element with no content
    // gives <a />.
    m_Open.back().mixed = true;
    Escape(m_Out, text, false);
}

void XmlWriter::Comment(std::u16string_view text) {
    if (text.find(u"--") != std::u16string_view::npos || (!text.empty() && text.back() == u'-'))
        ferrox::RaiseArgument("An XML comment cannot contain '--' or end with '-'.");
    CloseStartTag();
    bool mixed = !m_Open.empty() && m_Open.back().mixed;
    if (!m_Open.empty())
        m_Open.back().children = true;
    if (!mixed)
        NewLine(m_Open.size());
    m_Out += u"<!--";
    m_Out += text;
    m_Out += u"-->";
    m_Started = true;
}

void XmlWriter::EndElement() {
    if (m_Open.empty())
        ferrox::corlib::RaiseInvalidOperation("There was no XML start tag open.");
    // Popped first, so m_Open.size() below is the depth of the element itself and its end tag
    // lines up with its start tag.
    Open top = std::move(m_Open.back());
    m_Open.pop_back();
    if (m_StartTagOpen) {
        m_Out += u" />";
        m_StartTagOpen = false;
        return;
    }
    if (top.children && !top.mixed)
        NewLine(m_Open.size());
    m_Out += u"</";
    m_Out += top.name;
    m_Out += u'>';
}

void XmlWriter::WriteStartElement(Ref<String> name) {
    StartElement(TextView(name));
}
void XmlWriter::WriteEndElement() {
    EndElement();
}
void XmlWriter::WriteAttributeString(Ref<String> name, Ref<String> value) {
    Attribute(TextView(name), TextView(value));
}
void XmlWriter::WriteString(Ref<String> text) {
    Text(TextView(text));
}
void XmlWriter::WriteElementString(Ref<String> name, Ref<String> value) {
    StartElement(TextView(name));
    // A null value writes <name />, an empty string <name></name>.
    if (value)
        Text(TextView(value));
    EndElement();
}
void XmlWriter::WriteComment(Ref<String> text) {
    Comment(TextView(text));
}

void XmlWriter::Flush() {
    if (m_Writer) {
        m_Writer->WriteChars(m_Out);
        m_Writer->Flush();
    } else if (m_Stream) {
        // The preamble goes out once, before the first bytes, however often Flush is called.
        if (!m_PreambleDone) {
            m_Stream->WriteSpan(m_Settings->Encoding->Preamble());
            m_PreambleDone = true;
        }
        std::string bytes = m_Settings->Encoding->Encode(m_Out);
        m_Stream->WriteSpan({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        m_Stream->Flush();
    }
    // The open elements and an unclosed start tag are kept, so writing can go on after a flush and
    // the '>' lands in the next chunk.
    m_Out.clear();
}

void XmlWriter::Close() {
    if (m_Closed)
        return;
    // Must come before Flush, or the end tags would stay in m_Out.
    WriteEndDocument();
    Flush();
    m_Closed = true;
}

} // namespace System::Xml
