// System.Xml.Serialization.XmlSerializer: writes and reads objects as XML by their class
// records. Members are the public instance fields in declaration order (base class first);
// the attributes below rename them or make them XML attributes.
#pragma once

#include "ferrox/corlib/System/IO/Stream.h"
#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"

#include <string>

namespace System::Xml {
class XmlWriter;
class XmlElement;
} // namespace System::Xml

namespace System::Xml::Serialization {

// Each takes the XML name as its first (optional) constructor argument.
#define FERROX_DECLARE_XML_ATTRIBUTE(Name_)                                                        \
    class Name_ final : public System::Attribute {                                                 \
        FERROX_CLASS(Name_, System::Attribute)                                                     \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
FERROX_DECLARE_XML_ATTRIBUTE(XmlRootAttribute)      // the root element's name
FERROX_DECLARE_XML_ATTRIBUTE(XmlElementAttribute)   // a member's element name
FERROX_DECLARE_XML_ATTRIBUTE(XmlAttributeAttribute) // a member written as an attribute
FERROX_DECLARE_XML_ATTRIBUTE(XmlArrayAttribute)     // an array member's element name
FERROX_DECLARE_XML_ATTRIBUTE(XmlArrayItemAttribute) // the element name of its items
FERROX_DECLARE_XML_ATTRIBUTE(XmlIgnoreAttribute)    // a member that is not serialized

class XmlSerializer final : public Object {
    FERROX_CLASS(XmlSerializer, Object)
public:
    XmlSerializer() = default;
    // A null class raises ArgumentNullException.
    explicit XmlSerializer(const ferrox::Class* type);
    explicit XmlSerializer(ferrox::Ref<System::Type> type);
    // The root element is named `rootName` instead of the class's root name (an XmlRoot
    // override).
    XmlSerializer(ferrox::Ref<System::Type> type, std::string rootName);

    // UTF-8 without byte-order mark, indented, with the declaration.
    void Serialize(ferrox::Ref<IO::Stream> stream, ferrox::Ref<Object> value);
    void Serialize(ferrox::Ref<IO::TextWriter> writer, ferrox::Ref<Object> value);
    void Serialize(XmlWriter& writer, Object* value);
    // A document that does not fit raises InvalidOperationException ("There is an error in XML
    // document (line, position).") with the cause as its inner exception. Value types come
    // back boxed.
    ferrox::Ref<Object> Deserialize(ferrox::Ref<IO::Stream> stream);
    ferrox::Ref<Object> Deserialize(ferrox::Ref<IO::TextReader> reader);
    ferrox::Ref<Object> DeserializeElement(const XmlElement& root);
    const ferrox::Class* GetSerializedClass() const noexcept { return m_Class; }

private:
    std::string Root() const;
    const ferrox::Class* m_Class = nullptr;
    std::string m_RootName;
};

void RegisterXmlSerializationClasses(ferrox::Image& image);

} // namespace System::Xml::Serialization
