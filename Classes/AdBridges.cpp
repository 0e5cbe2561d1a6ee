/*
 * Builds the native bridges and connects them to the slots through which the script sides reach
 * them. InstallAdBridges first gives the kits their movies, clock and way of posting, then creates
 * each bridge and puts its address into a slot. The globals here own the bridges, so
 * UninstallAdBridges empties a slot before it destroys the object behind it. The ad and offer kits
 * share one movie player, and PostToMain carries the offer and social kits' messages to a later
 * turn of the main loop. Both calls work on the same globals without a lock.
 */
#include "Classes/AdBridges.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/SendMessageQueue.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Platform/NativeMessage/NativeMessage.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"

#include "Attribution/AttributionBridges.h"
#include "HelpShift/HelpShiftBridge.h"
#include "Host/NotificationCenter.h"

#include "AdKits/FlurryKit.h"
#include "AdKits/MoPubKit.h"
#include "FlurryAds/FlurryAdsInterface.h"
#include "Host/MainRunLoop.h"
#include "MoPub/MoPubBridge.h"
#include "OffersKit/OffersKit.h"
#include "PlayHaven/PlayHavenBridge.h"

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Facebook/FacebookBridge.h"
#include "GameKit/SocialNetworkKit.h"
#include "Media/MediaFile.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using Tarnwick::Platform::AdKits::AdMovieEnd;

// The kits' creatives through the full-screen movie player: black around the movie, scaled to
// fit, a tap skips it.
class FullScreenAdMovies final : public Tarnwick::Platform::AdKits::AdMoviePlayer {
public:
    // Opens the movie just to learn whether it can be played and keeps nothing of it. On failure
    // the reason is both logged and left in `error` for the kit.
    bool Probe(const std::string& movie, std::string& error) override {
        const std::string path = ResolveMoviePath(movie);
        const bool playable = Tarnwick::Platform::MediaFile::Open(path, error) != nullptr;
        if (!playable)
            PrintConsole("Ads: no fill: %s\n", error.c_str());
        return playable;
    }
    // `done` moves into the player's callback, as the movie ends after this call has returned. The
    // result is passed on from the player unchanged.
    bool Play(const std::string& movie, std::function<void(AdMovieEnd)> done) override {
        // Opaque black as four bytes; static, so the pointer handed to the player stays valid
        // after Play returns.
        static const uint8_t kBlack[4] = {0, 0, 0, 255};
        return PlayFullScreenMovie(movie.c_str(), kBlack, /*CancelOnInput*/ 2, /*AspectFit*/ 1,
                                   [done = std::move(done)](MovieEnd end) {
                                       // Completed is reported for a movie that ran to its end and
                                       // Failed for one that broke off with an error. Whatever
                                       // other end the player reports counts as Skipped, so a tap
                                       // does not pass for a full viewing.
                                       done(end == MovieEnd::Finished ? AdMovieEnd::Completed
                                            : end == MovieEnd::Failed ? AdMovieEnd::Failed
                                                                      : AdMovieEnd::Skipped);
                                   });
    }
};
// Has no state of its own, so one object serves the kits. They are given its address, which is
// taken back in UninstallAdBridges.
FullScreenAdMovies g_AdMovies;

// A task for a later turn of the main run loop; what a script handler raises is logged there,
// as nothing below it could handle it.
void PostToMain(std::function<void()> task) {
    // The task is moved into the posted function because it runs after PostToMain has returned,
    // when the parameter no longer exists.
    Tarnwick::Platform::GetMainRunLoop().Post([task = std::move(task)] {
        try {
            task();
        } catch (const ferrox::ScriptException&) {
            PrintConsole("A kit's message failed in script code\n");
        } catch (const std::exception& e) {
            PrintConsole("A kit's message failed: %s\n", e.what());
        }
    });
}

// Owns the bridge while the slot gets a plain pointer to it. Being set also marks the whole
// installation as done.
std::unique_ptr<Tarnwick::Plugins::FlurryAdsBridge> g_FlurryAds;
std::unique_ptr<Tarnwick::Plugins::MoPubBridge> g_MoPub;
std::unique_ptr<Tarnwick::Plugins::PlayHavenBridge> g_PlayHaven;

// The attribution SDKs' stand-ins and their native halves.
struct Attribution {
    // The trackers and the kit are declared before the delegate and the bridges that are built
    // from them. Members are constructed in this order and destroyed in reverse, so a bridge goes
    // before the object it was given; moving a declaration would break that.
    Tarnwick::Platform::Attribution::AdXTracker adxTracker;
    Tarnwick::Platform::Attribution::NanigansTracker nanigansTracker;
    Tarnwick::Platform::Attribution::AdjustKit adjustKit;
    // The application's bundle identifier, from the app-info file.
    Tarnwick::Plugins::AdXVornDelegate adxDelegate{adxTracker,
                                                   Vorn::OndraBuildSystem::BuildInfo::bundleId(),
                                                   Tarnwick::Platform::DefaultNotificationCenter(),
                                                   kApplicationWillEnterForegroundNotification};
    Tarnwick::Plugins::AdXBridge adx{adxDelegate};
    Tarnwick::Plugins::NanigansBridge nanigans{nanigansTracker};
    Tarnwick::Plugins::AdjustBridge adjust{adjustKit};
};
std::unique_ptr<Attribution> g_Attribution;

// The support desk's stand-in sends its messages through the send-message queue.
struct SupportDesk {
    // Declared before the bridge for the same reason: the bridge is constructed from it.
    Tarnwick::Platform::SupportDesk::SupportDeskKit kit{&OndraSendMessage};
    Tarnwick::Plugins::HelpShiftBridge bridge{kit};
};
std::unique_ptr<SupportDesk> g_SupportDesk;

std::unique_ptr<Tarnwick::Plugins::FacebookBridge> g_Facebook;

// The local account of the social network's stand-in; none (so no initialisation) without it.
void LoadSocialAccount(const std::string& given) {
    auto& kit = Tarnwick::Platform::Social::GetSocialNetworkKit();
    // Done ahead of the early returns below, so the kit is reset and can post its messages even
    // when no account is found.
    kit.Reset();
    kit.SetPost(&PostToMain);
    std::string path = given;
    if (path.empty()) {
        const std::string folder = GetPersistentDataPath();
        // Without a data folder there is no place to look for the default account, and the kit
        // stays without one.
        if (folder.empty())
            return;
        path = AppendPathName(folder, kSocialAccountFile);
    }
    // With an error code, exists() reports trouble through it and does not throw, so a path that
    // cannot be examined is treated like a missing file.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return;
    Tarnwick::Platform::Social::SocialAccount account;
    std::string error;
    // A file that is there but cannot be read is logged, unlike a missing one, and the partly
    // filled account is dropped.
    if (!Tarnwick::Platform::Social::ReadSocialAccount(path, account, error)) {
        PrintConsole("Social: the account is not usable: %s\n", error.c_str());
        return;
    }
    kit.SetAccount(std::move(account));
}

} // namespace

// A second call returns at once, even with a different account path; UninstallAdBridges has to run
// before another account can be loaded this way.
void InstallAdBridges(const std::string& socialAccount) {
    if (g_FlurryAds)
        return;
    Tarnwick::Platform::AdKits::GetFlurryKit().SetCreative(&g_AdMovies, kRewardedAdMovie);
    // The lifetime is 4 * 60 * 60 = 14400 seconds, and the kit gets the clock function along with
    // it.
    Tarnwick::Platform::AdKits::GetMoPubKit().SetCreative(&g_AdMovies, kInterstitialAdMovie,
                                                          kInterstitialLifetimeSeconds,
                                                          &Tarnwick::Platform::MediaTimeNow);
    Tarnwick::Platform::Offers::GetOffersKit().SetContent(&g_AdMovies, kOfferContentMovie,
                                                          &PostToMain);
    // Comes before the Facebook bridge is built, so the bridge starts with a kit whose account is
    // already settled.
    LoadSocialAccount(socialAccount);
    g_Facebook = std::make_unique<Tarnwick::Plugins::FacebookBridge>(
        Tarnwick::Platform::Social::GetSocialNetworkKit());
    Vorn::Social::FacebookKitSlot().Install(g_Facebook.get());
    g_FlurryAds = std::make_unique<Tarnwick::Plugins::FlurryAdsBridge>(
        Tarnwick::Platform::AdKits::GetFlurryKit(), Tarnwick::Platform::GetMainRunLoop());
    Vorn::FlurryAds::FlurryAdsNativeSlot().Install(g_FlurryAds.get());
    g_MoPub = std::make_unique<Tarnwick::Plugins::MoPubBridge>(
        Tarnwick::Platform::AdKits::GetMoPubKit(), Tarnwick::Platform::GetMainRunLoop());
    Vorn::MoPub::MoPubBindingSlot().Install(g_MoPub.get());
    g_PlayHaven = std::make_unique<Tarnwick::Plugins::PlayHavenBridge>(
        Tarnwick::Platform::Offers::GetOffersKit());
    Vorn::PlayHaven::PlayHavenSdkSlot().Install(g_PlayHaven.get());
    // The three attribution bridges live in one heap object, so the addresses given to the slots
    // stay valid until g_Attribution is reset.
    g_Attribution = std::make_unique<Attribution>();
    Vorn::AdX::AdXNativeSlot().Install(&g_Attribution->adx);
    Vorn::NanigansNativeSlot().Install(&g_Attribution->nanigans);
    Vorn::AdjustSdkSlot().Install(&g_Attribution->adjust);
    g_SupportDesk = std::make_unique<SupportDesk>();
    Vorn::HelpShiftSdkSlot().Install(&g_SupportDesk->bridge);
    // The offers facade's alerts are the native alerts' (no answer is awaited).
    Vorn::PlayHavenInterface::alertPresenter = [](const std::string& title,
                                                  const std::string& message,
                                                  const std::vector<std::string>& buttons) {
        Vorn::NativeMessage::ShowAlert(title, message, nullptr, buttons);
    };
}

// Each slot is emptied before its bridge is destroyed, so script code is not left with a pointer
// to a deleted object. Clearing g_FlurryAds also lets InstallAdBridges run again.
void UninstallAdBridges() {
    Vorn::FlurryAds::FlurryAdsNativeSlot().Reset();
    g_FlurryAds.reset();
    Vorn::MoPub::MoPubBindingSlot().Reset();
    g_MoPub.reset();
    Vorn::PlayHaven::PlayHavenSdkSlot().Reset();
    g_PlayHaven.reset();
    Vorn::AdX::AdXNativeSlot().Reset();
    Vorn::NanigansNativeSlot().Reset();
    Vorn::AdjustSdkSlot().Reset();
    // Its three slots have all been emptied by now, since each pointed into this one object.
    g_Attribution.reset();
    Vorn::HelpShiftSdkSlot().Reset();
    g_SupportDesk.reset();
    Vorn::PlayHavenInterface::alertPresenter = nullptr;
    Vorn::Social::FacebookKitSlot().Reset();
    g_Facebook.reset();
    // The kits outlive the bridges, so they are told to forget the movie player, the clock and the
    // posting function they were given at installation.
    Tarnwick::Platform::AdKits::GetFlurryKit().SetCreative(nullptr, {});
    Tarnwick::Platform::AdKits::GetMoPubKit().SetCreative(nullptr, {}, 0, nullptr);
    Tarnwick::Platform::Offers::GetOffersKit().SetContent(nullptr, {}, nullptr);
    Tarnwick::Platform::Social::GetSocialNetworkKit().Reset();
}
