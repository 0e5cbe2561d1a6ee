/*
 * Moves ad units between sets under one mutex. Without a player a request waits as pending until
 * CompleteLoad, and a shown unit stays shown until Dismiss. With a player the request probes the
 * movie and stamps the load time, and showing plays the movie, whose end closes the ad. No timer
 * runs here: ads expire only inside Poll, which the caller repeats and which showing a creative
 * also runs first. The player and the delegate are called with the mutex released.
 */
#include "AdKits/MoPubKit.h"

#include <sstream>
#include <thread>
#include <utility>

namespace Tarnwick::Platform::AdKits {

// As in the other kit: the delegate is called without the lock, a kit thread is joined.
template <class Call> void MoPubKit::CallDelegate(Call call) {
    MoPubKitDelegate* delegate = nullptr;
    CallbackThread where = CallbackThread::Caller;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        delegate = m_Delegate;
        where = m_Thread;
    }
    // Without a delegate the message is dropped, and no thread is recorded for it.
    if (!delegate)
        return;
    auto run = [this, delegate, &call] {
        {
            std::ostringstream id;
            id << std::this_thread::get_id();
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_DelegateThreads.push_back(id.str());
        }
        call(*delegate);
    };
    if (where == CallbackThread::Caller) {
        run();
        return;
    }
    std::thread kitThread(run);
    kitThread.join();
}

void MoPubKit::SetDelegate(MoPubKitDelegate* delegate) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = delegate;
}

void MoPubKit::RequestInterstitial(const std::string& adUnitId, const std::string& keywords) {
    AdMoviePlayer* player = nullptr;
    std::string movie;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back("request " + adUnitId + " " + keywords);
        player = m_Player;
        movie = m_Movie;
        // Scripted: the delegate hears nothing until CompleteLoad. Repeated requests for one unit
        // share a single pending entry.
        if (player == nullptr) {
            m_Pending.insert(adUnitId);
            return;
        }
    }
    // With a creative the ad loads, or fails to, at once (the probe runs without the lock).
    std::string why;
    const bool loaded =
        !movie.empty() ? player->Probe(movie, why) : (why = "no movie is configured", false);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (loaded) {
            m_Loaded.insert(adUnitId);
            // A repeated load overwrites the stamp, so the lifetime starts anew. The clock runs
            // under the lock here and in Poll, so it must not call back into the kit.
            m_LoadedAt[adUnitId] = m_Clock ? m_Clock() : 0.0;
            m_LoadFailure.clear();
        } else {
            m_LoadFailure = why;
            m_Calls.push_back("nofill " + adUnitId);
        }
    }
    CallDelegate([&](MoPubKitDelegate& d) {
        if (loaded)
            d.InterstitialDidLoad(adUnitId);
        else
            d.InterstitialDidFailToLoad(adUnitId);
    });
}

bool MoPubKit::ShowInterstitial(const std::string& adUnitId) {
    bool creative = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back("show " + adUnitId);
        creative = m_Player != nullptr;
        if (!creative) {
            // In the scripted case a unit that is not loaded just gives false, with no message to
            // the delegate.
            if (m_Loaded.erase(adUnitId) == 0)
                return false;
            m_Shown.insert(adUnitId);
            return true;
        }
    }
    Poll(); // an ad whose time is over expires before it could be shown
    return ShowCreative(adUnitId);
}

bool MoPubKit::ShowCreative(const std::string& adUnitId) {
    AdMoviePlayer* player = nullptr;
    std::string movie;
    bool loaded = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        player = m_Player;
        movie = m_Movie;
        // Taken out of both the loaded set and the time stamps, so that Poll cannot expire an ad
        // that is on screen.
        loaded = m_Loaded.erase(adUnitId) != 0;
        m_LoadedAt.erase(adUnitId);
        if (loaded)
            m_Shown.insert(adUnitId);
    }
    // A shown ad closes once, whether its movie ends or a test closes it first.
    const auto close = [this, adUnitId, loaded](const char* how) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // The entry in the shown set is the right to close the ad. If Dismiss took it first,
            // the movie's end finds nothing and stays silent. A unit that was never loaded has no
            // entry, yet still goes on to report its closing.
            if (m_Shown.erase(adUnitId) == 0 && loaded)
                return;
            m_Calls.push_back("closed " + adUnitId + " " + how);
        }
        CallDelegate([&](MoPubKitDelegate& d) { d.InterstitialDidDismiss(adUnitId); });
    };
    // A unit that is not loaded never reaches the player and takes the failure path below.
    const bool started = loaded && player->Play(movie, [this, adUnitId, close](AdMovieEnd end) {
        if (end == AdMovieEnd::Failed)
            CallDelegate([&](MoPubKitDelegate& d) { d.AdViewDidFailToLoad(adUnitId); });
        close(end == AdMovieEnd::Completed ? "completed"
              : end == AdMovieEnd::Skipped ? "skipped"
                                           : "failed");
    });
    if (started) {
        CallDelegate([&](MoPubKitDelegate& d) { d.AdViewDidLoad(adUnitId); });
        return true;
    }
    // Nothing to show (never loaded, expired, or the movie cannot start): the view failed, and
    // the ad closes at once.
    CallDelegate([&](MoPubKitDelegate& d) { d.AdViewDidFailToLoad(adUnitId); });
    // For a unit that was not loaded the delegate gets the failed view, then the dismissal, and
    // the log gains "closed unit unloaded".
    close(loaded ? "unplayable" : "unloaded");
    return false;
}

// The lifetime must be above zero for an ad to be shown, because ShowInterstitial polls first and
// an age of 0 already reaches a lifetime of 0. Ads loaded earlier keep their stamps and are
// measured by the new lifetime and clock.
void MoPubKit::SetCreative(AdMoviePlayer* player, std::string movie, double lifetimeSeconds,
                           std::function<double()> clock) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Player = player;
    m_Movie = std::move(movie);
    m_Lifetime = lifetimeSeconds;
    m_Clock = std::move(clock);
}

bool MoPubKit::Poll() {
    std::vector<std::string> expired;
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Player == nullptr)
            return false;
        // Without a clock both the stamp and the present are 0, so an ad does not age.
        const double now = m_Clock ? m_Clock() : 0.0;
        for (auto it = m_LoadedAt.begin(); it != m_LoadedAt.end();) {
            // The limit itself counts as over: loaded at 10 with a lifetime of 30, an ad still
            // waits at 39 and expires at 40.
            if (now - it->second >= m_Lifetime) {
                // Copied before the erase below destroys the key. The messages wait until the lock
                // is released, so a delegate may request the unit again from inside one.
                expired.push_back(it->first);
                m_Loaded.erase(it->first);
                m_Calls.push_back("expired " + it->first);
                it = m_LoadedAt.erase(it);
            } else {
                ++it;
            }
        }
        waiting = !m_LoadedAt.empty();
    }
    for (const std::string& unit : expired)
        CallDelegate([&](MoPubKitDelegate& d) { d.InterstitialDidExpire(unit); });
    return waiting;
}

std::string MoPubKit::LoadFailure() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LoadFailure;
}

void MoPubKit::ReportApplicationOpen(const std::string& appId) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("open " + appId);
}

void MoPubKit::SetCallbackThread(CallbackThread thread) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Thread = thread;
}

// Only requests made without a player are pending, so others give false. No load time is stamped,
// and Poll therefore never expires an ad loaded this way.
bool MoPubKit::CompleteLoad(const std::string& adUnitId, bool loaded) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Pending.erase(adUnitId) == 0)
            return false;
        if (loaded)
            m_Loaded.insert(adUnitId);
    }
    CallDelegate([&](MoPubKitDelegate& d) {
        if (loaded)
            d.InterstitialDidLoad(adUnitId);
        else
            d.InterstitialDidFailToLoad(adUnitId);
    });
    return true;
}

// Does not stop a movie that is still playing; it removes the shown entry, so the movie's end
// sends no second dismissal.
bool MoPubKit::Dismiss(const std::string& adUnitId) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Shown.erase(adUnitId) == 0)
            return false;
    }
    CallDelegate([&](MoPubKitDelegate& d) { d.InterstitialDidDismiss(adUnitId); });
    return true;
}

std::vector<std::string> MoPubKit::Calls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::vector<std::string> MoPubKit::DelegateThreads() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_DelegateThreads;
}

// Emptying the shown set also silences the closing of a loaded ad whose movie is still playing.
void MoPubKit::Reset() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = nullptr;
    m_Thread = CallbackThread::Caller;
    m_Pending.clear();
    m_Loaded.clear();
    m_Shown.clear();
    m_Player = nullptr;
    m_Movie.clear();
    m_Lifetime = 0;
    m_Clock = nullptr;
    m_LoadedAt.clear();
    m_LoadFailure.clear();
    m_Calls.clear();
    m_DelegateThreads.clear();
}

MoPubKit& GetMoPubKit() {
    static MoPubKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::AdKits
