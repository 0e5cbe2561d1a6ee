// The about dialog: the version in upper case in its localised text, the hidden sequence of the
// four buttons (the debug page only in builds with the debug cheats), the page's text with the
// player's identifier masked, and the state its registration makes.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Platform/Facebook/FB.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Settings/About/AboutDialog.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "seams/ServiceSlot.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::Testing {
namespace {

// The settings' faces the dialog reads; the rest answers nothing.
class VersionSettings final : public System::Object, public ISettings {
    // The runtime's class record names System::Object alone; the ISettings face is added in the
    // FERROX_DESCRIBE block at the end of the file, because the view model receives its settings
    // as a plain System::Object.
    FERROX_CLASS(VersionSettings, System::Object)
public:
    VersionSettings() = default;
    Switch get_isSoundEnabled() override { return {}; }
    Switch get_isMusicEnabled() override { return {}; }
    Switch get_areNotificationsEnabled() override { return {}; }
    ferrox::Ref<System::Object> get_facebookLogin() override { return {}; }
    ferrox::Ref<System::Object> get_issueToSupport() override { return {}; }
    void ShowLicense() override {}
    void ShowForum() override {}
    void ShowLegal() override {}
    void ShowMoreGames() override {}
    void SaveLocal() override {}
    void LoadLocal() override {}
    void ResetNumSessions() override {}
    // Lower-case letters are part of the value so that the view's upper-casing shows: "1.4.2b-rc"
    // must come out as "1.4.2B-RC".
    ferrox::StringRef get_gameVersion() override { return S("1.4.2b-rc"); }
    ferrox::StringRef get_credits() override { return {}; }
    // This value and the next reach the general section of the debug page unchanged, so the tests
    // can search for them word for word.
    ferrox::StringRef get_buildTag() override { return S("build-77"); }
    ferrox::StringRef get_abTesting() override { return S("variant_b"); }
    void set_abTesting(ferrox::StringRef) override {}
    std::int32_t get_numSessions() override { return 0; }
};

class AboutTest : public EngineApiTest {};

// Builds the view model with no close action and no client configuration; a test that needs either
// calls New itself.
ferrox::Ref<AboutViewModel> Make(ferrox::Ref<StringTable> ab = {}) {
    return AboutViewModel::New(ferrox::Ref<System::Object>(ferrox::New<VersionSettings>()), {},
                               std::move(ab));
}

// Progress through the sequence is lost on a wrong button: in 1,2,2,3,4 the second 2 breaks it and
// the 3 and 4 that follow count for nothing. A 1 begins it afresh, so 1,2,1,2,3,4 succeeds through
// its last four presses.
TEST_F(AboutTest, OnlyTheFourButtonsInOrderShowTheDebugPage) {
    struct Case {
        std::vector<int> presses;
        // What a build with the debug page must answer; a build without it must answer false for
        // every row.
        bool shown;
    } const cases[] = {
        {{1, 2, 3, 4}, true},    {{1, 2, 4}, false},         {{1, 2, 2, 3, 4}, false},
        {{2, 3, 4}, false},      {{1, 2, 1, 2, 3, 4}, true}, {{4, 1, 2, 3, 4}, true},
        {{1, 2, 3, 4, 1}, true}, // once shown it stays
    };
    for (const Case& c : cases) {
        // A new view model for each row keeps half-finished progress from leaking into the next
        // one.
        auto vm = Make();
        std::string trace;
        for (int press : c.presses) {
            // Collects the presses as a string such as "1224", so a failure names the row it came
            // from.
            trace += std::to_string(press);
            vm->DebugButtonPressed(press);
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(vm->canShowDebug()->get_value(), c.shown && AboutViewModel::kHasDebugPage);
    }
}

TEST_F(AboutTest, TheDebugPageMasksThePlayersIdentifier) {
    auto ab = StringTable::New();
    // The view model reads this key of the table for the page's ReferenceUri line.
    ab->set_Item(S("referencePath"), S("https://cdn.example/reference"));
    auto vm = Make(ab);
    const std::string text = Text(vm->debugInfo()->get_value());
    // Without the debug page the text is empty and none of the searches below could succeed, so
    // the test ends here.
    if (!AboutViewModel::kHasDebugPage) {
        EXPECT_EQ(text, "");
        return;
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check: the general section has to open the page.
    EXPECT_EQ(text.rfind("[FEDA00][b]GENERAL INFO:[/b][-]", 0), 0u);
    EXPECT_NE(text.find("\n[04F1F3]BuildTag:[-] build-77"), std::string::npos);
    EXPECT_NE(text.find("\n[04F1F3]ABTesting:[-] variant_b"), std::string::npos);
    EXPECT_NE(text.find("\n[04F1F3]ReferenceUri:[-] https://cdn.example/reference"),
              std::string::npos);
    // For the identifier and the two lines after it, the label must stay and the mask must stand
    // directly behind it, so a dropped line fails as well as an unmasked one.
    EXPECT_NE(text.find(std::string("\n[04F1F3]PlayerId:[-] ") + kMasked), std::string::npos);
    EXPECT_NE(text.find(std::string("\n[04F1F3]CGS:[-] ") + kMasked), std::string::npos);
    EXPECT_NE(text.find(std::string("\n[04F1F3]EdgeUri:[-] ") + kMasked), std::string::npos);
}

// The social network's kit: an application id, and an initialisation that completes at once
// when asked to.
struct ReadyKit final : Vorn::Social::FacebookKit {
    // When false, Init drops its callback, which leaves the kit asked but never ready.
    bool completes = true;
    // The callback runs inside the call, so a test can check the outcome as soon as FB::Init
    // returns, without waiting.
    void Init(std::function<void()> done) override {
        if (completes)
            done();
    }
    std::string AppId() override { return "fb-app-4242"; }
    bool IsLoggedIn() override { return false; }
    void Login(const std::string&) override {}
    void Logout() override {}
    void ActivateApp() override {}
};

// The social network's section follows the general one whatever the configuration: OFF until
// the installed kit's initialisation has completed, ON after; its application id masked. (The
// kit's state is checked in every build, the page only where it is built.)
TEST_F(AboutTest, TheSocialNetworksSectionShowsWhetherItsKitIsReadyAndMasksItsId) {
    // This line is appended to both expected headings, so one search proves the state, the masked
    // id and that the two are adjacent.
    const std::string masked = std::string("\n[04F1F3]AppId:[-] ") + kMasked;
    const std::string off = "\n\n[FEDA00][b]FACEBOOK ([FF0000]OFF[-]):[/b][-]" + masked;
    const std::string on = "\n\n[FEDA00][b]FACEBOOK ([00FF00]ON[-]):[/b][-]" + masked;
    // Makes a new view model on each call, so the text is built under the kit state of that
    // moment.
    const auto page = [] { return Text(Make()->debugInfo()->get_value()); };
    const bool shown = AboutViewModel::kHasDebugPage;
    // The test starts with no kit installed, and the section must appear even then, marked OFF.
    EXPECT_FALSE(Vorn::Social::FB::get_IsInitialized());
    if (shown)
        EXPECT_NE(page().find(off), std::string::npos);
    // Declared outside the block so that the kit is still alive when the installation is undone at
    // the block's end.
    ReadyKit kit;
    {
        ScopedServiceInstall<Vorn::Social::FacebookKit> installed(Vorn::Social::FacebookKitSlot(),
                                                                  kit);
        kit.completes = false;
        Vorn::Social::FB::Init({});
        EXPECT_FALSE(Vorn::Social::FB::get_IsInitialized()); // asked, not completed
        if (shown)
            EXPECT_NE(page().find(off), std::string::npos);
        // A second Init on the same kit must go through although the first one never completed.
        kit.completes = true;
        bool completed = false;
        Vorn::Social::FB::Init([&completed] { completed = true; });
        EXPECT_TRUE(completed);
        EXPECT_TRUE(Vorn::Social::FB::get_IsInitialized());
        if (shown) {
            const std::string text = page();
            EXPECT_NE(text.find(on), std::string::npos);
            // The searches give positions, so this checks order: the player's line belongs to the
            // general section and comes before the network's heading. A missing player's line
            // would give npos, the largest value, and fail too.
            EXPECT_LT(text.find("\n[04F1F3]PlayerId:[-] "), text.find("FACEBOOK"));
            // The mask could be present beside the real id, so the id itself is searched for over
            // the whole page.
            EXPECT_EQ(text.find("fb-app-4242"), std::string::npos);
        }
    }
    // The kit in the slot since is not initialised.
    EXPECT_FALSE(Vorn::Social::FB::get_IsInitialized());
    // Readiness went with the kit that was removed, so a page built now is back to OFF.
    if (shown)
        EXPECT_NE(page().find(off), std::string::npos);
}

// Each section comes from one part of the configuration document. Switches and counts are printed
// as they are, while keys, ids, tokens and codes are replaced by the mask.
TEST_F(AboutTest, TheServiceSectionsShowTheirSwitchesAndCountsAndMaskEveryTokenAndId) {
    namespace Cfg = Vorn::Tarnwick::Configuration;
    auto document = ferrox::New<Cfg::ClientCfg>();
    document->Helpshift = ferrox::New<Cfg::HelpshiftCfg>();
    document->Helpshift->Switch = Cfg::Switch::ON;
    // The values to be hidden are all different, so that a failing search at the end tells which
    // one got through.
    document->Helpshift->HelpShiftApiKey = S("secret-api-key");
    document->Helpshift->HelpShiftAppId = S("app-identifier");
    document->AdColony = ferrox::New<Cfg::AdColonyCfg>();
    document->AdColony->Switch = Cfg::Switch::OFF;
    document->AdColony->AdColonyAppId = S("colony-app");
    document->Playhaven = ferrox::New<Cfg::PlayhavenCfg>();
    document->Playhaven->PlayHavenAppToke = S("token-1");
    document->Playhaven->PlayHavenSecretCode = S("code-2");
    document->Playhaven->PlayHavenMaxMissionCompletedCount = 7;
    auto config = Vorn::Tarnwick::Services::ClientConfiguration::New();
    // Before the configuration arrives only the general section shows.
    auto early = AboutViewModel::New(ferrox::Ref<System::Object>(ferrox::New<VersionSettings>()),
                                     {}, {}, ferrox::Ref<System::Object>(config));
    // This holds in both kinds of build: with the page the section is absent, and without it the
    // whole text is empty.
    EXPECT_EQ(Text(early->debugInfo()->get_value()).find("HELPSHIFT"), std::string::npos);
    config->Apply(document);
    // A second view model is made after Apply, so its text is read with the document in place.
    auto vm = AboutViewModel::New(ferrox::Ref<System::Object>(ferrox::New<VersionSettings>()), {},
                                  {}, ferrox::Ref<System::Object>(config));
    const std::string text = Text(vm->debugInfo()->get_value());
    if (!AboutViewModel::kHasDebugPage)
        return;
    // A section starts with an empty line, then its name and a coloured state: 00FF00 for ON here,
    // FF0000 for OFF in the next check.
    EXPECT_NE(text.find("\n\n[FEDA00][b]HELPSHIFT ([00FF00]ON[-]):[/b][-]"), std::string::npos);
    EXPECT_NE(text.find("\n\n[FEDA00][b]ADCOLONY ([FF0000]OFF[-]):[/b][-]"), std::string::npos);
    EXPECT_NE(text.find(std::string("\n[04F1F3]ApiKey:[-] ") + kMasked), std::string::npos);
    EXPECT_NE(text.find("\n[04F1F3]MaxMissionCompletedCount:[-] 7"), std::string::npos);
    for (const char* secret :
         {"secret-api-key", "app-identifier", "colony-app", "token-1", "code-2"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Sections the document lacks are left out.
    EXPECT_EQ(text.find("MOPUB"), std::string::npos);
}

// Drives the real view over a hand-built object tree: labels, buttons and groups are assigned as
// fields first, then the view model is set, which fills the text and chooses the visible group.
TEST_F(AboutTest, TheViewShowsTheVersionAndSwapsTheGroupsAfterTheSequence) {
    auto root = OndraEngine::GameObject::New(S("AboutGameDialog").Get());
    auto view = root->AddComponent<AboutView>();
    // Parents each new object to the root, so destroying the root at the end takes the whole tree
    // with it.
    auto child = [&](const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    view->gameVersion = child("Version")->AddComponent<UILabel>();
    view->closeButton = child("Close")->AddComponent<UIButton>();
    view->debugInfo = child("Debug")->AddComponent<UILabel>();
    view->debugButton1 = child("D1")->AddComponent<UIButton>();
    view->debugButton2 = child("D2")->AddComponent<UIButton>();
    view->debugButton3 = child("D3")->AddComponent<UIButton>();
    view->debugButton4 = child("D4")->AddComponent<UIButton>();
    view->normalGroup = child("Normal");
    view->debugGroup = child("DebugGroup");
    static int closes = 0;
    // The counter is static because the close action's lambda captures nothing; it is reset here
    // so that a repeated run in the same process starts from zero.
    closes = 0;
    auto vm = AboutViewModel::New(ferrox::Ref<System::Object>(ferrox::New<VersionSettings>()),
                                  System::Action<>::Static([] { ++closes; }), {});
    // The catalogue has to be in place before the view model is set, because the version label is
    // formatted from this text at that point.
    Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_GAME_VERSION"}, "Version {0}"}}}});
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->gameVersion->get_text()), "Version 1.4.2B-RC");
    // The label has been read, so the catalogue is dropped here and does not outlive its use.
    Localization::Strings::Destroy();
    EXPECT_TRUE(view->normalGroup->get_activeSelf());
    EXPECT_FALSE(view->debugGroup->get_activeSelf());
    // Clicks the buttons in the order 1 to 4, the sequence that unlocks the page, through the same
    // handlers a player's taps would use.
    for (auto* button : {view->debugButton1.Get(), view->debugButton2.Get(),
                         view->debugButton3.Get(), view->debugButton4.Get()})
        button->OnClick();
    // This check and the next are opposites, so exactly one group is visible in either kind of
    // build.
    EXPECT_EQ(view->debugGroup->get_activeSelf(), AboutViewModel::kHasDebugPage);
    EXPECT_EQ(view->normalGroup->get_activeSelf(), !AboutViewModel::kHasDebugPage);
    view->closeButton->OnClick();
    EXPECT_EQ(closes, 1);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Resolves the factory delegate from the container and invokes it without a close action; the
// object must be a UIState, not merely something non-null.
TEST_F(AboutTest, TheRegistrationMakesADialogStateInsteadOfAnEmptyOne) {
    auto c = DI::Container::New();
    AboutRegistration::Register(c);
    ferrox::Ref<System::Object> state = c->Resolve<AboutUIStateFactory>()->Invoke({});
    EXPECT_TRUE(ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<Common::UIState>()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::Testing

// Stands outside the test's namespaces and uses the full name. The AddInterface call is what lets
// the runtime find ISettings on an object it holds as System::Object.
FERROX_DESCRIBE(Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::Testing::VersionSettings) {
    builder.AddInterface(
        ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Game::Common::Settings::ISettings>());
}

// VersionSettings sits in an unnamed namespace and cannot be named from another file, so this
// function registers it. The image built in SettingsTests.cpp calls it after the game's own
// classes.
void RegisterAboutTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<
        Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::Testing::VersionSettings>(
        image, "AboutTests");
}
