/*
 * Implements the System.Xml document tree: parsing through libxml2, editing, searching and writing
 * out. Loading has libxml2 build its own tree, which Convert and ConvertNode turn into model nodes
 * that AppendChild links together. A parent holds its children by strong references while a child
 * knows its parent only weakly, and AppendChild and RemoveChild keep the two sides in step. Output
 * goes the other way, with WriteTo and WriteContentTo calling each other down the tree to feed an
 * XmlWriter. XPath queries are handed to XPath::Select.
 */
#include "ferrox/corlib/System/Xml/XmlDocument.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/corlib/System/Xml/XPath.h"
#include "ferrox/corlib/System/Xml/XmlWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <string>
#include <vector>

namespace System::Xml {

using ferrox::Ref;

void RaiseXmlError(std::string_view message, std::int32_t line, std::int32_t column) {
    std::string text(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    text += " Line " + std::to_string(line) + ", position " + std::to_string(column) + ".";
    auto exception = ferrox::CreateException(ferrox::ClassOf<XmlException>(), text);
    auto* xml = static_cast<XmlException*>(exception.Get());
    xml->m_lineNumber = line;
    xml->m_linePosition = column;
    ferrox::Raise(std::move(exception));
}

namespace {

// Null reads as empty text, so names and values can be compared and written without a null check
// at each use.
std::u16string_view View(const Ref<String>& text) {
    return text ? text->View() : std::u16string_view();
}

Ref<String> FromXml(const xmlChar* text) {
    return ferrox::NewString(text ? reinterpret_cast<const char*>(text) : "");
}

// Prefix "a" and name "b" give "a:b"; a default namespace has no prefix and gives just "b". The
// model keeps no namespace on the node itself, only the xmlns attributes that ConvertNode adds.
Ref<String> QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::string text;
    if (ns && ns->prefix) {
        text = reinterpret_cast<const char*>(ns->prefix);
        text += ':';
    }
    text += reinterpret_cast<const char*>(name);
    return ferrox::NewString(text);
}

// Covers the four white space characters of XML. Null or empty text counts as blank.
bool IsBlank(const xmlChar* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

void Convert(xmlNode* source, XmlNode& parent);

Ref<XmlNode> ConvertNode(xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        auto element = ferrox::New<XmlElement>(QualifiedName(node->name, node->ns));
        // libxml2 keeps namespace declarations apart from the ordinary attributes. They are added
        // back as xmlns or xmlns:prefix attributes, ahead of the others, so that writing the tree
        // out again still declares its prefixes.
        for (xmlNs* ns = node->nsDef; ns; ns = ns->next) {
            std::string name =
                ns->prefix ? std::string("xmlns:") + reinterpret_cast<const char*>(ns->prefix)
                           : std::string("xmlns");
            element->SetAttribute(ferrox::NewString(name), FromXml(ns->href));
        }
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            // libxml2 stores an attribute's value as a list of nodes; this joins them into one
            // newly allocated string, which has to be released with xmlFree. A null result becomes
            // the empty string in FromXml.
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            element->SetAttribute(QualifiedName(attribute->name, attribute->ns), FromXml(value));
            xmlFree(value);
        }
        Convert(node->children, *element);
        return element;
    }
    case XML_TEXT_NODE:
        if (IsBlank(node->content))
            return {}; // insignificant white space is not kept
        return ferrox::New<XmlText>(FromXml(node->content));
    case XML_CDATA_SECTION_NODE:
        return ferrox::New<XmlText>(FromXml(node->content));
    case XML_COMMENT_NODE:
        return ferrox::New<XmlComment>(FromXml(node->content));
    default:
        return {}; // processing instructions, entity references, DTD nodes
    }
}

// Recurses with ConvertNode once per element level. libxml2 limits the depth of what it parses
// unless XML_PARSE_HUGE is set, so adding that option would loosen the bound on this recursion as
// well.
void Convert(xmlNode* source, XmlNode& parent) {
    for (xmlNode* node = source; node; node = node->next) {
        if (Ref<XmlNode> converted = ConvertNode(node))
            parent.AppendChild(converted);
    }
}

struct ParserDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// `document` is filled only after the whole input has parsed. `encoding` overrides what the XML
// declaration says; null lets libxml2 detect it from the byte-order mark or the declaration.
void Parse(XmlDocument& document, const char* data, std::size_t size, const char* encoding) {
    std::unique_ptr<xmlParserCtxt, ParserDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        ferrox::RaiseOutOfMemory();
    // No network, no entity substitution beyond the predefined ones, no external DTD: a
    // document cannot make the parser read other files or expand entity bombs.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlCtxtReadMemory(ctxt.get(), data, static_cast<int>(size), nullptr, encoding, options));
    if (!doc || !ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        // For parser errors libxml2 puts the column in `int2`.
        RaiseXmlError(error && error->message ? error->message : "The document is not well-formed.",
                      error ? error->line : 0, error ? error->int2 : 0);
    }
    if (!xmlDocGetRootElement(doc.get()))
        RaiseXmlError("Root element is missing.", 0, 0);
    Convert(doc->children, document);
}

} // namespace

// --- XmlNode ---------------------------------------------------------------------------------

void XmlNode::set_Value(Ref<String> value) {
    XmlNodeType type = get_NodeType();
    if (type != XmlNodeType::Text && type != XmlNodeType::Comment)
        ferrox::corlib::RaiseInvalidOperation("Cannot set a value on this node type.");
    m_Value = std::move(value);
}

Ref<String> XmlNode::get_InnerText() const {
    // set_Value and set_InnerText can store a null value, which is returned as the empty string.
    if (get_NodeType() == XmlNodeType::Text || get_NodeType() == XmlNodeType::Comment)
        return m_Value ? m_Value : ferrox::EmptyString();
    std::u16string text;
    // Depth-first, document order.
    std::vector<std::pair<const XmlNode*, std::size_t>> walk{{this, 0}};
    while (!walk.empty()) {
        auto& [node, index] = walk.back();
        if (index == node->m_Children.size()) {
            walk.pop_back();
            continue;
        }
        // The index has to advance before push_back below, which may move the vector's storage and
        // leave `node` and `index` dangling.
        const XmlNode* child = node->m_Children[index++].Get();
        if (child->get_NodeType() == XmlNodeType::Text)
            text += View(child->m_Value);
        else if (child->get_NodeType() != XmlNodeType::Comment)
            walk.push_back({child, 0});
    }
    return ferrox::NewStringUtf16(text);
}

void XmlNode::set_InnerText(Ref<String> text) {
    XmlNodeType type = get_NodeType();
    if (type == XmlNodeType::Text || type == XmlNodeType::Comment) {
        m_Value = std::move(text);
        return;
    }
    // The children are told they have no parent before being dropped, as a caller may still hold
    // one. Otherwise AppendChild would later look for it here and RemoveChild would raise.
    for (auto& child : m_Children)
        child->m_Parent = ferrox::WeakRef<XmlNode>();
    m_Children.clear();
    // Null or empty text just leaves the node without children.
    if (text && text->GetLength() > 0)
        AppendChild(ferrox::New<XmlText>(std::move(text)));
}

// The array is a snapshot: appending or removing children later does not change it, so callers may
// edit the tree while looping over it.
ferrox::ArrayRef<Ref<XmlNode>> XmlNode::get_ChildNodes() const {
    auto array = ferrox::ArrayRef<Ref<XmlNode>>::New(static_cast<std::int32_t>(m_Children.size()));
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        array[static_cast<std::int32_t>(i)] = m_Children[i];
    return array;
}

Ref<XmlNode> XmlNode::get_FirstChild() const {
    return m_Children.empty() ? Ref<XmlNode>() : m_Children.front();
}

Ref<XmlNode> XmlNode::get_LastChild() const {
    return m_Children.empty() ? Ref<XmlNode>() : m_Children.back();
}

Ref<XmlNode> XmlNode::AppendChild(Ref<XmlNode> child) {
    if (!child)
        ferrox::corlib::RaiseArgumentNull("newChild");
    if (child->get_NodeType() == XmlNodeType::Document)
        ferrox::corlib::RaiseInvalidOperation("A document cannot be a child node.");
    if (get_NodeType() == XmlNodeType::Text || get_NodeType() == XmlNodeType::Comment)
        ferrox::corlib::RaiseInvalidOperation("This node type cannot have children.");
    // Walks from this node up to the root, starting with the node itself, so adding a node to
    // itself or to one of its descendants is refused. Such a cycle of strong references would
    // never be freed and would make the tree walks endless.
    for (Ref<XmlNode> up(this); up; up = up->m_Parent.Lock())
        if (up == child)
            ferrox::corlib::RaiseInvalidOperation("A node cannot be added below itself.");
    // A node has one parent at most, so adding it elsewhere moves it, and adding it again to the
    // same parent moves it to the end. This has to come before the new parent is set, because
    // RemoveChild clears `m_Parent`. The checks above run first, so a refused call changes neither
    // tree.
    if (Ref<XmlNode> former = child->m_Parent.Lock())
        former->RemoveChild(child);
    child->m_Parent = ferrox::WeakRef<XmlNode>(this);
    m_Children.push_back(child);
    return child;
}

// Compares by identity, not by content. `child` is held by value, so the node outlives its removal
// from the list.
Ref<XmlNode> XmlNode::RemoveChild(Ref<XmlNode> child) {
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it) {
        if (*it == child) {
            child->m_Parent = ferrox::WeakRef<XmlNode>();
            m_Children.erase(it);
            return child;
        }
    }
    ferrox::RaiseArgument("The node to be removed is not a child of this node.");
}

Ref<XmlNode> XmlNode::SelectSingleNode(Ref<String> xpath) const {
    if (!xpath)
        ferrox::corlib::RaiseArgumentNull("xpath");
    std::vector<Ref<XmlNode>> selected = XPath::Select(*this, xpath->View());
    // The full expression is evaluated even though one node is returned. No match gives null,
    // while a faulty expression raises.
    return selected.empty() ? Ref<XmlNode>() : selected.front();
}

ferrox::ArrayRef<Ref<XmlNode>> XmlNode::SelectNodes(Ref<String> xpath) const {
    if (!xpath)
        ferrox::corlib::RaiseArgumentNull("xpath");
    std::vector<Ref<XmlNode>> selected = XPath::Select(*this, xpath->View());
    auto array = ferrox::ArrayRef<Ref<XmlNode>>::New(static_cast<std::int32_t>(selected.size()));
    for (std::size_t i = 0; i < selected.size(); ++i)
        array[static_cast<std::int32_t>(i)] = selected[i];
    return array;
}

void XmlNode::WriteContentTo(XmlWriter& writer) const {
    for (const auto& child : m_Children)
        child->WriteTo(writer);
}

Ref<String> XmlNode::get_OuterXml() const {
    auto text = ferrox::New<IO::StringWriter>();
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->OmitXmlDeclaration = true;
    auto writer = XmlWriter::Create(Ref<IO::TextWriter>(text.Get()), settings);
    WriteTo(*writer);
    writer->Close();
    return text->ToString();
}

Ref<String> XmlNode::get_InnerXml() const {
    auto text = ferrox::New<IO::StringWriter>();
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->OmitXmlDeclaration = true;
    auto writer = XmlWriter::Create(Ref<IO::TextWriter>(text.Get()), settings);
    if (get_NodeType() == XmlNodeType::Element) {
        // Text directly below an element is written through a scratch element, then unwrapped.
        writer->StartElement(u"x");
        WriteContentTo(*writer);
        writer->Close();
        std::u16string all(text->ToString()->View());
        // "<x>" and "</x>" take 3 + 4 = 7 characters: "<x>hi</x>" has 9, so substr(3, 2) gives
        // "hi". Output without the closing tag, as for an element written in its short empty form,
        // has no content and gives the empty string.
        if (all.size() >= 7 && all.ends_with(u"</x>"))
            return ferrox::NewStringUtf16(std::u16string_view(all).substr(3, all.size() - 7));
        return ferrox::EmptyString();
    }
    WriteContentTo(*writer);
    writer->Close();
    return text->ToString();
}

// --- XmlElement, XmlText, XmlComment ---------------------------------------------------------

XmlElement::XmlElement(Ref<String> name) {
    if (!name || name->GetLength() == 0)
        ferrox::RaiseArgument("The empty string is not a valid element name.");
    m_Name = std::move(name);
}

// A missing attribute gives the empty string, not null; HasAttribute tells it apart from one that
// is present but empty. Names are compared as full text, prefix included.
Ref<String> XmlElement::GetAttribute(Ref<String> name) const {
    for (const auto& [key, value] : m_Attributes)
        if (View(key) == View(name))
            return value;
    return ferrox::EmptyString();
}

bool XmlElement::HasAttribute(Ref<String> name) const {
    for (const auto& attribute : m_Attributes)
        if (View(attribute.first) == View(name))
            return true;
    return false;
}

void XmlElement::SetAttribute(Ref<String> name, Ref<String> value) {
    if (!name || name->GetLength() == 0)
        ferrox::RaiseArgument("The empty string is not a valid attribute name.");
    if (!value)
        value = ferrox::EmptyString();
    // An existing attribute gets its new value in place, which keeps names unique and the order of
    // writing stable. A linear search is used since the list has to keep that order.
    for (auto& attribute : m_Attributes) {
        if (View(attribute.first) == View(name)) {
            attribute.second = std::move(value);
            return;
        }
    }
    m_Attributes.emplace_back(std::move(name), std::move(value));
}

void XmlElement::RemoveAttribute(Ref<String> name) {
    std::erase_if(m_Attributes, [&](const auto& a) { return View(a.first) == View(name); });
}

// Looks at direct children only, not deeper descendants, and matches the qualified name, so "b"
// does not find "a:b".
std::vector<Ref<XmlElement>> XmlElement::ChildElements(std::u16string_view name) const {
    std::vector<Ref<XmlElement>> found;
    for (const auto& child : m_Children)
        if (child->get_NodeType() == XmlNodeType::Element && View(child->get_Name()) == name)
            found.emplace_back(static_cast<XmlElement*>(child.Get()));
    return found;
}

// The order is fixed by XML: attributes belong to the start tag, so they must be written before
// any content. Recursion goes one level deeper per nested element.
void XmlElement::WriteTo(XmlWriter& writer) const {
    writer.StartElement(View(m_Name));
    for (const auto& [name, value] : m_Attributes)
        writer.Attribute(View(name), View(value));
    WriteContentTo(writer);
    writer.EndElement();
}

XmlText::XmlText(Ref<String> text) {
    m_Name = ferrox::NewString("#text");
    m_Value = text ? std::move(text) : ferrox::EmptyString();
}

void XmlText::WriteTo(XmlWriter& writer) const {
    writer.Text(View(m_Value));
}

XmlComment::XmlComment(Ref<String> text) {
    m_Name = ferrox::NewString("#comment");
    m_Value = text ? std::move(text) : ferrox::EmptyString();
}

void XmlComment::WriteTo(XmlWriter& writer) const {
    writer.Comment(View(m_Value));
}

// --- XmlDocument -----------------------------------------------------------------------------

XmlDocument::XmlDocument() {
    m_Name = ferrox::NewString("#document");
}

void XmlDocument::LoadXml(Ref<String> xml) {
    if (!xml)
        ferrox::corlib::RaiseArgumentNull("xml");
    std::string utf8 = Text::Encoding::get_UTF8()->Encode(xml->View());
    // Parses into a separate document first, so malformed XML raises before the present children
    // are touched.
    auto fresh = ferrox::New<XmlDocument>();
    // The text was just encoded as UTF-8, so that is named here whatever encoding its declaration
    // mentions.
    Parse(*fresh, utf8.data(), utf8.size(), "UTF-8");
    m_Children.clear();
    // Iterates over a copy because AppendChild takes each node out of `fresh`, which would
    // invalidate iterators over its own child list.
    for (auto& child : std::vector<Ref<XmlNode>>(fresh->m_Children))
        AppendChild(child);
}

void XmlDocument::LoadBytes(std::span<const std::uint8_t> bytes) {
    // Parse hands the size to libxml2 as an int, and 0x7FFFFFFF is the largest value that fits.
    if (bytes.size() > 0x7FFFFFFF)
        RaiseXmlError("The document is too large.", 0, 0);
    auto fresh = ferrox::New<XmlDocument>();
    // Null leaves the encoding to libxml2, as raw bytes may be in any encoding that the document
    // declares.
    Parse(*fresh, reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr);
    m_Children.clear();
    for (auto& child : std::vector<Ref<XmlNode>>(fresh->m_Children))
        AppendChild(child);
}

void XmlDocument::Load(Ref<IO::Stream> stream) {
    if (!stream)
        ferrox::corlib::RaiseArgumentNull("inStream");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[8192];
    // A read may return fewer bytes than asked for, so only the first `n` are added; zero marks
    // the end of the stream.
    while (std::int32_t n = stream->ReadSpan(chunk))
        bytes.insert(bytes.end(), chunk, chunk + n);
    LoadBytes(bytes);
}

void XmlDocument::Load(Ref<IO::TextReader> reader) {
    if (!reader)
        ferrox::corlib::RaiseArgumentNull("txtReader");
    // A reader delivers text that is already decoded, so this goes through LoadXml and not through
    // LoadBytes.
    LoadXml(reader->ReadToEnd());
}

void XmlDocument::Save(Ref<IO::Stream> stream) const {
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->Indent = true;
    auto writer = XmlWriter::Create(std::move(stream), settings);
    WriteTo(*writer);
    writer->Close();
}

void XmlDocument::Save(Ref<IO::TextWriter> output) const {
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->Indent = true;
    auto writer = XmlWriter::Create(std::move(output), settings);
    WriteTo(*writer);
    writer->Close();
}

// The start of the document is requested every time; get_OuterXml suppresses the declaration
// through the writer's settings instead.
void XmlDocument::WriteTo(XmlWriter& writer) const {
    writer.WriteStartDocument();
    WriteContentTo(writer);
}

// Comments may stand before the root element, so the first child is not necessarily the one. A
// document without an element gives null.
Ref<XmlElement> XmlDocument::get_DocumentElement() const {
    for (const auto& child : m_Children)
        if (child->get_NodeType() == XmlNodeType::Element)
            return Ref<XmlElement>(static_cast<XmlElement*>(child.Get()));
    return {};
}

// Like the other Create methods, this returns a node with no parent; it joins the tree only
// through AppendChild.
Ref<XmlElement> XmlDocument::CreateElement(Ref<String> name) {
    return ferrox::New<XmlElement>(std::move(name));
}

Ref<XmlText> XmlDocument::CreateTextNode(Ref<String> text) {
    return ferrox::New<XmlText>(std::move(text));
}

Ref<XmlComment> XmlDocument::CreateComment(Ref<String> text) {
    return ferrox::New<XmlComment>(std::move(text));
}

} // namespace System::Xml
