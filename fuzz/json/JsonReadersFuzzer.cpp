// Feeds arbitrary text to both JSON readers, untyped and into a small class with members of
// every kind. Any script exception is an accepted answer; a crash, a leak or a sanitizer
// report is a fault.
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/Converters.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using ferrox::Ref;
using Names = System::Collections::Generic::List<Ref<System::String>>;
using Counts = System::Collections::Generic::Dictionary<Ref<System::String>, std::int32_t>;

enum class Shade : std::int32_t { Light = 0, Dark = 1 };
FERROX_ENUM(Shade);

#define FUZZ_SAMPLE_FIELDS(F)                                                                      \
    F(ferrox::Ref<System::String>, text, ferrox::kFieldPublic)                                     \
    F(std::int32_t, number, ferrox::kFieldPublic)                                                  \
    F(double, ratio, ferrox::kFieldPublic)                                                         \
    F(bool, flag, ferrox::kFieldPublic)                                                            \
    F(System::DateTime, when, ferrox::kFieldPublic)                                                \
    F(Shade, shade, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<Names>, names, ferrox::kFieldPublic)                                             \
    F(ferrox::ArrayRef<std::int64_t>, values, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<Counts>, counts, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<Sample>, child, ferrox::kFieldPublic)

class Sample final : public System::Object {
    FERROX_CLASS(Sample, System::Object)
public:
    FUZZ_SAMPLE_FIELDS(FERROX_DECLARE_FIELD)
    Sample() = default;
};

FERROX_DESCRIBE(Sample) {
    FUZZ_SAMPLE_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterFuzzClasses(ferrox::Image& image) {
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    const ferrox::Class& shade = ferrox::RegisterEnum<Shade>(image, "Fuzz");
    ferrox::corlib::SetEnumConstants(&shade, {{"Light", 0}, {"Dark", 1}});
    ferrox::RegisterClass<Sample>(image, "Fuzz");
}

Ref<Vorn::JSON::JSONCodec> MakeCodec(bool escaping) {
    auto settings = Vorn::JSON::JSONSettings::New();
    settings->set_charactersEscaping(escaping);
    settings->AddConverter(Vorn::JSON::EnumConverter::New());
    settings->AddConverter(Vorn::JSON::DateTimeConverter::New());
    settings->AddConverter(Vorn::JSON::KeyValueConverter::New());
    return Vorn::JSON::JSONCodec::New(settings);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterFuzzClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static Ref<Vorn::JSON::JSONCodec> escaping = MakeCodec(true);
    static Ref<Vorn::JSON::JSONCodec> plain = MakeCodec(false);
    const std::uint8_t mode = data[0];
    ferrox::StringRef text =
        ferrox::NewString(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const ferrox::Class* type = (mode & 1) ? ferrox::ClassOf<Sample>() : nullptr;
    const ferrox::Class* polymorph[] = {ferrox::ClassOf<Sample>()};
    try {
        switch ((mode >> 1) % 3) {
        case 0:
            Vorn::MarlJSON::JSONCodec::Decode(text.Get(), type, nullptr, polymorph);
            break;
        case 1:
            escaping->Decode(text.Get(), type);
            break;
        default:
            plain->Decode(text.Get(), type);
            break;
        }
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
