// Stand-in for the interstitial ad service's SDK as its engine plug-in drives it: ad units that
// load and are shown, an application-open report, and a delegate called on a thread the test
// picks. With a creative (a movie and the player that shows it) a requested ad loads at once
// when the movie can be played and fails to load when it cannot; a loaded ad expires after its
// lifetime (the expiry message, and it can no longer be shown); a shown ad plays the movie, its
// banner view reporting itself loaded as it starts, and is closed when the movie ends or is
// skipped. An ad that cannot be shown reports its banner view failed and is closed at once, so
// that nobody waits for it. Without a creative tests decide when a requested ad loads or fails
// and when a shown ad is closed.
#pragma once

#include "AdKits/AdMovie.h"
#include "AdKits/FlurryKit.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tarnwick::Platform::AdKits {

class MoPubKitDelegate {
public:
    virtual ~MoPubKitDelegate() = default;
    virtual void InterstitialDidLoad(const std::string& adUnitId) = 0;
    virtual void InterstitialDidFailToLoad(const std::string& adUnitId) = 0;
    virtual void InterstitialDidDismiss(const std::string& adUnitId) = 0;
    // The banner view of the unit loaded (the creative is on screen) or failed to; a loaded ad
    // expired unseen.
    virtual void AdViewDidLoad(const std::string&) {}
    virtual void AdViewDidFailToLoad(const std::string&) {}
    virtual void InterstitialDidExpire(const std::string&) {}
};

class MoPubKit {
public:
    void SetDelegate(MoPubKitDelegate* delegate);
    void RequestInterstitial(const std::string& adUnitId, const std::string& keywords);
    // Shows the loaded ad of the unit; false (and nothing shown) without one.
    bool ShowInterstitial(const std::string& adUnitId);
    void ReportApplicationOpen(const std::string& appId);

    // The creative every ad plays (null player: none, the kit is scripted), how long a loaded ad
    // may wait to be shown, and the clock (seconds) that measures it.
    void SetCreative(AdMoviePlayer* player, std::string movie, double lifetimeSeconds,
                     std::function<double()> clock);
    // Expires the loaded ads whose lifetime is over (the expiry message for each); true while a
    // loaded ad still waits, so that the caller polls again.
    bool Poll();
    // Why the last request failed to load (empty after a load).
    std::string LoadFailure() const;

    // Scripting for tests: ends the unit's pending request with a load or a failure (false when
    // none is pending); closes the shown ad (false when none is shown).
    void SetCallbackThread(CallbackThread thread);
    bool CompleteLoad(const std::string& adUnitId, bool loaded);
    bool Dismiss(const std::string& adUnitId);
    // One line per call: "request unit keywords", "show unit", "open appId".
    std::vector<std::string> Calls() const;
    std::vector<std::string> DelegateThreads() const;
    void Reset();

private:
    template <class Call> void CallDelegate(Call call);
    bool ShowCreative(const std::string& adUnitId);

    mutable std::mutex m_Mutex;
    MoPubKitDelegate* m_Delegate = nullptr;
    CallbackThread m_Thread = CallbackThread::Caller;
    std::set<std::string> m_Pending;
    std::set<std::string> m_Loaded;
    AdMoviePlayer* m_Player = nullptr;
    std::string m_Movie;
    double m_Lifetime = 0;
    std::function<double()> m_Clock;
    std::map<std::string, double> m_LoadedAt;
    std::string m_LoadFailure;
    std::set<std::string> m_Shown;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_DelegateThreads;
};

MoPubKit& GetMoPubKit();

} // namespace Tarnwick::Platform::AdKits
