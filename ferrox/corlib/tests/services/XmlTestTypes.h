// A small script class family for the XML serializer tests, shaped like a logging document.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace servicestest {

// The values are listed again in RegisterServicesTestImage, so a new constant has to be added in
// both places.
enum class Mode : std::int32_t { Off = 0, Console = 1, File = 2 };
FERROX_ENUM(Mode);

// A plain value held inside XmlData. X and Y are registered by name, and in the XML they become
// child elements of Origin.
struct Point {
    std::int32_t X;
    float Y;
};
FERROX_VALUE_TYPE(Point);

// The list is expanded twice, once in the class to declare the fields and once in the .cpp to
// record them. Keeping a single list stops the two from drifting apart in type, name or order.
#define SERVICESTEST_LOGGER_FIELDS(F)                                                              \
    F(ferrox::Ref<System::String>, Name, ferrox::kFieldPublic)                                     \
    F(std::int32_t, Level, ferrox::kFieldPublic)                                                   \
    F(bool, Propagate, ferrox::kFieldPublic)

class XmlLogger : public System::Object {
    FERROX_CLASS(XmlLogger, System::Object)
public:
    SERVICESTEST_LOGGER_FIELDS(FERROX_DECLARE_FIELD)
    XmlLogger() = default;
};

// The order matters, because the expected serializer text follows it. Cache and Hidden cover the
// two ways a field stays out of the XML: an ignore attribute and private access.
#define SERVICESTEST_DATA_FIELDS(F)                                                                \
    F(std::int32_t, Version, ferrox::kFieldPublic)                                                 \
    F(ferrox::ArrayRef<ferrox::Ref<servicestest::XmlLogger>>, Loggers, ferrox::kFieldPublic)       \
    F(std::int32_t, Disabled, ferrox::kFieldPublic)                                                \
    F(bool, DebugLogHandlerEnabled, ferrox::kFieldPublic)                                          \
    F(double, Ratio, ferrox::kFieldPublic)                                                         \
    F(servicestest::Mode, Output, ferrox::kFieldPublic)                                            \
    F(servicestest::Point, Origin, ferrox::kFieldPublic)                                           \
    F(ferrox::ArrayRef<std::int32_t>, Counts, ferrox::kFieldPublic)                                \
    F(ferrox::ArrayRef<std::uint8_t>, Blob, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, Note, ferrox::kFieldPublic)                                     \
    F(std::int32_t, Cache, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, Hidden, ferrox::kFieldPrivate)

// Fields come from the list above; the XML names and the ignore rule are attached separately in
// its description.
class XmlData : public System::Object {
    FERROX_CLASS(XmlData, System::Object)
public:
    SERVICESTEST_DATA_FIELDS(FERROX_DECLARE_FIELD)
    XmlData() = default;
};

void RegisterServicesTestImage(ferrox::Image& image);

} // namespace servicestest
