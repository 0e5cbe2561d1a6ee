// Feeds arbitrary bytes to the BSON reader, untyped and into a class with members of every
// kind the codec maps. Any script exception is an accepted answer; a crash, a leak or a
// sanitizer report is a fault.
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace FuzzBson {

using ferrox::Ref;
using Names = System::Collections::Generic::List<Ref<System::String>>;
using Counts = System::Collections::Generic::Dictionary<Ref<System::String>, std::int32_t>;

// The names and numbers are repeated by hand in RegisterFuzzClasses, so a constant added or
// changed here has to be changed there too.
enum class Shade : std::int32_t { Light = 0, Dark = 1 };
FERROX_ENUM(Shade);

// One row per member: type, name, flags. The list is expanded twice, once to declare the members
// and once to describe them to the run time, so a new row reaches both. Counts has to be an alias,
// because the comma between its template arguments would split the macro argument. The child row
// makes the class refer to itself, so typed input can describe nested samples.
#define FUZZ_BSON_SAMPLE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, text, ferrox::kFieldPublic)                                     \
    F(std::int32_t, number, ferrox::kFieldPublic)                                                  \
    F(std::int64_t, big, ferrox::kFieldPublic)                                                     \
    F(double, ratio, ferrox::kFieldPublic)                                                         \
    F(float, single, ferrox::kFieldPublic)                                                         \
    F(bool, flag, ferrox::kFieldPublic)                                                            \
    F(System::DateTime, when, ferrox::kFieldPublic)                                                \
    F(Shade, shade, ferrox::kFieldPublic)                                                          \
    F(ferrox::ArrayRef<std::uint8_t>, bytes, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<Names>, names, ferrox::kFieldPublic)                                             \
    F(ferrox::ArrayRef<std::int64_t>, values, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<Counts>, counts, ferrox::kFieldPublic)                                           \
    F(ferrox::ObjectRef, any, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<Sample>, child, ferrox::kFieldPublic)

class Sample final : public System::Object {
    FERROX_CLASS(Sample, System::Object)
public:
    FUZZ_BSON_SAMPLE_FIELDS(FERROX_DECLARE_FIELD)
    Sample() = default;
};

FERROX_DESCRIBE(Sample) {
    FUZZ_BSON_SAMPLE_FIELDS(FERROX_RECORD_FIELD)
}

// Runs as the registration callback of the image that LLVMFuzzerInitialize passes to the run time.
// The class returned for the enum is the key under which its constants are then set, so that
// registration has to come first.
void RegisterFuzzClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    const ferrox::Class& shade = ferrox::RegisterEnum<Shade>(image, "Fuzz");
    ferrox::corlib::SetEnumConstants(&shade, {{"Light", 0}, {"Dark", 1}});
    ferrox::RegisterClass<Sample>(image, "Fuzz");
}

} // namespace FuzzBson

using FuzzBson::RegisterFuzzClasses;
using FuzzBson::Sample;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"Fuzz.Bson", &RegisterFuzzClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    // Comes after the run time's start, which is given the callback that registers Sample.
    CoreLib::Serialization::RegisterCustomType(ferrox::ClassOf<Sample>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no mode to read, and size - 1 would wrap around to a huge
    // length.
    if (size == 0)
        return 0;
    // The lowest bit of the first byte picks the mode and the rest is the document: 01 05 00 00 00
    // 00 reads the five-byte empty document as a Sample, while a leading 00 reads it untyped. A
    // lone byte passes an empty span.
    const ferrox::Class* type = (data[0] & 1) ? ferrox::ClassOf<Sample>() : nullptr;
    try {
        // The result is dropped, since only the reading is tested. An exception of another type is
        // not caught here and ends the process as a finding.
        CoreLib::Serialization::Bson::DeserializeFromBson(std::span(data + 1, size - 1), type);
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
