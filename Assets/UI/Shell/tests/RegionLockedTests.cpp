// The region-locked dialog with and without required missions (texts, the globe turned before
// the exit event, texts re-read on a state change), its registered commands and state; and the
// screen-blocker view over a real resource blocker (two blocks, one release).
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/testing/CatalogueDouble.h"
#include "ScreensTestSupport.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Views/ScreenBlockerView.h"
#include "UI/Widgets/EventDelegate.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

namespace Reference = Tarnwick::Game::Model::Reference;
using Reference::Pve::PveMissionRef;
using Reference::World::LocationRef;
using RegionLocked::RegionLockedView;
using RegionLocked::RegionLockedViewModel;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using LocationHolder = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<LocationRef>>;

// Shared trace of what the doubles saw. They append short entries ending in "; " and the tests
// compare the whole text, so the order of calls is checked along with their content. Renaming an
// entry here means changing the expected strings too.
static std::string s_regionLog;
// The view built by the latest CreatePrefab call. A later call overwrites it, so read it after the
// spawn under test and not before.
static ferrox::Ref<RegionLockedView> s_region;

// The mission list is created empty, not left null, so a test can call Add on it at once. A
// location returned as is stands for the case without required missions.
ferrox::Ref<LocationRef> Location(const char* name, const char* icon) {
    auto location = ferrox::New<LocationRef>();
    location->Ctor();
    location->nameId = S(name);
    location->icon = S(icon);
    location->reqMissions =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<PveMissionRef>>::New();
    return location;
}

// Sets the id and nothing else. PlayInfo looks missions up by pointer, so two missions made with
// the same id are still two different keys.
ferrox::Ref<PveMissionRef> Mission(const char* id) {
    auto mission = ferrox::New<PveMissionRef>();
    mission->Ctor();
    mission->id = S(id);
    return mission;
}

// The rules as the dialog reads them: where missions are played, and the state-changed event.
class PlayInfo final : public System::Object, public Tarnwick::Game::Model::Rules::IPlayInfo {
    FERROX_CLASS(PlayInfo, System::Object)
public:
    PlayInfo() = default;
    // Keyed by the mission's address. The map holds the location but not the mission, so the test
    // must keep the mission alive itself, as the fixture does with first.
    std::map<PveMissionRef*, ferrox::Ref<LocationRef>> where;
    // Combined handlers of the subscribers. It becomes null again once the last one is removed,
    // which lets a test check for left-over subscriptions with a plain truth test.
    ferrox::Ref<System::Action<>> changed;
    // The facility, progress, unlock, faction and currency answers are fixed at zero, false or
    // null. Tests steer this double through where and changed.
    std::int32_t GetFacilityCount() override { return 0; }
    std::int32_t GetFacilityIncomePerHour() override { return 0; }
    ferrox::Ref<LocationRef> GetLocationById(ferrox::StringRef) override { return nullptr; }
    float GetLocationProgress(ferrox::Ref<LocationRef>) override { return 0; }
    bool IsLocationUnlocked(ferrox::Ref<LocationRef>) override { return false; }
    ferrox::Ref<Reference::Factions::FactionRef> GetActiveFaction() override { return nullptr; }
    std::int32_t GetPlayerHC() override { return 0; }
    void add_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    // A mission that was not placed on the map yields null. In the fixture "m1" gives Oslo and
    // "m2" gives null.
    ferrox::Ref<LocationRef> GetMissionLocation(PveMissionRef* mission) override {
        auto it = where.find(mission);
        return it == where.end() ? nullptr : it->second;
    }
};
// The C++ base supplies the virtual calls; this adds the same interface to the script class
// record. The doubles below follow the same pattern.
FERROX_DESCRIBE(PlayInfo) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

class TestGlobe final : public System::Object, public Globe::IGlobe {
    FERROX_CLASS(TestGlobe, System::Object)
public:
    TestGlobe() = default;
    // Starts without a location, which GlobeNavigation logs as "at nowhere" until someone sets a
    // value.
    ferrox::Ref<LocationHolder> center = LocationHolder::New();
    // Hands out the holder itself, so a value the view model writes through it is what the tests
    // read back from center.
    ObjectRef get_centerLocation() override { return center; }
};
FERROX_DESCRIBE(TestGlobe) {
    builder.AddInterface(ferrox::ClassOf<Globe::IGlobe>());
}

// Static because the lambdas given to the action and container factories capture nothing and can
// reach the globe by no other route. GlobeNavigation reads it too.
static ferrox::Ref<TestGlobe> s_globe;

// "UINavigation": records the events and where the globe stood when each arrived.
class GlobeNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(GlobeNavigation, System::Object)
public:
    GlobeNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    // The globe is read at the moment the event arrives, so the entry proves the order of the two
    // steps. If the exit event were sent before the globe turned, the log would say "at nowhere"
    // where the dialog test expects "at Oslo".
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        s_regionLog += evt->GetClass()->FullName();
        if (s_globe) {
            auto center = s_globe->center->get_value();
            s_regionLog += center ? " at " + Text(center->nameId) : " at nowhere";
        }
        s_regionLog += "; ";
        return true;
    }
};
FERROX_DESCRIBE(GlobeNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

class RegionPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(RegionPrefabs, System::Object)
public:
    RegionPrefabs() = default;
    // Builds by hand what a real prefab would carry: one child for each widget, with the view's
    // fields pointing at them. The requested name becomes the object's name and selects nothing. A
    // new widget field on the view needs a child here as well.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        s_region = go->AddComponent<RegionLockedView>();
        s_region->RegionNameLabel = Child(go, "Name")->AddComponent<UILabel>();
        s_region->RegionRequiredLabel = Child(go, "Required")->AddComponent<UILabel>();
        s_region->GoToRegionLabel = Child(go, "GoTo")->AddComponent<UILabel>();
        s_region->Image = Child(go, "Image")->AddComponent<UITexture>();
        s_region->CrossButton = Child(go, "Cross")->AddComponent<UIButton>();
        s_region->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        return go;
    }
    // Reuses CreatePrefab, then attaches the object to the parent and logs the spawn. A direct
    // CreatePrefab call leaves no "spawn" entry, so the log tells the two apart.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        s_regionLog += "spawn " + ferrox::ToUtf8(name) + "; ";
        return go;
    }
    // Returns the very object passed in, without a copy, and ignores the parent.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(RegionPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// The texture binding the dialog asks for: it records the picture's name and path prefix.
class PictureBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(PictureBinding, System::Object)
public:
    PictureBinding() = default;
    // Leaves an entry when the dialog lets go of its picture; the dialog test expects it on Exit.
    void Dispose() override { s_regionLog += "picture-released; "; }
};
FERROX_DESCRIBE(PictureBinding) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
}

static ferrox::Ref<PlayInfo> s_info;
// Set by the dialog test alone. In the other tests it stays null, hence the IsAlive check in
// TearDown.
static ferrox::Ref<OndraEngine::GameObject> s_ui2d;

class RegionLockedTest : public EngineApiTest {
protected:
    // The base set-up comes first because the script objects below need its run time. The locked
    // region requires "m1" and "m2", but only "m1" has a place on the map, so the required region
    // comes out as Oslo.
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_X_IS_NOT_YET_AVAILABLE_COMPLETE_MISSIONS_IN_Y_TO_UNLOCK_IT"},
                "{0} is not yet available. Complete missions in {1} to unlock it."},
               {{"", "IDS_GO_TO"}, "Go to"}}}});
        s_regionLog.clear();
        s_info = ferrox::New<PlayInfo>();
        s_globe = ferrox::New<TestGlobe>();
        locked = Location("Havana", "loc_havana");
        oslo = Location("Oslo", "loc_oslo");
        first = Mission("m1");
        locked->reqMissions->Add(first);
        locked->reqMissions->Add(Mission("m2"));
        s_info->where[first.Get()] = oslo;
    }
    // These statics outlive the fixture object, so they are cleared here, while the engine of the
    // base class is still up. Destroying the catalogues pairs with InstallCatalogues in SetUp and
    // keeps the texts from reaching the next test.
    void TearDown() override {
        s_region = nullptr;
        s_info = nullptr;
        s_globe = nullptr;
        if (OndraEngine::IsAlive(s_ui2d))
            OndraEngine::Object::DestroyImmediate(s_ui2d.Get());
        s_ui2d = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Reading also empties the log, so each expectation covers just what happened since the
    // previous Take. An entry nobody takes shows up in the next comparison.
    static std::string Take() {
        std::string s = s_regionLog;
        s_regionLog.clear();
        return s;
    }
    ferrox::Ref<LocationRef> locked, oslo;
    ferrox::Ref<PveMissionRef> first;
};

// Runs the view model without a view, once with required missions and once without. In the second
// case the required name is null and closing leaves the globe where it was.
TEST_F(RegionLockedTest, TheViewModelNamesBothRegionsAndTurnsTheGlobeOnClose) {
    struct Case {
        bool withRequired;
        const char* required;
        const char* centre;
    };
    for (const Case& k : {Case{true, "Oslo", "Oslo"}, Case{false, "<null>", "<null>"}}) {
        // Both cases share one globe. Without this reset the second case would still find Oslo
        // from the first and report "close at Oslo" where "<null>" is expected.
        s_globe->center->set_value(nullptr);
        auto location = k.withRequired ? locked : Location("Lima", "loc_lima");
        // The close callback logs the globe's position when it is called. "close at Oslo"
        // therefore shows that Close turned the globe first and called back afterwards.
        auto vm =
            RegionLockedViewModel::New(s_info, location, s_globe, System::Action<>::Static([] {
                                           auto c = s_globe->center->get_value();
                                           s_regionLog +=
                                               "close at " + (c ? Text(c->nameId) : "<null>");
                                       }));
        EXPECT_EQ(Text(vm->regionName()->get_value()), k.withRequired ? "Havana" : "Lima");
        EXPECT_EQ(Text(vm->regionRequiredName()->get_value()), k.required);
        EXPECT_EQ(Text(vm->image()->get_value()), k.withRequired ? "loc_havana" : "loc_lima");
        vm->Close();
        EXPECT_EQ(Take(), std::string("close at ") + k.centre) << k.withRequired;
        vm->Destroy();
    }
    // Null here means both view models removed their handlers in Destroy; one left behind would
    // keep the combined delegate alive.
    EXPECT_FALSE(s_info->changed) << "the destroyed view models left the rules' event";
}

// Moves "m1" from Oslo to Cairo behind the view model's back. The name must stay Oslo until the
// event is raised and then change in the same value object, since required is fetched once and
// read three times.
TEST_F(RegionLockedTest, AStateChangeReReadsTheTexts) {
    auto vm = RegionLockedViewModel::New(s_info, locked, s_globe, System::Action<>::Static([] {}));
    auto required = vm->regionRequiredName();
    auto cairo = Location("Cairo", "loc_cairo");
    s_info->where[first.Get()] = cairo;
    EXPECT_EQ(Text(required->get_value()), "Oslo") << "cached until the rules signal";
    // The event is raised by hand. There is a handler to call because the view model is not yet
    // destroyed.
    s_info->changed->Invoke();
    EXPECT_EQ(Text(required->get_value()), "Cairo");
    vm->Destroy();
}

// Runs the dialog through its real registration: the container first receives doubles for the
// services around it, then the command and the state factory are resolved from it. The state is
// driven by hand in the order Enter, Dispatch, Exit.
TEST_F(RegionLockedTest, TheRegisteredDialogShowsUpperCaseTextsAndExitsThroughTheCommand) {
    CRef c = DI::Container::New();
    s_ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](CRef) -> ObjectRef { return ferrox::New<RegionPrefabs>(); });
    c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                        [](CRef) { return s_ui2d->get_transform(); });
    c->Register<Common::DialogAppearanceFactory>([](CRef) {
        return Common::DialogAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject> go) -> ObjectRef {
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
            });
    });
    c->Register<Tarnwick::Game::Model::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_info; });
    // Stands in for the texture loader. The name arrives as a readable value and not as a plain
    // string, so it is cast before reading. Prefix "Locations/" and value "loc_havana" are logged
    // as "picture Locations/loc_havana", followed by "on the image" when a target was given.
    c->Register<Common::Asset::TextureBindingFactory>([](CRef) {
        return Common::Asset::TextureBindingFactory::Static(
            [](ObjectRef name, ferrox::Ref<UITexture> target,
               ferrox::StringRef prefix) -> ObjectRef {
                auto* value =
                    dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(
                        name.Get());
                s_regionLog += "picture " + Text(prefix) + Text(value->get_value()) +
                               (target ? " on the image; " : "; ");
                return ferrox::New<PictureBinding>();
            });
    });
    c->Register<UIIoC::Common::Fsm::IState>(
        S(Common::kUINavigation), [](CRef) -> ObjectRef { return ferrox::New<GlobeNavigation>(); });
    RegionLocked::RegionLockedRegistration::Register(c);

    // The command just sends the event to the navigation state. Nothing is spawned and the globe
    // does not move, hence "at nowhere" as the single entry.
    c->Resolve<RegionLocked::ShowRegionLockedDialogCommand>()->Invoke(s_globe, locked);
    EXPECT_EQ(Take(), "Vorn.Tarnwick.UIIoC.Game.RegionLocked.EvtShowRegionLocked at nowhere; ");

    ObjectRef state = c->Resolve<RegionLocked::RegionLockedUIStateFactory>()->Invoke(nullptr);
    auto& face = UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    auto evt = ferrox::New<RegionLocked::EvtShowRegionLocked>();
    evt->location = locked;
    evt->globe = s_globe;
    face.Dispatch(evt);
    // One Take covers both Enter and Dispatch, so this fixes the order of spawn and picture but
    // not which of the two calls caused the spawn.
    EXPECT_EQ(Take(), "spawn RegionLockedDialog; picture Locations/loc_havana on the image; ");
    ASSERT_TRUE(s_region);
    // The catalogue and the locations hold "Havana" and "Oslo"; the capitals are made on the way
    // to the labels. The surrounding sentence and "Go to" keep their case.
    EXPECT_EQ(Text(s_region->RegionNameLabel->get_text()), "HAVANA");
    EXPECT_EQ(Text(s_region->RegionRequiredLabel->get_text()),
              "HAVANA is not yet available. Complete missions in OSLO to unlock it.");
    EXPECT_EQ(Text(s_region->GoToRegionLabel->get_text()), "Go to\n[sub]OSLO[/sub]");
    // Runs the handlers bound to the cross button, as a click would. The second half uses the
    // close button, so both ways out are covered.
    EventDelegate::Execute(s_region->CrossButton->onClick.Get());
    EXPECT_EQ(Take(), "Vorn.Tarnwick.UIIoC.Game.RegionLocked.EvtExitFromRegionLocked at Oslo; ");
    face.Exit();
    EXPECT_EQ(Take(), "picture-released; ");

    // Without required missions no required region is shown.
    s_globe->center->set_value(nullptr);
    face.Enter();
    // The same event object is sent again with another location; the state must take the location
    // from the event at each dispatch.
    evt->location = Location("Lima", "loc_lima");
    face.Dispatch(evt);
    // Drops the entries of the second opening, so the last comparison sees the exit event alone.
    Take();
    EXPECT_EQ(Text(s_region->RegionNameLabel->get_text()), "LIMA");
    // Without a required region both texts are blank, not a sentence with a gap in it.
    EXPECT_EQ(Text(s_region->RegionRequiredLabel->get_text()), "");
    EXPECT_EQ(Text(s_region->GoToRegionLabel->get_text()), "");
    EventDelegate::Execute(s_region->CloseButton->onClick.Get());
    EXPECT_EQ(Take(), "Vorn.Tarnwick.UIIoC.Game.RegionLocked.EvtExitFromRegionLocked at nowhere; ");
    face.Exit();
}

TEST_F(RegionLockedTest, TheScreenBlockerViewShowsItsLayerWhileTheBlockerIsHeld) {
    auto blocker = Common::ResourceBlocker::New(S("screenBlocker"), System::Action<>::Static([] {}),
                                                System::Action<>::Static([] {}));
    // Static for the factory lambda below, which captures nothing. It is cleared at the end of the
    // test so that the blocker is not held past it.
    static ObjectRef s_blocker;
    s_blocker = blocker;
    // The view is given no container, so its dependencies are registered in the injector's shared
    // instance, where the injection can find them.
    ferrox::Ref<DI::Container> process = DI::Injector::GetContainerInstance();
    process->Register<Common::IResourceBlocker>(S(ScreenBlocker::kScreenBlockerName),
                                                [](CRef) { return s_blocker; });
    ScreenBlocker::ScreenBlockerRegistration::Register(process);

    auto go = OndraEngine::GameObject::New(S("Blocker").Get());
    auto layer = Child(go, "Layer");
    auto view = go->AddComponent<ScreenBlocker::ScreenBlockerView>();
    view->VisibilityRoot = layer->get_transform();
    // Called by hand because no frame runs here. The view has its view model after this call, and
    // the layer starts hidden.
    view->Start();
    ASSERT_TRUE(view->get_viewModel());
    EXPECT_FALSE(layer->get_activeSelf());
    // The blocker counts its holders: two blocks make 2, the first release leaves 1 and the layer
    // stays, the second leaves 0 and hides it.
    blocker->Block();
    blocker->Block();
    EXPECT_TRUE(layer->get_activeSelf());
    blocker->Release();
    EXPECT_TRUE(layer->get_activeSelf()) << "one release of two blocks keeps the layer";
    blocker->Release();
    EXPECT_FALSE(layer->get_activeSelf());
    view->Destroy();
    blocker->Block();
    EXPECT_FALSE(layer->get_activeSelf()) << "an unbound view follows nothing";
    OndraEngine::Object::DestroyImmediate(go.Get());
    s_blocker = nullptr;
}

// Lists the script classes defined above so that ferrox::New can create them. A new double needs
// its line here too.
void RegisterRegionLockedTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayInfo>(image, "Tests");
    ferrox::RegisterClass<TestGlobe>(image, "Tests");
    ferrox::RegisterClass<GlobeNavigation>(image, "Tests");
    ferrox::RegisterClass<RegionPrefabs>(image, "Tests");
    ferrox::RegisterClass<PictureBinding>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
