// The ad, offer and social stand-ins as the application installs them, on real movie files made
// at test time: a rewarded video plays to its end (the reward) or is skipped (none), an
// interstitial loads, shows its banner and closes or expires, an offer's content displays and is
// dismissed; a missing or broken movie is no fill. The social network logs in a local account.
#include "Classes/AdBridges.h"
#include "Classes/FullScreenMovie.h"

#include "AdKits/FlurryKit.h"
#include "AdKits/MoPubKit.h"
#include "GameKit/SocialNetworkKit.h"
#include "Host/MainRunLoop.h"
#include "Media/MediaFile.h"
#include "Media/testing/TestMovies.h"
#include "OffersKit/OffersKit.h"
#include "Platform/Facebook/FB.h"
#include "Platform/FlurryAds/FlurryAdsNative.h"
#include "Platform/MoPub/MoPubPlugin.h"
#include "Platform/PlayHaven/PlayHavenManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace P = Tarnwick::Platform;
namespace fs = std::filesystem;

// Checks the installed ad, offer and social bridges from the outside: a test writes its files,
// installs the bridges, calls a facade, then turns the main run loop and moves a hand-set media
// clock until the answers arrive. The ad callbacks are plain functions with no context argument,
// so they and the offer listeners append one line per event to this shared log. Tests mostly
// compare the whole log, so a missing, extra or misordered event fails. It has to be cleared
// between scenarios, or the earlier lines stay in front of the new ones.
std::vector<std::string> g_Heard;

void Opened() {
    g_Heard.push_back("opened");
}
void Closed() {
    g_Heard.push_back("closed");
}
void Reward() {
    g_Heard.push_back("reward");
}
// A null unit is logged as "<null>", because building a std::string from a null pointer is
// undefined. A load of "unit-1" becomes "load unit-1".
void Note(const char* what, const char* unit) {
    g_Heard.push_back(std::string(what) + " " + (unit ? unit : "<null>"));
}
void DidLoad(const char* unit) {
    Note("load", unit);
}
void DidFail(const char* unit) {
    Note("fail", unit);
}
void DidDismiss(const char* unit) {
    Note("dismiss", unit);
}
void BannerLoaded(const char* unit) {
    Note("banner", unit);
}
void BannerFailed(const char* unit) {
    Note("banner failed", unit);
}
void Expired(const char* unit) {
    Note("expire", unit);
}

// The offers manager's events as the facade hears them.
class OfferEvents final : public Vorn::PlayHaven::ManagerEvents {
public:
    // The id, code and description end up in one string, so error 404 for request 3 reads "error
    // #3 404 " followed by the description.
    void ContentRequestError(std::int32_t id, const Vorn::PlayHaven::ContentError& e) override {
        g_Heard.push_back("error #" + std::to_string(id) + " " + std::to_string(e.code) + " " +
                          e.description);
    }
    void ContentDismissed(std::int32_t id, std::int32_t) override {
        g_Heard.push_back("dismissed #" + std::to_string(id));
    }
    // The remaining events leave no trace in the log: an empty g_Heard does not prove that none of
    // them was raised.
    void CancelRequestSucceeded(std::int32_t) override {}
    void CancelRequestFailed(std::int32_t) override {}
    void PurchasePresented(std::int32_t, const Vorn::PlayHaven::PurchaseRecord&) override {}
    void RewardGiven(std::int32_t, const Vorn::PlayHaven::RewardRecord&) override {}
    void RemotePushReceived(OndraEngine::RemoteNotification*) override {}
    bool ShouldOpenUrlFromPush(const std::string&) override { return false; }
    bool ShouldOpenContentFromPush(const std::string&) override { return false; }
};

// Absent writes no file and Broken writes one that cannot be read as a movie; the two fail at
// different points but must look the same to the game.
enum class Movie { Good, Absent, Broken };

// Gives each test its own bundle folder, a media clock that moves only when set, and freshly reset
// kits. The kits and the run loop are process-wide, so whatever a test leaves in them would reach
// the next one.
class AdBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders; a leftover of the same name is removed first.
        folder = fs::temp_directory_path() /
                 ("tarnwick-ads-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // The directories must exist before Write runs, since opening an output file does not
        // create its parents.
        fs::create_directories(folder / "Data" / "Raw" / "Ads");
        SetMovieBundlePath(folder.string());
        P::SetMediaTimeForTesting(100.0);
        g_Heard.clear();
        P::AdKits::GetFlurryKit().Reset();
        P::AdKits::GetMoPubKit().Reset();
        P::Offers::GetOffersKit().Reset();
    }
    void TearDown() override {
        // The movie and the bridges are stopped before the drain, which ends only when a turn runs
        // nothing: work that kept posting itself would hold it forever. The kits are reset
        // afterwards, so late callbacks cannot leave state behind. This also runs after a skipped
        // test or one that has already uninstalled, so UninstallAdBridges may come without a
        // matching Install.
        OndraStopFullScreenMovie();
        UninstallAdBridges();
        while (P::GetMainRunLoop().RunPending() != 0) {
        }
        P::AdKits::GetFlurryKit().Reset();
        P::AdKits::GetMoPubKit().Reset();
        P::Offers::GetOffersKit().Reset();
        P::ReleaseMediaTimeForTesting();
        SetMovieBundlePath({});
        fs::remove_all(folder);
    }

    // A movie of one second at four frames a second, or a file that is no movie.
    bool Write(const char* name, Movie movie) {
        const fs::path path = folder / "Data" / "Raw" / name;
        if (movie == Movie::Broken) {
            std::ofstream(path) << "not a movie at all";
            return true;
        }
        // Absent succeeds without touching the disk, so it does not delete a file written earlier.
        // False means only that the test movie could not be made, on which the callers skip the
        // test.
        return movie == Movie::Absent || P::Testing::MakeTestMovie(path.string(), 16, 8, 4, 1);
    }
    // Most tests write no account.txt, so the ad kits are also exercised with the social account
    // missing.
    void Install() { InstallAdBridges((folder / "account.txt").string()); }
    void RunMain() { P::GetMainRunLoop().RunPending(); }
    // Plays the movie on screen past its end, a turn at a time.
    void PlayToTheEnd() {
        // Show starts the movie, but it is expected on screen only after a turn of the loop.
        RunMain();
        ASSERT_TRUE(IsMoviePresented());
        // An absolute time: the movie must have been started with the clock at 100, so that 102
        // lies beyond its one second. The loop is bounded, so a movie that never ends fails the
        // check below instead of hanging the test.
        P::SetMediaTimeForTesting(102.0);
        for (int turn = 0; turn < 20 && IsMoviePlaying(); ++turn)
            RunMain();
        EXPECT_FALSE(IsMoviePlaying());
        // One more turn delivers callbacks posted as the movie ended.
        RunMain();
    }
    // The clock stays where it is, so the movie can end only through the tap.
    void Skip() {
        RunMain();
        ASSERT_TRUE(IsMoviePresented());
        MovieScreenTapped();
        RunMain();
    }

    fs::path folder;
};

TEST_F(AdBridgeTest, ARewardedVideoPlaysItsMovieAndRewardsOnlyWhenPlayedToItsEnd) {
    struct Case {
        const char* name;
        bool skip;
        std::vector<std::string> heard;
    };
    // The reward must come before the close, and a skipped video must still report its close.
    const Case cases[] = {
        {"to its end", false, {"opened", "reward", "closed"}},
        {"skipped", true, {"opened", "closed"}},
    };
    if (!Write(kRewardedAdMovie, Movie::Good))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    Install();
    auto& ads = Vorn::FlurryAds::FlurryAdsNativeSlot().Get();
    ads.SetCallbacks(&Opened, &Closed, &Reward);
    ads.Initialize("key", "rewarded");
    RunMain(); // the fetch
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Heard.clear();
        // The previous case may have left the clock at 102, where PlayToTheEnd would no longer
        // move it forward.
        P::SetMediaTimeForTesting(100.0);
        // In the second case this relies on the ad fetched in the last turn of the first.
        ASSERT_TRUE(ads.IsAvailable());
        ads.Show();
        EXPECT_TRUE(IsMoviePlaying());
        EXPECT_EQ(CurrentMovie().address, (folder / "Data/Raw" / kRewardedAdMovie).string());
        if (c.skip)
            Skip();
        else
            PlayToTheEnd();
        RunMain(); // the fetch of the next ad, and the callbacks it posted
        EXPECT_EQ(g_Heard, c.heard);
    }
}

TEST_F(AdBridgeTest, WithoutAPlayableMovieARewardedVideoIsNoFill) {
    for (Movie movie : {Movie::Absent, Movie::Broken}) {
        // Write leaves an existing file alone for Absent, so the folder is emptied of the movie
        // here.
        fs::remove(folder / "Data" / "Raw" / kRewardedAdMovie);
        ASSERT_TRUE(Write(kRewardedAdMovie, movie));
        Install();
        auto& ads = Vorn::FlurryAds::FlurryAdsNativeSlot().Get();
        ads.SetCallbacks(&Opened, &Closed, &Reward);
        ads.Initialize("key", "rewarded");
        RunMain();
        EXPECT_FALSE(ads.IsAvailable());
        EXPECT_FALSE(P::AdKits::GetFlurryKit().NoFillReason().empty());
        // Showing without an ad must be silent: neither an open nor a close is reported.
        ads.Show();
        RunMain();
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_TRUE(g_Heard.empty());
        // Each pass installs afresh; without this the second would start with the first one's
        // bridges and no-fill reason.
        UninstallAdBridges();
        P::AdKits::GetFlurryKit().Reset();
    }
}

TEST_F(AdBridgeTest, AnInterstitialLoadsShowsItsBannerAndClosesOrExpires) {
    if (!Write(kInterstitialAdMovie, Movie::Good))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    Install();
    auto& binding = Vorn::MoPub::MoPubBindingSlot().Get();
    binding.SetCallbacks(&DidLoad, &DidFail, &DidDismiss);
    binding.SetBannerCallbacks(&BannerLoaded, &BannerFailed, &Expired);

    binding.requestInterstitialAd("unit-1", "");
    RunMain();
    EXPECT_EQ(g_Heard, std::vector<std::string>{"load unit-1"});
    binding.showInterstitialAd("unit-1");
    EXPECT_TRUE(IsMoviePlaying());
    PlayToTheEnd();
    EXPECT_EQ(g_Heard,
              (std::vector<std::string>{"load unit-1", "banner unit-1", "dismiss unit-1"}));

    // Skipped: closed all the same.
    g_Heard.clear();
    // Playing to the end left the clock at 102; the new movie has to start at 100 again.
    P::SetMediaTimeForTesting(100.0);
    binding.requestInterstitialAd("unit-1", "");
    RunMain();
    binding.showInterstitialAd("unit-1");
    Skip();
    RunMain();
    EXPECT_EQ(g_Heard,
              (std::vector<std::string>{"load unit-1", "banner unit-1", "dismiss unit-1"}));

    // Unseen for its lifetime: it expires, and can no longer be shown (its view fails and it
    // closes at once, so that the game does not wait for it).
    g_Heard.clear();
    P::SetMediaTimeForTesting(1000.0);
    binding.requestInterstitialAd("unit-2", "");
    RunMain();
    // The age counts from the load at 1000: one second short of the lifetime the ad is still held,
    // and at exactly the lifetime it expires.
    P::SetMediaTimeForTesting(1000.0 + kInterstitialLifetimeSeconds - 1);
    RunMain();
    EXPECT_EQ(g_Heard, std::vector<std::string>{"load unit-2"});
    P::SetMediaTimeForTesting(1000.0 + kInterstitialLifetimeSeconds);
    RunMain();
    RunMain();
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"load unit-2", "expire unit-2"}));
    binding.showInterstitialAd("unit-2");
    RunMain();
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"load unit-2", "expire unit-2",
                                                 "banner failed unit-2", "dismiss unit-2"}));
    EXPECT_FALSE(P::GetMainRunLoop().HasPending()); // nothing left to poll
}

TEST_F(AdBridgeTest, WithoutAPlayableMovieAnInterstitialFailsToLoad) {
    // Absent must come first: nothing removes the file between passes, so after Broken it would
    // still be there.
    for (Movie movie : {Movie::Absent, Movie::Broken}) {
        g_Heard.clear();
        ASSERT_TRUE(Write(kInterstitialAdMovie, movie));
        Install();
        auto& binding = Vorn::MoPub::MoPubBindingSlot().Get();
        binding.SetCallbacks(&DidLoad, &DidFail, &DidDismiss);
        binding.SetBannerCallbacks(&BannerLoaded, &BannerFailed, &Expired);
        binding.requestInterstitialAd("unit", "");
        RunMain();
        EXPECT_EQ(g_Heard, std::vector<std::string>{"fail unit"});
        // Read before the Reset below, which clears the kit for the next pass.
        EXPECT_FALSE(P::AdKits::GetMoPubKit().LoadFailure().empty());
        UninstallAdBridges();
        P::AdKits::GetMoPubKit().Reset();
    }
}

TEST_F(AdBridgeTest, AnOfferDisplaysItsContentAndIsDismissedOrFailsWithoutContent) {
    const bool made = Write(kOfferContentMovie, Movie::Good);
    if (!made)
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    Install();
    auto& sdk = Vorn::PlayHaven::PlayHavenSdkSlot().Get();
    Vorn::PlayHaven::PlayHavenManager* manager = sdk.CreateManager("PlayHavenManager");
    ASSERT_NE(manager, nullptr);
    OfferEvents events;
    manager->SetEvents(&events);
    manager->willDisplayContent.Add(
        [](const std::string& placement) { g_Heard.push_back("will display " + placement); });
    manager->dismissContent.Add(
        [](const std::string& placement) { g_Heard.push_back("dismiss " + placement); });

    const std::int32_t id = manager->ContentRequest("game_launch", false);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(g_Heard.empty()); // answered on a later turn, once the caller has the id
    RunMain();
    EXPECT_EQ(g_Heard, std::vector<std::string>{"will display game_launch"});
    PlayToTheEnd();
    // The manager's event, which carries the id, arrives before the listener that is given the
    // placement.
    const std::string dismissed = "dismissed #" + std::to_string(id);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"will display game_launch", dismissed,
                                                 "dismiss game_launch"}));

    // Cancelled before its turn: nothing shows.
    g_Heard.clear();
    // The request is answered on a later turn, which leaves time to cancel it. OfferEvents ignores
    // the cancel results, so the log stays empty.
    const std::int32_t cancelled = manager->ContentRequest("store_launch", false);
    manager->CancelRequest(cancelled);
    RunMain();
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_TRUE(g_Heard.empty());

    // No content to show: the request fails with the reason.
    fs::remove(folder / "Data" / "Raw" / kOfferContentMovie);
    // The movie was there at Install, so this also shows that its presence is judged per request
    // and not remembered.
    const std::int32_t failed = manager->ContentRequest("bank_launch", false);
    RunMain();
    ASSERT_EQ(g_Heard.size(), 1u);
    // rfind with position 0 tests for a prefix; the reason after the colon is left open.
    EXPECT_EQ(g_Heard[0].rfind("error #" + std::to_string(failed) +
                                   " 404 No content for placement bank_launch: ",
                               0),
              0u)
        << g_Heard[0];
    // The events object lives on this stack frame, so the manager must let go of it before the
    // test returns.
    manager->SetEvents(nullptr);
    sdk.DestroyManager();
}

TEST_F(AdBridgeTest, TheSocialNetworkLogsInTheLocalAccountWithItsFriends) {
    // The temporary stream closes at the end of the statement, so the file is complete when
    // Install reads it. A name runs to the end of its line, spaces included; the comment and the
    // blank line are skipped.
    std::ofstream(folder / "account.txt") << "# the local account\n"
                                             "app 4411\n"
                                             "user u-1 Ada Byron\n"
                                             "friend u-2 Charles\n"
                                             "\n"
                                             "friend u-3 Mary Somerville\n";
    Install();
    auto& kit = P::Social::GetSocialNetworkKit();
    EXPECT_EQ(Vorn::Social::FB::get_AppId(), "4411");
    Vorn::Social::FB::Login(""); // before the initialisation: refused
    EXPECT_FALSE(Vorn::Social::FB::get_IsLoggedIn());
    bool completed = false;
    // The callback captures nothing, so it reaches the local flag through a static pointer, which
    // is valid only while this test body runs.
    static bool* s_Completed = nullptr;
    s_Completed = &completed;
    Vorn::Social::FB::Init([] { *s_Completed = true; });
    // Init must not complete inside the call, only on a later turn.
    EXPECT_FALSE(completed);
    RunMain();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Vorn::Social::FB::get_IsInitialized());
    Vorn::Social::FB::Login("");
    EXPECT_TRUE(Vorn::Social::FB::get_IsLoggedIn());
    EXPECT_EQ(kit.User().name, "Ada Byron");
    ASSERT_EQ(kit.Friends().size(), 2u);
    EXPECT_EQ(kit.Friends()[1].id, "u-3");
    EXPECT_EQ(kit.Friends()[1].name, "Mary Somerville");
    Vorn::Social::FB::Logout();
    EXPECT_FALSE(Vorn::Social::FB::get_IsLoggedIn());
    EXPECT_TRUE(kit.Friends().empty());
}

TEST_F(AdBridgeTest, WithoutAUsableAccountTheSocialNetworkNeverInitialises) {
    struct Case {
        const char* name;
        const char* text; // null: no file
    };
    // One bad line rejects the whole file: even where "app 1" is well formed, the application id
    // stays empty.
    const Case cases[] = {
        {"no file", nullptr},
        {"no application id", "user u-1 Ada\n"},
        {"a user without a name", "app 1\nuser u-1\n"},
        {"two users", "app 1\nuser u-1 Ada\nuser u-2 Bea\n"},
        {"an unknown line", "app 1\nfriends u-2 Charles\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "account.txt");
        if (c.text)
            std::ofstream(folder / "account.txt") << c.text;
        Install();
        bool completed = false;
        static bool* s_Completed = nullptr;
        // The static is initialised once only, so every pass must point it at its own flag.
        s_Completed = &completed;
        Vorn::Social::FB::Init([] { *s_Completed = true; });
        RunMain();
        EXPECT_FALSE(completed);
        EXPECT_EQ(Vorn::Social::FB::get_AppId(), "");
        Vorn::Social::FB::Login("");
        EXPECT_FALSE(Vorn::Social::FB::get_IsLoggedIn());
        UninstallAdBridges();
    }
    P::Social::SocialAccount account;
    std::string error;
    std::ofstream(folder / "account.txt") << "app 1\nfriend u-2\n";
    EXPECT_FALSE(P::Social::ReadSocialAccount((folder / "account.txt").string(), account, error));
    EXPECT_NE(error.find("account.txt:2: not an account line: friend u-2"), std::string::npos)
        << error;
}

} // namespace
