// The More menu over the real rules with the sample's catalogue: the seven tiles in order with
// the action of each (through the registration's factory and commands that record), the
// support desk's unread count on the customer-care tile only, the shared do-nothing actions,
// the tile view and the menu view laying its tiles out by index.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/HelpShift/HelpShift.h"
#include "Platform/HelpShift/HelpShiftSdk.h"
#include "Player/ResourceManager.h"
#include "SampleReference.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/More/MoreRegistration.h"
#include "UI/Screens/Common/More/MoreViewModels.h"
#include "UI/Screens/Common/More/MoreViews.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "seams/ServiceSlot.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::More::Testing {

// Points at the running test's log. The recording lambdas and fakes hold no reference to the
// fixture and reach its log through this pointer, which SetUp sets and TearDown clears.
inline std::vector<std::string>* s_log = nullptr;
void Note(const std::string& what) {
    // A note made while no test is set up is dropped instead of written through a null pointer.
    if (s_log)
        s_log->push_back(what);
}

// A clock that stands still, so the rules see the same time on each run. It moves only when a test
// sets it, and it reports its time as valid from the start.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Makes no request and does not call the callback back; null is the whole answer.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    // Records the interface for the runtime, which does not learn of it from the C++ base class.
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The menu's audio, its music noted as "music X".
ferrox::Ref<Audio::Testing::RecordingAudioManager> NotedAudio() {
    ferrox::Ref<Audio::Testing::RecordingAudioManager> audio =
        ferrox::New<Audio::Testing::RecordingAudioManager>();
    // Only music calls are echoed, so other recorded audio calls cannot disturb the tests that
    // compare the whole log.
    audio->EchoTo(Audio::Testing::AudioCall::Music, Note);
    return audio;
}

// The settings' two pages of the menu; the rest is not used by it.
class RecordingSettings final : public System::Object, public Common::Settings::ISettings {
    FERROX_CLASS(RecordingSettings, System::Object)
public:
    RecordingSettings() = default;
    Common::Settings::Switch get_isSoundEnabled() override { return {}; }
    Common::Settings::Switch get_isMusicEnabled() override { return {}; }
    Common::Settings::Switch get_areNotificationsEnabled() override { return {}; }
    ferrox::Ref<System::Object> get_facebookLogin() override { return {}; }
    ferrox::Ref<System::Object> get_issueToSupport() override { return {}; }
    // The licence gets a note of its own, so an action that opened it in place of the legal page
    // would show up in the log.
    void ShowLicense() override { Note("license"); }
    void ShowForum() override { Note("forum"); }
    void ShowLegal() override { Note("legal"); }
    void ShowMoreGames() override {}
    void SaveLocal() override {}
    void LoadLocal() override {}
    void ResetNumSessions() override {}
    ferrox::StringRef get_gameVersion() override { return {}; }
    ferrox::StringRef get_credits() override { return {}; }
    ferrox::StringRef get_buildTag() override { return {}; }
    ferrox::StringRef get_abTesting() override { return {}; }
    void set_abTesting(ferrox::StringRef) override {}
    std::int32_t get_numSessions() override { return 0; }
};
FERROX_DESCRIBE(RecordingSettings) {
    builder.AddInterface(ferrox::ClassOf<Common::Settings::ISettings>());
}

// The support desk's kit: the unread count it is given; opening it is noted.
struct CountingDesk final : HelpShiftSdk {
    void Install(const std::string&, const std::string&, const std::string&,
                 const SupportPairs&) override {}
    void SetUserIdentifier(const std::string&) override {}
    void SetNameAndEmail(const std::string&, const std::string&) override {}
    void PauseDisplayOfInAppNotification(bool) override {}
    // Gives the current value of count, so a test can change the number at any time. When a tile
    // shows it depends on when the tile's cached value is read again.
    std::int32_t GetNotificationCount(bool) override { return count; }
    // The click on the customer-care tile ends here, after passing through the real
    // HelpShiftService.
    void ShowFAQs(const SupportPairs&, const SupportMetadata&) override { Note("support desk"); }
    std::int32_t count = 0;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::More::Testing

// The image is a function-local static: it is described on the first call and the same one is
// returned after that. The game's classes are registered first, then the recording audio manager
// and the test's own classes.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiMoreTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            namespace T = Vorn::Tarnwick::UIIoC::Game::More::Testing;
            ferrox::RegisterClass<T::FixedClock>(image, "MoreTests");
            Vorn::Tarnwick::UIIoC::Game::Audio::Testing::RegisterRecordingAudioManager(image);
            ferrox::RegisterClass<T::RecordingSettings>(image, "MoreTests");
        },
        nullptr,
        {&ScriptFieldsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::More::Testing {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
namespace Nav = UIIoC::Game::Common;
namespace Rules = Tarnwick::Game::Model::Rules;

// Builds the menu's surroundings anew for each test: real rules over the sample reference, a
// support desk with a settable count, and a container whose commands only write notes. The log
// therefore shows which command or service a click reached.
class MoreTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log = &log;
        // The span below only points into this string, so it stays in a named local until parsing
        // is over.
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        // Needs the parsed reference, because the GameRef is looked up in it. The default play
        // state follows once the rules have their game.
        rules->AssignGame(
            reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(
                ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName()),
            nullptr);
        rules->AssignDefaultPlayState();
        // The container's factories capture nothing, so they reach the rules through this static
        // reference.
        s_rules = rules;
        desk.count = 0;
        ::Vorn::HelpShift::_support = &desk;

        c = DI::Container::New();
        c->Register<Rules::PlayRules>([](CRef) { return s_rules; });
        // The real service over the fake desk, so the unread count and the opening of the desk
        // take the service's own path.
        c->Register<Services::HelpShiftService>([](CRef) {
            return Services::HelpShiftService::New(true, S("key"), S("desk.example"), S("app"),
                                                   S("player-42"), s_rules);
        });
        c->Register<Common::Settings::ISettings>(
            [](CRef) -> ObjectRef { return ferrox::New<RecordingSettings>(); });
        c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef { return NotedAudio(); });
        // Each navigation command is replaced by one that leaves a fixed note, which the tests
        // compare word for word.
        c->Register<Nav::NavigateToDistributeAp>([](CRef) {
            return Nav::NavigateToDistributeAp::Static([] { Note("distribute ap"); });
        });
        c->Register<Nav::ShowRestoreHP>(
            [](CRef) { return Nav::ShowRestoreHP::Static([] { Note("restore hp"); }); });
        c->Register<Nav::NavigateToSettings>(
            [](CRef) { return Nav::NavigateToSettings::Static([] { Note("settings"); }); });
        c->Register<Nav::HideMainbarDialog>(
            [](CRef) { return Nav::HideMainbarDialog::Static([] { Note("hide"); }); });
        c->Register<Nav::EnableNotifications>([](CRef) {
            return Nav::EnableNotifications::Static(
                [](bool on) { Note(on ? "notifications on" : "notifications off"); });
        });
        // The topic arrives as a boxed enum value. Noting its number lets a test see which topic
        // was passed, as in "help 0".
        c->Register<Nav::ShowHelp>([](CRef) {
            return Nav::ShowHelp::Static([](ObjectRef topic) {
                Note("help " +
                     std::to_string(static_cast<int>(ferrox::UnboxAs<HelpTextLink>(topic.Get()))));
            });
        });
        // Adds the MoreItemViewModelFactory that Menu() and the tile test resolve. The actions
        // look their commands up in this same container when they run.
        ferrox::New<MoreRegistration>()->Register(c.Get());
    }
    void TearDown() override {
        ::Vorn::HelpShift::_support = nullptr;
        c = nullptr;
        // Being static, this reference would otherwise keep the rules alive after the test.
        s_rules = nullptr;
        rules = nullptr;
        // Cleared after the objects above are let go. The log itself is a member and still exists
        // here, so a note made during their release has somewhere to go.
        s_log = nullptr;
        EngineApiTest::TearDown();
    }
    using HelpTextLink = Tarnwick::Game::Model::Enums::HelpTextLink;

    // Calls New directly, so closing is a plain note, while the tile factory and the notifications
    // command come from the container. The music note is written before this returns. Each test
    // destroys the menu it gets.
    ferrox::Ref<MoreViewModel> Menu() {
        return MoreViewModel::New(
            ObjectRef(rules), NotedAudio(), System::Action<>::Static([] { Note("hide"); }),
            c->Resolve<MoreItemViewModelFactory>(), c->Resolve<Nav::EnableNotifications>());
    }

    std::vector<std::string> log;
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    static inline ferrox::Ref<Rules::PlayRules> s_rules;
    CountingDesk desk;
    // Declared after desk on purpose: members are destroyed in reverse order, so the desk outlives
    // the installation that refers to it.
    ScopedServiceInstall<HelpShiftSdk> installed{HelpShiftSdkSlot(), desk};
    CRef c;
};

TEST_F(MoreTest, SevenTilesInOrderEachRunningItsAction) {
    auto menu = Menu();
    // New has already asked for the music, before any tile is requested.
    EXPECT_EQ(log, (std::vector<std::string>{"music MenuTheme"}));
    log.clear();
    auto items = menu->items();
    ASSERT_EQ(items->get_Count(), 7);
    // Written out again rather than taken from kListed, so that reordering the array makes this
    // test fail.
    const MoreItemType order[] = {MoreItemType::PlayerProfile, MoreItemType::Forums,
                                  MoreItemType::PlayerHealing, MoreItemType::GameSettings,
                                  MoreItemType::Help,          MoreItemType::CustomerCare,
                                  MoreItemType::PrivacyTerms};
    for (std::int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(items->get_Item(i)->type()->get_value(), order[i]) << i;
        // The click passes from the tile's view model to the action chosen by the registration,
        // then to a command or service that leaves a note.
        items->get_Item(i)->Click();
    }
    // Help opens on no particular topic (HelpTextLink.None is 0).
    EXPECT_EQ(log, (std::vector<std::string>{"distribute ap", "forum", "restore hp", "settings",
                                             "help 0", "support desk", "legal"}));
    log.clear();
    menu->ClickClose();
    menu->EnableNotifications();
    // The first note comes from the closure in Menu(), the second from the container's command,
    // which the menu calls with true.
    EXPECT_EQ(log, (std::vector<std::string>{"hide", "notifications on"}));
    menu->Destroy();
}

TEST_F(MoreTest, OnlyTheCustomerCareTileCarriesTheDesksUnreadCount) {
    auto menu = Menu();
    auto items = menu->items();
    // Index 5 is CustomerCare's place in the menu. The assertion below stops the test if the order
    // changes.
    auto care = items->get_Item(5);
    ASSERT_EQ(care->type()->get_value(), MoreItemType::CustomerCare);
    // This first read puts 0 into the cache, so raising the desk's count afterwards changes
    // nothing by itself.
    EXPECT_EQ(care->helpshiftNotificationsCount()->get_value(), 0);
    desk.count = 3;
    // Re-read when the rules' state changes.
    EXPECT_EQ(care->helpshiftNotificationsCount()->get_value(), 0);
    // Raises the rules' state event, which reaches HandleStateChanged on the menu and on each
    // tile.
    rules->ThrowEvent();
    EXPECT_EQ(care->helpshiftNotificationsCount()->get_value(), 3);
    // The desk now counts 3, but the other six tiles do not ask it: their type alone makes the
    // count 0.
    for (std::int32_t i = 0; i < items->get_Count(); ++i)
        if (i != 5)
            EXPECT_EQ(items->get_Item(i)->helpshiftNotificationsCount()->get_value(), 0) << i;
    menu->Destroy();
    // A destroyed tile no longer listens to the rules.
    desk.count = 5;
    // Destroying the menu has destroyed its tiles as well. Had the tile still listened, this event
    // would bring its count to 5.
    rules->ThrowEvent();
    EXPECT_EQ(care->helpshiftNotificationsCount()->get_value(), 3);
}

TEST_F(MoreTest, UnlistedTypesShareADoNothingActionAndUnknownTypesAreRefused) {
    for (MoreItemType type : {MoreItemType::RateMe, MoreItemType::Leaderboards,
                              MoreItemType::AccountManagement, MoreItemType::GameCenter}) {
        auto action = MoreRegistration::OnClickAction(c, type);
        // Compares addresses: two calls for one type must return the very same action.
        EXPECT_EQ(action.Get(), MoreRegistration::OnClickAction(c, type).Get());
        action->Invoke();
    }
    // The four actions have been invoked by now, and none of them left a note.
    EXPECT_TRUE(log.empty());
    // The sharing is per type: two do-nothing types still get different objects.
    EXPECT_NE(MoreRegistration::OnClickAction(c, MoreItemType::RateMe).Get(),
              MoreRegistration::OnClickAction(c, MoreItemType::GameCenter).Get());
    // The value 11 is one past PrivacyTerms. Searching backwards from position 0 can match only at
    // the very start, so a result of 0 means that the raised text begins with this exception's
    // name.
    EXPECT_EQ(Raised([&] {
                  MoreRegistration::OnClickAction(c, static_cast<MoreItemType>(11));
              }).rfind("System.NotImplementedException", 0),
              0u);
}

TEST_F(MoreTest, AMissingCommandIsLoggedInsteadOfFailingTheClick) {
    // A container with nothing registered. OnClickAction still returns an action for it, because
    // the lookup waits until Invoke; an empty text from Raised means that nothing was thrown.
    auto bare = DI::Container::New();
    EXPECT_EQ(Raised([&] { MoreRegistration::OnClickAction(bare, MoreItemType::Help)->Invoke(); }),
              "");
    EXPECT_EQ(
        Raised([&] { MoreRegistration::OnClickAction(bare, MoreItemType::Forums)->Invoke(); }), "");
    EXPECT_NE(Logged().find("More menu: nothing is registered for ShowHelp"), std::string::npos);
    // Forums goes through the settings service rather than a navigation command, so its message
    // differs from the one for Help.
    EXPECT_NE(Logged().find("More menu: nothing is registered for the settings"),
              std::string::npos);
}

// A tile as the resource "MoreItemView" holds it.
ferrox::Ref<MoreItemView> MakeTile() {
    auto go = OndraEngine::GameObject::New(S("MoreItemView").Get());
    auto view = go->AddComponent<MoreItemView>();
    // Gives each part an object of its own under the tile, so that the active state of one can be
    // checked apart from the rest.
    auto child = [&](const char* name) {
        auto c = OndraEngine::GameObject::New(S(name).Get());
        c->get_transform()->SetParent(go->get_transform().Get(), false);
        return c;
    };
    view->Button = child("Button")->AddComponent<UIButton>();
    view->PlayerProfile = child("PlayerProfile");
    view->PlayerHealing = child("PlayerHealing");
    view->RateMe = child("RateMe");
    view->Leaderboards = child("Leaderboards");
    view->Help = child("Help");
    view->Forums = child("Forums");
    view->CustomerCare = child("CustomerCare");
    view->AccountManagement = child("AccountManagement");
    view->GameSettings = child("GameSettings");
    view->GameCenter = child("GameCenter");
    view->PrivacyTerms = child("PrivacyTerms");
    // The label needs its own object, because the badge is hidden by switching off the object that
    // carries it. On the tile's root that would hide the whole tile.
    view->HelpShiftNotificationsCountLabel = child("Count")->AddComponent<UILabel>();
    return view;
}

TEST_F(MoreTest, ATileShowsTheArtOfItsTypeAndTheBadgeOnlyWithUnreadMessages) {
    auto tile = MakeTile();
    // Set before the tile is wired, so the first evaluation already reads 3.
    desk.count = 3;
    auto care =
        c->Resolve<MoreItemViewModelFactory>()->Invoke(MoreItem::New(MoreItemType::CustomerCare));
    // Wires the tile at once: the checks follow without a frame in between.
    tile->set_viewModel(care);
    EXPECT_TRUE(tile->CustomerCare->get_activeSelf());
    for (auto* other : {tile->PlayerProfile.Get(), tile->Help.Get(), tile->RateMe.Get(),
                        tile->PrivacyTerms.Get()})
        EXPECT_FALSE(other->get_activeSelf());
    EXPECT_TRUE(tile->HelpShiftNotificationsCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(tile->HelpShiftNotificationsCountLabel->get_text()), "3");
    desk.count = 0;
    // The way back to 0 runs through the whole chain: state event, tile signal, new read, binding,
    // label switched off.
    rules->ThrowEvent();
    EXPECT_FALSE(tile->HelpShiftNotificationsCountLabel->get_gameObject()->get_activeSelf());
    // The tap enters at the button, so the button's binding is covered as well as the action.
    tile->Button->OnClick();
    EXPECT_EQ(log, (std::vector<std::string>{"support desk"}));

    auto help = c->Resolve<MoreItemViewModelFactory>()->Invoke(MoreItem::New(MoreItemType::Help));
    // The same view takes a second view model. Help's art must replace CustomerCare's, and the
    // badge stays hidden because a Help tile counts 0.
    tile->set_viewModel(help);
    EXPECT_TRUE(tile->Help->get_activeSelf());
    EXPECT_FALSE(tile->CustomerCare->get_activeSelf());
    EXPECT_FALSE(tile->HelpShiftNotificationsCountLabel->get_gameObject()->get_activeSelf());
    // The view goes first, while the two view models it was bound to still exist.
    OndraEngine::Object::DestroyImmediate(tile->get_gameObject().Get());
    care->Destroy();
    help->Destroy();
}

// The menu's view over the real view model, its tiles made from the resource "MoreItemView".
TEST_F(MoreTest, TheMenuViewNamesItsSevenTilesInOrderAndEachTapRunsItsTile) {
    // The menu loads its tiles by resource name, so the test puts a resource manager of its own in
    // place for as long as it runs.
    auto* resources =
        static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    SetManagerInContext(kResourceManager, resources);
    ferrox::Ref<MoreItemView> prefab = MakeTile();
    // Kept active, as a loaded resource is: the tiles copied from it wake up with their buttons.
    ferrox::Ref<OndraEngine::GameObject> prefabObject = prefab->get_gameObject();
    // Stored under the lower-case form of the name, which a load of "MoreItemView" must find. The
    // entry refers to the native object behind the managed one by its instance ID.
    resources->m_Container.emplace(
        "moreitemview",
        ObjectReference{static_cast<::Object*>(GetScriptingObjectCachedPtr(prefabObject.Get()))
                            ->GetInstanceID()});

    auto root = OndraEngine::GameObject::New(S("MoreView").Get());
    auto view = root->AddComponent<MoreView>();
    auto grid = OndraEngine::GameObject::New(S("Grid").Get());
    grid->get_transform()->SetParent(root->get_transform().Get(), false);
    // Assigned before the view model is set, as Wire raises without a grid. MainScroll and
    // DelayCall stay null, which the view allows.
    view->ItemsGrid = grid->AddComponent<UIWidgetGrid>();
    auto menu = Menu();
    // Removes the music note that creating the menu has left.
    log.clear();
    view->set_viewModel(menu);

    auto tiles = grid->get_transform();
    // The tiles are there as soon as the view model is set, one under the grid for each listed
    // type.
    ASSERT_EQ(tiles->get_childCount(), 7);
    // One row for each tile: the name PlaceItem must give it, the art that must be active, and the
    // note its tap must leave.
    const struct {
        const char* name;
        OndraEngine::GameObject* (*art)(MoreItemView&);
        const char* tap;
    } expected[] = {
        {"00", [](MoreItemView& t) { return t.PlayerProfile.Get(); }, "distribute ap"},
        {"01", [](MoreItemView& t) { return t.Forums.Get(); }, "forum"},
        {"02", [](MoreItemView& t) { return t.PlayerHealing.Get(); }, "restore hp"},
        {"03", [](MoreItemView& t) { return t.GameSettings.Get(); }, "settings"},
        {"04", [](MoreItemView& t) { return t.Help.Get(); }, "help 0"},
        {"05", [](MoreItemView& t) { return t.CustomerCare.Get(); }, "support desk"},
        {"06", [](MoreItemView& t) { return t.PrivacyTerms.Get(); }, "legal"},
    };
    for (std::int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto tile = tiles->GetChild(i)->get_gameObject();
        EXPECT_EQ(Text(tile->get_name()), expected[i].name);
        ferrox::Ref<MoreItemView> tileView = tile->GetComponent<MoreItemView>();
        ASSERT_TRUE(tileView);
        EXPECT_TRUE(expected[i].art(*tileView)->get_activeSelf());
        // RateMe is not among the menu's types, so its art must be off on each of the tiles.
        EXPECT_FALSE(tileView->RateMe->get_activeSelf());
        // Cleared for each tile, so the comparison below demands exactly one note from one tap.
        log.clear();
        tileView->Button->OnClick();
        EXPECT_EQ(log, (std::vector<std::string>{expected[i].tap}));
    }

    // A tile taken out leaves the menu's list and the grid, switched off first.
    ferrox::Ref<MoreItemView> legal =
        tiles->GetChild(6)->get_gameObject()->GetComponent<MoreItemView>();
    // Fetched before the removal, while the view can still be asked for its object.
    ferrox::Ref<OndraEngine::GameObject> legalObject = legal->get_gameObject();
    // Called directly and not through the collection, so only the view loses the tile; the menu's
    // view model keeps its seven.
    view->RemoveItem(legal, 6);
    EXPECT_EQ(view->ItemCount(), 6);
    EXPECT_EQ(tiles->get_childCount(), 6);
    for (std::int32_t i = 0; i < view->ItemCount(); ++i)
        EXPECT_NE(view->ItemAt(i).Get(), legal.Get()) << i;
    // The destroyed object may be gone at once or linger for a while. Only in the second case is
    // there something left to check.
    if (OndraEngine::IsAlive(legalObject)) {
        EXPECT_FALSE(legalObject->get_activeSelf());
        EXPECT_FALSE(legalObject->get_transform()->get_parent());
    }

    OndraEngine::Object::DestroyImmediate(root.Get());
    menu->Destroy();
    // The context lets go of the manager before it is destroyed, so no later lookup can reach a
    // dead one.
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
    OndraEngine::Object::DestroyImmediate(prefabObject.Get());
}

TEST_F(MoreTest, TheComposedContainersMoreStateIsTheMenuUnderItsTitle) {
    // The injector's container is shared by the whole process. The reset here keeps an earlier one
    // from being reused, and the one at the end keeps this one from reaching later tests.
    DI::Injector::ResetForTests();
    // Chosen before the container is requested, so that its composition already sees the setting.
    Registry::SetUseOfflineEmulation(true);
    ferrox::Ref<DI::Container> composed = DI::Injector::GetContainerInstance();
    ObjectRef state = composed->Resolve<UIIoC::Common::Fsm::IState>(S("MoreMenuUIState"));
    ASSERT_TRUE(state);
    // The shell's stand-in is a bare delegate state; the menu's is the screen and its title.
    EXPECT_FALSE(
        ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<UIIoC::Common::Fsm::DelegateState>()));
    composed->Dispose();
    DI::Injector::ResetForTests();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::More::Testing
