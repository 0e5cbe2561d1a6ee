// Registration of System.Xml and System.Xml.Serialization.
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"
#include "ferrox/corlib/System/Xml/XPath.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/corlib/System/Xml/XmlWriter.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Xml {

using ferrox::Ref;

// The field list is the macro from the header, expanded here to record the fields and there to
// declare them, so a field added to the macro reaches both places.
FERROX_DESCRIBE(XmlException) {
    FERROX_XMLEXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_LineNumber);
    FERROX_METHOD(builder, get_LinePosition);
}
// m_Name, m_Value and m_Parent are recorded because they are in the field macro. m_Children is
// declared outside it, so it gets no field record; here the children are exposed through
// get_ChildNodes.
FERROX_DESCRIBE(XmlNode) {
    FERROX_XMLNODE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Name);
    FERROX_METHOD(builder, get_Value);
    FERROX_METHOD(builder, get_InnerText);
    FERROX_METHOD(builder, set_InnerText);
    FERROX_METHOD(builder, get_ChildNodes);
    FERROX_METHOD(builder, AppendChild);
    FERROX_METHOD(builder, SelectSingleNode);
    FERROX_METHOD(builder, SelectNodes);
    FERROX_METHOD(builder, get_OuterXml);
}
// No fields are recorded: m_Attributes is a plain C++ vector, exposed by name through these three
// methods.
FERROX_DESCRIBE(XmlElement) {
    FERROX_METHOD(builder, GetAttribute);
    FERROX_METHOD(builder, SetAttribute);
    FERROX_METHOD(builder, HasAttribute);
}
FERROX_DESCRIBE(XmlText) {}
FERROX_DESCRIBE(XmlComment) {}
FERROX_DESCRIBE(XmlDocument) {
    FERROX_METHOD(builder, LoadXml);
    // Load is overloaded for a stream and a text reader, so its bare address would be ambiguous.
    // The cast picks the stream form, the one recorded under "Load".
    builder.Def<static_cast<void (XmlDocument::*)(Ref<IO::Stream>)>(&XmlDocument::Load)>("Load");
    FERROX_METHOD(builder, get_DocumentElement);
    FERROX_METHOD(builder, CreateElement);
}
// This body closes at the end of the next line, where the description of XmlWriter begins.
FERROX_DESCRIBE(XmlWriterSettings){
    FERROX_XMLWRITERSETTINGS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(XmlWriter) {
    // The pending text, the stack of open elements and the state flags are plain C++ members
    // outside the macro, so they are not part of the record.
    FERROX_XMLWRITER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, WriteStartElement);
    FERROX_METHOD(builder, WriteEndElement);
    FERROX_METHOD(builder, WriteAttributeString);
    FERROX_METHOD(builder, WriteString);
    FERROX_METHOD(builder, WriteElementString);
    FERROX_METHOD(builder, Close);
}

} // namespace System::Xml

namespace System::Xml::Serialization {

FERROX_DESCRIBE(XmlRootAttribute) {}
FERROX_DESCRIBE(XmlElementAttribute) {}
FERROX_DESCRIBE(XmlAttributeAttribute) {}
FERROX_DESCRIBE(XmlArrayAttribute) {}
FERROX_DESCRIBE(XmlArrayItemAttribute) {}
FERROX_DESCRIBE(XmlIgnoreAttribute) {}
FERROX_DESCRIBE(XmlSerializer) {
    // As with Load above, the cast selects one overload, here the one taking a stream and an
    // object, and the name is given by hand.
    builder.Def<static_cast<void (XmlSerializer::*)(ferrox::Ref<IO::Stream>, ferrox::Ref<Object>)>(
        &XmlSerializer::Serialize)>("Serialize");
    builder.Def<static_cast<ferrox::Ref<Object> (XmlSerializer::*)(ferrox::Ref<IO::Stream>)>(
        &XmlSerializer::Deserialize)>("Deserialize");
}

void RegisterXmlSerializationClasses(ferrox::Image& image) {
    const char* ns = "System.Xml.Serialization";
    ferrox::RegisterClass<XmlRootAttribute>(image, ns);
    ferrox::RegisterClass<XmlElementAttribute>(image, ns);
    ferrox::RegisterClass<XmlAttributeAttribute>(image, ns);
    ferrox::RegisterClass<XmlArrayAttribute>(image, ns);
    ferrox::RegisterClass<XmlArrayItemAttribute>(image, ns);
    ferrox::RegisterClass<XmlIgnoreAttribute>(image, ns);
    ferrox::RegisterClass<XmlSerializer>(image, ns);
}

} // namespace System::Xml::Serialization

namespace System::Xml::XPath {
FERROX_DESCRIBE(XPathException) {
    builder.AddFlags(ferrox::kClassSerializable);
}
} // namespace System::Xml::XPath

namespace System::Xml {

// Friend of XmlNode and XmlWriter, so it can reach their non-public fields. XmlNode comes before
// the classes derived from it.
void RegisterXmlClasses(ferrox::Image& image) {
    const char* ns = "System.Xml";
    ferrox::RegisterEnum<XmlNodeType>(image, ns);
    ferrox::RegisterClass<XmlException>(image, ns);
    // Passes its own namespace because ns names the parent one.
    ferrox::RegisterClass<XPath::XPathException>(image, "System.Xml.XPath");
    ferrox::RegisterClass<XmlNode>(image, ns);
    ferrox::RegisterClass<XmlElement>(image, ns);
    ferrox::RegisterClass<XmlText>(image, ns);
    ferrox::RegisterClass<XmlComment>(image, ns);
    ferrox::RegisterClass<XmlDocument>(image, ns);
    ferrox::RegisterClass<XmlWriterSettings>(image, ns);
    ferrox::RegisterClass<XmlWriter>(image, ns);
    Serialization::RegisterXmlSerializationClasses(image);
}

} // namespace System::Xml
