// System.Xml document model: a tree of elements, text and comments read with libxml2 (no
// network access, no external entities) and written with XmlWriter.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace System::Xml {

class XmlWriter;
void RegisterXmlClasses(ferrox::Image& image);

// A document that is not well-formed. LineNumber and LinePosition start at 1.
#define FERROX_XMLEXCEPTION_FIELDS(F)                                                              \
    F(std::int32_t, m_lineNumber, ::ferrox::kFieldPrivate)                                         \
    F(std::int32_t, m_linePosition, ::ferrox::kFieldPrivate)
class XmlException final : public SystemException {
    FERROX_CLASS(XmlException, SystemException)
public:
    FERROX_XMLEXCEPTION_FIELDS(FERROX_DECLARE_FIELD)
    XmlException() = default;
    std::int32_t get_LineNumber() const { return m_lineNumber; }
    std::int32_t get_LinePosition() const { return m_linePosition; }
};
[[noreturn]] void RaiseXmlError(std::string_view message, std::int32_t line, std::int32_t column);

enum class XmlNodeType : std::int32_t {
    None = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CDATA = 4,
    Comment = 8,
    Document = 9,
};
FERROX_ENUM(XmlNodeType);

class XmlNode : public Object {
    FERROX_CLASS(XmlNode, Object)
public:
    XmlNode() = default;
    virtual XmlNodeType get_NodeType() const = 0;
    ferrox::Ref<String> get_Name() const { return m_Name; }
    // Text and comments: their text; elements and documents: null.
    ferrox::Ref<String> get_Value() const { return m_Value; }
    void set_Value(ferrox::Ref<String> value);
    // The concatenated text of all descendant text nodes.
    ferrox::Ref<String> get_InnerText() const;
    // Replaces the children with one text node (elements), or sets the value.
    void set_InnerText(ferrox::Ref<String> text);
    ferrox::Ref<XmlNode> get_ParentNode() const { return m_Parent.Lock(); }
    ferrox::ArrayRef<ferrox::Ref<XmlNode>> get_ChildNodes() const;
    ferrox::Ref<XmlNode> get_FirstChild() const;
    ferrox::Ref<XmlNode> get_LastChild() const;
    bool get_HasChildNodes() const { return !m_Children.empty(); }
    // Moves `child` here (taking it from its former parent). Raises InvalidOperationException
    // for a document child of anything, or a node added below itself.
    ferrox::Ref<XmlNode> AppendChild(ferrox::Ref<XmlNode> child);
    ferrox::Ref<XmlNode> RemoveChild(ferrox::Ref<XmlNode> child);
    // The first node, in document order, that the XPath expression selects from this node
    // (null when none), and all of them. A bad expression raises XPath.XPathException; see
    // XPath.h for what is selected.
    ferrox::Ref<XmlNode> SelectSingleNode(ferrox::Ref<String> xpath) const;
    ferrox::ArrayRef<ferrox::Ref<XmlNode>> SelectNodes(ferrox::Ref<String> xpath) const;
    // The node written as XML without indentation.
    ferrox::Ref<String> get_OuterXml() const;
    ferrox::Ref<String> get_InnerXml() const;

    virtual void WriteTo(XmlWriter& writer) const = 0;
    void WriteContentTo(XmlWriter& writer) const;
    const std::vector<ferrox::Ref<XmlNode>>& Children() const noexcept { return m_Children; }

protected:
#define FERROX_XMLNODE_FIELDS(F)                                                                   \
    F(ferrox::Ref<System::String>, m_Name, ::ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::String>, m_Value, ::ferrox::kFieldPrivate)                               \
    F(ferrox::WeakRef<System::Xml::XmlNode>, m_Parent, ::ferrox::kFieldPrivate)
    FERROX_XMLNODE_FIELDS(FERROX_DECLARE_FIELD)
    std::vector<ferrox::Ref<XmlNode>> m_Children; // the parent link is weak: no cycles
    friend class XmlDocument;
    friend void RegisterXmlClasses(ferrox::Image&);
};

class XmlElement final : public XmlNode {
    FERROX_CLASS(XmlElement, XmlNode)
public:
    XmlElement() = default;
    explicit XmlElement(ferrox::Ref<String> name);
    XmlNodeType get_NodeType() const override { return XmlNodeType::Element; }
    // "" when absent.
    ferrox::Ref<String> GetAttribute(ferrox::Ref<String> name) const;
    bool HasAttribute(ferrox::Ref<String> name) const;
    void SetAttribute(ferrox::Ref<String> name, ferrox::Ref<String> value);
    void RemoveAttribute(ferrox::Ref<String> name);
    std::int32_t AttributeCount() const { return static_cast<std::int32_t>(m_Attributes.size()); }
    const std::vector<std::pair<ferrox::Ref<String>, ferrox::Ref<String>>>& Attributes() const {
        return m_Attributes;
    }
    // Child elements with the name, in document order (direct children only).
    std::vector<ferrox::Ref<XmlElement>> ChildElements(std::u16string_view name) const;
    void WriteTo(XmlWriter& writer) const override;

private:
    std::vector<std::pair<ferrox::Ref<String>, ferrox::Ref<String>>> m_Attributes;
};

class XmlText final : public XmlNode {
    FERROX_CLASS(XmlText, XmlNode)
public:
    XmlText() = default;
    explicit XmlText(ferrox::Ref<String> text);
    XmlNodeType get_NodeType() const override { return XmlNodeType::Text; }
    void WriteTo(XmlWriter& writer) const override;
};

class XmlComment final : public XmlNode {
    FERROX_CLASS(XmlComment, XmlNode)
public:
    XmlComment() = default;
    explicit XmlComment(ferrox::Ref<String> text);
    XmlNodeType get_NodeType() const override { return XmlNodeType::Comment; }
    void WriteTo(XmlWriter& writer) const override;
};

class XmlDocument final : public XmlNode {
    FERROX_CLASS(XmlDocument, XmlNode)
public:
    XmlDocument();
    XmlNodeType get_NodeType() const override { return XmlNodeType::Document; }
    // Replaces the content; a document that is not well-formed raises XmlException.
    void LoadXml(ferrox::Ref<String> xml);
    // Reads the bytes of the stream (the encoding from the declaration or byte-order mark).
    void Load(ferrox::Ref<IO::Stream> stream);
    void Load(ferrox::Ref<IO::TextReader> reader);
    void LoadBytes(std::span<const std::uint8_t> bytes);
    // Writes with indentation, UTF-8, with the XML declaration.
    void Save(ferrox::Ref<IO::Stream> stream) const;
    void Save(ferrox::Ref<IO::TextWriter> writer) const;
    ferrox::Ref<XmlElement> get_DocumentElement() const;
    ferrox::Ref<XmlElement> CreateElement(ferrox::Ref<String> name);
    ferrox::Ref<XmlText> CreateTextNode(ferrox::Ref<String> text);
    ferrox::Ref<XmlComment> CreateComment(ferrox::Ref<String> text);
    void WriteTo(XmlWriter& writer) const override;
};

} // namespace System::Xml
