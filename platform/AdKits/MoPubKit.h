// Stand-in for the interstitial ad service's SDK as its engine plug-in drives it: ad units that
// load and are shown, an application-open report, and a delegate called on a thread the test
// picks. Tests decide when a requested ad loads or fails and when a shown ad is closed.
#pragma once

#include "AdKits/FlurryKit.h"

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
};

class MoPubKit {
public:
    void SetDelegate(MoPubKitDelegate* delegate);
    void RequestInterstitial(const std::string& adUnitId, const std::string& keywords);
    // Shows the loaded ad of the unit; false (and nothing shown) without one.
    bool ShowInterstitial(const std::string& adUnitId);
    void ReportApplicationOpen(const std::string& appId);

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

    mutable std::mutex m_Mutex;
    MoPubKitDelegate* m_Delegate = nullptr;
    CallbackThread m_Thread = CallbackThread::Caller;
    std::set<std::string> m_Pending;
    std::set<std::string> m_Loaded;
    std::set<std::string> m_Shown;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_DelegateThreads;
};

MoPubKit& GetMoPubKit();

} // namespace Tarnwick::Platform::AdKits
