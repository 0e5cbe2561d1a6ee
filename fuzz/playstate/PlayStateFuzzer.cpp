// Fuzzes the player state's wire form: any text is decoded as a PlayState through the
// "JSON_1_0_0" serializer and, when it decodes, bound to a rules engine (AssignPlayState) and
// read back through the engine (durables check, effective stats, encode). Every outcome must be
// a state or a script error, never a crash.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

namespace FuzzPlayState {

// A time source that stands still, so what the rules engine does with a decoded state depends on
// the input alone and a finding can be replayed on another day.
class FixedClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime GetUtcTime() override {
        // The seeds are timed against this noon. The seeded delivery runs from 11:00 to 11:30 the
        // same day, so it is 30 minutes overdue when the durables are checked. Moving this date
        // means moving the seed's dates as well.
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    // Callers that ask first are told the time is usable, so they go on to read it.
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        // The callback is dropped without being called, so code that waits for it never hears
        // back.
        return nullptr;
    }
    // This and the two methods below do nothing, so no caller can move or stop the time between
    // inputs.
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    // The runtime works from this description, so the interface is declared here as well as in the
    // C++ base list.
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

} // namespace FuzzPlayState

namespace {

using namespace Vorn;
namespace Rules = Vorn::Tarnwick::Game::Model::Rules;

// Puts the classes of all the modules used here into one image. The runtime calls it through the
// image table in Setup, and the serializers later look in that same image.
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ClientKit::Operations::RegisterOperationsClasses(image);
    Tarnwick::Game::Model::RegisterModelClasses(image);
    Tarnwick::Game::Model::State::RegisterStateClasses(image);
    Tarnwick::Game::Model::State::RegisterPlayStateClasses(image);
    Rules::RegisterPlayRulesClasses(image);
    // The clock is registered like the other classes because Setup creates it with ferrox::New.
    ferrox::RegisterClass<FuzzPlayState::FixedClock>(image, "Fuzz");
}

// A small reference store: the configuration, slots, ranks, an agent and a gear.
const char* kRecords = R"(<reference><t><records>
    <r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="TeamSlotRef" id="slot2" slot="Slot2" bonusType="Offense" unlockType="PlayerLevel" unlockValue="3"/>
    <r refClass="RewardRef" id="reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="rank0" rank="0" influence="0" rewardId="reward"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common"/>
    <r refClass="AgentRef" id="a1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="GearRef" id="knife"/>
    </records></t></reference>)";

// Everything that is costly to build and the same for all inputs. The state and the rules engine
// are not in here; they are made anew for each input.
struct Fixture {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<DI::Container> container;
    ferrox::ObjectRef serializer;
    ferrox::Ref<FuzzPlayState::FixedClock> clock;
};

// Read by the container's factory, which captures nothing. The factory cannot go through Setup()
// instead: if it ran while the fixture was still being built, it would re-enter the initialisation
// of a static, which is undefined.
ferrox::ObjectRef g_Reference;

// Builds the fixture on the first call and returns the same one afterwards. The steps depend on
// each other: the runtime starts before any object is made, the reference is parsed before the
// container offers it, and the serializers are registered before one is resolved.
Fixture& Setup() {
    static Fixture fixture = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        Fixture f;
        f.reference = ferrox::New<ClientKit::Reference::Reference>();
        const std::string xml = kRecords;
        // The span only views the local string, which lives until the lambda returns.
        f.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        g_Reference = ferrox::ObjectRef(f.reference.Get());
        f.container = DI::Container::New();
        f.container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return g_Reference; });
        ClientKit::Common::SerializerSetup setup;
        // Must be the name given in the image table above, since that is the image holding the
        // registered classes.
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(f.container.Get(), setup);
        // Resolved by the name of the wire format, so this line decides which serializer is
        // fuzzed.
        f.serializer =
            f.container->Resolve<ClientKit::Common::ISerializer>(ferrox::NewString("JSON_1_0_0"));
        f.clock = ferrox::New<FuzzPlayState::FixedClock>();
        return f;
    }();
    return fixture;
}

ClientKit::Common::ISerializer& Json() {
    // The fixture holds the serializer as a plain object reference, so it is cast to its interface
    // on each use. The first call also starts the runtime through Setup.
    return *dynamic_cast<ClientKit::Common::ISerializer*>(Setup().serializer.Get());
}

void WriteSeeds(const std::string& directory) {
    auto state = Tarnwick::Game::Model::State::PlayState::New();
    // Encoded by the serializer itself, so this seed follows the wire form when fields are added
    // or renamed.
    const std::string fresh = ferrox::ToUtf8(Json().Serialize(state).Get());
    // The first seed is a new state and the second a filled one, made of several raw literals
    // joined into one string; only the commas outside the literals separate seeds. The third names
    // a durable type, "Nope", that stands for no real one, and holds an escaped quote: its
    // nickname decodes to the three characters a, quote, b.
    const std::string seeds[] = {
        fresh,
        R"({"resources":{"HC":5,"Money":100},"curStats":{"HP":3},"maxStats":{"HP":10},)"
        R"("teamPresets":[{"agentPassports":[1,0]}],"teamSlotLockStates":[false,true],)"
        R"("agents":[{"agentRef":"@a1","trainingLevels":[1],"xpLevel":1,"passport":1}],)"
        R"("inventory":{"@knife":2},"durables":[{"@type":"Delivery","item":"@knife","amount":1,)"
        R"("durableStarted":"2026-03-01 11:00:00","durableToBeFinished":"2026-03-01 11:30:00",)"
        R"("passport":2}],"hpMiner":{"lastMineTime":"2026-03-01 11:00:00","cart":0.5}})",
        R"({"durables":[{"@type":"Nope"}],"nickname":"a\"b"})",
    };
    for (std::size_t i = 0; i < std::size(seeds); ++i) {
        const std::string path = directory + "/state-" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        // Has to come first: WriteSeeds creates a PlayState before it first asks for the
        // serializer, and that needs a running runtime.
        Setup();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& fixture = Setup();
    // The copy adds the terminator that the fuzzer's buffer lacks. NewString gets only a pointer,
    // so the decoded text ends at the first zero byte of the input.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    try {
        state = Json().Deserialize<ferrox::Ref<Tarnwick::Game::Model::State::PlayState>>(
            ferrox::NewString(text.c_str()).Get());
    } catch (const ferrox::ScriptException&) {
        return 0;
    }
    // Decoding can yield no object without throwing, and the calls below need one.
    if (!state)
        return 0;
    // "default" is the id of the GameRef in the records above; without that record there is no
    // configuration to hand to the rules.
    auto cfg = fixture.reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(
        ferrox::NewString("default"));
    // A new engine for each input over the shared reference and clock, so no player state is
    // carried from one input to the next.
    auto rules = Rules::PlayRules::New(cfg, fixture.reference.Get(), fixture.clock.Get(), nullptr);
    try {
        // The game and the state are bound before the reads below, which work on what was
        // assigned. The first call to throw skips the rest of this block.
        rules->AssignGame(cfg, state);
        rules->AssignPlayState(state);
        rules->CheckDurables();
        rules->GetEffectiveCoreMaxStats();
        rules->GetActiveAgents();
    } catch (const ferrox::ScriptException&) {
    }
    // Kept apart from the block above so that the state is encoded even after the engine threw
    // halfway and left it partly changed. The text is discarded; what matters is that encoding
    // ends in a result or a script error.
    try {
        Json().Serialize(state);
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
