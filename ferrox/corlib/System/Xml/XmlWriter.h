// System.Xml.XmlWriter: forward-only XML output to a stream or a text writer, with optional
// indentation; XmlWriterSettings chooses the form.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>
#include <vector>

namespace System::Xml {

class XmlWriterSettings final : public Object {
    FERROX_CLASS(XmlWriterSettings, Object)
public:
    XmlWriterSettings() = default;
#define FERROX_XMLWRITERSETTINGS_FIELDS(F)                                                         \
    F(bool, Indent, ::ferrox::kFieldPublic)                                                        \
    F(bool, OmitXmlDeclaration, ::ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<System::String>, IndentChars, ::ferrox::kFieldPublic)                            \
    F(ferrox::Ref<System::String>, NewLineChars, ::ferrox::kFieldPublic)                           \
    F(ferrox::Ref<System::Text::Encoding>, Encoding, ::ferrox::kFieldPublic)
    // Defaults: no indentation ("  " when indenting), "\n", the declaration, UTF-8 without a
    // byte-order mark.
    FERROX_XMLWRITERSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
};

class XmlWriter final : public Object {
    FERROX_CLASS(XmlWriter, Object)
public:
    XmlWriter() = default;
    // The output is not closed when the writer is (the platform's default).
    static ferrox::Ref<XmlWriter> Create(ferrox::Ref<IO::Stream> output,
                                         ferrox::Ref<XmlWriterSettings> settings = nullptr);
    static ferrox::Ref<XmlWriter> Create(ferrox::Ref<IO::TextWriter> output,
                                         ferrox::Ref<XmlWriterSettings> settings = nullptr);

    void WriteStartDocument();
    void WriteEndDocument();
    void WriteStartElement(ferrox::Ref<String> name);
    void WriteEndElement();
    void WriteAttributeString(ferrox::Ref<String> name, ferrox::Ref<String> value);
    void WriteString(ferrox::Ref<String> text);
    void WriteElementString(ferrox::Ref<String> name, ferrox::Ref<String> value);
    void WriteComment(ferrox::Ref<String> text);
    void Flush();
    // Ends open elements and flushes.
    void Close();

    // Native forms.
    void StartElement(std::u16string_view name);
    void Attribute(std::u16string_view name, std::u16string_view value);
    void Text(std::u16string_view text);
    void Comment(std::u16string_view text);
    void EndElement();
    // The text written so far that was not flushed yet.
    const std::u16string& Pending() const noexcept { return m_Out; }

private:
    struct Open {
        std::u16string name;
        bool children = false; // has child elements or comments
        bool mixed = false;    // has text: no indentation inside
    };
    void CloseStartTag();
    void NewLine(std::size_t depth);
    bool Indenting() const;
    static void Escape(std::u16string& out, std::u16string_view text, bool attribute);

#define FERROX_XMLWRITER_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Xml::XmlWriterSettings>, m_Settings, ::ferrox::kFieldPrivate)            \
    F(ferrox::Ref<System::IO::Stream>, m_Stream, ::ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::IO::TextWriter>, m_Writer, ::ferrox::kFieldPrivate)
    FERROX_XMLWRITER_FIELDS(FERROX_DECLARE_FIELD)
    std::u16string m_Out;
    std::vector<Open> m_Open;
    bool m_StartTagOpen = false;
    bool m_Started = false; // anything written (declaration included)
    bool m_PreambleDone = false;
    bool m_Closed = false;
    friend void RegisterXmlClasses(ferrox::Image&);
};

} // namespace System::Xml
