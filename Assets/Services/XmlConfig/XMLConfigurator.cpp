/*
 * Turns one XML node into member values on components of the same game object. Awake splits the
 * configured path, takes the shared document from XMLCache, selects the node and hands it to
 * PopulateFromNode. Attributes are applied before child nodes, so a child element that yields an
 * object overrides an attribute naming the same field. Both routes split the name at its dot,
 * resolve the class and need exactly one matching component before they write through reflection.
 * Names that do not resolve are skipped, while a failed conversion raises and ends the run with
 * the earlier members already set.
 */
#include "Services/XmlConfig/XMLConfigurator.h"

#include "Services/XmlConfig/XMLCache.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Component.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"
#include "ferrox/corlib/System/Xml/XPath.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::Services {

using ferrox::Ref;
using ferrox::StringRef;
using System::Xml::XmlElement;
using System::Xml::XmlNode;
using System::Xml::XmlNodeType;
namespace Reflection = System::Reflection;

FERROX_DESCRIBE(XMLConfigurator) {
    VORN_XMLCONFIGURATOR_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("DebugLogging", &DebugLogging);
    FERROX_METHOD(builder, get_Awaken);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, PopulateFieldFromAttribute, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, PopulateFromAttributes, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, PopulateFieldFromChildNode, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, PopulateFromChildNodes, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, PopulateFromNode, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Log, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ConvertToType, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DeserializeFromNode, ferrox::kMethodStatic);
}

namespace {

// A null reference becomes empty text, so an unset XMLConfigPath can be split like any other.
std::string Utf8(const StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

// DebugLogging is tested inside Log, so the message has been built and turned into a script string
// even when nothing is written.
void LogLine(const std::string& message) {
    XMLConfigurator::Log(ferrox::NewString(message));
}

// The parts of a text split at every occurrence of the separator (empty parts kept).
std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    // Splitting "Agent.rank" at "." gives "Agent" and "rank"; "Agent." gives "Agent" and an empty
    // part; text without the separator comes back as the single part. The result therefore has at
    // least one entry, and callers judge a name by the count.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The separator must not be empty, or start would never advance and the loop would not end.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A class of the configurator's own image (the game's script image) by full name.
const ferrox::Class* GameClass(const std::string& name) {
    // The key is the full name. A class without a namespace is found by its bare name; one inside
    // a namespace cannot be reached from a document, because the extra dots in its name already
    // fail the two-part split.
    const ferrox::Image* image = ferrox::ClassOf<XMLConfigurator>()->image;
    auto found = image->byFullName.find(name);
    return found == image->byFullName.end() ? nullptr : found->second;
}

// The one component of the class on the game object; null when there are none or several.
Ref<OndraEngine::Component> OnlyComponent(XMLConfigurator& self, const ferrox::Class* cls) {
    // Interfaces are let through because a component may implement one; any other class outside
    // the Component hierarchy is turned away before the game object is queried.
    if (!ferrox::IsSubclassOf(cls, ferrox::ClassOf<OndraEngine::Component>()) &&
        !cls->IsInterface())
        return {};
    auto type = ferrox::TypeObjectOf(cls);
    auto components = self.GetComponents(type.Get());
    // With two matches there is no rule for choosing between them, so neither is touched.
    if (components.Length() != 1)
        return {};
    return components[0];
}

// Being noreturn, it lets the default case of ConvertToType end without a return value.
[[noreturn]] void RaiseInvalidCast(const ferrox::Class* cls) {
    ferrox::Raise(
        ferrox::CreateException(ferrox::ClassOf<System::InvalidCastException>(),
                                "Invalid cast from 'System.String' to '" + cls->FullName() + "'."));
}

// The box carries V itself, so the caller must pick the V that matches the target member's type
// code.
template <class V> ferrox::ObjectRef Number(const std::string& text) {
    return ferrox::Box<V>(ferrox::corlib::ParseNumber<V>(text));
}

} // namespace

void XMLConfigurator::Log(StringRef message) {
    if (DebugLogging)
        OndraEngine::Debug::Log(message.Get());
}

void XMLConfigurator::Awake() {
    // A set flag skips the whole run, before anything is logged or loaded.
    if (_Awaken)
        return;
    // "Config/agency.xml//agent" gives the resource path "Config/agency" and the expression
    // "//agent". The extension is consumed by the split, so the resource is loaded without it.
    std::vector<std::string> parts = Split(Utf8(XMLConfigPath), ".xml");
    LogLine("splitXMLConfigPath.Length: " + std::to_string(parts.size()));
    // One part means there was no ".xml"; three or more mean it occurs again, for example inside
    // the expression. A path that ends in ".xml" passes with an empty expression and is stopped
    // later, when no node is found.
    if (parts.size() != 2)
        return;
    LogLine("xmlDocumentPath: " + parts[0]);
    Ref<System::Xml::XmlDocument> document = XMLCache::GetXMLDocument(ferrox::NewString(parts[0]));
    if (!document) {
        LogLine("Failed to load xmlDocument");
        return;
    }
    LogLine("xmlDocument: " + ferrox::corlib::ObjectToUtf8(document.Get()));
    LogLine("xPath: " + parts[1]);
    Ref<XmlNode> node;
    try {
        node = document->SelectSingleNode(ferrox::NewString(parts[1]));
    } catch (const ferrox::ScriptException& e) {
        // An expression that is not valid selects nothing; its fault is always reported.
        if (e.Get()->GetClass() != ferrox::ClassOf<System::Xml::XPath::XPathException>())
            throw;
        OndraEngine::Debug::Log(ferrox::NewString(ferrox::ExceptionMessage(e.Get())).Get());
    }
    // The node is null both when nothing matched and when the expression was rejected above, so
    // both cases end here.
    if (!node) {
        LogLine("Failed to find node by: " + parts[1]);
        return;
    }
    PopulateFromNode(node);
}

void XMLConfigurator::PopulateFromNode(Ref<XmlNode> node) {
    LogLine("node: " + ferrox::corlib::ObjectToUtf8(node.Get()));
    PopulateFromAttributes(node);
    // Not reached when an attribute's conversion or setter raises, so the child elements are then
    // left unapplied.
    PopulateFromChildNodes(node);
}

void XMLConfigurator::PopulateFromAttributes(Ref<XmlNode> node) {
    // The type test is also what makes the downcast to XmlElement below valid.
    if (!node || node->get_NodeType() != XmlNodeType::Element)
        return; // only elements have attributes
    // A copy: a member's setter may change the document.
    auto attributes = static_cast<XmlElement&>(*node).Attributes();
    for (const auto& [name, value] : attributes) {
        LogLine("attribute: " + Utf8(name));
        std::vector<std::string> parts = Split(Utf8(name), ".");
        // "id" gives one part and "Agent.rank.x" three; both are passed over as ordinary
        // attributes rather than treated as errors.
        if (parts.size() != 2)
            continue;
        LogLine("componentName: " + parts[0]);
        LogLine("fieldName: " + parts[1]);
        // The undivided attribute name goes along as third argument; the implementation here
        // ignores it, but an override receives it.
        PopulateFieldFromAttribute(ferrox::NewString(parts[0]), ferrox::NewString(parts[1]), name,
                                   value);
    }
}

void XMLConfigurator::PopulateFieldFromAttribute(StringRef componentName, StringRef fieldName,
                                                 StringRef, StringRef value) {
    const std::string name = Utf8(componentName);
    // The game's image is asked first, so a game class takes precedence over an engine class of
    // the same name.
    const ferrox::Class* cls = GameClass(name);
    if (!cls) {
        if (ferrox::Image* engine = ferrox::OpenAssembly("OndraEngine")) {
            // The engine's namespace is supplied here, which is why a document writes
            // "Transform.name" without it. If the assembly cannot be opened, cls stays null and
            // the name is reported as not found.
            cls = ferrox::ClassFromName(engine, "OndraEngine", name);
            LogLine("assembly: " + engine->name);
        }
    }
    if (!cls) {
        LogLine("type " + name + " not found");
        return;
    }
    Ref<OndraEngine::Component> component = OnlyComponent(*this, cls);
    if (!component) {
        LogLine("component " + cls->name + " not found");
        return;
    }
    auto type = ferrox::TypeObjectOf(cls);
    const std::string member = Utf8(fieldName);
    // Fields are tried before properties, so a field hides a property of the same name.
    if (auto field = Reflection::GetField(type.Get(), member)) {
        auto fieldType = field->get_FieldType();
        LogLine("fieldInfo.FieldType: " + Reflection::FullName(fieldType.Get()));
        // The conversion finishes before SetValue runs, so text that does not convert raises while
        // the component still holds its old value.
        field->SetValue(component, ConvertToType(value, fieldType.Get()));
        return;
    }
    if (auto property = Reflection::GetProperty(type.Get(), member)) {
        auto propertyType = property->get_PropertyType();
        LogLine("propertyInfo.PropertyType: " + Reflection::FullName(propertyType.Get()));
        property->SetValue(component, ConvertToType(value, propertyType.Get()));
        return;
    }
    LogLine("field/property " + member + " not found");
}

void XMLConfigurator::PopulateFromChildNodes(Ref<XmlNode> node) {
    if (!node)
        return;
    // The loop walks a local vector that holds its own references, so changes to the tree during
    // deserialization do not disturb it.
    std::vector<Ref<XmlNode>> children = node->Children();
    for (const Ref<XmlNode>& child : children) {
        const std::string name = Utf8(child->get_Name());
        LogLine("child: " + name);
        std::vector<std::string> parts = Split(name, ".");
        // Node types need no test: text and comment nodes have names such as "#text" and
        // "#comment", which contain no dot and drop out here.
        if (parts.size() != 2)
            continue;
        LogLine("componentName: " + parts[0]);
        LogLine("fieldName: " + parts[1]);
        PopulateFieldFromChildNode(ferrox::NewString(parts[0]), ferrox::NewString(parts[1]), child);
    }
}

// Narrower than the attribute route: classes are looked up in the game's image alone, properties
// are not considered, and a name that does not resolve returns without a log line. An element such
// as "Transform.name" therefore has no effect.
void XMLConfigurator::PopulateFieldFromChildNode(StringRef componentName, StringRef fieldName,
                                                 Ref<XmlNode> child) {
    const ferrox::Class* cls = GameClass(Utf8(componentName));
    if (!cls)
        return;
    Ref<OndraEngine::Component> component = OnlyComponent(*this, cls);
    if (!component)
        return;
    auto type = ferrox::TypeObjectOf(cls);
    auto field = Reflection::GetField(type.Get(), Utf8(fieldName));
    if (!field)
        return;
    auto fieldType = field->get_FieldType();
    LogLine("fieldInfo.FieldType: " + Reflection::FullName(fieldType.Get()));
    ferrox::ObjectRef result = DeserializeFromNode(child, fieldType.Get());
    // A null result leaves the field's present value in place instead of clearing it.
    if (result)
        field->SetValue(component, result);
}

ferrox::ObjectRef XMLConfigurator::ConvertToType(StringRef text, System::Type* type) {
    const ferrox::Class* cls = ferrox::ClassFromTypeObject(type);
    if (!cls)
        ferrox::corlib::ThrowArgumentNull("conversionType");
    // This comes before the null test so that a null text is handed on as null for string and
    // object targets.
    if (cls == ferrox::ClassOf<System::String>() || cls == ferrox::ClassOf<System::Object>())
        return text;
    if (!text) {
        // A reference type can hold null, so null is returned; a value type has no such state and
        // raises instead.
        if (!cls->valueType)
            return {};
        ferrox::Raise(ferrox::CreateException(ferrox::ClassOf<System::InvalidCastException>(),
                                              "Null object cannot be converted to a value type."));
    }
    const std::string utf8 = text->ToUtf8();
    if (cls->isEnum) {
        // The parsed value is always 64 bits wide, while the box takes as many bytes as the
        // enumeration stores. "Covert" parses to 1, and a 32-bit enumeration takes the first four
        // bytes, which hold 1.
        std::int64_t value = ferrox::corlib::EnumParse(cls, utf8);
        return ferrox::BoxValue(cls, &value); // the low bytes: little-endian
    }
    switch (cls->type.code) {
    case ferrox::TypeCode::Boolean:
        return ferrox::Box<bool>(System::Boolean::Parse(utf8));
    case ferrox::TypeCode::Char:
        // The length counts UTF-16 units, so a character that needs a surrogate pair has length
        // two and is rejected, as is empty text.
        if (text->GetLength() != 1)
            ferrox::corlib::ThrowFormat("String must be exactly one character long.");
        return ferrox::Box<char16_t>(text->View()[0]);
    case ferrox::TypeCode::I1:
        return Number<std::int8_t>(utf8);
    case ferrox::TypeCode::U1:
        return Number<std::uint8_t>(utf8);
    case ferrox::TypeCode::I2:
        return Number<std::int16_t>(utf8);
    case ferrox::TypeCode::U2:
        return Number<std::uint16_t>(utf8);
    case ferrox::TypeCode::I4:
        return Number<std::int32_t>(utf8);
    case ferrox::TypeCode::U4:
        return Number<std::uint32_t>(utf8);
    case ferrox::TypeCode::I8:
        return Number<std::int64_t>(utf8);
    case ferrox::TypeCode::U8:
        return Number<std::uint64_t>(utf8);
    case ferrox::TypeCode::R4:
        return Number<float>(utf8);
    case ferrox::TypeCode::R8:
        return Number<double>(utf8);
    // Reached by structures and classes that have no text form here, such as a vector or a game
    // object's helper class.
    default:
        RaiseInvalidCast(cls);
    }
}

ferrox::ObjectRef XMLConfigurator::DeserializeFromNode(Ref<XmlNode> node, System::Type* type) {
    if (!node)
        ferrox::corlib::ThrowArgumentNull("node");
    // By default the serializer expects a root element named after the type, for instance
    // "Loadout". The element is named after the member, such as "Agent.loadout", so that name has
    // to be passed in.
    auto serializer = ferrox::New<System::Xml::Serialization::XmlSerializer>(
        ferrox::TypeObjectOf(ferrox::ClassFromTypeObject(type)), Utf8(node->get_Name()));
    // The serializer reads from a stream, so the element and its content are written out as markup
    // again and encoded as UTF-8. The string lives until the function returns, which keeps the
    // bytes valid throughout the deserialization.
    std::string xml = System::Text::Encoding::get_UTF8()->Encode(node->get_OuterXml()->View());
    auto stream = ferrox::New<System::IO::MemoryStream>(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    ferrox::ObjectRef result = serializer->Deserialize(Ref<System::IO::Stream>(stream.Get()));
    LogLine("result: " + ferrox::corlib::ObjectToUtf8(result.Get()));
    return result;
}

// Both classes go into the image given here, and GameClass searches the image that XMLConfigurator
// belongs to. Game components that documents name must therefore be registered in the same image.
void RegisterXMLConfiguratorClasses(ferrox::Image& image) {
    ferrox::RegisterClass<XMLCache>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<XMLConfigurator>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
