// The player settings over the engine's real player preferences, resources and URL opening:
// first start, the stored "muted" flags, the session count, the audio manager following the
// switches, the web pages, the support mail link, and the registration that makes one object
// answer the settings, the services' settings and analytics; the settings screen (toggles over
// the switches, its buttons, the machine of the about and credits dialogs over it, its
// registration) and the credits dialog.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "EngineApiTest.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Player/ResourceManager.h"
#include "Preferences/PlatformStores.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/Settings/Credits/CreditsDialog.h"
#include "UI/Screens/Common/Settings/Settings.h"
#include "UI/Screens/Common/Settings/SettingsDialogSeams.h"
#include "UI/Screens/Common/Settings/SettingsRegistration.h"
#include "UI/Screens/Common/Settings/SettingsScreen.h"
#include "UI/Screens/Common/Settings/SettingsStubs.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "seams/ServiceSlot.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Testing {

using Audio::Testing::RecordingAudioManager;

// A state that says when it is entered and left, and which events reach it.
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Declared outside the unnamed namespace below because the image function registers it by its
    // qualified name. IState is added for the runtime in the FERROX_DESCRIBE block that follows.
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    std::string name;
    // Not owned, and it must be set before the state is used: Enter, Exit and DispatchEvent all
    // write through it without a check. The Recording helper sets it from the running test's log.
    std::vector<std::string>* log = nullptr;
    void Enter() override { log->push_back("enter " + name); }
    void Exit() override { log->push_back("exit " + name); }
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        // Uses the event's runtime class name, which gives lines such as "about got
        // EvtShowCredits".
        log->push_back(name + " got " + evt->GetClass()->name);
        return false; // handled by nothing here: the machine above goes on
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Testing

// The about dialog's test classes (AboutTests.cpp).
void RegisterAboutTestClasses(ferrox::Image& image);
// The support form's (SupportTests.cpp).
void RegisterSupportTestClasses(ferrox::Image& image);

// Supplies the class image for the whole test program. It is a function-local static, so it is
// built on the first call and the returned reference stays valid for the rest of the run. The
// about and support tests share it through their registration functions.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiSettingsTests",
        [](ferrox::Image& image) {
            // The game's classes (the settings among them), then the test's.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            namespace Settings = Vorn::Tarnwick::UIIoC::Game::Common::Settings;
            Vorn::Tarnwick::UIIoC::Game::Audio::Testing::RegisterRecordingAudioManager(image);
            ferrox::RegisterClass<Settings::Testing::RecordingState>(image, "SettingsTests");
            RegisterAboutTestClasses(image);
            RegisterSupportTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Testing {
namespace {

using OndraEngine::PlayerPrefs;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

// Written in mixed case so that the credits dialog's upper-casing can be told apart from the text
// the settings hold.
constexpr const char* kCreditsText = "Made by the Tarnwick team";

// The system's URL opening, kept in order.
struct RecordingPlatform final : NullScriptPlatformServices {
    // Records the address instead of opening it; the other services keep the behaviour of the null
    // base.
    void OpenURL(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class SettingsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The real preferences file, in a folder of this test's own.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removed before it is created, so preferences left by an earlier run under the same
        // process id cannot reach this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A fatal check, because without the stores the session counts and flags that these tests
        // read would mean nothing.
        ASSERT_TRUE(::Tarnwick::Platform::InstallPlatformStores(folder.string()));
        audio = ferrox::New<RecordingAudioManager>();
        // Off until the settings turn them on.
        audio->soundEnabled = audio->musicEnabled = false;
        AddCredits(kCreditsText);
    }
    // Undoes SetUp: the stores are uninstalled before their folder is deleted, and the credits
    // objects are destroyed while the engine fixture is still up.
    void TearDown() override {
        ::Tarnwick::Platform::UninstallPlatformStores();
        std::filesystem::remove_all(folder);
        RemoveCredits();
        audio = nullptr;
        EngineApiTest::TearDown();
    }
    // A resource manager holding the text resource "Credits" (the fixture has none).
    void AddCredits(const char* text) {
        resources = CreateGameManagerFromCode(ResourceManager::kClassID);
        // The manager must be in the context before the entry is added below, since
        // GetResourceManager is used there to reach it.
        SetManagerInContext(kResourceManager, resources);
        creditsAsset = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        creditsAsset->SetScriptDirect(text);
        // The manager keys its paths lower case.
        GetResourceManager().m_Container.emplace("credits",
                                                 ObjectReference{creditsAsset->GetInstanceID()});
    }
    // May be called twice: the missing-credits test removes the resource early, and TearDown then
    // finds the null pointer and returns.
    void RemoveCredits() {
        if (!resources)
            return;
        // The context lets go of the manager before it is destroyed, so nothing can look up a dead
        // object in between.
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        DestroySingleObject(creditsAsset);
        resources = nullptr;
        creditsAsset = nullptr;
    }
    // Each call stands for one start of the game: it makes new settings over the same stored
    // preferences and the same audio manager, and it also raises the stored session count by one.
    ferrox::Ref<Settings> Make(ferrox::Ref<System::Action<>> moreGames = nullptr) {
        return Settings::New(audio, ferrox::New<FacebookLoginStub>(),
                             ferrox::New<IssueToSupportStub>(), std::move(moreGames));
    }
    static bool Has(const char* key) { return PlayerPrefs::HasKey(S(key).Get()); }
    // The default of -99 is a value no test stores, so a missing key fails an equality check
    // instead of passing for 0 or 1.
    static int Stored(const char* key) { return PlayerPrefs::GetInt(S(key).Get(), -99); }
    static void Store(const char* key, int value) { PlayerPrefs::SetInt(S(key).Get(), value); }

    std::filesystem::path folder;
    RecordingPlatform platform;
    // Declared after platform because it is constructed from it; members are destroyed in reverse
    // order, so the installation ends before the recorder goes away.
    ScopedServiceInstall<ScriptPlatformServices> installed{ScriptPlatformServicesSlot(), platform};
    ferrox::Ref<RecordingAudioManager> audio;
    // The container factories in these tests capture nothing and reach the audio manager through
    // this static. A test sets it before the first resolution and clears it at its end, so the
    // reference does not outlive the test.
    static inline ferrox::Ref<RecordingAudioManager> s_audio;
    // The fixture creates and destroys this object and the credits asset by hand; null means that
    // no resource manager is set up.
    Object* resources = nullptr;
    ::TextAsset* creditsAsset = nullptr;
};

TEST_F(SettingsTest, FirstStartTurnsSoundAndMusicOnAndCountsOneSession) {
    ferrox::Ref<Settings> settings = Make();
    EXPECT_TRUE(settings->get_isSoundEnabled()->get_value());
    ISettings& face = *settings;
    EXPECT_TRUE(face.get_isMusicEnabled()->get_value());
    EXPECT_TRUE(settings->get_areNotificationsEnabled()->get_value());
    // Both calls come from the creation, sound before music. The manager started with both off, so
    // these are real changes.
    EXPECT_EQ((std::vector<std::string>{"sound on", "music on"}), audio->calls);
    // The store was empty, so the count goes from 0 to 1 and is written back during creation,
    // without a SaveLocal.
    EXPECT_EQ(1, settings->get_numSessions());
    EXPECT_EQ(1, Stored("numSessions"));
    // The switches' starting values are defaults in memory; no flag exists in the store until
    // something saves.
    EXPECT_FALSE(Has("settingsSound"));
    EXPECT_FALSE(Has("settingsMusic"));
    EXPECT_EQ("none", Text(settings->get_abTesting()));
    EXPECT_EQ(kCreditsText, Text(settings->get_credits()));
    // Nothing stored: loading changes nothing and writes nothing.
    settings->LoadLocal();
    EXPECT_TRUE(settings->get_isSoundEnabled()->get_value());
    EXPECT_FALSE(Has("settingsSound"));
    // Still the two calls from the creation: loading with nothing stored must not tell the audio
    // manager again.
    EXPECT_EQ(2u, audio->calls.size());
}

// A stored value is a "muted" flag: 0 is on, anything else off; a missing key leaves its switch.
TEST_F(SettingsTest, LoadLocalReadsStoredMutedFlags) {
    struct Case {
        int sound; // -1: not stored
        int music;
        bool soundOn, musicOn;
    };
    const Case cases[] = {
        {1, 0, false, true}, {2, -1, false, true}, {0, 1, true, false}, {-1, 5, true, false}};
    for (const Case& c : cases) {
        // The rows share one store and one audio manager, so both are cleared first. Otherwise a
        // flag of the previous row would be loaded where this row says "not stored".
        PlayerPrefs::DeleteAll();
        audio->calls.clear();
        ferrox::Ref<Settings> settings = Make();
        // The flags are written after the creation and before LoadLocal, so what changes is the
        // work of LoadLocal alone.
        if (c.sound >= 0)
            Store("settingsSound", c.sound);
        if (c.music >= 0)
            Store("settingsMusic", c.music);
        settings->LoadLocal();
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.music));
        EXPECT_EQ(c.soundOn, settings->get_isSoundEnabled()->get_value());
        ISettings& face = *settings;
        EXPECT_EQ(c.musicOn, face.get_isMusicEnabled()->get_value());
        // The audio manager follows, told only of real changes.
        EXPECT_EQ(c.soundOn, audio->soundEnabled);
        EXPECT_EQ(c.musicOn, audio->musicEnabled);
        // Two calls come from the creation and one more from each switch that loading turns off.
        // Each row turns off exactly one: for 1/0 the sound goes off and the music stays on, which
        // gives 2 + 1 + 0 = 3.
        EXPECT_EQ(2u + (c.soundOn ? 0u : 1u) + (c.musicOn ? 0u : 1u), audio->calls.size());
    }
}

TEST_F(SettingsTest, SaveLocalWritesBothFlagsAndTheNextStartReadsThem) {
    ferrox::Ref<Settings> settings = Make();
    settings->get_isSoundEnabled()->set_value(false);
    EXPECT_FALSE(audio->soundEnabled);
    EXPECT_FALSE(Has("settingsSound")) << "a switch change alone stores nothing";
    settings->SaveLocal();
    // The stored flag is the inverse of the switch: sound off is written as 1, and music, still
    // on, as 0. SaveLocal writes both even though only one changed.
    EXPECT_EQ(1, Stored("settingsSound"));
    EXPECT_EQ(0, Stored("settingsMusic"));
    // The notifications switch is memory only.
    settings->get_areNotificationsEnabled()->set_value(false);
    settings->SaveLocal();
    EXPECT_EQ(1, Stored("settingsSound"));
    EXPECT_EQ(0, Stored("settingsMusic"));

    // A second object over the same store plays the next start. Creation turns the sound on, and
    // the stored flag counts only once LoadLocal has run.
    ferrox::Ref<Settings> next = Make();
    EXPECT_TRUE(next->get_isSoundEnabled()->get_value()) << "on until LoadLocal";
    EXPECT_TRUE(next->get_areNotificationsEnabled()->get_value());
    next->LoadLocal();
    EXPECT_FALSE(next->get_isSoundEnabled()->get_value());
    EXPECT_FALSE(audio->soundEnabled);
}

TEST_F(SettingsTest, SessionCountGrowsPerCreationAndResetsInMemoryOnly) {
    Store("numSessions", 4);
    ferrox::Ref<Settings> settings = Make();
    // The stored 4 is read and raised to 5 during creation, and the new count is stored at once.
    EXPECT_EQ(5, settings->get_numSessions());
    EXPECT_EQ(5, Stored("numSessions"));
    settings->ResetNumSessions();
    EXPECT_EQ(0, settings->get_numSessions());
    EXPECT_EQ(5, Stored("numSessions"));
    // The next creation counts on from the stored 5, not from the 0 that the reset left in memory.
    EXPECT_EQ(6, Make()->get_numSessions());
    // A stored count at the top of the range stays there.
    Store("numSessions", std::numeric_limits<int>::max());
    // Adding one to the largest int would overflow, which is undefined for signed values, so the
    // count has to stop there, both in memory and in the store.
    EXPECT_EQ(std::numeric_limits<int>::max(), Make()->get_numSessions());
    EXPECT_EQ(std::numeric_limits<int>::max(), Stored("numSessions"));
}

// Without the "Credits" resource or an audio manager the settings still work: the credits are
// empty (and the missing text is logged), the switches reach no audio.
TEST_F(SettingsTest, MissingCreditsOrAudioManagerLeavesTheSettingsWorking) {
    // SetUp has already installed the credits, so they are taken away before the settings are
    // made.
    RemoveCredits();
    ferrox::Ref<Settings> settings;
    // An empty result from Raised means here that the creation threw nothing; the settings are
    // kept outside the lambda for the checks that follow.
    EXPECT_EQ("", Raised([&] { settings = Make(); }));
    ASSERT_TRUE(settings);
    EXPECT_EQ("", Text(settings->get_credits()));
    EXPECT_NE(std::string::npos, Logged().find("The text resource \"Credits\" is missing"));
    EXPECT_EQ(1, settings->get_numSessions());

    // Made with no audio manager, login, issue sender or handler. Loading then turns the sound
    // switch off with no audio manager to tell, and saving must work as well.
    ferrox::Ref<Settings> silent = Settings::New(nullptr, nullptr, nullptr, nullptr);
    Store("settingsSound", 1);
    silent->LoadLocal();
    EXPECT_FALSE(silent->get_isSoundEnabled()->get_value());
    silent->SaveLocal();
    EXPECT_EQ(1, Stored("settingsSound"));
}

TEST_F(SettingsTest, WebPagesOpenThroughTheEngineAndMoreGamesRunsItsHandler) {
    ferrox::Ref<Settings> settings =
        Make(System::Action<>::Bind(ferrox::Ref<System::Object>(audio), [](System::Object* target) {
            // The audio manager is bound as the target and its call list doubles as the log,
            // because the lambda itself captures nothing.
            static_cast<RecordingAudioManager*>(target)->calls.emplace_back("more games");
        }));
    settings->ShowLicense();
    settings->ShowForum();
    settings->ShowLegal();
    // Compares the whole list, so an extra page or a different order fails too.
    EXPECT_EQ(
        (std::vector<std::string>{Settings::LICENSE_URL, Settings::FORUM_URL, Settings::LEGAL_URL}),
        platform.opened);
    EXPECT_NE(std::string::npos, std::string(Settings::LICENSE_URL).find("/attributions#"));
    EXPECT_NE(std::string::npos, std::string(Settings::LEGAL_URL).find("/legal"));
    settings->ShowMoreGames();
    // Looks at the last entry only, because the list already holds the "sound on" and "music on"
    // of the creation.
    EXPECT_EQ("more games", audio->calls.back());
    // Without a handler nothing happens.
    Make()->ShowMoreGames();
    settings->set_abTesting(S("variant_b"));
    EXPECT_EQ("variant_b", Text(settings->get_abTesting()));
}

// Upper-cases the hexadecimal digits of every escape, so the engine's escaping compares with
// Python's (which writes them upper case).
std::string UpperEscapes(std::string text) {
    // Testing i + 2 against the size makes sure both digits exist, and it avoids the wrap-around
    // that subtracting from a shorter unsigned size would give. An escape such as "%c3" becomes
    // "%C3".
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '%') {
            // The cast is needed because toupper is undefined for negative values, which a plain
            // char can hold.
            text[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            text[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2])));
        }
    return text;
}

class IssueToSupportTest : public SettingsTest {
protected:
    // Sends one issue through a new stub and returns what happened as one list: the opened links
    // first, then "sent" or "not sent". The order between the two groups is fixed by this function
    // and says nothing about which came first.
    std::vector<std::string> Send(IssueType type, const char* name, const char* email,
                                  const char* description) {
        ferrox::Ref<IssueToSupportStub> stub = ferrox::New<IssueToSupportStub>();
        // The handler is attached before the issue is sent, since the report has to be heard when
        // SendIssue makes it.
        stub->add_onIssueSent(System::Action<bool>::Bind(
            ferrox::Ref<System::Object>(audio), [](System::Object* target, bool sent) {
                static_cast<RecordingAudioManager*>(target)->calls.push_back(sent ? "sent"
                                                                                  : "not sent");
            }));
        // A test may send several issues over the same recorders, so both are emptied to keep
        // earlier results out of this list.
        audio->calls.clear();
        platform.opened.clear();
        stub->SendIssue(type, S(name), S(email), S(description));
        std::vector<std::string> seen = platform.opened;
        for (const std::string& call : audio->calls)
            seen.push_back(call);
        return seen;
    }
};

TEST_F(IssueToSupportTest, NotSelectedOpensNothingAndRaisesNothing) {
    // With no type selected neither a link nor a report appears; an empty list proves both at
    // once.
    EXPECT_TRUE(Send(IssueType::NotSelected, "Ann", "ann@x.org", "help").empty());
}

// The expected links are Python's urllib.parse.quote_plus of subject and body with "+" written
// as "%20"; the body's texts avoid the few characters ("*", "(", ")", "~") that the engine's
// escaping leaves as they are.
TEST_F(IssueToSupportTest, MailLinkMatchesQuotePlusAndReportsNoRecipientAsNotSent) {
    struct Case {
        IssueType type;
        const char* name;
        const char* email;
        const char* description;
        const char* link;
    };
    // The body is name, address and description joined by "%0D%0A". Empty fields keep their
    // separators, so three empty ones give "%0D%0A%0D%0A". Characters with a meaning in a link are
    // escaped: a typed "&cc=" becomes "%26cc%3D" and stays part of the body instead of adding a
    // field. A value outside the enumeration, such as 9, gets the subject of Other.
    const Case cases[] = {
        {IssueType::InAppPurchase, "Ann", "ann@x.org", "no gold",
         "mailto:?subject=IAP%20issue&body=Ann%0D%0Aann%40x.org%0D%0Ano%20gold"},
        {IssueType::Rewards, "Ann + Bob", "a&b=c?d#e", "5% off, \xc3\xa9t\xc3\xa9!",
         "mailto:?subject=Rewards%20issue&body=Ann%20%2B%20Bob%0D%0Aa%26b%3Dc%3Fd%23e%0D%0A5%25"
         "%20off%2C%20%C3%A9t%C3%A9%21"},
        {IssueType::LostProgress, "", "", "",
         "mailto:?subject=Lost%20Progress%20issue&body=%0D%0A%0D%0A"},
        {IssueType::Other, "x", "y", "&cc=evil@example.org",
         "mailto:?subject=Other%20issue&body=x%0D%0Ay%0D%0A%26cc%3Devil%40example.org"},
        {static_cast<IssueType>(9), "x", "y", "z",
         "mailto:?subject=Other%20issue&body=x%0D%0Ay%0D%0Az"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen = Send(c.type, c.name, c.email, c.description);
        // Fatal because both entries are indexed next: one link and one report, no more.
        ASSERT_EQ(2u, seen.size()) << c.link;
        EXPECT_EQ(c.link, UpperEscapes(seen[0]));
        EXPECT_EQ("not sent", seen[1]) << "no recipient: the issue reached nobody";
    }
}

// A login attempt leaves the stub logged out, yet it still answers with a fixed user name, so a
// name is no sign of a login here.
TEST_F(SettingsTest, FacebookLoginStubNeverLogsIn) {
    ferrox::Ref<FacebookLoginStub> login = ferrox::New<FacebookLoginStub>();
    login->FacebookLogin();
    EXPECT_FALSE(login->get_isLoggedIn());
    EXPECT_EQ("FB user", Text(login->get_userName()));
    login->FacebookLogout();
    EXPECT_FALSE(login->get_isLoggedIn());
}

// One object for the whole hierarchy answers the settings, the services' settings (whose
// LoadLocal the downloading dialog calls) and analytics' reads.
TEST_F(SettingsTest, RegistrationMakesOneObjectForEveryFace) {
    CRef parent = DI::Container::New();
    parent->Register<Audio::IAudioManager>([](CRef) -> ObjectRef { return s_audio; });
    // Setting this after the registration is fine, because the factory reads it when the audio
    // manager is resolved and not when it is registered.
    s_audio = audio;
    ferrox::New<SettingsRegistration>()->Register(parent.Get());
    CRef child = DI::Container::New(parent);

    // The first resolution goes through the child on purpose. If the object were kept per
    // container, the parent would make a second one, and the pointer and session checks below
    // would fail.
    ObjectRef settings = child->Resolve<ISettings>();
    ObjectRef services = parent->Resolve<Services::ISettings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings.Get(), services.Get());
    EXPECT_EQ(settings.Get(), parent->Resolve<ISettings>().Get());
    EXPECT_EQ(1, Stored("numSessions")) << "made once";
    auto* typed = dynamic_cast<ISettings*>(settings.Get());
    // The login and the issue sender resolved on their own must be the very objects the settings
    // hold, or a screen and the settings would work on different state.
    EXPECT_EQ(child->Resolve<IFacebookLogin>().Get(), typed->get_facebookLogin().Get());
    EXPECT_EQ(child->Resolve<IIssueToSupport>().Get(), typed->get_issueToSupport().Get());

    // The flag is stored after the object was made and loaded through the services' face. That the
    // audio manager and the analytics both see the music off shows that all of them look at the
    // same switch.
    Store("settingsMusic", 1);
    dynamic_cast<Services::ISettings*>(services.Get())->LoadLocal();
    EXPECT_FALSE(audio->musicEnabled);
    EXPECT_FALSE(Services::Analytics::SettingsMusicEnabled(services.Get()));
    EXPECT_EQ(1, Services::Analytics::SettingsNumSessions(services.Get()));
    Services::Analytics::SettingsResetNumSessions(services.Get());
    EXPECT_EQ(0, typed->get_numSessions());
    // Written through one face and read through the other, which works because a single object
    // stands behind both.
    dynamic_cast<Services::ISettings*>(services.Get())->set_abTesting(S("B"));
    EXPECT_EQ("B", Text(typed->get_abTesting()));
    // Drops the static reference before the fixture's own teardown.
    s_audio = nullptr;
}

// A container whose audio manager cannot be made (no scene layout loaded) still gives settings:
// analytics and the start-up resolve them before and without any screen.
TEST_F(SettingsTest, RegistrationWithoutTheSceneAudioManagerStillMakesSettings) {
    CRef c = DI::Container::New();
    // The registration itself succeeds; the exception comes when the settings' factory asks for
    // the audio manager.
    c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef {
        ferrox::Throw<System::Exception>("Cannot load asset in run-time: Baked/UISceneLayout");
    });
    ferrox::New<SettingsRegistration>()->Register(c.Get());
    ObjectRef services;
    // The exception must be caught while the settings are being made: none may reach the caller,
    // and the problem shows in the log instead.
    EXPECT_EQ("", Raised([&] { services = c->Resolve<Services::ISettings>(); }));
    ASSERT_TRUE(services);
    EXPECT_EQ(1, Services::Analytics::SettingsNumSessions(services.Get()));
    EXPECT_NE(std::string::npos, Logged().find("No audio manager for the settings"));
}

// --- the settings screen

class SettingsScreenTest : public SettingsTest {
protected:
    // The base fixture comes first, because making the settings needs its preferences, audio
    // manager and credits. The view's fields are filled by hand, and each test sets the view model
    // itself.
    void SetUp() override {
        SettingsTest::SetUp();
        settings = Make();
        root = OndraEngine::GameObject::New(S("SettingsDialog").Get());
        view = root->AddComponent<SettingsView>();
        view->soundButton = Widget<UIToggle>("soundButton");
        view->musicButton = Widget<UIToggle>("musicButton");
        view->notificationButton = Widget<UIToggle>("notificationButton");
        view->closeButton = Widget<UIButton>("closeButton");
        view->creditsButton = Widget<UIButton>("creditsButton");
        view->aboutButton = Widget<UIButton>("aboutButton");
        view->licenseButton = Widget<UIButton>("licenseButton");
        // Lets the helpers and lambdas that capture nothing write into this test's log; TearDown
        // clears it so that it never points at a finished test.
        s_log = &log;
    }
    void TearDown() override {
        // The liveness check covers a root that has already been destroyed by the time the test
        // ends.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        s_log = nullptr;
        SettingsTest::TearDown();
    }
    template <class W> ferrox::Ref<W> Widget(const char* name) {
        ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go->template AddComponent<W>();
    }
    // The text travels as the bound target object, since the lambda captures nothing: running
    // Note("about") appends "about" to the log.
    static ferrox::Ref<System::Action<>> Note(const char* what) {
        return System::Action<>::Bind(ferrox::Ref<System::Object>(S(what)), [](System::Object* w) {
            s_log->push_back(Text(ferrox::StringRef(static_cast<System::String*>(w))));
        });
    }
    // A recording state named `name`; its close action (if any) is kept in s_made.
    static ObjectRef Recording(const char* name, ferrox::Ref<System::Action<>> close) {
        ferrox::Ref<RecordingState> state = ferrox::New<RecordingState>();
        state->name = name;
        state->log = s_log;
        if (close)
            s_made.push_back(std::move(close));
        return state;
    }
    ferrox::Ref<Settings> settings;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<SettingsView> view;
    std::vector<std::string> log;
    static inline std::vector<std::string>* s_log = nullptr;
    // Static and therefore shared between tests; the machine test empties it before and after use,
    // as it relies on positions in it.
    static inline std::vector<ferrox::Ref<System::Action<>>> s_made;
};

// A tap on the sound toggle stores both flags at once and turns the sound off; the
// notifications toggle changes only the switch; the buttons run their actions.
TEST_F(SettingsScreenTest, TogglesEditTheSettingsInPlaceAndStoreSoundAndMusicAtOnce) {
    ferrox::Ref<SettingsViewModel> vm =
        SettingsViewModel::New(settings, Note("credits"), Note("about"), Note("close"));
    // Compares the objects, not their values: the view model hands out the settings' own switch,
    // so a toggle edits the settings directly with no copying back.
    EXPECT_EQ(settings->get_isSoundEnabled().Get(), vm->isSoundEnabled().Get());
    view->set_viewModel(vm);
    EXPECT_TRUE(view->soundButton->get_value()) << "the toggles show the switches";
    EXPECT_TRUE(view->notificationButton->get_value());

    // The tap flips the shared switch. The settings pass the change to the audio manager, and the
    // view model has both flags stored: sound off as 1 and the untouched music as 0.
    view->soundButton->OnClick();
    EXPECT_FALSE(settings->get_isSoundEnabled()->get_value());
    EXPECT_FALSE(audio->soundEnabled);
    EXPECT_EQ(1, Stored("settingsSound"));
    EXPECT_EQ(0, Stored("settingsMusic"));

    view->notificationButton->OnClick();
    EXPECT_FALSE(settings->get_areNotificationsEnabled()->get_value());
    // The key exists from the sound tap, so it is deleted first; if the next tap on the
    // notifications toggle stored anything, the key would come back.
    PlayerPrefs::DeleteKey(S("settingsSound").Get());
    view->notificationButton->OnClick();
    EXPECT_FALSE(Has("settingsSound")) << "the notifications switch stores nothing";

    // Here the change starts in the settings rather than in a toggle; it must both reach the
    // toggle and be stored, because view and view model listen to the same switch.
    static_cast<ISettings&>(*settings).get_isMusicEnabled()->set_value(false);
    EXPECT_FALSE(view->musicButton->get_value()) << "a switch changed elsewhere shows";
    EXPECT_EQ(1, Stored("settingsMusic"));

    view->creditsButton->OnClick();
    view->aboutButton->OnClick();
    view->closeButton->OnClick();
    view->licenseButton->OnClick();
    // The license button leaves no note, because it goes to the settings, which open the page; the
    // check after this one sees it there.
    EXPECT_EQ((std::vector<std::string>{"credits", "about", "close"}), log);
    EXPECT_EQ((std::vector<std::string>{Settings::LICENSE_URL}), platform.opened);

    // Once the screen is gone its view model stores nothing more; the switches keep their values.
    view->set_viewModel(nullptr);
    // With the view detached, this ends the view model's own listening to the switches. The sound
    // was off, so switching it on below is a real change that a remaining listener would store.
    vm->Destroy();
    PlayerPrefs::DeleteAll();
    settings->get_isSoundEnabled()->set_value(true);
    EXPECT_FALSE(Has("settingsSound"));
    // The link from the settings to the audio manager belongs to the settings and outlasts the
    // screen.
    EXPECT_TRUE(audio->soundEnabled);
    EXPECT_FALSE(static_cast<ISettings&>(*settings).get_isMusicEnabled()->get_value());
}

// About and credits open from idle only and close back to it; leaving the machine closes the
// open one. The dialogs' close actions are the exit delegates.
TEST_F(SettingsScreenTest, AboutAndCreditsOpenOneAtATimeOverTheSettings) {
    // A bare container holding just the delegates the machine needs, so recording states stand in
    // for the real dialogs.
    CRef c = DI::Container::New();
    s_made.clear();
    c->Register<About::AboutUIStateFactory>([](CRef) {
        return About::AboutUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>> close) -> ObjectRef {
                // The close action handed over by the machine is kept, so that the test can later
                // run it as a dialog's close button would.
                return Recording("about", std::move(close));
            });
    });
    c->Register<Credits::CreditsUIStateFactory>([](CRef) {
        return Credits::CreditsUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>> close) -> ObjectRef {
                return Recording("credits", std::move(close));
            });
    });
    c->Register<ExitAbout>(
        [](CRef) { return ExitAbout::Static([] { s_log->push_back("exit about called"); }); });
    c->Register<ExitCredits>(
        [](CRef) { return ExitCredits::Static([] { s_log->push_back("exit credits called"); }); });
    // The builder is static, so the machine can be made without registering the settings or a
    // screen.
    ObjectRef machineObject = SettingsRegistration::BuildSettingsMachine(c.Get());
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*machineObject);
    // The two dialogs are reported by name as they are entered, like the navigation's screens.
    std::string entered;
    // The sink refers to a local string, so it has to be taken out again before this function
    // ends.
    ScreenReport::SetSink([&entered](ScreenReport::ScreenEvent event, std::string_view state) {
        if (event == ScreenReport::ScreenEvent::Entered)
            entered += std::string(state) + " ";
    });
    machine.Enter();
    // About opens from idle. The request for credits that follows reaches the open dialog, which
    // does not handle it, and no transition leads from about to credits, so nothing opens. After
    // the exit event the same request succeeds, and leaving the machine closes the credits.
    machine.Dispatch(ferrox::New<EvtShowAbout>());
    machine.Dispatch(ferrox::New<EvtShowCredits>());
    machine.Dispatch(ferrox::New<EvtExitAbout>());
    machine.Dispatch(ferrox::New<EvtShowCredits>());
    machine.Exit();
    ScreenReport::SetSink({});
    EXPECT_EQ(entered, "AboutUIState CreditsUIState ");
    // The open state is offered an event before the machine acts on it, so "about got
    // EvtExitAbout" comes before "exit about".
    EXPECT_EQ((std::vector<std::string>{"enter about", "about got EvtShowCredits",
                                        "about got EvtExitAbout", "exit about", "enter credits",
                                        "exit credits"}),
              log);
    // Fatal because both are indexed below: about's close action first, then that of credits, in
    // the order the states were made.
    ASSERT_EQ(2u, s_made.size());
    log.clear();
    s_made[0]->Invoke();
    s_made[1]->Invoke();
    EXPECT_EQ((std::vector<std::string>{"exit about called", "exit credits called"}), log);
    s_made.clear();
}

// The registration's delegates dispatch their events to "UINavigation"; the settings state is
// made anew on each resolution; the credits dialog reads the settings' credits.
TEST_F(SettingsScreenTest, TheRegistrationDispatchesAndMakesTheStateAnew) {
    CRef c = DI::Container::New();
    s_audio = audio;
    c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef { return s_audio; });
    // A recording state takes the place of the navigation under the name the delegates look up.
    // Even if it were made more than once, all of its lines would go to the same log.
    c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                            [](CRef) -> ObjectRef { return Recording("nav", {}); });
    ferrox::New<SettingsRegistration>()->Register(c.Get());
    // Each delegate carries no data: invoking it creates its event and dispatches it, and the log
    // shows which one arrived.
    c->Resolve<ShowAbout>()->Invoke();
    c->Resolve<ExitAbout>()->Invoke();
    c->Resolve<ShowCredits>()->Invoke();
    c->Resolve<ExitCredits>()->Invoke();
    EXPECT_EQ((std::vector<std::string>{"nav got EvtShowAbout", "nav got EvtExitAbout",
                                        "nav got EvtShowCredits", "nav got EvtExitCredits"}),
              log);
    // Two resolutions under the same name must give different objects, unlike the settings
    // themselves, which are shared.
    ObjectRef first = c->Resolve<UIIoC::Common::Fsm::IState>(S("SettingsUIState"));
    ObjectRef second = c->Resolve<UIIoC::Common::Fsm::IState>(S("SettingsUIState"));
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(
        ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<UIIoC::Common::Fsm::MultiState>()));

    log.clear();
    ferrox::Ref<Credits::CreditsViewModel> credits =
        Credits::CreditsViewModel::New(c->Resolve<ISettings>(), Note("closed"));
    // The view model passes the text on as it is; the upper case checked further down is made by
    // the view.
    EXPECT_EQ(kCreditsText, Text(credits->credits()->get_value()));
    ferrox::Ref<OndraEngine::GameObject> dialog =
        OndraEngine::GameObject::New(S("CreditsDialog").Get());
    ferrox::Ref<Credits::CreditsView> creditsView = dialog->AddComponent<Credits::CreditsView>();
    // The label and the button sit on the dialog's own object, so destroying that one object
    // removes them all.
    creditsView->credits = dialog->AddComponent<UILabel>();
    creditsView->closeButton = dialog->AddComponent<UIButton>();
    creditsView->set_viewModel(credits);
    EXPECT_EQ("MADE BY THE TARNWICK TEAM", Text(creditsView->credits->get_text()));
    creditsView->closeButton->OnClick();
    EXPECT_EQ((std::vector<std::string>{"closed"}), log);
    OndraEngine::Object::DestroyImmediate(dialog.Get());
    s_audio = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Testing
