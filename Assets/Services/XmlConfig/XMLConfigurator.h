// XMLConfigurator: sets members of the other components of its game object, when it wakes,
// from a node of an XML document shipped as a text resource. `XMLConfigPath` is the resource
// path, ".xml", then the XPath of the node. Attributes and child elements named
// "Component.member" set that member: attribute values converted to the member's type (fields
// and properties), child elements deserialized as whole objects (fields only).
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace System {
class Type;
}
namespace System::Xml {
class XmlElement;
class XmlNode;
} // namespace System::Xml
namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

#define VORN_XMLCONFIGURATOR_FIELDS(F)                                                             \
    F(ferrox::StringRef, XMLConfigPath, ferrox::kFieldPublic)                                      \
    F(bool, _Awaken, ferrox::kFieldPrivate)

class XMLConfigurator : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(XMLConfigurator, OndraEngine::FerroxBehaviour)
public:
    VORN_XMLCONFIGURATOR_FIELDS(FERROX_DECLARE_FIELD)
    XMLConfigurator() = default;

    // Diagnostic lines of every step are written only while this is set.
    static inline bool DebugLogging = false;

    bool get_Awaken() const { return _Awaken; }
    void Awake();

    virtual void PopulateFieldFromAttribute(ferrox::StringRef componentName,
                                            ferrox::StringRef fieldName, ferrox::StringRef name,
                                            ferrox::StringRef value);
    virtual void PopulateFromAttributes(ferrox::Ref<System::Xml::XmlNode> node);
    virtual void PopulateFieldFromChildNode(ferrox::StringRef componentName,
                                            ferrox::StringRef fieldName,
                                            ferrox::Ref<System::Xml::XmlNode> child);
    virtual void PopulateFromChildNodes(ferrox::Ref<System::Xml::XmlNode> node);
    virtual void PopulateFromNode(ferrox::Ref<System::Xml::XmlNode> node);

    static void Log(ferrox::StringRef message);
    // The standard conversion of a text to a type: numbers (invariant culture), booleans
    // ("True"/"False" in any case), enumerations by name, characters and strings. Other types
    // raise InvalidCastException; text that does not fit raises FormatException,
    // OverflowException or ArgumentException.
    static ferrox::ObjectRef ConvertToType(ferrox::StringRef text, System::Type* type);
    // The element deserialized as an object of the type, with the element's name as the root
    // name.
    static ferrox::ObjectRef DeserializeFromNode(ferrox::Ref<System::Xml::XmlNode> node,
                                                 System::Type* type);
};

void RegisterXMLConfiguratorClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
