/*
 * Builds the fixture in which a tracker runs against test doubles and a temporary save folder, and
 * turns each sender call into one line of text. Start makes a fresh sender, hub and timer and
 * binds the sender into the tracker's factory, so the sender can read the tracker's context while
 * it writes a line. TickAt sets the shared clock and fires the timer's handlers; Take then hands
 * over the lines. The runtime classes have to be registered, and SetUp has to have run, before
 * Start. TearDown releases the tracker before it resets the storage and deletes the folder.
 */
#include "TrackerTestSupport.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Vorn::Tarnwick::Services::Analytics::Tests {

FERROX_DESCRIBE(RecordingSender) {
    builder.AddInterface(ferrox::ClassOf<IAnalyticsSender>());
}
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}
FERROX_DESCRIBE(PlayerPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
FERROX_DESCRIBE(CountingSettings) {
    builder.AddInterface(ferrox::ClassOf<ITrackedSettings>());
}
// Names the same three interfaces that the C++ class derives from, so the two lists must change
// together.
FERROX_DESCRIBE(SummaryDigest) {
    builder.AddInterface(ferrox::ClassOf<IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IWarAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IPlayerAllianceDigest>());
}

} // namespace Vorn::Tarnwick::Services::Analytics::Tests

namespace Vorn::Tarnwick::Services::Analytics::Tests {
// Defined beside the war tests, because WarDigest is declared in that source file and cannot be
// named here.
void RegisterWarTestClasses(ferrox::Image& image);
}

// Registers the game's own classes first, then the interfaces and lastly the doubles whose
// descriptions name those interfaces. A new double that uses FERROX_CLASS needs a line here or in
// RegisterWarTestClasses.
void RegisterTrackerTestClasses(ferrox::Image& image) {
    namespace A = Vorn::Tarnwick::Services::Analytics;
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Tarnwick::Game::Model::Infusions::RegisterInfusionOutcomeClasses(image);
    A::RegisterGameEventsClasses(image);
    A::RegisterAnalyticsInterfaces(image);
    A::RegisterAnalyticsTrackerClasses(image);
    ferrox::RegisterInterface<Vorn::ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<Vorn::ClientKit::VornOn::IVornOnPort>(image, "Vorn.ClientKit.VornOn");
    // A class, not an interface: PlayerPort creates one in each PlayerInfo call.
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::VornOnPlayerInfo>(image,
                                                                     "Vorn.ClientKit.VornOn");
    ferrox::RegisterInterface<Vorn::Tarnwick::Services::IAllianceDigest>(image,
                                                                         "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Vorn::Tarnwick::Services::IWarAllianceDigest>(
        image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<Vorn::Tarnwick::Services::IPlayerAllianceDigest>(
        image, "Vorn.Tarnwick.Services");
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics.Tests";
    ferrox::RegisterClass<A::Tests::RecordingSender>(image, ns);
    ferrox::RegisterClass<A::Tests::SteppedTimer>(image, ns);
    ferrox::RegisterClass<A::Tests::PlayerPort>(image, ns);
    ferrox::RegisterClass<A::Tests::CountingSettings>(image, ns);
    ferrox::RegisterClass<A::Tests::SummaryDigest>(image, ns);
    A::Tests::RegisterWarTestClasses(image);
}

namespace Vorn::Tarnwick::Services::Analytics::Tests {

namespace fs = std::filesystem;

float g_Realtime = 0.0f;

namespace {

// Handed to the runtime by address in SetUp, so the time a test may change sits in a global, not
// in the fixture.
float Realtime() {
    return g_Realtime;
}

// The JSON serializer with the mission records stored polymorphically, as the service
// registrations set it up.
ferrox::ObjectRef g_Reference;

// The reference is parked in g_Reference so that the factory lambda needs no capture; TearDown
// clears it again. A second call replaces the reference for the earlier container too.
ferrox::ObjectRef Serializer(System::Object* reference) {
    g_Reference = ferrox::ObjectRef(reference);
    auto container = DI::Container::New();
    container->Register<ClientKit::Reference::IReference>(
        [](ferrox::Ref<DI::Container>) { return g_Reference; });
    ClientKit::Common::SerializerSetup setup;
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
    // Added to the manifest's own bases, because a MissionContext field may hold a derived record
    // such as AWMissionContext.
    setup.polymorphicBases.push_back(ferrox::ClassOf<MissionContext>());
    ClientKit::Common::RegisterSerializers(container.Get(), setup);
    // Picked by name, so RegisterSerializers has to run on the container before this.
    return container->Resolve<ClientKit::Common::ISerializer>(ferrox::NewString("JSON_1_0_0"));
}

} // namespace

// Replaces whatever the file held. A path that cannot be opened gives -1 but still counts in
// writes, so the counter tells attempts, not successes.
int MemoryNative::WriteDataToFile(const std::string& path, const void* data, int size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), size);
    ++writes;
    return out ? size : -1;
}

// Starts with a space so that callers can append it straight to the event name. A missing source
// or source type prints as <null>, while a missing item name is left out altogether: quantity 5
// without a name ends the text at "5".
std::string RecordingSender::Item(ItemInfo* info) {
    if (!info)
        return " <null>";
    return " " + T(info->source) + "/" + T(info->sourceType) + " " +
           ferrox::corlib::EnumName(info->itemCurrency) + " " + std::to_string(info->quantity) +
           (info->itemName ? " " + T(info->itemName) : std::string());
}

std::string RecordingSender::EndedResult() {
    auto context = tracker ? tracker->get_context() : nullptr;
    MissionContext* mission = context ? context->lastStartedMission.Get() : nullptr;
    return mission ? ferrox::corlib::EnumName(mission->result) : std::string("<none>");
}

std::string RecordingSender::Started() {
    return tracker ? T(tracker->GetLastStartedMission()) : std::string("<none>");
}

// Pack, price in cents, type, transaction id and fail code, in that order with one space between.
// An unset type prints as "-", so the fields keep their positions.
std::string RecordingSender::Purchase() {
    auto context = tracker ? tracker->get_context() : nullptr;
    IAPContext* record = context ? context->iapContext.Get() : nullptr;
    if (!record)
        return "<no record>";
    return T(record->iapPack) + " " + std::to_string(record->priceCents) + " " +
           (record->iapType ? ferrox::corlib::EnumName(*record->iapType) : std::string("-")) + " " +
           T(record->transactionId) + " " + T(record->failCode);
}

// Empty when the context holds no structure record, so an event line shows by its missing suffix
// that the tracker had none.
std::string RecordingSender::Structure() {
    auto context = tracker ? tracker->get_context() : nullptr;
    AWStructureContext* record = context ? context->awStructureContext.Get() : nullptr;
    return record ? " [" + T(record->structureId) + "]" : std::string();
}

// The draw flag has three states: "-" while unset, "1" for a draw and "0" for a decided war, as in
// " winner wolves draw 0".
std::string RecordingSender::War() {
    auto context = tracker ? tracker->get_context() : nullptr;
    AWContext* war = context ? context->awContext.Get() : nullptr;
    if (!war)
        return " <no war>";
    return " winner " + T(war->winnerId) + " draw " +
           (war->drawFlag ? (*war->drawFlag ? "1" : "0") : "-");
}

// The clock and the storage path are in place before a test can start a tracker. The world is
// built inside MessageOf, so a failure there shows up as text that the assertion prints.
void TrackerTest::SetUp() {
    RulesTest::SetUp();
    ferrox::AddInternalCall("OndraEngine.Time::get_realtimeSinceStartup()", &Realtime);
    g_Realtime = 0.0f;
    char pattern[] = "/tmp/analytics-tracker-XXXXXX";
    // mkdtemp replaces the X characters in the buffer itself, which is why the pattern is a
    // writable array and root is copied from it afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    StorageManager::SetPersistentDataPath(root);
    const std::string failure = Game::Model::Rules::Tests::MessageOf(
        [this] { world = std::make_unique<Game::Model::Rules::Tests::World>(kTrackerRecords); });
    ASSERT_EQ(failure, "");
    timer = ferrox::New<SteppedTimer>();
    port = ferrox::New<PlayerPort>();
    settings = ferrox::New<CountingSettings>();
}

void TrackerTest::TearDown() {
    tracker = nullptr;
    g_Reference = nullptr;
    StorageManager::ResetForTests();
    fs::remove_all(root);
}

// Sender, hub and timer are new on each call, while world, port, settings and the storage folder
// stay. A second Start therefore works over the files left by the first, and handlers of the
// earlier tracker stay on the old timer and hub.
ferrox::Ref<AnalyticsTracker> TrackerTest::Start(bool load) {
    sender = ferrox::New<RecordingSender>();
    hub = GameEvents::New();
    timer = ferrox::New<SteppedTimer>();
    auto made = sender;
    auto factory = TrackerSenderFactory::Bind(made, [](RecordingSender* s, ferrox::ObjectRef t) {
        // The sender keeps a plain pointer that holds no reference to the tracker. Until the
        // factory has run it is null and the line helpers print their placeholders.
        s->tracker = dynamic_cast<IAnalyticsTracker*>(t.Get());
        return ferrox::ObjectRef(s);
    });
    const std::string failure = Game::Model::Rules::Tests::MessageOf([&] {
        tracker = AnalyticsTracker::New(
            factory, hub, ferrox::ObjectRef(world->reference.Get()), ferrox::ObjectRef(port.Get()),
            ferrox::ObjectRef(timer.Get()), Serializer(world->reference.Get()),
            ferrox::ObjectRef(settings.Get()));
        // Raised after construction, since a tracker that does not exist yet could not have added
        // its handler.
        if (load)
            Raise(hub->OnLoadComplete, world->rules);
    });
    // ASSERT_EQ would not compile in a function that returns a value, so a failed start is
    // reported here and the test goes on.
    EXPECT_EQ(failure, "");
    return tracker;
}

// The time is set first because the handlers read it while they run. It is absolute: TickAt(5) and
// then TickAt(12) leaves the clock at 12, not 17.
void TrackerTest::TickAt(float seconds) {
    g_Realtime = seconds;
    timer->earlyUpdate->Invoke();
}

// Swapping with a new vector empties the sender's list in the same step, so no line is returned
// twice.
std::vector<std::string> TrackerTest::Take() {
    std::vector<std::string> calls;
    calls.swap(sender->calls);
    return calls;
}

// A save file that does not exist and one of zero length both give an empty text.
std::string TrackerTest::StoredText() {
    if (!StorageManager::Exists(AnalyticsTracker::SAVE_FILENAME))
        return {};
    const Bytes bytes = StorageManager::Read(AnalyticsTracker::SAVE_FILENAME);
    return std::string(bytes.begin(), bytes.end());
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file. Ids must agree across records: the location paris
// reaches mission mA through "a:mA", rome reaches op1, op1 names o1, and each mission names the
// reward stepR.
const char* const kTrackerRecords = R"(
    <r refClass="RewardRef" id="stepR" rewardMON="1"/>
    <r refClass="PveMissionRef" id="mA" missionNum="5" actionsNum="3" actionRewardId="stepR" maxIntelCount="2"/>
    <r refClass="PveMissionRef" id="mB" missionNum="6" actionsNum="3" actionRewardId="stepR" maxIntelCount="0"/>
    <r refClass="PveMissionRef" id="sa" missionNum="9" actionsNum="9" actionRewardId="stepR" maxIntelCount="1" chanceGain="0.25"/>
    <r refClass="PveMissionRef" id="o1" missionNum="3" actionsNum="1" actionRewardId="stepR" maxIntelCount="1"/>
    <r refClass="SecretOperationRef" id="op1" missionIds="o1"/>
    <r refClass="LocationRef" id="paris" tierNum="1" pveMissionAreaIds="a:mA,b:mB"/>
    <r refClass="LocationRef" id="rome" tierNum="7" specialMissionAreaIds="s:sa" secretOperationAreaIds="x:op1"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="spy" tDelta_O="1:4,2:5" tDelta_D="1:3,2:4"/>
    <r refClass="AgentRef" id="dog" tDelta_O="1:6" tDelta_D="1:2"/>
    <r refClass="IAPRef" id="gold" productId="com.vorn.tarnwick.gold_pack" defaultPrice="4.99"/>
)";

} // namespace Vorn::Tarnwick::Services::Analytics::Tests
