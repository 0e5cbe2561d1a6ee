// Registration of System.Xml and System.Xml.Serialization.
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/corlib/System/Xml/XmlWriter.h"
#include "ferrox/runtime/MethodThunk.h"

namespace System::Xml {

using ferrox::Ref;

FERROX_DESCRIBE(XmlException) {
    FERROX_XMLEXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&XmlException::get_LineNumber>("get_LineNumber");
    builder.Def<&XmlException::get_LinePosition>("get_LinePosition");
}
FERROX_DESCRIBE(XmlNode) {
    FERROX_XMLNODE_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&XmlNode::get_Name>("get_Name");
    builder.Def<&XmlNode::get_Value>("get_Value");
    builder.Def<&XmlNode::get_InnerText>("get_InnerText");
    builder.Def<&XmlNode::set_InnerText>("set_InnerText");
    builder.Def<&XmlNode::get_ChildNodes>("get_ChildNodes");
    builder.Def<&XmlNode::AppendChild>("AppendChild");
    builder.Def<&XmlNode::SelectSingleNode>("SelectSingleNode");
    builder.Def<&XmlNode::get_OuterXml>("get_OuterXml");
}
FERROX_DESCRIBE(XmlElement) {
    builder.Def<&XmlElement::GetAttribute>("GetAttribute");
    builder.Def<&XmlElement::SetAttribute>("SetAttribute");
    builder.Def<&XmlElement::HasAttribute>("HasAttribute");
}
FERROX_DESCRIBE(XmlText) {}
FERROX_DESCRIBE(XmlComment) {}
FERROX_DESCRIBE(XmlDocument) {
    builder.Def<&XmlDocument::LoadXml>("LoadXml");
    builder.Def<static_cast<void (XmlDocument::*)(Ref<IO::Stream>)>(&XmlDocument::Load)>("Load");
    builder.Def<&XmlDocument::get_DocumentElement>("get_DocumentElement");
    builder.Def<&XmlDocument::CreateElement>("CreateElement");
}
FERROX_DESCRIBE(XmlWriterSettings) {
    FERROX_XMLWRITERSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(XmlWriter) {
    FERROX_XMLWRITER_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&XmlWriter::WriteStartElement>("WriteStartElement");
    builder.Def<&XmlWriter::WriteEndElement>("WriteEndElement");
    builder.Def<&XmlWriter::WriteAttributeString>("WriteAttributeString");
    builder.Def<&XmlWriter::WriteString>("WriteString");
    builder.Def<&XmlWriter::WriteElementString>("WriteElementString");
    builder.Def<&XmlWriter::Close>("Close");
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
    builder.Def<static_cast<void (XmlSerializer::*)(ferrox::Ref<IO::Stream>, ferrox::Ref<Object>)>(
        &XmlSerializer::Serialize)>("Serialize");
    builder.Def<static_cast<ferrox::Ref<Object> (XmlSerializer::*)(ferrox::Ref<IO::Stream>)>(
        &XmlSerializer::Deserialize)>("Deserialize");
}

void RegisterXmlSerializationClasses(ferrox::Image& image) {
    const char* ns = "System.Xml.Serialization";
    ferrox::RegisterClass<XmlRootAttribute>(image, ns, "XmlRootAttribute");
    ferrox::RegisterClass<XmlElementAttribute>(image, ns, "XmlElementAttribute");
    ferrox::RegisterClass<XmlAttributeAttribute>(image, ns, "XmlAttributeAttribute");
    ferrox::RegisterClass<XmlArrayAttribute>(image, ns, "XmlArrayAttribute");
    ferrox::RegisterClass<XmlArrayItemAttribute>(image, ns, "XmlArrayItemAttribute");
    ferrox::RegisterClass<XmlIgnoreAttribute>(image, ns, "XmlIgnoreAttribute");
    ferrox::RegisterClass<XmlSerializer>(image, ns, "XmlSerializer");
}

} // namespace System::Xml::Serialization

namespace System::Xml {

void RegisterXmlClasses(ferrox::Image& image) {
    const char* ns = "System.Xml";
    ferrox::RegisterEnum<XmlNodeType>(image, ns, "XmlNodeType");
    ferrox::RegisterClass<XmlException>(image, ns, "XmlException");
    ferrox::RegisterClass<XmlNode>(image, ns, "XmlNode");
    ferrox::RegisterClass<XmlElement>(image, ns, "XmlElement");
    ferrox::RegisterClass<XmlText>(image, ns, "XmlText");
    ferrox::RegisterClass<XmlComment>(image, ns, "XmlComment");
    ferrox::RegisterClass<XmlDocument>(image, ns, "XmlDocument");
    ferrox::RegisterClass<XmlWriterSettings>(image, ns, "XmlWriterSettings");
    ferrox::RegisterClass<XmlWriter>(image, ns, "XmlWriter");
    Serialization::RegisterXmlSerializationClasses(image);
}

} // namespace System::Xml
