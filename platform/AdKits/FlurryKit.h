// Stand-in for the rewarded-video ad service's SDK: an analytics session, ad spaces that fill
// when fetched, and an ad delegate that the SDK calls on a thread the test picks (the caller's,
// or a thread of the kit's own). With a creative (a movie and the player that shows it) an ad
// space fills only when the movie can be played, and a displayed ad plays it: played to its end
// the video has finished (the reward) and the ad is dismissed; skipped, or not playable after
// all, the ad is dismissed with no reward. A movie that cannot be played is no fill, with its
// reason kept. Without a creative tests script the fill, the end of the video and the dismissal;
// either way they read back what was asked.
#pragma once

#include "AdKits/AdMovie.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tarnwick::Platform::AdKits {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The SDK's full-screen ad size.
inline constexpr std::int32_t kFlurryFullScreenSize = 3;

class FlurryAdDelegate {
public:
    virtual ~FlurryAdDelegate() = default;
    // Asked before an ad is displayed; the answer lets it show.
    virtual bool ShouldDisplayAd(const std::string& adSpace, bool fullScreen) = 0;
    virtual void DidDismissAd(const std::string& adSpace, bool fullScreen) = 0;
    virtual void VideoDidFinish(const std::string& adSpace) = 0;
};

enum class CallbackThread { Caller, KitThread };

class FlurryKit {
public:
    void StartSession(const std::string& apiKey);
    void InitializeAds(const std::string& rootViewController);
    void SetAdDelegate(FlurryAdDelegate* delegate);
    // Loads an ad of the space; it is ready at once unless fills are switched off.
    void FetchAd(const std::string& adSpace, Rect frame, std::int32_t size);
    bool IsAdReady(const std::string& adSpace) const;
    // Shows the ready ad of the space (asking the delegate first); nothing without one.
    void DisplayAd(const std::string& adSpace, const std::string& view,
                   const std::string& viewController);
    void SetUserCookies(const std::map<std::string, std::string>& cookies);
    // The main screen's bounds; an empty rectangle when there is no screen.
    Rect MainScreenBounds() const;

    // The creative every ad plays (null player: none, the kit is scripted).
    void SetCreative(AdMoviePlayer* player, std::string movie);
    // Why the last fetch did not fill (empty after a fill).
    std::string NoFillReason() const;

    // Scripting for tests.
    void SetCallbackThread(CallbackThread thread);
    void SetFills(bool fills);
    void SetMainScreen(Rect bounds);
    void FinishVideo(const std::string& adSpace);
    void Dismiss(const std::string& adSpace, bool fullScreen);
    // What was asked, one line per call ("fetch space 3 0x0+320x480", "display space", ...).
    std::vector<std::string> Calls() const;
    std::string SessionKey() const;
    std::map<std::string, std::string> UserCookies() const;
    // The threads the delegate was called on, in order.
    std::vector<std::string> DelegateThreads() const;
    void Reset();

private:
    template <class Call> void CallDelegate(Call call);
    void PlayCreative(const std::string& adSpace);

    mutable std::mutex m_Mutex;
    FlurryAdDelegate* m_Delegate = nullptr;
    CallbackThread m_Thread = CallbackThread::Caller;
    bool m_Fills = true;
    AdMoviePlayer* m_Player = nullptr;
    std::string m_Movie;
    std::string m_NoFill;
    Rect m_Screen{0, 0, 320, 480};
    std::string m_SessionKey;
    std::set<std::string> m_Ready;
    std::map<std::string, std::string> m_Cookies;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_DelegateThreads;
};

// The process's kit.
FlurryKit& GetFlurryKit();

} // namespace Tarnwick::Platform::AdKits
