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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using ferrox::Ref;
using Names = System::Collections::Generic::List<Ref<System::String>>;
using Counts = System::Collections::Generic::Dictionary<Ref<System::String>, std::int32_t>;

// The values are repeated by hand in RegisterFuzzClasses, so a new enumerator must be added there
// as well.
enum class Shade : std::int32_t { Light = 0, Dark = 1 };
FERROX_ENUM(Shade);

// The list is expanded twice, once to declare the members and once to record them for the runtime,
// so a member added here reaches both in the same order. A type with a comma of its own would
// split into two macro arguments, which is why the dictionary goes by the alias Counts.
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

// The child member is of the class itself, so a typed read can descend through nested objects as
// deep as the text goes.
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

// Each call builds its own settings, so two codecs made here differ only in the escaping flag and
// share no settings object.
Ref<Vorn::JSON::JSONCodec> MakeCodec(bool escaping) {
    auto settings = Vorn::JSON::JSONSettings::New();
    settings->set_charactersEscaping(escaping);
    settings->AddConverter(Vorn::JSON::EnumConverter::New());
    settings->AddConverter(Vorn::JSON::DateTimeConverter::New());
    settings->AddConverter(Vorn::JSON::KeyValueConverter::New());
    return Vorn::JSON::JSONCodec::New(settings);
}

// --- seed corpus ---------------------------------------------------------------------------

// An input: the mode byte the target reads first, then the text.
void WriteSeed(const std::string& path, std::uint8_t mode, const ferrox::StringRef& text) {
    std::ofstream out(path, std::ios::binary);
    const std::string utf8 = ferrox::ToUtf8(text.Get());
    out.put(static_cast<char>(mode));
    out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    // A failed open puts the stream in a failed state and the writes after it do nothing, so this
    // one test catches that case too.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Builds a chain of depth + 1 samples by recursion; the last one's child is left unset.
// MakeSample(2) gives numbers -12343, -12344 and -12345 from the outside in, with shades Dark,
// Light, Dark and flags true, false, true.
Ref<Sample> MakeSample(int depth) {
    auto sample = ferrox::New<Sample>();
    // Mixes characters that have a short JSON escape, control characters that have none, and UTF-8
    // sequences of two, three and four bytes; the last character needs a surrogate pair in UTF-16.
    // The space after each \x escape also ends it, since such an escape takes every hex digit that
    // follows.
    sample->text = ferrox::NewString(
        "quote \" backslash \\ slash / tab \t line \n esc \x1b \x01 \u00e9\u4e2d \U0001D11E");
    sample->number = -12345 + depth;
    sample->ratio = 0.1 + depth;
    sample->flag = depth % 2 == 0;
    sample->shade = depth % 2 == 0 ? Shade::Dark : Shade::Light;
    sample->names = Names::New();
    sample->names->Add(ferrox::NewString("first"));
    sample->names->Add(ferrox::NewString(""));
    sample->values = ferrox::ArrayRef<std::int64_t>::New(3);
    // This is 2^53 + 1, the smallest positive integer a double cannot hold: a reader that went
    // through double would give 9007199254740992.
    sample->values[0] = 9007199254740993;
    sample->values[1] = -1;
    sample->values[2] = 0;
    sample->counts = Counts::New();
    sample->counts->Add(ferrox::NewString("a"), 1);
    sample->counts->Add(ferrox::NewString("b"), -2);
    if (depth > 0)
        sample->child = MakeSample(depth - 1);
    return sample;
}

// Encodes samples with each of the three codecs the target reads with, typed and untyped.
void WriteSeeds(const std::string& directory) {
    const ferrox::Class* polymorph[] = {ferrox::ClassOf<Sample>()};
    Ref<Sample> samples[] = {MakeSample(0), MakeSample(2)};
    auto names = Names::New();
    names->Add(ferrox::NewString("x"));
    int index = 0;
    for (const Ref<Sample>& sample : samples) {
        // The order must match the switch in LLVMFuzzerTestOneInput, because the index becomes the
        // codec number in the mode byte: 0 for MarlJSON, 1 for the escaping codec, 2 for the plain
        // one.
        const ferrox::StringRef texts[3] = {
            Vorn::MarlJSON::JSONCodec::Encode(sample.Get(), polymorph),
            MakeCodec(true)->Encode(sample.Get()),
            MakeCodec(false)->Encode(sample.Get()),
        };
        // Bit 0 says typed and the bits above it hold the codec. Codec 2 typed gives 2 << 1 | 1 =
        // 5, which the target takes apart as 5 & 1 = 1 and (5 >> 1) % 3 = 2. Two samples make
        // twelve files, sample-0 to sample-11.
        for (std::uint8_t codec = 0; codec < 3; ++codec)
            for (std::uint8_t typed = 0; typed < 2; ++typed)
                WriteSeed(directory + "/sample-" + std::to_string(index++),
                          static_cast<std::uint8_t>(codec << 1 | typed), texts[codec]);
    }
    // Untyped values of each kind.
    const ferrox::StringRef values[] = {
        MakeCodec(true)->Encode(names.Get()),
        MakeCodec(false)->Encode(ferrox::NewString("line\nbreak \"quoted\"").Get()),
        ferrox::NewString("[1, -2.5e3, 9007199254740993, true, false, null, {\"k\": [[]]}]"),
        // Every JSON escape, a surrogate pair, and backslashes that start no escape.
        ferrox::NewString(
            R"({"t\u0065xt": "\" \\ \/ \b \f \n \r \t \u0041\u00e9 \uD834\uDD1E \u001b \x \u12"})"),
    };
    // Every text goes to all three readers, whichever codec wrote it, with the typed bit clear
    // (modes 0, 2 and 4). The index runs on from the samples, so these files are value-12 to
    // value-23.
    for (const ferrox::StringRef& value : values)
        for (std::uint8_t codec = 0; codec < 3; ++codec)
            WriteSeed(directory + "/value-" + std::to_string(index++),
                      static_cast<std::uint8_t>(codec << 1), value);
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterFuzzClasses}};
    // Must come before the seeds are written or any input is run, as both create runtime strings
    // and codecs.
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a mode byte there is nothing to choose by, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    // Built at the first non-empty input, when the runtime is already up, and then reused, so
    // whatever a codec keeps between calls carries over to later inputs.
    static Ref<Vorn::JSON::JSONCodec> escaping = MakeCodec(true);
    static Ref<Vorn::JSON::JSONCodec> plain = MakeCodec(false);
    const std::uint8_t mode = data[0];
    ferrox::StringRef text =
        ferrox::NewString(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // A null type asks for an untyped read.
    const ferrox::Class* type = (mode & 1) ? ferrox::ClassOf<Sample>() : nullptr;
    const ferrox::Class* polymorph[] = {ferrox::ClassOf<Sample>()};
    try {
        // The remainder gives every mode byte a reader: 7 gives 3 % 3 = 0, a typed MarlJSON read,
        // and 8 gives 4 % 3 = 1, an untyped read by the escaping codec.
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
