// The globe over the real play rules (reference records parsed by the real loader): the view
// models' locations, centre and tutorial switches; the trajectory arc (ring counts, lift, texture
// coordinates, winding) and its component's mesh; the turning, zoom, centring and the spots'
// visibility maths, with the engine's own Slerp and Angle checked against independently computed
// values.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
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
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Globe/GlobeMotion.h"
#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Screens/Globe/GlobeViewModels.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing {

// The rules' clock, fixed.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "GlobeTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Globe::Testing::FixedClock>(
                image, "GlobeTests");
        },
        nullptr,
        {&MeshesModule(), &MeshBindingsModule()}};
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

ferrox::Ref<M::Rules::PlayRules> s_rules;

class GlobeTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        Load(kRecords);
    }
    void Load(const std::string& records) {
        const std::string xml =
            std::string("<reference><t><records>") + records + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        rules->AssignGame(cfg, state);
        s_rules = rules;
    }
    void TearDown() override {
        if (globe)
            globe->Destroy();
        globe = nullptr;
        s_rules = nullptr;
        EngineApiTest::TearDown();
    }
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
    rules->AddExclusion(Ex::UI_OnScreenCreated::Create(
        UIScreen::Globe,
        ferrox::Ref<System::Action<UIScreen>>(System::Action<UIScreen>::Static(
            [](UIScreen s) { Log().push_back("created " + std::to_string(int(s))); }))));
    Globe();
    EXPECT_EQ(Log(), std::vector<std::string>{"created 24"});
    auto maps = globe->maps();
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
    globe->centerLocation()->set_value(Location("rome"));
    EXPECT_EQ(globe->centerLocation()->get_value().Get(), Location("paris").Get());
    rules->AddExclusion(ferrox::New<Ex::UI_DisableGlobeScroll>());
    rules->AddExclusion(Ex::UI_HideElement::Create(UIElement::HelpButton));
    rules->ThrowEvent();
    EXPECT_FALSE(globe->isScrollEnabled()->get_value());
    EXPECT_FALSE(globe->isHelpButtonVisible()->get_value());
    globe->ShowHelp();
    EXPECT_EQ(Log().back(), "help");
}

TEST_F(GlobeTest, DestroyingTheGlobeDestroysItsSpotsAndStopsListening) {
    Globe();
    auto maps = globe->maps();
    auto paris = maps->get_Item(0);
    Log().clear();
    paris->add_onDestroyed(System::Action<>::Static([] { Log().push_back("paris gone"); }));
    globe->Destroy();
    globe = nullptr;
    EXPECT_EQ(Log(), std::vector<std::string>{"paris gone"});
    // A state change after the globe has gone reaches nothing.
    EXPECT_NO_THROW(rules->ThrowEvent());
}

// ---- the trajectory

Vector3 OnSphere(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r), 0.0f};
}

TEST(GlobeTrajectoryArc, RingCountsBuffersAndTheLastU) {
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
        EXPECT_EQ(arc.positions.size(), std::size_t(c.rings * 4));
        EXPECT_EQ(arc.uvs.size(), arc.positions.size());
        EXPECT_EQ(arc.indices.size(), std::size_t((c.rings - 1) * 48));
        EXPECT_NEAR(arc.uvs.back().x, c.lastU, 2e-3f);
        EXPECT_EQ(arc.uvs.front().x, 0.0f);
        for (std::int32_t index : arc.indices)
            ASSERT_LT(index, std::int32_t(arc.positions.size()));
    }
    // The cap: no arc has more than 180 rings.
    EXPECT_EQ(BuildTrajectoryArc(OnSphere(0.0f), OnSphere(179.9f), {0, 0, 0}).rings, 179);
    EXPECT_EQ(std::size_t(90 * 4), 360u);
    EXPECT_EQ(std::size_t(89 * 48), 4272u);
}

TEST(GlobeTrajectoryArc, LiftsTheMiddleAndKeepsTheEndsRelativeToTheCentre) {
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    // With an odd ring count the middle ring is exactly at the arc's middle: 3 rings over 3.5
    // degrees.
    TrajectoryArc arc =
        BuildTrajectoryArc(centre + OnSphere(0.0f) * 2.0f, centre + OnSphere(3.5f) * 2.0f, centre);
    ASSERT_EQ(arc.rings, 3);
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
    EXPECT_NEAR(Vector3::Distance(arc.positions[0], p0 + side * 0.003f + up * 0.001f), 0, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(arc.positions[3], p0 - side * 0.003f - up * 0.001f), 0, 1e-6f);
    EXPECT_EQ(arc.uvs[0].y, 1.0f);
    EXPECT_EQ(arc.uvs[1].y, 0.0f);
    EXPECT_EQ(arc.uvs[2].y, 1.0f);
    EXPECT_EQ(arc.uvs[3].y, 0.0f);
}

TEST(GlobeTrajectoryArc, EachFaceIsWoundBothWays) {
    TrajectoryArc arc = BuildTrajectoryArc(OnSphere(0.0f), OnSphere(2.0f), {0, 0, 0});
    ASSERT_EQ(arc.indices.size(), 48u);
    const std::vector<std::int32_t> first(arc.indices.begin(), arc.indices.begin() + 24);
    const std::vector<std::int32_t> expected = {0, 1, 4, 1, 5, 4, 0, 4, 2, 4, 6, 2,
                                                2, 6, 3, 6, 7, 3, 1, 3, 5, 3, 7, 5};
    EXPECT_EQ(first, expected);
    // Triangle 8 + k is triangle k with its last two corners swapped.
    for (std::size_t t = 0; t < 8; ++t) {
        EXPECT_EQ(arc.indices[24 + t * 3], arc.indices[t * 3]);
        EXPECT_EQ(arc.indices[24 + t * 3 + 1], arc.indices[t * 3 + 2]);
        EXPECT_EQ(arc.indices[24 + t * 3 + 2], arc.indices[t * 3 + 1]);
    }
}

TEST(GlobeTrajectoryArc, MoveCoefficientRunsToTenAndStartsAgain) {
    float coef = 0.0f;
    for (int frame = 1; frame <= 20; ++frame) {
        coef = GlobeTrajectory::AdvanceMoveCoef(coef, 0.25f);
        EXPECT_FLOAT_EQ(coef, 0.5f * float(frame));
    }
    EXPECT_EQ(coef, 10.0f);
    EXPECT_EQ(GlobeTrajectory::AdvanceMoveCoef(coef, 0.25f), 0.0f);
}

TEST_F(GlobeTest, TrajectoryComponentReplacesItsMeshOnEveryBuild) {
    auto go = OndraEngine::GameObject::New(S("trajectory").Get());
    auto trajectory = go->AddComponent<GlobeTrajectory>();
    ASSERT_TRUE(trajectory);
    auto filter = go->GetComponent<OndraEngine::MeshFilter>();
    ASSERT_TRUE(filter);
    auto mesh = filter->get_sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    trajectory->Build(OnSphere(0.0f), OnSphere(90.0f), {0, 0, 0});
    EXPECT_EQ(mesh->get_vertexCount(), 360);
    EXPECT_EQ(mesh->get_triangles().Length(), 4272);
    // A shorter arc after a longer one: only the shorter one stays, with matching coordinates.
    const std::int32_t rings = BuildTrajectoryArc(OnSphere(0.0f), OnSphere(10.5f), {0, 0, 0}).rings;
    ASSERT_EQ(rings, 10);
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

TEST(GlobeEngineMaths, SlerpAndAngleMatchIndependentValues) {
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
    motion.Drag(from, to, 0.02f);
    EXPECT_NEAR(std::fabs(motion.rotSpeedH), 500.0f, 1.0f);
    EXPECT_EQ(motion.rotSpeedV, 0.0f);
    const float sign = motion.rotSpeedH > 0 ? 1.0f : -1.0f;
    float last = motion.angleH;
    for (float expected : {10.0f, 9.0f, 8.1f}) {
        motion.Step(0.02f);
        const float turned = std::fmod(motion.angleH - last + 360.0f, 360.0f);
        EXPECT_NEAR(sign > 0 ? turned : 360.0f - turned, expected, 0.05f);
        last = motion.angleH;
    }
}

TEST(GlobeMotionMaths, DragDirectionDecidesWhichSpeedIsSet) {
    struct Case {
        const char* name;
        float dH, dV;
        bool setsH, setsV;
    } cases[] = {{"diagonal", 5.0f, 5.0f, true, true},
                 {"mainly vertical", 5.0f, 8.5f, false, true},
                 {"mainly sideways", 8.5f, 2.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobeMotion motion;
        motion.rotSpeedH = 7.0f;
        motion.rotSpeedV = 7.0f;
        const float y = std::sin(c.dV * 3.14159265f / 180.0f);
        motion.Drag(Touched(0.0f, 0.0f), Touched(c.dH, y), 0.1f);
        EXPECT_EQ(motion.rotSpeedH != 7.0f, c.setsH);
        EXPECT_EQ(motion.rotSpeedV != 7.0f, c.setsV);
    }
}

TEST(GlobeMotionMaths, NearThePolesADragNeverTurnsSideways) {
    GlobeMotion motion;
    motion.Drag(Touched(0.0f, 0.5f), Touched(20.0f, 0.5f), 0.02f);
    EXPECT_EQ(motion.rotSpeedH, 0.0f);
    // A frame without time gives no speed at all.
    GlobeMotion still;
    still.Drag(Touched(0.0f, 0.0f), Touched(20.0f, 0.0f), 0.0f);
    EXPECT_EQ(still.rotSpeedH, 0.0f);
    EXPECT_EQ(still.rotSpeedV, 0.0f);
}

TEST(GlobeMotionMaths, PinchZoomsAndStopsAtTheEnds) {
    GlobeMotion motion;
    TouchStep a{{0, 0}, {0, 0}};
    TouchStep b{{600, 0}, {100, 0}};
    motion.Pinch(a, b);
    EXPECT_NEAR(motion.zoomProgress, 0.5f, 1e-6f);
    motion.Pinch(a, b);
    motion.Pinch(a, b);
    EXPECT_EQ(motion.zoomProgress, 1.0f);
    motion.Pinch(TouchStep{{0, 0}, {0, 0}}, TouchStep{{0, 0}, {5000, 0}});
    EXPECT_EQ(motion.zoomProgress, 0.0f);
}

TEST(GlobeMotionMaths, CentringClampsTheLatitudeAndKeepsTheSpin) {
    GlobeMotion motion;
    motion.rotSpeedH = 40.0f;
    motion.CentreOn(-80.0f, 30.0f);
    EXPECT_EQ(motion.angleV, 60.0f);
    EXPECT_EQ(motion.angleH, 120.0f);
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
    const float part = CosDegrees(80.0f), full = CosDegrees(60.0f);
    const SpotVisibility at70 = SpotVisibility::For(CosDegrees(70.0f), part, full);
    EXPECT_NEAR(at70.visibleScaleCoef, 0.516f, 1e-3f);
    EXPECT_NEAR(at70.invertScaleCoef, 0.484f, 1e-3f);
    EXPECT_TRUE(at70.isTagVisible);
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
    EXPECT_NEAR(FlashingCoef(0.0f, 0.2f), 0.2f + 0.8f * 0.05f, 1e-6f);
    EXPECT_NEAR(FlashingCoef(3.14159265f / 2.0f, 0.2f), 0.64f, 1e-5f);
    EXPECT_NEAR(FlashingCoef(-3.14159265f / 2.0f, 0.2f), -0.16f, 1e-5f);
}

TEST(GlobeSpotMaths, EdgeTagSitsOnTheOutlineOnTheSpotsSide) {
    // Camera on +z looking at the centre; the spot behind the globe, up and to the right.
    const Vector3 camera(0, 0, 5);
    const Vector3 spot = Vector3::Normalize(Vector3(0.6f, 0.6f, -0.5f));
    const EdgeTag tag = EdgeTagOf(camera, spot, Vector3(0, 0, -1));
    EXPECT_NEAR(tag.direction.magnitude(), 1.0f, 1e-5f);
    // On the outline as seen from the camera: across the viewing direction, on the spot's side.
    EXPECT_NEAR(tag.direction.z, 0.0f, 1e-5f);
    EXPECT_GT(tag.direction.x, 0.0f);
    EXPECT_GT(tag.direction.y, 0.0f);
    EXPECT_NEAR(tag.direction.x, tag.direction.y, 1e-5f);
    EXPECT_NEAR(std::fabs(tag.angle), 45.0f, 1e-3f);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Globe::Testing
