/*
 * Describes the serializer test classes to the runtime and registers them in an image. Each
 * description records the fields from the shared lists in the header and, for XmlData, adds the
 * attributes that set its XML names and shape.
 */
#include "XmlTestTypes.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace servicestest {

using namespace System::Xml::Serialization;

namespace {
// Only the kind and the string member are set, which is enough for the name arguments used below.
ferrox::AttributeArg Text(const char* text) {
    ferrox::AttributeArg arg;
    arg.kind = ferrox::AttributeArg::Kind::String;
    arg.s = text;
    return arg;
}
} // namespace

FERROX_DESCRIBE(XmlLogger){SERVICESTEST_LOGGER_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(XmlData) {
    SERVICESTEST_DATA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddAttribute(ferrox::ClassOf<XmlRootAttribute>(), {Text("Logging")});
    // Attributes are tied to fields by name text, so renaming a field in the header's list means
    // changing it here too.
    builder.AddFieldAttribute("Version", ferrox::ClassOf<XmlAttributeAttribute>());
    builder.AddFieldAttribute("Loggers", ferrox::ClassOf<XmlArrayItemAttribute>(),
                              {Text("Logger")});
    builder.AddFieldAttribute("Note", ferrox::ClassOf<XmlElementAttribute>(), {Text("Remark")});
    builder.AddFieldAttribute("Cache", ferrox::ClassOf<XmlIgnoreAttribute>());
}

void RegisterServicesTestImage(ferrox::Image& image) {
    ferrox::RegisterEnum<Mode>(image, "ServicesTest");
    // These names and numbers repeat the enumerators of Mode and must stay equal to them: value 2
    // is written to XML as File.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Mode>(),
                                     {{"Off", 0}, {"Console", 1}, {"File", 2}});
    ferrox::RegisterValueType<Point>(image, "ServicesTest", [](ferrox::ClassBuilder& builder) {
        FERROX_VALUE_FIELD(builder, Point, X)
        FERROX_VALUE_FIELD(builder, Point, Y)
    });
    ferrox::RegisterClass<XmlLogger>(image, "ServicesTest");
    ferrox::RegisterClass<XmlData>(image, "ServicesTest");
}

} // namespace servicestest
