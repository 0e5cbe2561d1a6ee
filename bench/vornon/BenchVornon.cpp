// The BSON codec against libbson on a typical login response (encode, and decode into a typed
// record against libbson's iterator into a plain struct), and the full frame write path (BSON,
// LZ4, AES, signature) at 1 KB and 64 KB payloads.
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <benchmark/benchmark.h>
#include <bson/bson.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Vorn::Vornon;
using CoreLib::Serialization::Bson;

// Passed by pointer to the image definition in EnsureRuntime, so the classes the benchmarks create
// with ferrox::New, and those Sample builds from the message rows, are registered while the
// runtime starts. A benchmark for another message family needs its registration added here.
void RegisterBenchClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    RegisterVornonMessageClasses(image);
    RegisterServiceMessageClasses(image);
    RegisterFrameClasses(image);
}

// The work sits in the initialiser of a local static, so the first call does it and later calls
// return at once. Benchmarks can be filtered on the command line and run alone, so those that
// touch runtime objects call this themselves.
void EnsureRuntime() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {{"vorn.Vornon", &RegisterBenchClasses}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        // Codes are registered after the runtime has started, and inside the same one-time
        // initialiser, so a second benchmark doesn't register them again.
        RegisterVornonMessageCodes();
        RegisterServiceMessageCodes();
        return true;
    }();
    (void)started;
}

// Needs a started runtime, since the record and its strings are runtime objects. The values are
// repeated by hand in LibbsonDocument; change both together, or the two encoders no longer write
// comparable documents.
ferrox::Ref<AuthenticateSessionResponse> TypicalResponse() {
    auto r = ferrox::New<AuthenticateSessionResponse>();
    r->passthrough = ferrox::NewString("0f8fad5b-d9cb-469f-a165-70867728950e");
    r->status = VornonResponseStatus::SUCCESS;
    r->errorType = ErrorType::NO_ERROR;
    r->description = ferrox::NewString("");
    r->vornId = ferrox::NewString("vorn-000123456");
    r->session = ferrox::NewString("5c9a3e1f7b2d4a60");
    r->playerInfo = ferrox::New<PlayerInfo>();
    r->playerInfo->playerId = ferrox::NewString("player-00042");
    r->playerInfo->nickName = ferrox::NewString("Agent Seven");
    r->loginId = ferrox::NewString("device-abcdef");
    // Midnight UTC on 1 January 2030, which LibbsonDocument writes as 1893456000000 milliseconds.
    r->expireTime = System::DateTime::Create(2030, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc);
    return r;
}

// Returns a heap document that the caller owns and must release with bson_destroy. Enum members
// are written by name, as text.
bson_t* LibbsonDocument() {
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "vornId", "vorn-000123456");
    BSON_APPEND_UTF8(doc, "session", "5c9a3e1f7b2d4a60");
    bson_t child;
    // The child is left uninitialised on purpose: the begin call sets it up to write into the
    // parent's buffer. Nothing may be appended to the parent until the matching end call closes
    // the child.
    BSON_APPEND_DOCUMENT_BEGIN(doc, "playerInfo", &child);
    BSON_APPEND_UTF8(&child, "playerId", "player-00042");
    BSON_APPEND_UTF8(&child, "nickName", "Agent Seven");
    bson_append_document_end(doc, &child);
    BSON_APPEND_UTF8(doc, "loginId", "device-abcdef");
    // BSON dates count milliseconds since 1970: 21,915 days to the start of 2030 times 86,400,000
    // gives 1893456000000.
    BSON_APPEND_DATE_TIME(doc, "expireTime", 1893456000000);
    BSON_APPEND_UTF8(doc, "passthrough", "0f8fad5b-d9cb-469f-a165-70867728950e");
    BSON_APPEND_UTF8(doc, "status", "SUCCESS");
    BSON_APPEND_UTF8(doc, "errorType", "NO_ERROR");
    BSON_APPEND_UTF8(doc, "description", "");
    BSON_APPEND_UTF8(doc, "action", "DISCARD");
    return doc;
}

// The record is built once, before the loop, so the time covers serialization and the resulting
// byte array, not the creation of the record.
void BM_BsonEncode_Codec(benchmark::State& state) {
    EnsureRuntime();
    auto response = TypicalResponse();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bson::SerializeToByteArray(response.Get()));
}
BENCHMARK(BM_BsonEncode_Codec);

// Appending to a bson_t is the encoding itself, so the document is rebuilt in each iteration, and
// its allocation and release are part of the measured time. No runtime objects are involved, hence
// no EnsureRuntime.
void BM_BsonEncode_Libbson(benchmark::State& state) {
    for (auto _ : state) {
        bson_t* doc = LibbsonDocument();
        // The pointer refers to memory owned by the document, so it is taken before the destroy.
        benchmark::DoNotOptimize(bson_get_data(doc));
        bson_destroy(doc);
    }
}
BENCHMARK(BM_BsonEncode_Libbson);

// Encodes one response up front and decodes those same bytes in each iteration. The class handed
// to the decoder selects the record type to build.
void BM_BsonDecode_Codec(benchmark::State& state) {
    EnsureRuntime();
    const auto bytes = Bson::SerializeToByteArray(TypicalResponse().Get());
    const ferrox::Class* cls = ferrox::ClassOf<AuthenticateSessionResponse>();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bson::DeserializeFromBson(bytes, cls));
}
BENCHMARK(BM_BsonDecode_Codec);

// libbson's untyped iterator copying the same members into a plain record.
struct PlainResponse {
    // Owning strings, so the decode pays for copying text out of the buffer. The two members of
    // the nested playerInfo are flattened in beside the top-level ones.
    std::string vornId, session, playerId, nickName, loginId, passthrough, status, errorType,
        description, action;
    std::int64_t expireTime = 0;
};

// Reads bytes made by the codec, not by LibbsonDocument, so both decode benchmarks work on the
// same input. The runtime is needed only to make them.
void BM_BsonDecode_Libbson(benchmark::State& state) {
    EnsureRuntime();
    const auto bytes = Bson::SerializeToByteArray(TypicalResponse().Get());
    for (auto _ : state) {
        // A fresh record for each pass, so no string reuses capacity left from the pass before.
        PlainResponse out;
        bson_t doc;
        // Makes a read-only view over the bytes without copying. The byte array must outlive the
        // view, and the view needs no bson_destroy.
        bson_init_static(&doc, bytes.data(), bytes.size());
        bson_iter_t it;
        bson_iter_init(&it, &doc);
        while (bson_iter_next(&it)) {
            const char* key = bson_iter_key(&it);
            // The element type is tested before the key. Elements that are neither text, date nor
            // document match no branch and are passed over.
            if (BSON_ITER_HOLDS_UTF8(&it)) {
                std::string value = bson_iter_utf8(&it, nullptr);
                if (!strcmp(key, "vornId"))
                    out.vornId = value;
                else if (!strcmp(key, "session"))
                    out.session = value;
                else if (!strcmp(key, "loginId"))
                    out.loginId = value;
                else if (!strcmp(key, "passthrough"))
                    out.passthrough = value;
                else if (!strcmp(key, "status"))
                    out.status = value;
                else if (!strcmp(key, "errorType"))
                    out.errorType = value;
                else if (!strcmp(key, "description"))
                    out.description = value;
                else if (!strcmp(key, "action"))
                    out.action = value;
            } else if (BSON_ITER_HOLDS_DATE_TIME(&it)) {
                // The key isn't compared, which holds only while the response has a single date
                // member. The value stays in raw milliseconds.
                out.expireTime = bson_iter_date_time(&it);
            } else if (BSON_ITER_HOLDS_DOCUMENT(&it)) {
                // A second iterator walks the nested document while the outer one keeps its place.
                // Like the date, the nested document is recognised by type alone, as playerInfo is
                // the only one.
                bson_iter_t child;
                bson_iter_recurse(&it, &child);
                while (bson_iter_next(&child)) {
                    if (!strcmp(bson_iter_key(&child), "playerId"))
                        out.playerId = bson_iter_utf8(&child, nullptr);
                    else if (!strcmp(bson_iter_key(&child), "nickName"))
                        out.nickName = bson_iter_utf8(&child, nullptr);
                }
            }
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BsonDecode_Libbson);

// The whole write path of one version-2 frame: BSON, LZ4, AES and the signature.
void BM_FrameWritePath(benchmark::State& state) {
    EnsureRuntime();
    auto message = ferrox::New<GetPublicKeyResponse>();
    std::string payload;
    // Entries are appended until the requested size is reached or passed: "order 0 agent 0;" is 16
    // bytes, then "order 1 agent 919;" is 18. The fixed words repeat and the numbers vary, so the
    // text compresses without being one repeated run.
    for (std::int64_t i = 0; static_cast<std::int64_t>(payload.size()) < state.range(0); ++i)
        payload +=
            "order " + std::to_string(i % 97) + " agent " + std::to_string(i * 7919 % 1000) + ";";
    // Cuts the overshoot of the last entry, so the payload length equals the argument used for the
    // byte rate below.
    payload.resize(static_cast<std::size_t>(state.range(0)));
    message->p = ferrox::NewString(payload);
    FrameProtection protection;
    // Both the permission and the active flag are set for encryption, and likewise for
    // compression, so neither stage is left switched off.
    protection.allowEncryption = protection.encryption = true;
    protection.allowCompression = protection.compression = true;
    protection.sessionKey.assign(16, 0x5a);
    std::int32_t sequence = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameCodec::WriteFrame(message.Get(), 2, sequence, protection));
    // Throughput counts payload bytes, not the size of the finished frame, which compression
    // changes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWritePath)->Arg(1024)->Arg(64 * 1024);

} // namespace

namespace {

// Two typical messages of each service family (its first request and its first response),
// every member set: lists of one element, nested records filled in turn.
namespace JS = Vorn::JsonSupport;

// Builds a filled value for a class by recursion over its type information. An empty result means
// no sample exists for that type, and callers then leave the member or list as created. The depth
// limit ends recursion for types that contain themselves: a message is depth 0, its members depth
// 1, and an object at depth 3 is created but not filled.
ferrox::ObjectRef Sample(const ferrox::Class* cls, int depth) {
    const JS::TypeInfo& info = JS::InfoOf(cls);
    switch (info.kind) {
    case JS::ValueKind::String:
        return ferrox::NewString("sample-text-of-a-field");
    case JS::ValueKind::Boolean:
        return ferrox::Box(true);
    case JS::ValueKind::Signed:
        // 1 << 40 is 1,099,511,627,776, too large for 32 bits, so eight-byte members exercise the
        // wide integer path. Other widths get a small boxed int.
        return info.byteSize == 8 ? ferrox::Box(std::int64_t{1} << 40) : ferrox::Box(12345);
    case JS::ValueKind::DateTime:
        return ferrox::Box(
            System::DateTime::Create(2021, 3, 4, 5, 6, 7, 8, System::DateTimeKind::Utc));
    case JS::ValueKind::Enum:
    // Enum members and arrays keep whatever the new instance holds.
    case JS::ValueKind::Array:
        return {};
    default:
        break;
    }
    // A member declared as plain object has no fields to fill, so a string stands in for it; this
    // must come before an instance is created.
    if (info.isObjectClass)
        return ferrox::NewString("any");
    ferrox::ObjectRef value = JS::CreateInstance(cls);
    if (info.isDictionary)
        JS::AddToDictionary(value.Get(), ferrox::NewString("k").Get(),
                            ferrox::NewString("v").Get());
    else if (info.isList && depth < 3) {
        // An element type without a sample, such as an enum, leaves the list empty. A list uses up
        // one level of depth: for a list at depth 1 the elements are at depth 2 and their members
        // at depth 3.
        if (ferrox::ObjectRef element = Sample(info.genericArgs.at(0), depth + 1))
            JS::AddToCollection(value.Get(), element.Get());
    } else if (depth < 3)
        for (const JS::Member& m : info.fields)
            if (!m.isStatic)
                if (ferrox::ObjectRef v = Sample(m.type, depth + 1))
                    JS::SetMemberValue(m, value.Get(), v.Get());
    return value;
}

// Keeps a two-bit mask per family, 1 for a request taken and 2 for a response. A first request
// turns 0 into 1, a second request is skipped because 1 & 1 is set, and a response passes because
// 1 & 2 is 0, leaving 3. Row order therefore decides which messages are measured.
std::vector<ferrox::ObjectRef> TypicalServiceMessages() {
    std::vector<ferrox::ObjectRef> messages;
    std::map<std::string, int> taken;
    for (const ServiceMessageRow& row : ServiceMessageRows()) {
        const std::string name = row.name;
        const int bit = name.ends_with("Request") ? 1 : name.ends_with("Response") ? 2 : 0;
        // Names with neither ending give 0 and are dropped before the map is touched; a family
        // seen for the first time starts at 0.
        if (!bit || (taken[row.family] & bit))
            continue;
        taken[row.family] |= bit;
        messages.push_back(Sample(row.cls(), 0));
    }
    return messages;
}

void BM_BsonServiceMessages_RoundTrip(benchmark::State& state) {
    EnsureRuntime();
    const std::vector<ferrox::ObjectRef> messages = TypicalServiceMessages();
    for (auto _ : state)
        for (const ferrox::ObjectRef& message : messages) {
            const auto bytes = Bson::SerializeToByteArray(message.Get());
            // Decodes into the class of the message just encoded, so each round trip is fully
            // typed.
            benchmark::DoNotOptimize(Bson::DeserializeFromBson(bytes, message->GetClass()));
        }
    // One iteration covers the whole set, so an item is the round trip of one message.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messages.size()));
}
BENCHMARK(BM_BsonServiceMessages_RoundTrip);

} // namespace

BENCHMARK_MAIN();
