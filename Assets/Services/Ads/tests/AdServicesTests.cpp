// The placement, video and rewarded-ad services over their real bridges with recording kits in
// the bridges' slots: placements and their blocks (purchase, war, tutorial), mission completions
// counted in the preferences up to the configured count, purchase reports, the content events,
// and every service switched off (or without its section) calling nothing.
#include "AdsTestSupport.h"
#include "Platform/AdColony/AdColony.h"
#include "Platform/FlurryAds/FlurryAds.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"
#include "RulesTestSupport.h"
#include "Services/Ads/AdColonyService.h"
#include "Services/Ads/AdsRegistration.h"
#include "Services/Ads/FlurryAdsService.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using Game::Model::Rules::Tests::S;

// One list shared by the kits and the hub's handler, so a test can check the order of calls across
// them and not just their number. It is a global because the handlers passed to Static capture
// nothing. SetUp empties it, and MakePlayHaven empties it again after Init.
std::vector<std::string> g_Calls;

// Only the keys, content requests and purchase reports leave an entry. The other overrides are
// silent, so a comparison with the whole of g_Calls says nothing about them.
class RecordingManager final : public PlayHaven::PlayHavenManager {
public:
    // Null until SetEvents is called, and not reset by DestroyManager.
    PlayHaven::ManagerEvents* events = nullptr;
    void SetKeys(const std::string& token, const std::string&) override {
        // Records the length of the token and not its text: "token-8f3a" gives "keys 10".
        g_Calls.push_back("keys " + std::to_string(token.size()));
    }
    void SetActive(bool) override {}
    void DontDestroyOnLoad() override {}
    void SetEvents(PlayHaven::ManagerEvents* e) override { events = e; }
    std::int32_t ContentRequest(const std::string& placement, bool) override {
        g_Calls.push_back("content " + placement);
        return 0; // answered at once, so the next request goes out too
    }
    void CancelRequest(std::int32_t) override {}
    void ProductPurchaseTrackingRequest(const PlayHaven::PurchaseRecord& purchase,
                                        std::int32_t result) override {
        // The purchase tests read the outcome from this number: 0 after a success, 1 after a
        // cancel, 2 after a failure.
        g_Calls.push_back("purchase " + purchase.productIdentifier + " " + std::to_string(result));
    }
    std::string Badge() override { return {}; }
    void OpenURL(const std::string&) override {}
    std::int32_t RegisterContentRequest(const std::string&) override { return 0; }
    void RegisterForPushNotifications() override {}
    void DeregisterFromPushNofications() override {}
};

// Hands out a pointer to its own member, so the manager lives as long as the fixture and is not to
// be deleted by whoever receives it. The made flag stands in for its existence.
class RecordingOffersSdk final : public PlayHaven::PlayHavenSdk {
public:
    RecordingManager manager;
    bool made = false;
    PlayHaven::PlayHavenManager* CreateManager(const std::string&) override {
        made = true;
        g_Calls.push_back("manager");
        return &manager;
    }
    // Null before CreateManager and again after DestroyManager, although the member object itself
    // is there all the time.
    PlayHaven::PlayHavenManager* Instance() override { return made ? &manager : nullptr; }
    void DestroyManager() override {
        made = false;
        g_Calls.push_back("destroy");
    }
    void ProductPurchaseResolutionRequest(std::int32_t) override {}
    void DeviceLog(const char*) override {}
};

class RecordingFlurry final : public FlurryAds::FlurryAdsNative {
public:
    void SetCallbacks(FlurryAds::AdCallback, FlurryAds::AdCallback,
                      FlurryAds::AdCallback) override {}
    void Initialize(const char*, const char* space) override {
        // The null test is needed because building a std::string from a null pointer is undefined.
        // The first argument is deliberately absent from the entry.
        g_Calls.push_back(std::string("flurry init ") + (space ? space : ""));
    }
    bool IsAvailable() override {
        g_Calls.push_back("flurry available");
        // The kit says yes every time, so a false seen by a test was decided before the call got
        // here.
        return true;
    }
    bool SetUserID(const char* id) override {
        g_Calls.push_back(std::string("flurry user ") + (id ? id : ""));
        return true;
    }
    void Show() override { g_Calls.push_back("flurry show"); }
    void FetchAd() override {}
};

// Every query and show call answers true after leaving its entry. The switched-off test depends on
// that: a false there cannot have come from this kit.
class RecordingAdColony final : public AdColonyPlugin::AdColonyKit {
public:
    void Configure(const std::string& version, const std::string&,
                   const std::vector<std::string>& zones) override {
        // Zones are appended in the order received, each after a space: version 1.4.2 with two
        // zones gives "configure 1.4.2 zone-a zone-b".
        std::string line = "configure " + version;
        for (const auto& zone : zones)
            line += " " + zone;
        g_Calls.push_back(line);
    }
    bool IsVideoAvailable(const std::string& zone) override {
        // An empty zone still leaves the space, so the expected entry for a call without a zone is
        // "video? " with a trailing blank.
        g_Calls.push_back("video? " + zone);
        return true;
    }
    bool IsV4VCAvailable(const std::string& zone) override {
        g_Calls.push_back("v4vc? " + zone);
        return true;
    }
    bool ShowVideoAd(const std::string& zone) override {
        g_Calls.push_back("show video " + zone);
        return true;
    }
    bool ShowV4VC(bool popup, const std::string& zone) override {
        // std::to_string turns the bool into a number, so popup shows as 1 or 0.
        g_Calls.push_back("show v4vc " + std::to_string(popup) + " " + zone);
        return true;
    }
    void OfferV4VC(bool popup, const std::string& zone) override {
        g_Calls.push_back("offer v4vc " + std::to_string(popup) + " " + zone);
    }
    void SetCustomID(const std::string& id) override { g_Calls.push_back("custom " + id); }
};

} // namespace

// Member order matters here: each install object is declared after the kit it refers to, so it is
// destroyed before that kit. TearDown runs before any member is destroyed, so the services can
// still reach the kits while they shut down.
class AdServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Model::Rules::Tests::EnsureRuntime();
        g_Calls.clear();
        // The bridges are reached through static calls, so their state is not tied to one fixture.
        // Resetting here covers what an earlier test left behind, and the same three calls in
        // TearDown cover what this one leaves.
        PlayHavenInterface::ResetForTests();
        FlurryAds::FlurryAds::ResetForTests();
        AdColonyPlugin::AdColony::ResetForTests();
        prefs = ferrox::New<MemoryPrefs>();
        events = Analytics::GameEvents::New();
        cfg = ferrox::New<Configuration::ClientCfg>();
        cfg->Playhaven = ferrox::New<Configuration::PlayhavenCfg>();
        cfg->Playhaven->Switch = Configuration::Switch::ON;
        cfg->Playhaven->PlayHavenAppToke = S("token-8f3a");
        cfg->Playhaven->PlayHavenSecretCode = S("secret-c0de");
        // Kept low so that a few completions pass the limit: the mission test sends four and
        // expects two requests.
        cfg->Playhaven->PlayHavenMaxMissionCompletedCount = 2;
        document = ClientConfiguration::New();
        document->Apply(cfg);
        // Puts what the hub hears into the same list as the kits' calls. A placement that was
        // blocked therefore shows as a lone "type" entry, and one that went out as "type" followed
        // by "content".
        events->OnADTypeChanged = Analytics::GameEventTypes::OnText::Static(
            [](ferrox::StringRef p) { g_Calls.push_back("type " + ferrox::ToUtf8(p.Get())); });
    }
    void TearDown() override {
        // Null in tests that never make this service. Destroy comes before the resets so that the
        // service shuts down while its bridge is still in the state it was using.
        if (playHaven)
            playHaven->Destroy();
        PlayHavenInterface::ResetForTests();
        FlurryAds::FlurryAds::ResetForTests();
        AdColonyPlugin::AdColony::ResetForTests();
    }
    // Builds the service from the applied document and keeps it in the fixture as well as
    // returning it. A second call in the same test replaces the fixture's reference, so TearDown
    // destroys only the last one made.
    ferrox::Ref<PlayHavenService> MakePlayHaven(bool tutorialComplete = true) {
        playHaven = PlayHavenService::New(document, ferrox::ObjectRef(prefs.Get()), events,
                                          tutorialComplete
                                              ? TutorialCompleteTest::Static([] { return true; })
                                              : TutorialCompleteTest::Static([] { return false; }));
        playHaven->Init();
        // Drops the entries made by Init, such as creating the manager and setting the keys, so
        // tests list only what they trigger themselves.
        g_Calls.clear();
        return playHaven;
    }
    // The content requests that reached the offers kit.
    static std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The prefix has 8 characters, so "content bank_close" yields "bank_close"
        // and the hub's "type" entries are skipped.
        for (const auto& call : g_Calls)
            if (call.rfind("content ", 0) == 0)
                sent.push_back(call.substr(8));
        return sent;
    }

    RecordingOffersSdk offers;
    ScopedServiceInstall<PlayHaven::PlayHavenSdk> offersInstall{PlayHaven::PlayHavenSdkSlot(),
                                                                offers};
    RecordingFlurry flurry;
    ScopedServiceInstall<FlurryAds::FlurryAdsNative> flurryInstall{FlurryAds::FlurryAdsNativeSlot(),
                                                                   flurry};
    RecordingAdColony adColony;
    ScopedServiceInstall<AdColonyPlugin::AdColonyKit> adColonyInstall{
        AdColonyPlugin::AdColonyKitSlot(), adColony};
    ferrox::Ref<MemoryPrefs> prefs;
    ferrox::Ref<Analytics::GameEvents> events;
    ferrox::Ref<Configuration::ClientCfg> cfg;
    ferrox::Ref<ClientConfiguration> document;
    ferrox::Ref<PlayHavenService> playHaven;
};

TEST_F(AdServicesTest, EachPlacementOperationSendsItsPlacement) {
    struct Case {
        // A pointer to an operation without arguments. MissionCompleted takes an id and so cannot
        // join this table; it has its own test.
        void (PlayHavenService::*op)();
        const char* placement;
    };
    const Case cases[] = {
        {&PlayHavenService::GameLaunch, "game_launch"},
        {&PlayHavenService::BankLaunch, "bank_launch"},
        {&PlayHavenService::StoreLaunch, "store_launch"},
        {&PlayHavenService::AgentInventoryLaunch, "agent_inventory_launch"},
        {&PlayHavenService::GearInventoryLaunch, "gear_inventory_launch"},
        {&PlayHavenService::OfferwallClosed, "offerwall_closed"},
        {&PlayHavenService::IAPCancelledInStore, "iap_cancelled_in_store"},
        {&PlayHavenService::TutorialEnd, "tutorial_end"},
        {&PlayHavenService::BankClose, "bank_close"},
        {&PlayHavenService::StoreClose, "store_close"},
        {&PlayHavenService::AgentInventoryClose, "agent_inventory_close"},
        {&PlayHavenService::GearInventoryClose, "gear_inventory_close"},
        {&PlayHavenService::InsufficientFundsHC, "insufficient_funds_hc"},
    };
    auto service = MakePlayHaven();
    for (const Case& c : cases) {
        // Cleared for each case so the comparison covers exactly one operation. It fails on an
        // extra or missing call, and also if the kit is asked before the hub is told.
        g_Calls.clear();
        (service.Get()->*c.op)();
        EXPECT_EQ(g_Calls, (std::vector<std::string>{std::string("type ") + c.placement,
                                                     std::string("content ") + c.placement}));
    }
}

TEST_F(AdServicesTest, PurchasesWarsAndAnUnfinishedTutorialBlockRequestsButTheHubHearsThem) {
    auto service = MakePlayHaven();
    // Raised with a null item: the click alone starts the block, whatever was clicked.
    Analytics::Raise(events->OnIAPPurchaseClicked,
                     ferrox::Ref<Game::Model::Reference::Items::IAPRef>());
    service->StoreLaunch();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"type store_launch"}));
    EXPECT_FALSE(service->isAvailable());
    g_Calls.clear();
    // Success does two things: it reports the purchase with result 0 and lifts the block, so the
    // same StoreLaunch that was held back above now reaches the kit.
    Analytics::Raise(events->OnIAPSuccess, S("gold.pack"), S("tx-1"));
    service->StoreLaunch();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"purchase gold.pack 0", "type store_launch",
                                                 "content store_launch"}));
    g_Calls.clear();
    // BankLaunch falls inside the war and BankClose after it, so only the second is sent. The
    // blocked request is not queued: it does not appear once the war ends.
    Analytics::Raise(events->OnAWWarStarted, true);
    service->BankLaunch();
    Analytics::Raise(events->OnAWWarEnded, ferrox::Ref<Game::Model::Warfare::PreviousWarResult>());
    service->BankClose();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"bank_close"}));
    // A purchase cancelled in the store is reported and then asks for its own placement.
    g_Calls.clear();
    Analytics::Raise(events->OnIAPPurchaseClicked,
                     ferrox::Ref<Game::Model::Reference::Items::IAPRef>());
    // The block from the click must be lifted before the service asks for its own placement,
    // otherwise the "content" entry would be missing. The purchase report comes ahead of both
    // entries.
    Analytics::Raise(events->OnIAPCancelClicked, S("gold.pack"), S("tx-2"));
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"purchase gold.pack 1", "type iap_cancelled_in_store",
                                        "content iap_cancelled_in_store"}));
    g_Calls.clear();
    // No click comes first here, and the report is still made. Unlike a cancel, a failure asks for
    // no placement.
    Analytics::Raise(events->OnIAPFail, S("gold.pack"), S("tx-3"), 5, Vornon::ErrorType{});
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"purchase gold.pack 2"}));

    auto early = MakePlayHaven(false);
    early->GameLaunch();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"type game_launch"}));
}

TEST_F(AdServicesTest, MissionCompletionsCountUpToTheLimitAndPersist) {
    auto service = MakePlayHaven();
    // With a limit of 2, the first two completions send placements 1 and 2. The third and fourth
    // send nothing and leave the stored count at 2.
    for (int i = 0; i < 4; ++i)
        service->MissionCompleted(S("m7"));
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"mission_m7_completed_1", "mission_m7_completed_2"}));
    EXPECT_EQ(prefs->ints["mission_m7_completed"], 2);
    // A later launch reads the same count.
    PlayHavenInterface::ResetForTests();
    // Together with the bridge reset this imitates a fresh start: Instance returns null again,
    // while prefs keeps its counts. Mission m7 is already at the limit and stays quiet, and m8
    // begins at 1.
    offers.made = false;
    auto relaunched = MakePlayHaven();
    relaunched->MissionCompleted(S("m7"));
    relaunched->MissionCompleted(S("m8"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mission_m8_completed_1"}));
    // An id that looks like a placeholder is the id, in the key and in the placement.
    relaunched->MissionCompleted(S("x{1}{0}"));
    // Guards against filling the pattern in successive passes. Replacing {0} first and then every
    // {1} would turn this id into "mission_x1{0}_completed_1".
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"mission_m8_completed_1", "mission_x{1}{0}_completed_1"}));
    EXPECT_EQ(prefs->ints["mission_x{1}{0}_completed"], 1);
}

TEST_F(AdServicesTest, DisplayedContentIsReportedWhenItIsDismissed) {
    std::vector<std::string> heard;
    // The handlers cannot capture the local vector, so they reach it through this static pointer,
    // which is set anew on each run.
    static std::vector<std::string>* s_Heard = nullptr;
    s_Heard = &heard;
    // Both handlers write to one vector, so the final comparison also fixes their order: clicked,
    // then display. They receive the service's ad name and not the placement.
    events->OnADClicked = Analytics::GameEventTypes::OnText::Static(
        [](ferrox::StringRef ad) { s_Heard->push_back("clicked " + ferrox::ToUtf8(ad.Get())); });
    events->OnADDisplay = Analytics::GameEventTypes::OnText::Static(
        [](ferrox::StringRef ad) { s_Heard->push_back("display " + ferrox::ToUtf8(ad.Get())); });
    auto service = MakePlayHaven();
    ASSERT_NE(offers.manager.events, nullptr);
    // The service listens to the manager's own content events.
    ASSERT_EQ(offers.manager.willDisplayContent.Count(), 1u);
    ASSERT_EQ(offers.manager.dismissContent.Count(), 1u);
    // A dismissal without content on screen reports nothing.
    offers.manager.dismissContent.Raise("game_launch");
    EXPECT_TRUE(heard.empty());
    offers.manager.willDisplayContent.Raise("game_launch");
    offers.manager.dismissContent.Raise("game_launch");
    // The first dismissal after a display closes the content, so this repeat must add nothing:
    // three dismissals and one display give a single pair of reports.
    offers.manager.dismissContent.Raise("game_launch");
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked PLAYHAVEN", "display PLAYHAVEN"}));
}

TEST_F(AdServicesTest, VideosAndRewardedAdsForwardWhenSwitchedOn) {
    // These sections are filled in after the document was applied. That is enough because the two
    // services below are handed the section objects directly.
    cfg->AdColony = ferrox::New<Configuration::AdColonyCfg>();
    cfg->AdColony->Switch = Configuration::Switch::ON;
    cfg->AdColony->AdColonyAppId = S("app-77");
    cfg->AdColony->AdColonyZoneId = S("zone-a");
    cfg->MoPub = ferrox::New<Configuration::MoPubCfg>();
    // The second zone comes from this section and is configured after the one from the AdColony
    // section.
    cfg->MoPub->AdColonyMoPubZoneId = S("zone-b");
    auto videos = AdColonyService::New(cfg->AdColony.Get(), cfg->MoPub.Get(), S("1.4.2"));
    EXPECT_TRUE(videos->IsVideoAvailable());
    EXPECT_TRUE(videos->IsV4VCAvailable(S("zone-b")));
    EXPECT_TRUE(videos->ShowV4VC(true, S("zone-a")));
    // No zone is given, so the kit receives an empty one, and the expected entry ends in a blank
    // after the 0.
    videos->OfferV4VC(false);
    videos->SetCustomId(S("player-1"));
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"configure 1.4.2 zone-a zone-b", "video? ", "v4vc? zone-b",
                                        "show v4vc 1 zone-a", "offer v4vc 0 ", "custom player-1"}));
    // Static so that the handler can use it without a capture. It is cleared because it would
    // otherwise keep its entries when the test is repeated in one process.
    static std::vector<std::string> s_Results;
    s_Results.clear();
    videos->add_onV4VCResult(
        V4VCResultHandler::Static([](bool ok, ferrox::StringRef currency, std::int32_t amount) {
            s_Results.push_back(std::to_string(ok) + ferrox::ToUtf8(currency.Get()) +
                                std::to_string(amount));
        }));
    // Enters at the bridge, as a kit's answer would, and must come out at the service's handler:
    // true, "gold" and 5 are joined as "1gold5".
    AdColonyPlugin::AdColony::V4VCResult(true, "gold", 5);
    EXPECT_EQ(s_Results, (std::vector<std::string>{"1gold5"}));

    g_Calls.clear();
    cfg->FlurryAds = ferrox::New<Configuration::FlurryAdsCfg>();
    cfg->FlurryAds->Switch = Configuration::Switch::ON;
    cfg->FlurryAds->FlurryAdsApiKey = S("flurry-key-9");
    cfg->FlurryAds->FlurryAdsAdSpaceName = S("space");
    cfg->FlurryAds->FlurryAdsRewardAmount = 25;
    auto rewarded = FlurryAdsService::New(cfg->FlurryAds.Get());
    // Answered from the section's reward amount without asking the kit, which is why the list
    // below has no entry for it.
    EXPECT_EQ(rewarded->GetExpectedReward(), 25u);
    EXPECT_TRUE(rewarded->IsAvailable());
    rewarded->Show();
    rewarded->SetUserID(S("p1"));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"flurry init space", "flurry available",
                                                 "flurry show", "flurry user p1"}));
}

TEST_F(AdServicesTest, SwitchedOffOrMissingSectionsCallNothingAndKeepKeysOutOfTheLog) {
    // Opened before any service is made, so that messages written while they are constructed are
    // captured too.
    ScopedLogCapture log;
    struct Sections {
        const char* name;
        bool present;
    };
    // The first pass has sections with keys but never sets their switch; the second leaves the
    // sections null. Both must behave as off, and they differ only in whether a mission completion
    // is counted.
    for (const Sections& s : {Sections{"switched off", true}, Sections{"no sections", false}}) {
        SCOPED_TRACE(s.name);
        g_Calls.clear();
        auto off = ferrox::New<Configuration::ClientCfg>();
        if (s.present) {
            off->Playhaven = ferrox::New<Configuration::PlayhavenCfg>();
            off->Playhaven->PlayHavenAppToke = S("token-8f3a");
            // Non-zero although the service is off, so that the completion below falls within the
            // limit and the hub hears of it. Without the section it does not.
            off->Playhaven->PlayHavenMaxMissionCompletedCount = 5;
            off->AdColony = ferrox::New<Configuration::AdColonyCfg>();
            off->AdColony->AdColonyAppId = S("app-77");
            off->FlurryAds = ferrox::New<Configuration::FlurryAdsCfg>();
            off->FlurryAds->FlurryAdsApiKey = S("flurry-key-9");
            off->FlurryAds->FlurryAdsRewardAmount = 25;
        }
        document->Apply(off);
        playHaven = PlayHavenService::New(document, ferrox::ObjectRef(prefs.Get()), events,
                                          TutorialCompleteTest::Static([] { return true; }));
        playHaven->Init();
        EXPECT_FALSE(playHaven->Enabled());
        playHaven->GameLaunch();
        playHaven->MissionCompleted(S("m1"));
        Analytics::Raise(events->OnIAPCancelClicked, S("gold.pack"), S("tx"));
        // Both must be harmless on a service that never made a manager: a "destroy" entry would
        // break the comparison below.
        playHaven->Abort();
        playHaven->Destroy();
        // In the second pass both section pointers are null, so New has to accept that and give a
        // service that answers false.
        auto videos = AdColonyService::New(off->AdColony.Get(), off->MoPub.Get(), S("1.0"));
        EXPECT_FALSE(videos->IsVideoAvailable());
        EXPECT_FALSE(videos->IsV4VCAvailable(S("z")));
        EXPECT_FALSE(videos->ShowVideoAd());
        EXPECT_FALSE(videos->ShowV4VC(true));
        videos->OfferV4VC(true);
        videos->SetCustomId(S("id"));
        auto rewarded = FlurryAdsService::New(off->FlurryAds.Get());
        EXPECT_FALSE(rewarded->IsAvailable());
        EXPECT_EQ(rewarded->GetExpectedReward(), 0u);
        rewarded->Show();
        rewarded->SetUserID(S("p1"));
        // Only the hub heard the placements asked for (without a section no mission counts).
        std::vector<std::string> heard = {"type game_launch"};
        if (s.present)
            heard.push_back("type mission_m1_completed_1");
        EXPECT_EQ(g_Calls, heard);
        // On its own this would also hold after a manager had been made and destroyed. The exact
        // list above excludes that, since it has no "manager" entry.
        EXPECT_FALSE(offers.made);
    }
    playHaven = nullptr;
    // Switched on, the keys reach the kits but never the log.
    MakePlayHaven();
    cfg->FlurryAds = ferrox::New<Configuration::FlurryAdsCfg>();
    cfg->FlurryAds->Switch = Configuration::Switch::ON;
    cfg->FlurryAds->FlurryAdsApiKey = S("flurry-key-9");
    FlurryAdsService::New(cfg->FlurryAds.Get());
    for (const char* secret : {"token-8f3a", "secret-c0de", "flurry-key-9"})
        EXPECT_EQ(log.handler->All().find(secret), std::string::npos) << secret;
}

TEST_F(AdServicesTest, TheClassesRegisterInAnImage) {
    // Registering binds each class to this image: it must outlive every later test of the
    // program, which may make services through those classes in any order.
    static ferrox::Image image;
    RegisterAdsClasses(image);
    // Looks up full names, namespace included, and checks only that they are present, so
    // registering further classes does not break the test.
    for (const char* name :
         {"Vorn.Tarnwick.Services.MoPubService", "Vorn.Tarnwick.Services.PlayHavenService",
          "Vorn.Tarnwick.Services.AdColonyService", "Vorn.Tarnwick.Services.FlurryAdsService"})
        EXPECT_NE(image.byFullName.find(name), image.byFullName.end()) << name;
}

} // namespace Vorn::Tarnwick::Services::Tests
