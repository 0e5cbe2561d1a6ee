// Feeds arbitrary text to the two decoders of the game server's texts: a push (mode byte bit 0
// clear) and an order command's reply (bit 0 set). Any script exception is an accepted answer;
// a crash, a leak or a sanitizer report is a fault.
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

// The fuzz target's own push, patch and response classes (outside an unnamed namespace, so the
// class macros' helpers are seen as used).
namespace FuzzClasses {

using Vorn::ClientKit::Orders::OrderResponse;
using Vorn::ClientKit::Orders::StatePatch;
using Vorn::ClientKit::Pushes::ClientPush;

// The field list is written once and expanded twice, into the members by FERROX_DECLARE_FIELD and
// into the class description by FERROX_RECORD_FIELD. A field added here appears in both.
#define FUZZ_PUSH_FIELDS(F) F(ferrox::StringRef, message, ferrox::kFieldPublic)
// A push type with a field of its own, so that decoding has to pick a subclass of ClientPush and
// fill in more than the base holds.
class FuzzPush final : public ClientPush {
    FERROX_CLASS(FuzzPush, ClientPush)
public:
    FUZZ_PUSH_FIELDS(FERROX_DECLARE_FIELD)
    FuzzPush() = default;
};
FERROX_DESCRIBE(FuzzPush) {
    FUZZ_PUSH_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

#define FUZZ_PATCH_FIELDS(F) F(std::int32_t, amount, ferrox::kFieldPublic)
// Travels inside a push through AddPatch, which gives the decoder a nested object whose type it
// must also find.
class FuzzPatch final : public StatePatch {
    FERROX_CLASS(FuzzPatch, StatePatch)
public:
    FUZZ_PATCH_FIELDS(FERROX_DECLARE_FIELD)
    FuzzPatch() = default;
};
FERROX_DESCRIBE(FuzzPatch) {
    FUZZ_PATCH_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

#define FUZZ_RESPONSE_FIELDS(F) F(std::int32_t, granted, ferrox::kFieldPublic)
// Used as the result of an OrderCGSResponse, in the place where the second reply seed has a plain
// OrderResponse.
class FuzzResponse final : public OrderResponse {
    FERROX_CLASS(FuzzResponse, OrderResponse)
public:
    FUZZ_RESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    FuzzResponse() = default;
};
FERROX_DESCRIBE(FuzzResponse) {
    FUZZ_RESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

} // namespace FuzzClasses

namespace {

using ferrox::Ref;
using FuzzClasses::FuzzPatch;
using FuzzClasses::FuzzPush;
using FuzzClasses::FuzzResponse;
using Vorn::ClientKit::Orders::OrderCGSCommand;
using Vorn::ClientKit::Orders::OrderCGSResponse;
using Vorn::ClientKit::Orders::OrderResponse;
using Vorn::ClientKit::Pushes::ClientPush;
using Vorn::ClientKit::Pushes::ClientPushTransmitter;

// Classes of the first of the two images; LLVMFuzzerInitialize pairs this function with the name
// "vorn.Vornon".
void RegisterBackendImage(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
    Vorn::Vornon::RegisterClientClasses(image);
    Vorn::Vornon::RegisterFacadeClasses(image);
}

void RegisterGameImage(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
    Vorn::ClientKit::VornOn::RegisterVornOnClasses(image);
    Vorn::ClientKit::Orders::RegisterOrderCommandClasses(image);
    Vorn::ClientKit::Pushes::RegisterPushesClasses(image);
    // The harness's types join the game image so that the runtime knows them when Serializer() and
    // WriteSeeds ask for them.
    ferrox::RegisterClass<FuzzPush>(image, "Fuzz");
    ferrox::RegisterClass<FuzzPatch>(image, "Fuzz");
    ferrox::RegisterClass<FuzzResponse>(image, "Fuzz");
}

// Built on the first call and reused for every seed and input, so the runtime must be started
// before that call. The three harness classes are listed by hand: a new one has to be both
// registered in RegisterGameImage and added to this list.
Ref<System::Object> Serializer() {
    static Ref<System::Object> serializer(
        Vorn::ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{ferrox::ClassOf<FuzzPush>(),
                                                  ferrox::ClassOf<FuzzPatch>(),
                                                  ferrox::ClassOf<FuzzResponse>()})
            .Get());
    return serializer;
}

// --- seed corpus ---------------------------------------------------------------------------

void WriteSeed(const std::string& path, std::uint8_t mode, const ferrox::StringRef& text) {
    std::ofstream out(path, std::ios::binary);
    const std::string utf8 = ferrox::ToUtf8(text.Get());
    // The mode byte comes first and the UTF-8 text follows without a terminator, which is the
    // layout that LLVMFuzzerTestOneInput takes apart.
    out.put(static_cast<char>(mode));
    out.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    // Covers a file that could not be opened as well as a failed write; either ends the process
    // with status 1.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Writes two pushes with mode 0 and two replies with mode 1, in each pair one filled and one
// nearly empty, so that both decoders start from documents their own serializer made.
void WriteSeeds(const std::string& directory) {
    auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(Serializer().Get());
    auto push = ferrox::New<FuzzPush>();
    push->Ctor(ferrox::NewString("player-7"));
    // The quotes must be escaped in the JSON text and the last letter lies outside ASCII, so the
    // seed covers both cases.
    push->message = ferrox::NewString("boss down \"quoted\" \u00e9");
    for (int i = 0; i < 2; ++i) {
        auto patch = ferrox::New<FuzzPatch>();
        // Gives the amounts -1 and 0, a negative number and a zero.
        patch->amount = i - 1;
        push->AddPatch(patch);
    }
    // The base class itself, without patches or a message, is the shortest push the serializer
    // writes here.
    auto plain = ferrox::New<ClientPush>();
    plain->Ctor();
    WriteSeed(directory + "/push-0", 0, codec->Serialize(push));
    WriteSeed(directory + "/push-1", 0, codec->Serialize(plain));
    auto result = ferrox::New<FuzzResponse>();
    result->Ctor();
    result->validationPassed = true;
    result->granted = 5;
    // The list is already there after Ctor(), so lines can be added without creating it.
    result->log->Add(ferrox::NewString("first line"));
    result->log->Add(ferrox::NewString("second line"));
    auto reply = ferrox::New<OrderCGSResponse>();
    reply->result = result;
    WriteSeed(directory + "/reply-0", 1, codec->Serialize(reply));
    // The same wrapper around an untouched base response, so no granted amount and no added log
    // lines.
    auto emptyReply = ferrox::New<OrderCGSResponse>();
    emptyReply->result = OrderResponse::New();
    WriteSeed(directory + "/reply-1", 1, codec->Serialize(emptyReply));
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"vorn.Vornon", &RegisterBackendImage},
                                                     {"Vorn.Game", &RegisterGameImage}};
    // The runtime is started before the branch because both ways need it: the seeds are made of
    // runtime objects, and every input becomes a runtime string.
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no mode byte to read, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    // The length is given explicitly, so a zero byte does not end the text early. A one-byte input
    // gives an empty text, which the decoder still receives.
    ferrox::StringRef text =
        ferrox::NewString(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        // Only bit 0 decides: modes 0 and 2 go to the push decoder, 1 and 3 to the reply decoder.
        // The decoded object is dropped, as only the decoding itself is exercised.
        if (mode & 1)
            OrderCGSCommand::DecodeReply(Serializer().Get(), text.Get());
        else
            ClientPushTransmitter::DecodePush(Serializer().Get(), text.Get());
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
