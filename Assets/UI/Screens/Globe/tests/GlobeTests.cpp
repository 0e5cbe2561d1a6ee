// The globe over the real play rules (reference records parsed by the real loader): the view
// models' locations, centre and tutorial switches; the trajectory arc (ring counts, lift, texture
// coordinates, winding) and its component's mesh; the turning, zoom, centring and the spots'
// visibility maths, with the engine's own Slerp and Angle checked against independently computed
// values.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "Preferences/PlatformStores.h"
#include "Scene/DestroyObject.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeMotion.h"
#include "UI/Screens/Globe/GlobeRegistration.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing {

// The rules' clock, fixed.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Gives back no request object and does not call the callback, so code that waits for a time
    // answer would wait for ever in these tests.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    // Time moves only through this call or a direct write to the field; both leave the new moment
    // in place for later reads.
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// What the globe's screen state does with the states it is made of.
std::string& StateLog() {
    // One log for all the states of a test. It outlives each test, so a test clears it before the
    // step it wants to look at.
    static std::string log;
    return log;
}

// Stands in for the states that the globe's screen state drives. Each call adds a short mark and a
// space: entering "globe" writes "+globe ", leaving it "-globe ", and the region-locked event
// "globe:locked ". Tests compare the joined text, so it also checks the order of calls.
class LoggedState final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(LoggedState, System::Object)
public:
    LoggedState() = default;
    std::string name;
    void Enter() override { StateLog() += "+" + name + " "; }
    void Exit() override { StateLog() += "-" + name + " "; }
    // The answer is false for each event, also for the one it logs. Other events leave no mark.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        if (dynamic_cast<RegionLocked::EvtShowRegionLocked*>(evt.Get()))
            StateLog() += name + ":locked ";
        return false;
    }
};
FERROX_DESCRIBE(LoggedState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Makes a new object named after the prefab at each call, and keeps them for the test.
class FreshPrefabs final : public System::Object,
                           public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(FreshPrefabs, System::Object)
public:
    FreshPrefabs() = default;
    // The references keep the objects reachable until the test destroys them one by one at its
    // end.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String*) override { return nullptr; }
    // The object is named after the requested prefab, so a test can tell from the name which
    // prefab was asked for. A null parent leaves it at the top level, which the test of the
    // globe's entries checks for "Globe3D".
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        made.push_back(OndraEngine::GameObject::New(name));
        if (parent != nullptr)
            made.back()->get_transform()->SetParent(parent, false);
        return made.back();
    }
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject*,
                                                           OndraEngine::Transform*) override {
        return nullptr;
    }
};
FERROX_DESCRIBE(FreshPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built at the first call and shared after that. The game's classes are registered first, then
    // the three test classes, which ferrox::New needs before a test can make them. The modules
    // cover the meshes, camera and physics that the view tests use.
    static const EngineApiTestImage image{
        "GlobeTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Globe::Testing::FixedClock>(
                image, "GlobeTests");
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Globe::Testing::LoggedState>(
                image, "GlobeTests");
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Globe::Testing::FreshPrefabs>(
                image, "GlobeTests");
        },
        nullptr,
        {&MeshesModule(), &MeshBindingsModule(), &CameraModule(), &CameraBindingsModule(),
         &PhysicsModule(), &PhysicsBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Reference::World::LocationRef;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

std::vector<std::string>& Log() {
    // Shared by the static callbacks below, which capture nothing and so cannot reach a fixture's
    // members. SetUp clears it for each test.
    static std::vector<std::string> log;
    return log;
}

// paris and rome have missions (rome needs m1); "empty" has none and is no PvE location.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT=""/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="RewardRef" id="stepR" rewardMON="3"/>
    <r refClass="PveMissionRef" id="m1" actionsNum="1" actionRewardId="stepR"/>
    <r refClass="PveMissionRef" id="m2" actionsNum="1" actionRewardId="stepR"/>
    <r refClass="LocationRef" id="paris" nameId="Paris" latitude="48.5" longitude="2.25" pveMissionAreaIds="a:m1"/>
    <r refClass="LocationRef" id="rome" nameId="Rome" latitude="41.9" longitude="12.5" reqMissionIds="m1" pveMissionAreaIds="b:m2"/>
    <r refClass="LocationRef" id="empty" nameId="Empty"/>)";

// The rules of the running test, for factories written as lambdas without captures. Load sets it
// and TearDown clears it, so a spot may be made only between the two.
ferrox::Ref<M::Rules::PlayRules> s_rules;

class GlobeTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        Load(kRecords);
    }
    // Builds a whole game from record text: parse the reference, take its "default" game record,
    // make the rules over a fixed clock, then give them an empty state. A second call replaces all
    // of these, which is how GlobeViewTest swaps in its own records. Call it before Globe(),
    // because a globe keeps the rules it was made with.
    void Load(const std::string& records) {
        const std::string xml =
            std::string("<reference><t><records>") + records + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        // The clock and the reference are passed on as bare pointers, and the fixture's members
        // hold them for the length of the test.
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        rules->AssignGame(cfg, state);
        s_rules = rules;
    }
    // The globe goes first, while its rules are still there to take its handler off. The static
    // reference is let go before the base fixture shuts down, so that no object of this test is
    // held past it.
    void TearDown() override {
        if (globe)
            globe->Destroy();
        globe = nullptr;
        s_rules = nullptr;
        EngineApiTest::TearDown();
    }
    // Makes the real view model with logging at its two outer edges: "make <id>" when the
    // collection asks for a spot, and "help" when the help action runs. The globe is kept in the
    // fixture so that TearDown can destroy it.
    ferrox::Ref<GlobeViewModel> Globe() {
        auto factory = LocationViewModelFactory::Static([](LocationRefRef location) {
            Log().push_back("make " + Text(location->id));
            return ferrox::Ref<ILocationViewModel>(LocationViewModel::New(location, s_rules));
        });
        globe = GlobeViewModel::New(rules, factory,
                                    System::Action<>::Static([] { Log().push_back("help"); }));
        return globe;
    }
    ferrox::Ref<LocationRef> Location(const char* id) { return reference->Get<LocationRef>(S(id)); }
    // Records one completion of the mission and then tells the rules' listeners. Without the
    // event, values that are already cached would keep their old answers. Completing "m1" is what
    // unlocks rome, whose record requires it.
    void Complete(const char* mission) {
        auto record = ferrox::New<M::State::Pve::PveMissionState>();
        record->missionRef = reference->Get<M::Reference::Pve::PveMissionRef>(S(mission));
        record->completedTimes = 1;
        state->pveMissions->Add(record);
        rules->ThrowEvent();
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<GlobeViewModel> globe;
};

TEST_F(GlobeTest, ListsThePveLocationsWithTheirPlaceNameAndLock) {
    // The exclusion has to be in place before Globe(), because the view model looks for it once,
    // while it is being made.
    rules->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::Globe,
        ferrox::Ref<System::Action<UIScreen>>(System::Action<UIScreen>::Static(
            [](UIScreen s) { Log().push_back("created " + std::to_string(int(s))); }))));
    Globe();
    // The log holds the tutorial's call and no "make" line: spots are not built until the list is
    // read.
    EXPECT_EQ(Log(), std::vector<std::string>{"created 24"});
    auto maps = globe->maps();
    // Three locations are in the records, but "empty" has no mission areas and is left out.
    ASSERT_EQ(maps->get_Count(), 2);
    auto paris = maps->get_Item(0);
    auto rome = maps->get_Item(1);
    EXPECT_FLOAT_EQ(paris->latitude()->get_value(), 48.5f);
    EXPECT_FLOAT_EQ(paris->longitude()->get_value(), 2.25f);
    EXPECT_EQ(paris->location()->get_value().Get(), Location("paris").Get());
    EXPECT_EQ(Text(paris->name()->get_value()), Text(Location("paris")->get_name()));
    EXPECT_EQ(Text(paris->mapID()->get_value()), Text(paris->name()->get_value()));
    EXPECT_FALSE(paris->isLocked()->get_value());
    EXPECT_TRUE(rome->isLocked()->get_value());
    // The spot keeps what it read first: unlocking rome changes nothing in its view model.
    Complete("m1");
    // The state change makes the list run its query again. Rome is matched by its id, so the same
    // view model stays. A new one would read the lock afresh and say unlocked, so the two checks
    // belong together.
    EXPECT_EQ(maps->get_Item(1).Get(), rome.Get());
    EXPECT_TRUE(rome->isLocked()->get_value());
}

TEST_F(GlobeTest, CentreHoldsWhatIsWrittenUnlessTheTutorialCentres) {
    Globe();
    EXPECT_FALSE(globe->centerLocation()->get_value());
    EXPECT_TRUE(globe->isScrollEnabled()->get_value());
    EXPECT_TRUE(globe->isHelpButtonVisible()->get_value());
    // The region-locked dialog writes the centre through the shell's IGlobe.
    auto* value = dynamic_cast<UIIoC::Common::ViewModels::IBidirectionalValue<LocationRefRef>*>(
        static_cast<IGlobe&>(*globe).get_centerLocation().Get());
    ASSERT_NE(value, nullptr);
    value->set_value(Location("rome"));
    EXPECT_EQ(globe->centerLocation()->get_value().Get(), Location("rome").Get());
    // While the tutorial centres, every read rewrites it.
    rules->AddExclusion(Ex::UI_CenterGlobeOnLocation::Create(Location("paris")));
    EXPECT_EQ(globe->centerLocation()->get_value().Get(), Location("paris").Get());
    // The write does go into the holder, but the getter on the next line puts paris back before
    // the value is read.
    globe->centerLocation()->set_value(Location("rome"));
    EXPECT_EQ(globe->centerLocation()->get_value().Get(), Location("paris").Get());
    rules->AddExclusion(ferrox::New<Ex::UI_DisableGlobeScroll>());
    rules->AddExclusion(Ex::UI_HideElement::Create(UIElement::HelpButton));
    // Scrolling and the help button were read above and are cached as true, so they need the event
    // before they show the new exclusions. The centre needed none, since its getter looks at the
    // exclusions at each call.
    rules->ThrowEvent();
    EXPECT_FALSE(globe->isScrollEnabled()->get_value());
    EXPECT_FALSE(globe->isHelpButtonVisible()->get_value());
    globe->ShowHelp();
    EXPECT_EQ(Log().back(), "help");
}

TEST_F(GlobeTest, DestroyingTheGlobeDestroysItsSpotsAndStopsListening) {
    Globe();
    auto maps = globe->maps();
    // Asking for the item makes sure the spot exists; the log is then cleared of the "make" lines,
    // so that only the destruction is left to see.
    auto paris = maps->get_Item(0);
    Log().clear();
    paris->add_onDestroyed(System::Action<>::Static([] { Log().push_back("paris gone"); }));
    globe->Destroy();
    // Already destroyed above, so the reference is cleared to keep TearDown from doing it a second
    // time.
    globe = nullptr;
    EXPECT_EQ(Log(), std::vector<std::string>{"paris gone"});
    // A state change after the globe has gone reaches nothing.
    EXPECT_NO_THROW(rules->ThrowEvent());
}

// ---- the trajectory

Vector3 OnSphere(float degrees) {
    // Turns degrees into a point of the unit circle in the xy plane: 0 gives (1, 0, 0) and 90
    // gives (0, 1, 0). Two such points are exactly as many degrees apart as their arguments
    // differ.
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r), 0.0f};
}

// The arc's maths raise script exceptions for degenerate input, so the run time is up (in any
// test order).
class GlobeTrajectoryArc : public EngineApiTest {};

TEST_F(GlobeTrajectoryArc, RingCountsBuffersAndTheLastU) {
    // An arc gets one ring for each whole degree: 90 degrees give 90 rings. An arc of 1.5 degrees
    // still gets two, enough for one stretch between rings. The last u is the share of a half turn
    // times 100, so 90 degrees end at 50 and 180 at 100.
    struct Case {
        float degrees;
        std::int32_t rings;
        float lastU;
    } cases[] = {{90.0f, 90, 50.0f}, {1.5f, 2, 1.5f * 100.0f / 180.0f}, {180.0f, 180, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // 180 degrees apart: opposite points, a zero side direction, still a full arc.
        TrajectoryArc arc = BuildTrajectoryArc(OnSphere(0.0f), OnSphere(c.degrees), {0, 0, 0});
        EXPECT_EQ(arc.rings, c.rings);
        // Each ring has four corners. Each gap between neighbouring rings takes 48 indices, which
        // is 16 triangles: 90 rings have 89 gaps and so 4272 indices.
        EXPECT_EQ(arc.positions.size(), std::size_t(c.rings * 4));
        EXPECT_EQ(arc.uvs.size(), arc.positions.size());
        EXPECT_EQ(arc.indices.size(), std::size_t((c.rings - 1) * 48));
        EXPECT_NEAR(arc.uvs.back().x, c.lastU, 2e-3f);
        EXPECT_EQ(arc.uvs.front().x, 0.0f);
        // An index at or past the vertex count would point outside the mesh, so the loop stops at
        // the first one.
        for (std::int32_t index : arc.indices)
            ASSERT_LT(index, std::int32_t(arc.positions.size()));
    }
    // The cap: no arc has more than 180 rings.
    EXPECT_EQ(BuildTrajectoryArc(OnSphere(0.0f), OnSphere(179.9f), {0, 0, 0}).rings, 179);
    // Spells out the sums behind the counts 360 and 4272, which the component test further down
    // expects for the same 90 degrees.
    EXPECT_EQ(std::size_t(90 * 4), 360u);
    EXPECT_EQ(std::size_t(89 * 48), 4272u);
}

TEST_F(GlobeTrajectoryArc, LiftsTheMiddleAndKeepsTheEndsRelativeToTheCentre) {
    // A centre away from the origin and a radius of 2 show that the builder subtracts the centre
    // and keeps the real radius; with the origin and radius 1 both mistakes would go unseen.
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    // With an odd ring count the middle ring is exactly at the arc's middle: 3 rings over 3.5
    // degrees.
    TrajectoryArc arc =
        BuildTrajectoryArc(centre + OnSphere(0.0f) * 2.0f, centre + OnSphere(3.5f) * 2.0f, centre);
    ASSERT_EQ(arc.rings, 3);
    // The corners of a ring lie in pairs on opposite sides of the arc, so their offsets cancel out
    // and the mean of the four is the point on the arc itself. Ring 2 uses the positions 8 to 11.
    auto ringCentre = [&](std::int32_t ring) {
        Vector3 sum(0, 0, 0);
        for (int k = 0; k < 4; ++k)
            sum = sum + arc.positions[std::size_t(ring * 4 + k)];
        return sum * 0.25f;
    };
    // The ends sit on the two points, relative to the centre (the centre is not added back).
    EXPECT_NEAR(Vector3::Distance(ringCentre(0), OnSphere(0.0f) * 2.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(ringCentre(2), OnSphere(3.5f) * 2.0f), 0.0f, 1e-5f);
    // The middle is 1.075 times as far out as the sphere's point there.
    EXPECT_NEAR(ringCentre(1).magnitude(), 2.0f * 1.075f, 1e-5f);
    // Vertex layout of a ring: +side/-side by the width, up/down by the height.
    const Vector3 side = Vector3::Normalize(Vector3::Cross(OnSphere(0.0f), OnSphere(3.5f)));
    const Vector3 p0 = ringCentre(0);
    const Vector3 up = Vector3::Normalize(p0);
    // Corner 0 is moved by +0.003 along the side and +0.001 outwards, corner 3 by the same amounts
    // the other way. The index order in the next test relies on this layout.
    EXPECT_NEAR(Vector3::Distance(arc.positions[0], p0 + side * 0.003f + up * 0.001f), 0, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(arc.positions[3], p0 - side * 0.003f - up * 0.001f), 0, 1e-6f);
    // The v coordinate alternates from corner to corner, 1, 0, 1, 0, while u grows from ring to
    // ring along the path.
    EXPECT_EQ(arc.uvs[0].y, 1.0f);
    EXPECT_EQ(arc.uvs[1].y, 0.0f);
    EXPECT_EQ(arc.uvs[2].y, 1.0f);
    EXPECT_EQ(arc.uvs[3].y, 0.0f);
}

TEST_F(GlobeTrajectoryArc, EachFaceIsWoundBothWays) {
    // Two degrees give two rings and so a single gap: corners 0 to 3 belong to the first ring and
    // 4 to 7 to the second. The first 24 indices are the four long faces, with two triangles each.
    TrajectoryArc arc = BuildTrajectoryArc(OnSphere(0.0f), OnSphere(2.0f), {0, 0, 0});
    ASSERT_EQ(arc.indices.size(), 48u);
    const std::vector<std::int32_t> first(arc.indices.begin(), arc.indices.begin() + 24);
    const std::vector<std::int32_t> expected = {0, 1, 4, 1, 5, 4, 0, 4, 2, 4, 6, 2,
                                                2, 6, 3, 6, 7, 3, 1, 3, 5, 3, 7, 5};
    EXPECT_EQ(first, expected);
    // Triangle 8 + k is triangle k with its last two corners swapped.
    for (std::size_t t = 0; t < 8; ++t) {
        // For triangle 0 the corners 0, 1, 4 come back as 0, 4, 1 at the indices 24 to 26. The
        // turned copy makes each face visible from both sides when back faces are culled.
        EXPECT_EQ(arc.indices[24 + t * 3], arc.indices[t * 3]);
        EXPECT_EQ(arc.indices[24 + t * 3 + 1], arc.indices[t * 3 + 2]);
        EXPECT_EQ(arc.indices[24 + t * 3 + 2], arc.indices[t * 3 + 1]);
    }
}

TEST_F(GlobeTrajectoryArc, MoveCoefficientRunsToTenAndStartsAgain) {
    float coef = 0.0f;
    // Each call adds twice the frame time: 0.25 s adds 0.5, so 20 frames reach exactly 10. These
    // steps have no rounding error in a float, which allows the exact comparison after the loop.
    for (int frame = 1; frame <= 20; ++frame) {
        coef = GlobeTrajectory::AdvanceMoveCoef(coef, 0.25f);
        EXPECT_FLOAT_EQ(coef, 0.5f * float(frame));
    }
    EXPECT_EQ(coef, 10.0f);
    // The step that would go past 10 starts again at 0 and does not carry the extra 0.5 over.
    EXPECT_EQ(GlobeTrajectory::AdvanceMoveCoef(coef, 0.25f), 0.0f);
}

TEST_F(GlobeTest, TrajectoryComponentReplacesItsMeshOnEveryBuild) {
    auto go = OndraEngine::GameObject::New(S("trajectory").Get());
    auto trajectory = go->AddComponent<GlobeTrajectory>();
    ASSERT_TRUE(trajectory);
    auto filter = go->GetComponent<OndraEngine::MeshFilter>();
    ASSERT_TRUE(filter);
    // The mesh is fetched once, before anything is built, and the later checks read the same
    // object. They hold only if Build refills this mesh and does not put another one in the
    // filter.
    auto mesh = filter->get_sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    trajectory->Build(OnSphere(0.0f), OnSphere(90.0f), {0, 0, 0});
    EXPECT_EQ(mesh->get_vertexCount(), 360);
    EXPECT_EQ(mesh->get_triangles().Length(), 4272);
    // A shorter arc after a longer one: only the shorter one stays, with matching coordinates.
    const std::int32_t rings = BuildTrajectoryArc(OnSphere(0.0f), OnSphere(10.5f), {0, 0, 0}).rings;
    ASSERT_EQ(rings, 10);
    // Ten rings replace ninety: 40 vertices and 9 gaps of 48 indices. Indices left over from the
    // longer arc would point past the 40 vertices, so all the buffers have to shrink together.
    trajectory->Build(OnSphere(0.0f), OnSphere(10.5f), {0, 0, 0});
    EXPECT_EQ(mesh->get_vertexCount(), 40);
    EXPECT_EQ(mesh->get_uv().Length(), 40);
    EXPECT_EQ(mesh->get_triangles().Length(), 9 * 48);
    trajectory->Clear();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// ---- the engine maths the arc stands on, against values computed apart (double precision,
// Rodrigues' rotation about the normalised cross product)

// Script-side vectors: their maths runs through the engine's calls, so the run time is started.
class GlobeEngineMaths : public EngineApiTest {};

TEST_F(GlobeEngineMaths, SlerpAndAngleMatchIndependentValues) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 slerp;
        float angle;
    } cases[] = {
        // 90 degrees in the xy plane, a third of the way, lengths 1 and 3.
        {{1, 0, 0},
         {0, 3, 0},
         1.0f / 3.0f,
         {0.8660254f * (1 + 2.0f / 3.0f), 0.5f * (1 + 2.0f / 3.0f), 0},
         90.0f},
        // 60 degrees, half way, unit lengths.
        {{1, 0, 0}, {0.5f, 0.8660254f, 0}, 0.5f, {0.8660254f, 0.5f, 0}, 60.0f},
        // Clamped t.
        {{0, 0, 2}, {2, 0, 0}, 1.5f, {2, 0, 0}, 90.0f},
        // Almost the same direction: linear.
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.5f, {1, 5e-5f, 0}, 0.0057296f},
    };
    // The angle is compared in degrees and more loosely than the coordinates. In the last case
    // 0.0001 radians are about 0.0057 degrees.
    for (const Case& c : cases) {
        const Vector3 s = Vector3::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(s.x, c.slerp.x, 1e-5f);
        EXPECT_NEAR(s.y, c.slerp.y, 1e-5f);
        EXPECT_NEAR(s.z, c.slerp.z, 1e-5f);
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.angle, 2e-2f);
    }
}

// ---- turning, zoom and centring

TEST(GlobeMotionMaths, HorizontalAngleWraps) {
    // The result lies between 0 and 360, and both ends may occur: 360 stays 360 and 720 becomes
    // 360, while -360 becomes 0. In the same way 725 loses two turns and gives 5, and -730 gains
    // three and gives 350.
    struct Case {
        float in, out;
    } cases[] = {{725.0f, 5.0f},   {-10.0f, 350.0f}, {360.0f, 360.0f}, {0.0f, 0.0f},
                 {720.0f, 360.0f}, {-360.0f, 0.0f},  {-730.0f, 350.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GlobeMotion::WrapAngleH(c.in), c.out, 1e-3f) << c.in;
    // A runaway speed cannot make the wrap loop for ever.
    EXPECT_TRUE(std::isnan(GlobeMotion::WrapAngleH(INFINITY)) ||
                GlobeMotion::WrapAngleH(INFINITY) <= 360.0f);
}

TEST(GlobeMotionMaths, FirstVisitStartsAtTheDefaults) {
    GlobeMotion motion;
    EXPECT_EQ(motion.angleH, 0.0f);
    EXPECT_EQ(motion.angleV, -23.0f);
    EXPECT_EQ(motion.zoomProgress, 0.0f);
}

// A point at longitude `lon` degrees (about the up axis) and height y on a sphere of radius 1.
Vector3 Touched(float lonDegrees, float y) {
    // The height y fixes the latitude, and the flat radius is what remains to keep the length at
    // 1. With y = 0.5 it is about 0.866, at a latitude of 30 degrees.
    const float r = lonDegrees * 3.14159265f / 180.0f;
    const float flat = std::sqrt(1.0f - y * y);
    return {flat * std::cos(r), y, flat * std::sin(r)};
}

TEST(GlobeMotionMaths, SidewaysDragSpinsWithInertia) {
    GlobeMotion motion;
    motion.angleV = 0.0f;
    // 10 degrees sideways and a little upwards within one frame of 0.02 s.
    const Vector3 from = Touched(0.0f, 0.0f);
    const Vector3 to = Touched(-10.0f, std::sin(2.0f * 3.14159265f / 180.0f));
    // Ten degrees in 0.02 s make a speed of 500 degrees per second. The two degrees upwards are
    // small beside them, so the vertical speed is not set.
    motion.Drag(from, to, 0.02f);
    EXPECT_NEAR(std::fabs(motion.rotSpeedH), 500.0f, 1.0f);
    EXPECT_EQ(motion.rotSpeedV, 0.0f);
    const float sign = motion.rotSpeedH > 0 ? 1.0f : -1.0f;
    float last = motion.angleH;
    // The first step turns 500 * 0.02 = 10 degrees, and after each step nine tenths of the speed
    // are left: 9, then 8.1.
    for (float expected : {10.0f, 9.0f, 8.1f}) {
        motion.Step(0.02f);
        // The angle may wrap between two steps, so the turn is taken modulo 360. Going from 0 to
        // 350 gives 350, which for a backward spin is read as 360 - 350 = 10. The sign comes from
        // the speed, so the test does not fix which way a drag spins.
        const float turned = std::fmod(motion.angleH - last + 360.0f, 360.0f);
        EXPECT_NEAR(sign > 0 ? turned : 360.0f - turned, expected, 0.05f);
        last = motion.angleH;
    }
}

TEST(GlobeMotionMaths, DragDirectionDecidesWhichSpeedIsSet) {
    struct Case {
        const char* name;
        // Both speeds are set when the two parts of the drag are alike. When one part clearly
        // outweighs the other, as 8.5 to 5 or 8.5 to 2 do here, only the larger one counts.
        float dH, dV;
        bool setsH, setsV;
    } cases[] = {{"diagonal", 5.0f, 5.0f, true, true},
                 {"mainly vertical", 5.0f, 8.5f, false, true},
                 {"mainly sideways", 8.5f, 2.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobeMotion motion;
        // Both speeds start at 7, a value none of these drags would give, since 5 degrees in 0.1 s
        // already make 50. A speed that is still 7 was therefore left alone, and not set to zero.
        motion.rotSpeedH = 7.0f;
        motion.rotSpeedV = 7.0f;
        // The sine turns the wanted latitude into a height, so the second point lies dV degrees
        // above the equator.
        const float y = std::sin(c.dV * 3.14159265f / 180.0f);
        motion.Drag(Touched(0.0f, 0.0f), Touched(c.dH, y), 0.1f);
        EXPECT_EQ(motion.rotSpeedH != 7.0f, c.setsH);
        EXPECT_EQ(motion.rotSpeedV != 7.0f, c.setsV);
    }
}

TEST(GlobeMotionMaths, NearThePolesADragNeverTurnsSideways) {
    GlobeMotion motion;
    // The height 0.5 is a latitude of 30 degrees, and there a sideways drag of 20 degrees already
    // gives no spin. The vertical part is zero here, so the test says nothing about it.
    motion.Drag(Touched(0.0f, 0.5f), Touched(20.0f, 0.5f), 0.02f);
    EXPECT_EQ(motion.rotSpeedH, 0.0f);
    // A frame without time gives no speed at all.
    GlobeMotion still;
    // The speed is an angle divided by the frame time, so a frame of zero length has to be left
    // out before the division.
    still.Drag(Touched(0.0f, 0.0f), Touched(20.0f, 0.0f), 0.0f);
    EXPECT_EQ(still.rotSpeedH, 0.0f);
    EXPECT_EQ(still.rotSpeedV, 0.0f);
}

TEST(GlobeMotionMaths, PinchZoomsAndStopsAtTheEnds) {
    GlobeMotion motion;
    // The two points are 600 apart in the first pair and 100 in the second. The difference of 500
    // moves the zoom by half of its range, so a difference of 1000 covers all of it.
    TouchStep a{{0, 0}, {0, 0}};
    TouchStep b{{600, 0}, {100, 0}};
    motion.Pinch(a, b);
    EXPECT_NEAR(motion.zoomProgress, 0.5f, 1e-6f);
    // Two more of the same pinches would bring the sum to 1.5, and the progress is held at 1.
    motion.Pinch(a, b);
    motion.Pinch(a, b);
    EXPECT_EQ(motion.zoomProgress, 1.0f);
    // A difference of 5000 the other way is five whole ranges; the progress is held at 0.
    motion.Pinch(TouchStep{{0, 0}, {0, 0}}, TouchStep{{0, 0}, {5000, 0}});
    EXPECT_EQ(motion.zoomProgress, 0.0f);
}

TEST(GlobeMotionMaths, CentringClampsTheLatitudeAndKeepsTheSpin) {
    GlobeMotion motion;
    motion.rotSpeedH = 40.0f;
    // The vertical angle is the negated latitude, held within 60 degrees: -80 would give 80 and
    // gives 60. The horizontal angle is the longitude plus 90, so 30 gives 120.
    motion.CentreOn(-80.0f, 30.0f);
    EXPECT_EQ(motion.angleV, 60.0f);
    EXPECT_EQ(motion.angleH, 120.0f);
    // Centring writes the angles and leaves the speed alone, so a globe that was spinning goes on
    // from its new place.
    EXPECT_EQ(motion.rotSpeedH, 40.0f);
    motion.CentreOn(20.0f, 0.0f);
    EXPECT_EQ(motion.angleV, -20.0f);
    // The vertical angle stays in its bounds whatever the speed.
    motion.rotSpeedV = -1e6f;
    motion.Step(1.0f);
    EXPECT_EQ(motion.angleV, -60.0f);
}

// ---- the spots

TEST(GlobeSpotMaths, InfoFadesBetweenThePartAndFullVisibleAngles) {
    // The limits are compared as cosines, so the larger angle has the smaller number. At 70
    // degrees the share is (0.342 - 0.174) / (0.5 - 0.174) = 0.516, and the inverted scale is the
    // rest up to 1. Halfway in degrees is thus not exactly half in scale.
    const float part = CosDegrees(80.0f), full = CosDegrees(60.0f);
    const SpotVisibility at70 = SpotVisibility::For(CosDegrees(70.0f), part, full);
    EXPECT_NEAR(at70.visibleScaleCoef, 0.516f, 1e-3f);
    EXPECT_NEAR(at70.invertScaleCoef, 0.484f, 1e-3f);
    EXPECT_TRUE(at70.isTagVisible);
    // A cosine of 1 means the spot faces the viewer. That is past the full limit of 0.5, so the
    // scale is held at 1 and does not grow further.
    const SpotVisibility front = SpotVisibility::For(1.0f, part, full);
    EXPECT_EQ(front.visibleScaleCoef, 1.0f);
    EXPECT_EQ(front.invertScaleCoef, 0.0f);
    // Exactly at 90 degrees counts as behind the globe; further behind hides everything.
    const SpotVisibility at90 = SpotVisibility::For(0.0f, part, full);
    EXPECT_FALSE(at90.isTagVisible);
    EXPECT_EQ(at90.visibleScaleCoef, 0.0f);
    EXPECT_FALSE(SpotVisibility::For(CosDegrees(120.0f), part, full).isTagVisible);
}

TEST(GlobeSpotMaths, FlashingRunsBelowTheLowBoundMostOfTheWave) {
    // With a low bound of 0.2 the three values fit 0.2 + 0.8 * (0.05 + 0.5 * sine): the sines 0, 1
    // and -1 give 0.24, 0.64 and -0.16. The last one shows that the result is not cut off at zero,
    // so callers have to expect negative values.
    EXPECT_NEAR(FlashingCoef(0.0f, 0.2f), 0.2f + 0.8f * 0.05f, 1e-6f);
    EXPECT_NEAR(FlashingCoef(3.14159265f / 2.0f, 0.2f), 0.64f, 1e-5f);
    EXPECT_NEAR(FlashingCoef(-3.14159265f / 2.0f, 0.2f), -0.16f, 1e-5f);
}

TEST(GlobeSpotMaths, EdgeTagSitsOnTheOutlineOnTheSpotsSide) {
    // Camera on +z looking at the centre; the spot behind the globe, up and to the right.
    const Vector3 camera(0, 0, 5);
    // The third argument is the viewing direction, from the camera towards the centre. Taking the
    // part along it out of this spot leaves equal shares of x and y, so the tag belongs at 45
    // degrees on the outline.
    const Vector3 spot = Vector3::Normalize(Vector3(0.6f, 0.6f, -0.5f));
    const EdgeTag tag = EdgeTagOf(camera, spot, Vector3(0, 0, -1));
    EXPECT_NEAR(tag.direction.magnitude(), 1.0f, 1e-5f);
    // On the outline as seen from the camera: across the viewing direction, on the spot's side.
    EXPECT_NEAR(tag.direction.z, 0.0f, 1e-5f);
    EXPECT_GT(tag.direction.x, 0.0f);
    EXPECT_GT(tag.direction.y, 0.0f);
    EXPECT_NEAR(tag.direction.x, tag.direction.y, 1e-5f);
    // Only the size of the angle is checked; which way it counts is left open.
    EXPECT_NEAR(std::fabs(tag.angle), 45.0f, 1e-3f);
}

// ---- the 3D view and its spots over the real rules and the real camera steering

// paris lies in the region "west", rome in "south"; "nowhere" names a region the globe lacks.
const char* kRegionRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT=""/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="RewardRef" id="stepR" rewardMON="3"/>
    <r refClass="PveMissionRef" id="m1" actionsNum="1" actionRewardId="stepR"/>
    <r refClass="PveMissionRef" id="m2" actionsNum="1" actionRewardId="stepR"/>
    <r refClass="PveMissionRef" id="m3" actionsNum="1" actionRewardId="stepR"/>
    <r refClass="LocationRef" id="paris" nameId="Paris" latitude="48.5" longitude="2.25" regionId="west" pveMissionAreaIds="a:m1"/>
    <r refClass="LocationRef" id="rome" nameId="Rome" latitude="41.9" longitude="12.5" regionId="south" reqMissionIds="m1" pveMissionAreaIds="b:m2"/>
    <r refClass="LocationRef" id="oslo" nameId="Oslo" latitude="60" longitude="10" regionId="nowhere" pveMissionAreaIds="c:m3"/>)";

ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    // Makes an empty object under the parent. With false as the second argument it keeps its local
    // place, so it starts at the parent's own position.
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

ferrox::Ref<Region> RegionOf(const char* id, ferrox::Ref<OndraEngine::GameObject> obj) {
    auto region = ferrox::New<Region>();
    // The highlight may be null, and the fixture uses that for a region that has none.
    region->id = S(id);
    region->obj = std::move(obj);
    return region;
}

// A spot as the registration makes it: its panel and tag in the overlay, the spot on the globe.
ferrox::Ref<System::Object>
MakeTestSpot(ferrox::Ref<ILocationViewModel> location, ferrox::Ref<OndraEngine::GameObject> region,
             ferrox::Ref<OndraEngine::Transform> parent,
             ferrox::Ref<OndraEngine::Transform> modelRoot,
             ferrox::Ref<OndraEngine::Transform> infoRoot, ferrox::Ref<System::Object> steering,
             ferrox::Ref<System::Object>, ferrox::Ref<UIButton> button) {
    // The panel and the tag are set up before the spot, because the spot's own Setup takes both as
    // arguments. The panel and the tag go under the overlay's root, the spot under the globe's.
    auto infoGo = OndraEngine::GameObject::New(S("info").Get());
    infoGo->get_transform()->SetParent(infoRoot.Get(), false);
    auto info = infoGo->AddComponent<GlobeSpotInfoEvent>();
    info->lockGroup = Child(infoGo, "locked");
    info->unlockGroup = Child(infoGo, "unlocked");
    // One of the two entries stays null, as a list in a prefab may have gaps, and the updates have
    // to skip it.
    info->hideElements = UIWidgets::New(2); // the second entry left empty
    info->hideElements[0] = Child(infoGo, "name")->AddComponent<UIWidget>();
    info->Setup(location, steering, nullptr);
    info->set_viewModel(location);
    auto tagGo = OndraEngine::GameObject::New(S("tag").Get());
    tagGo->get_transform()->SetParent(infoRoot.Get(), false);
    auto tag = tagGo->AddComponent<GlobeSpotInfoTag>();
    tag->redFrame = Child(tagGo, "red");
    tag->blueFrame = Child(tagGo, "blue");
    tag->yelowFrame = Child(tagGo, "yellow");
    tag->Setup(steering, nullptr);
    auto spotGo = OndraEngine::GameObject::New(S("spot").Get());
    spotGo->get_transform()->SetParent(parent.Get(), false);
    auto spot = spotGo->AddComponent<GlobeSpotEvent>();
    spot->markerTransform = Child(spotGo, "marker")->get_transform();
    spot->infoTransform = Child(spotGo, "infoAnchor")->get_transform();
    spot->tagTransform = Child(spotGo, "tag3d")->get_transform();
    spot->edgeTagTransform = Child(spotGo, "edge")->get_transform();
    spot->activeMarkerTransform = Child(spotGo, "current");
    spot->lockedMarkerTransform = Child(spotGo, "lockedMarker");
    spot->tagRenderers = MeshRenderers::New(1); // an empty entry
    // Called by hand once the transforms and lists are filled, so that it finds them in place.
    // Setup comes after it.
    spot->Awake();
    // The two actions are functions without captures, each bound to an object that is handed back
    // at the call. Here that object is the location's id as a string, which is why the cast back
    // to a string inside them holds.
    auto id = Text(location->location()->get_value()->id);
    spot->Setup(
        location->location()->get_value(), region,
        System::Action<>::Bind(
            ferrox::Ref<System::Object>(S(id.c_str())),
            [](System::Object* id) {
                Log().push_back("map " + Text(ferrox::StringRef(static_cast<System::String*>(id))));
            }),
        System::Action<>::Bind(ferrox::Ref<System::Object>(S(id.c_str())),
                               [](System::Object* id) {
                                   Log().push_back(
                                       "locked " +
                                       Text(ferrox::StringRef(static_cast<System::String*>(id))));
                               }),
        s_rules, steering, modelRoot, info, tag, button);
    return spot;
}

class GlobeViewTest : public GlobeTest {
protected:
    void SetUp() override {
        GlobeTest::SetUp();
        // The base fixture has already loaded its own records. This second load replaces the
        // reference, the rules and the state before a globe exists.
        Load(kRegionRecords);
        // The real preferences file, in a folder of this test's own.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-globe-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The stores have to be there before a globe is opened, because the view takes its angles,
        // and the spots their opened marks, from the preferences.
        ASSERT_TRUE(::Tarnwick::Platform::InstallPlatformStores(folder.string()));
        cameraGo = OndraEngine::GameObject::New(S("Camera3D").Get());
        cameraGo->AddComponent<OndraEngine::Camera>();
        // The steering's tweeners rest until it plays them.
        cameraGo->AddComponent<::TweenPosition>()->set_enabled(false);
        cameraGo->AddComponent<::TweenRotation>()->set_enabled(false);
        cameraGo->AddComponent<::TweenFOV>()->set_enabled(false);
        steering = cameraGo->AddComponent<Common::CameraSteering>();
        root = OndraEngine::GameObject::New(S("Globe3D").Get());
        view = root->AddComponent<Globe3DView>();
        // The joints are nested: the horizontal one hangs under the vertical one and the spots
        // under both. Turning the horizontal joint therefore carries the spots round the globe's
        // own axis, and the vertical joint tilts the whole.
        view->tranModelRoot = Child(root, "model")->get_transform();
        view->tranJointV = Child(view->tranModelRoot->get_gameObject(), "jointV")->get_transform();
        view->tranJointH = Child(view->tranJointV->get_gameObject(), "jointH")->get_transform();
        view->globeSpotsRoot = Child(view->tranJointH->get_gameObject(), "spots")->get_transform();
        view->tranCameraTarget = Child(root, "target")->get_transform();
        view->tranCameraZoomOut = Child(root, "zoomOut")->get_transform();
        view->tranCameraZoomOut->set_localPosition(Vector3{0.0f, 0.0f, -3.0f});
        view->tranCameraZoomIn = Child(root, "zoomIn")->get_transform();
        view->tranCameraZoomIn->set_localPosition(Vector3{0.0f, 0.0f, -1.5f});
        west = Child(root, "west");
        westTwin = Child(root, "westTwin");
        south = Child(root, "south");
        // Four entries for the three situations of the content: two good ids, one id given twice,
        // and one region without a highlight.
        view->regions = Regions::New(4);
        view->regions[0] = RegionOf("west", west);
        view->regions[1] = RegionOf("west", westTwin); // a duplicate id: the first one stays
        view->regions[2] = RegionOf("south", south);
        view->regions[3] = RegionOf("east", nullptr); // no highlight: left out
        // Run by hand after all the fields are filled, because Awake reads the regions and
        // switches their highlights off.
        view->Awake();
    }
    void TearDown() override {
        // A test may have destroyed the globe's objects itself, so the root is checked first. The
        // view stores its angles when it is destroyed and so has to go before the preference
        // stores are taken away.
        if (OndraEngine::IsAlive(root)) {
            view->Destroy();
            OndraEngine::Object::DestroyImmediate(root.Get());
        }
        OndraEngine::Object::DestroyImmediate(cameraGo.Get());
        ::Tarnwick::Platform::UninstallPlatformStores();
        std::filesystem::remove_all(folder);
        // Comes last, because it destroys the view model the view was using and then ends the run
        // time.
        GlobeTest::TearDown();
    }
    void Open() {
        // The view gets a new view model, the real steering and the two factories; the services
        // these tests do not need are passed as null. The panel it makes holds one button, which
        // the view picks up as its help button.
        Globe();
        view->Setup(globe, nullptr, nullptr, nullptr, nullptr, steering, nullptr, nullptr,
                    SpotNamePanelFactory::Static([] {
                        auto panel = OndraEngine::GameObject::New(S("Globe2D").Get());
                        Child(panel, "help")->AddComponent<UIButton>();
                        return panel;
                    }),
                    SpotEventFactory::Static(&MakeTestSpot));
    }
    GlobeSpotEvent& SpotAt(std::int32_t i) {
        // Goes through the cast to the concrete spot type, so the index has to be below
        // SpotCount().
        return *dynamic_cast<GlobeSpotEvent*>(view->Spot(i).Get());
    }
    std::filesystem::path folder;
    ferrox::Ref<OndraEngine::GameObject> cameraGo, root, west, westTwin, south;
    ferrox::Ref<Common::CameraSteering> steering;
    ferrox::Ref<Globe3DView> view;
};

// A missing region and a duplicate one are the content's faults: the first region of an id
// stays, the location without a region gets no spot, and the globe opens with the others.
TEST_F(GlobeViewTest, OpensWithASpotPerLocationThatHasARegion) {
    // Of the four entries two remain: the second "west" and the region without a highlight are not
    // counted. The highlight of the duplicate is switched off all the same, so it cannot stay lit
    // unnoticed.
    EXPECT_EQ(view->RegionCount(), 2u);
    EXPECT_FALSE(west->get_activeSelf());
    EXPECT_FALSE(westTwin->get_activeSelf());
    EXPECT_FALSE(south->get_activeSelf());
    Open();
    // The records have three locations, but oslo names a region the globe does not have. The order
    // of the others is kept, so paris is spot 0 and rome is spot 1.
    ASSERT_EQ(view->SpotCount(), 2);
    EXPECT_EQ(Text(SpotAt(0).GetLocationID()), "paris");
    EXPECT_EQ(Text(SpotAt(1).GetLocationID()), "rome");
    // First visit: the default angles.
    EXPECT_FLOAT_EQ(view->motion().angleH, 0.0f);
    EXPECT_FLOAT_EQ(view->motion().angleV, -23.0f);
    // Unlocked paris shows its region and its plain marker with a yellow tag; rome is locked.
    EXPECT_TRUE(west->get_activeSelf());
    EXPECT_FALSE(south->get_activeSelf());
    EXPECT_TRUE(SpotAt(0).markerTransform->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(SpotAt(0).lockedMarkerTransform->get_activeSelf());
    EXPECT_TRUE(SpotAt(1).lockedMarkerTransform->get_activeSelf());
    EXPECT_TRUE(SpotAt(0).IsFlashing());
    // Every frame updates the spots; empty entries of the prefab's lists are skipped.
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(view->Update());
}

TEST_F(GlobeViewTest, TappingASpotOpensItsMapOrTheRegionLockedDialog) {
    Open();
    GlobeSpotEvent& paris = SpotAt(0);
    GlobeSpotEvent& rome = SpotAt(1);
    paris.GoToMap();
    rome.GoToMap();
    // Opening the globe has already logged a "make" line for the locations, so only the last two
    // entries are compared.
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(std::vector<std::string>(Log().end() - 2, Log().end()),
              (std::vector<std::string>{"map paris", "locked rome"}));
    // A tap on an open location leaves two marks in the preferences: that this one has been
    // opened, and that it is the current one. The path between locations is worked out from these
    // two keys.
    EXPECT_TRUE(OndraEngine::PlayerPrefs::HasKey(S("LOCATION_OPENING_paris").Get()));
    EXPECT_EQ(Text(OndraEngine::PlayerPrefs::GetStringOrEmpty(S("CURRENT_LOCATION").Get())),
              "paris");
    // From the next frame the tapped spot is the current one; it flashes until the next visit.
    paris.Update();
    EXPECT_TRUE(paris.IsCurrent());
    EXPECT_TRUE(paris.activeMarkerTransform->get_activeSelf());
    EXPECT_FALSE(paris.markerTransform->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(paris.IsFlashing());
    // While the tutorial locks every region, a tap does nothing (locked ones too).
    Log().clear();
    rules->AddExclusion(Ex::Game_LockAllGlobeRegions::New());
    paris.GoToMap();
    rome.GoToMap();
    EXPECT_TRUE(Log().empty());
}

TEST_F(GlobeViewTest, TheAnglesAreRememberedAndTheHelpButtonFollowsTheTutorial) {
    // Stored before Open(), because the angles are read while the view is being set up.
    OndraEngine::PlayerPrefs::SetFloat(S("globeAngleH").Get(), 30.0f);
    OndraEngine::PlayerPrefs::SetFloat(S("globeAngleV").Get(), 10.0f);
    Open();
    EXPECT_FLOAT_EQ(view->motion().angleH, 30.0f);
    EXPECT_FLOAT_EQ(view->motion().angleV, 10.0f);
    auto help = view->helpButton();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->get_gameObject()->get_activeSelf());
    rules->AddExclusion(Ex::UI_HideElement::Create(UIElement::HelpButton));
    rules->ThrowEvent();
    EXPECT_FALSE(help->get_gameObject()->get_activeSelf());
    // The view goes on using the same button after the change; it is switched off, not made again.
    EXPECT_EQ(view->helpButton().Get(), help.Get());
    // A spin from a drag: the angle runs on; leaving stores where it ended.
    view->motion().rotSpeedH = 500.0f;
    view->motion().Step(0.02f);
    view->Destroy();
    EXPECT_FLOAT_EQ(OndraEngine::PlayerPrefs::GetFloat(S("globeAngleH").Get()), 40.0f);
    EXPECT_FLOAT_EQ(OndraEngine::PlayerPrefs::GetFloat(S("globeAngleV").Get()), 10.0f);
}

// With "CURRENT_LOCATION" naming opened paris and unlocked rome never opened, the path runs
// between their locked markers; once every unlocked location was opened there is none.
TEST_F(GlobeViewTest, ThePathRunsFromTheCurrentLocationToTheNewest) {
    auto path = Child(root, "trajectory")->AddComponent<GlobeTrajectory>();
    view->trajectory = path;
    auto mesh = path->get_gameObject()->GetComponent<OndraEngine::MeshFilter>()->get_sharedMesh();
    // The value stored is 0 and still marks paris as opened, so the presence of the key counts and
    // not its number.
    OndraEngine::PlayerPrefs::SetInt(S("LOCATION_OPENING_paris").Get(), 0);
    OndraEngine::PlayerPrefs::SetString(S("CURRENT_LOCATION").Get(), S("paris").Get());
    // Has to come before Open(), since a spot reads its lock once: opened earlier, rome would stay
    // locked in its view model and be no goal for a path.
    Complete("m1");
    Open();
    ASSERT_EQ(view->SpotCount(), 2);
    // Puts the two locked markers well apart, so that there is an arc to build between them.
    SpotAt(1).lockedMarkerTransform->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, 1.0f});
    SpotAt(0).lockedMarkerTransform->get_transform()->set_localPosition(Vector3{1.0f, 0.0f, 0.0f});
    view->UpdateTrajectory();
    EXPECT_GT(mesh->get_vertexCount(), 0);
    // Rome was the last unlocked location not yet opened. With its mark set there is no goal left,
    // and the update empties the mesh.
    OndraEngine::PlayerPrefs::SetInt(S("LOCATION_OPENING_rome").Get(), 0);
    view->UpdateTrajectory();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
}

// The path's object turns with the globe: rebuilt while the globe is turned, its ends still lie
// on the two markers where the globe shows them.
TEST_F(GlobeViewTest, APathRebuiltWhileTheGlobeIsTurnedMeetsItsMarkers) {
    // Unlike in the test above, the path hangs under the horizontal joint and so turns with the
    // spots. The world positions of the markers then have to be brought into the path's own space
    // before the arc is built.
    auto path =
        Child(view->tranJointH->get_gameObject(), "trajectory")->AddComponent<GlobeTrajectory>();
    view->trajectory = path;
    auto mesh = path->get_gameObject()->GetComponent<OndraEngine::MeshFilter>()->get_sharedMesh();
    OndraEngine::PlayerPrefs::SetInt(S("LOCATION_OPENING_paris").Get(), 0);
    OndraEngine::PlayerPrefs::SetString(S("CURRENT_LOCATION").Get(), S("paris").Get());
    Complete("m1");
    Open();
    ASSERT_EQ(view->SpotCount(), 2);
    // Set in world space while the globe is still unturned. The turn on the line after next
    // carries the markers along, so their positions are read again below.
    SpotAt(0).lockedMarkerTransform->get_transform()->set_position(Vector3{1.0f, 0.0f, 0.0f});
    SpotAt(1).lockedMarkerTransform->get_transform()->set_position(Vector3{0.0f, 0.0f, 1.0f});
    view->tranJointH->set_localRotation(OndraEngine::Quaternion::Euler(0.0f, 70.0f, 0.0f));
    view->UpdateTrajectory();
    auto vertices = mesh->get_vertices();
    ASSERT_GE(vertices.Length(), 8);
    // The first ring's four vertices surround the start, the last ring's the end.
    const Vector3 start = SpotAt(0).lockedMarkerTransform->get_transform()->get_position();
    const Vector3 end = SpotAt(1).lockedMarkerTransform->get_transform()->get_position();
    const auto t = path->get_transform();
    // Vertices are in the path's own space, so each is taken to world space before it is compared.
    // The corners lie about 0.003 from the path, well inside the limit of 0.01. An arc left
    // unturned would miss by far more.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_LT((t->TransformPoint(vertices[i]) - start).magnitude(), 0.01f) << i;
        EXPECT_LT((t->TransformPoint(vertices[vertices.Length() - 4 + i]) - end).magnitude(), 0.01f)
            << i;
    }
}

TEST_F(GlobeViewTest, CentringOnALocationWithoutASpotChangesNothing) {
    Open();
    // A speed is set but no step is run, so an angle can change here only through centring.
    view->motion().rotSpeedH = 100.0f;
    globe->centerLocation()->set_value(Location("oslo"));
    view->CentreOnLocation();
    EXPECT_FLOAT_EQ(view->motion().angleH, 0.0f);
    // Rome has a spot: the longitude 12.5 plus 90 gives the horizontal angle, the negated latitude
    // the vertical one.
    globe->centerLocation()->set_value(Location("rome"));
    view->CentreOnLocation();
    EXPECT_FLOAT_EQ(view->motion().angleH, 12.5f + 90.0f);
    EXPECT_FLOAT_EQ(view->motion().angleV, -41.9f);
    EXPECT_FLOAT_EQ(view->motion().rotSpeedH, 100.0f);
}

// The player's physics manager, which the raycasts ask; colliders made meanwhile join it.
struct PhysicsScene {
    // Installs the manager for the life of this object and takes it out of the context before
    // destroying it, so nothing can look up a manager that is already gone. Copying is forbidden
    // because two owners would destroy it twice.
    PhysicsManager* manager = nullptr;
    PhysicsScene() {
        manager = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        manager->Reset();
        SetManagerInContext(kPhysicsManager, manager);
    }
    ~PhysicsScene() {
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(manager);
    }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;
};

// The nearest point where a ray from c along dir meets the sphere of radius r round the origin.
Vector3 SphereHit(Vector3 c, Vector3 dir, float r) {
    // Solves for the distance t along the ray at which the point is r from the origin, and takes
    // the smaller of the two answers, the near side. From (0, 0, -3) straight ahead with r = 1, b
    // is -3 and t is 3 - 1 = 2, which gives (0, 0, -1). A ray that misses has a negative root and
    // no point, so call this only for hits.
    const Vector3 d = Vector3::Normalize(dir);
    const float b = Vector3::Dot(c, d);
    const float t = -b - std::sqrt(b * b - (Vector3::Dot(c, c) - r * r));
    return c + d * t;
}

// A drag turns the globe by where both of its rays meet the sphere collider on the globe's ray
// layer (through the physics scene's raycast), as seen from the turning joint; a ray that misses,
// or a sphere on another layer, turns nothing.
TEST_F(GlobeViewTest, DragsTurnTheGlobeWhereTheirRaysHitItsSphereCollider) {
    // Declared first, so that it exists before the collider is made and goes after everything else
    // in the test.
    const PhysicsScene scene;
    Open();
    auto sphere = Child(view->tranJointH->get_gameObject(), "sphere");
    // The engine's sphere collider has radius 0.5: twice the size makes the unit globe.
    ASSERT_TRUE(sphere->AddComponentByName(S("SphereCollider").Get()));
    sphere->get_transform()->set_localScale(Vector3{2.0f, 2.0f, 2.0f});
    view->tranJointH->set_localRotation(OndraEngine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    const Vector3 c{0.0f, 0.0f, -3.0f};
    struct Case {
        const char* name;
        Vector3 prevDir, thisDir;
        std::int32_t layer;
        bool turns;
    };
    // Seen from a distance of 3, the rim of the unit globe lies at a slope of about 0.35. The
    // slopes 0.1 and 0.12 hit and 0.6 goes past. Layer 31 is the one the globe's rays ask, so the
    // same hits on layer 0 count for nothing.
    const Case cases[] = {
        {"sideways over the front", {-0.1f, 0.0f, 1.0f}, {0.12f, 0.0f, 1.0f}, 31, true},
        {"upwards over the front", {0.0f, -0.1f, 1.0f}, {0.0f, 0.1f, 1.0f}, 31, true},
        {"the second ray past the rim", {0.0f, 0.0f, 1.0f}, {0.6f, 0.0f, 1.0f}, 31, false},
        {"the sphere on the default layer", {-0.1f, 0.0f, 1.0f}, {0.12f, 0.0f, 1.0f}, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sphere->set_layer(k.layer);
        // Cleared for each case, because a drag may set only one of the two speeds and a missed
        // one sets neither; values from the case before would otherwise be compared.
        view->motion().rotSpeedH = 0.0f;
        view->motion().rotSpeedV = 0.0f;
        EXPECT_EQ(view->RotateGlobe(c, k.prevDir, k.thisDir, 0.02f), k.turns);
        // The reference result is a fresh motion fed with hit points worked out by formula, so the
        // raycast and the change into the joint's space are what is tested. When nothing should
        // turn, it stays at zero.
        GlobeMotion expected;
        if (k.turns) {
            const auto joint = view->tranJointH;
            expected.Drag(joint->InverseTransformDirection(SphereHit(c, k.prevDir, 1.0f)),
                          joint->InverseTransformDirection(SphereHit(c, k.thisDir, 1.0f)), 0.02f);
            EXPECT_TRUE(expected.rotSpeedH != 0.0f || expected.rotSpeedV != 0.0f);
        }
        EXPECT_NEAR(view->motion().rotSpeedH, expected.rotSpeedH, 0.05f);
        EXPECT_NEAR(view->motion().rotSpeedV, expected.rotSpeedV, 0.05f);
    }
    OndraEngine::Object::DestroyImmediate(sphere.Get());
}

TEST_F(GlobeTest, TheScreenStateKeepsTheGlobeUnderTheRegionLockedDialogAndRetitlesOnReturn) {
    auto c = DI::Container::New();
    ferrox::New<GlobeRegistration>()->Register(c.Get());
    using ObjectRef = ferrox::Ref<System::Object>;
    auto logged = [](const char* name) {
        auto state = ferrox::New<LoggedState>();
        state->name = name;
        return ObjectRef(state.Get());
    };
    // The registered functions capture nothing, so the maker of logged states is copied into a
    // static that they can reach.
    static decltype(logged) s_logged = logged;
    // The three registrations give the real screen state logged parts: the overview, the dialog
    // and the title bar. What the log shows is therefore the order in which that state drives
    // them.
    c->Register<UIIoC::Common::Fsm::IState>(
        S("GlobeOverviewUIState"), [](ferrox::Ref<DI::Container>) { return s_logged("globe"); });
    c->Register<RegionLocked::RegionLockedUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return RegionLocked::RegionLockedUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>>) { return s_logged("dialog"); });
    });
    c->Register<Common::SetMainbarTitle>([](ferrox::Ref<DI::Container>) {
        return Common::SetMainbarTitle::Static(
            [](ferrox::StringRef title) { StateLog() += "title " + Text(title) + " "; });
    });
    StateLog().clear();
    const ObjectRef built = c->Resolve<UIIoC::Common::Fsm::IState>(S("GlobeUIState"));
    auto& screen = UIIoC::Common::Fsm::AsState(built.Get());
    screen.Enter();
    // The overview is entered before the title is set. The title is logged as the text key it was
    // given.
    EXPECT_EQ(StateLog(), "+globe title IDS_MAINBARTITLE_GLOBE ");
    StateLog().clear();
    screen.Dispatch<RegionLocked::EvtShowRegionLocked>(
        ferrox::New<RegionLocked::EvtShowRegionLocked>());
    // The dialog opens over the globe, which stays entered, and is handed the event.
    EXPECT_EQ(StateLog().find("-globe"), std::string::npos) << StateLog();
    EXPECT_NE(StateLog().find("+dialog"), std::string::npos) << StateLog();
    EXPECT_NE(StateLog().find("dialog:locked"), std::string::npos) << StateLog();
    StateLog().clear();
    screen.Dispatch<RegionLocked::EvtExitFromRegionLocked>(
        ferrox::New<RegionLocked::EvtExitFromRegionLocked>());
    // Leaving the dialog brings the title back but no second "+globe", because the overview was
    // not left in between.
    EXPECT_EQ(StateLog(), "-dialog title IDS_MAINBARTITLE_GLOBE ");
    StateLog().clear();
    screen.Exit();
    EXPECT_EQ(StateLog(), "-globe ");
}

// Every entry of the globe makes its own view model and its own "Globe3D" object; the 2D panel
// is "Globe2D" under "UI2D" with "GlobeBackground" under it.
TEST_F(GlobeTest, EveryEntryMakesANewViewModelAndNewGlobeObjects) {
    auto c = DI::Container::New();
    ferrox::New<GlobeRegistration>()->Register(c.Get());
    // Kept in statics for the registered functions, which capture nothing. They are cleared at the
    // end, so the objects are not held past this test.
    static ferrox::Ref<FreshPrefabs> s_prefabs;
    static ferrox::Ref<OndraEngine::GameObject> s_ui2d;
    s_prefabs = ferrox::New<FreshPrefabs>();
    s_ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    c->Register<Tarnwick::Game::Model::Rules::IPlayInfo>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_rules; });
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_prefabs; });
    c->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return s_ui2d->get_transform(); });
    // The container gives out a factory, and each call of it has to make a new view model: a
    // shared one would already be destroyed when the globe is entered again.
    auto models = c->Resolve<GlobeViewModelFactory>();
    ferrox::Ref<IGlobeViewModel> first = models->Invoke(), second = models->Invoke();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    auto globeA = c->Resolve<OndraEngine::GameObject>(S("Globe3D"));
    auto globeB = c->Resolve<OndraEngine::GameObject>(S("Globe3D"));
    EXPECT_NE(globeA.Get(), globeB.Get());
    EXPECT_EQ(Text(globeA->get_name()), "Globe3D");
    EXPECT_FALSE(globeA->get_transform()->get_parent()) << "made with no parent";
    // The prefab factory names objects after the prefab asked for, so these names and parents show
    // which prefabs the registration uses and where it puts them.
    auto panel = c->Resolve<GlobeSpotInfoPanelFactory>()->Invoke();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text(panel->get_name()), "Globe2D");
    EXPECT_EQ(panel->get_transform()->get_parent().Get(), s_ui2d->get_transform().Get());
    ASSERT_EQ(panel->get_transform()->get_childCount(), 1);
    EXPECT_EQ(Text(panel->get_transform()->GetChild(0)->get_gameObject()->get_name()),
              "GlobeBackground");
    // These two were not made through the fixture's Globe(), so TearDown does not know them.
    // Destroying them here takes their handlers off the rules.
    first->Destroy();
    second->Destroy();
    for (const auto& go : s_prefabs->made)
        OndraEngine::Object::DestroyImmediate(go.Get());
    OndraEngine::Object::DestroyImmediate(s_ui2d.Get());
    s_prefabs = nullptr;
    s_ui2d = nullptr;
}

TEST_F(GlobeTest, TagColoursOutsideTheThreeChangeNothing) {
    auto go = OndraEngine::GameObject::New(S("tag").Get());
    auto tag = go->AddComponent<GlobeSpotInfoTag>();
    tag->redFrame = Child(go, "red");
    tag->blueFrame = Child(go, "blue");
    tag->yelowFrame = Child(go, "yellow");
    tag->SetType(GlobeSpotInfoTagColor::Blue);
    EXPECT_FALSE(tag->redFrame->get_activeSelf());
    EXPECT_TRUE(tag->blueFrame->get_activeSelf());
    EXPECT_FALSE(tag->yelowFrame->get_activeSelf());
    // A number outside the enumeration has no frame of its own. The frames stay as the last valid
    // colour left them, so blue is still shown and the tag does not go blank.
    tag->SetType(static_cast<GlobeSpotInfoTagColor>(7));
    EXPECT_TRUE(tag->blueFrame->get_activeSelf());
    EXPECT_FALSE(tag->redFrame->get_activeSelf());
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing
