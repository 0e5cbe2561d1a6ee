/*
 * Keeps an ad service's state in memory behind one mutex, which is released before the player or
 * the delegate is called. A fetch puts an ad space into the ready set, and a display takes it out
 * again and asks the delegate for leave. With a player set, the display then starts the movie,
 * whose end comes back through the same FinishVideo and Dismiss that tests call by hand. Fetches,
 * displays and their outcomes leave lines in one log, in the order they happened.
 */
#include "AdKits/FlurryKit.h"

#include <sstream>
#include <thread>
#include <utility>

namespace Tarnwick::Platform::AdKits {
namespace {

// A thread id turns into text through a stream; the text serves only to tell threads apart.
std::string ThreadName() {
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}

// Position first, then size: {0, 0, 320, 480} gives "0x0+320x480". A stream drops the zeros that
// std::to_string would add to a float ("320.000000").
std::string Format(Rect r) {
    std::ostringstream out;
    out << r.x << "x" << r.y << "+" << r.width << "x" << r.height;
    return out.str();
}

} // namespace

// The delegate is called without the kit's lock, so that it may call back into the kit; a kit
// thread is joined before the call returns, so a test sees its effects at once.
template <class Call> void FlurryKit::CallDelegate(Call call) {
    FlurryAdDelegate* delegate = nullptr;
    CallbackThread where = CallbackThread::Caller;
    {
        // Both values are copied under one lock, so they belong to the same moment.
        std::lock_guard<std::mutex> lock(m_Mutex);
        delegate = m_Delegate;
        where = m_Thread;
    }
    if (!delegate)
        return;
    auto run = [this, delegate, &call] {
        {
            // Recorded before the call, so a delegate that reads the list finds its own thread in
            // it. The inner scope ends first because the mutex is not recursive.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_DelegateThreads.push_back(ThreadName());
        }
        call(*delegate);
    };
    if (where == CallbackThread::Caller) {
        run();
        return;
    }
    std::thread kitThread(run);
    // Callers pass lambdas that refer to their own locals, so those must live until the call is
    // over. A delegate must therefore not wait for the calling thread.
    kitThread.join();
}

void FlurryKit::StartSession(const std::string& apiKey) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SessionKey = apiKey;
    m_Calls.push_back("session");
}

void FlurryKit::InitializeAds(const std::string& rootViewController) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("initialize " + rootViewController);
}

// Null switches the messages off. The pointer is not owned, so the delegate must be unset before
// it is destroyed.
void FlurryKit::SetAdDelegate(FlurryAdDelegate* delegate) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = delegate;
}

void FlurryKit::FetchAd(const std::string& adSpace, Rect frame, std::int32_t size) {
    AdMoviePlayer* player = nullptr;
    std::string movie;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        player = m_Player;
        movie = m_Movie;
    }
    // The creative is probed without the lock: opening a movie takes a while.
    std::string why;
    // Without a player every ad counts as playable. An empty movie name fails without a probe: the
    // comma expression stores the reason and yields false.
    const bool playable =
        player == nullptr || (!movie.empty() ? player->Probe(movie, why)
                                             : (why = "no movie is configured for the ad", false));
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("fetch " + adSpace + " " + std::to_string(size) + " " + Format(frame));
    if (!m_Fills || !playable) {
        // The movie's own reason wins: an unplayable movie reports it even while fills are off.
        m_NoFill = playable ? "no ad to fill" : why;
        m_Calls.push_back("nofill " + adSpace);
        return;
    }
    m_NoFill.clear();
    // A set, so two fetches of one space still make one ad, used up by one display.
    m_Ready.insert(adSpace);
}

void FlurryKit::SetCreative(AdMoviePlayer* player, std::string movie) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Player = player;
    m_Movie = std::move(movie);
}

std::string FlurryKit::NoFillReason() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_NoFill;
}

// The video plays to its end (the reward, then the dismissal) or not (the dismissal alone).
void FlurryKit::PlayCreative(const std::string& adSpace) {
    AdMoviePlayer* player = nullptr;
    std::string movie;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        player = m_Player;
        movie = m_Movie;
    }
    // The callback may run long after this function has returned, so it holds its own copy of the
    // space name.
    const bool started = player->Play(movie, [this, adSpace](AdMovieEnd end) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Calls.push_back("played " + adSpace + " " +
                              (end == AdMovieEnd::Completed ? "completed"
                               : end == AdMovieEnd::Skipped ? "skipped"
                                                            : "failed"));
        }
        // The reward has to reach the delegate before the dismissal.
        if (end == AdMovieEnd::Completed)
            FinishVideo(adSpace);
        Dismiss(adSpace, true);
    });
    // Play never calls back after returning false, so the dismissal below is the only one.
    if (started)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back("unplayable " + adSpace);
    }
    Dismiss(adSpace, true);
}

bool FlurryKit::IsAdReady(const std::string& adSpace) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ready.count(adSpace) != 0;
}

void FlurryKit::DisplayAd(const std::string& adSpace, const std::string& view,
                          const std::string& viewController) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The erase both tests for the ad and uses it up. A refused ad is gone too, and the space
        // needs a new fetch.
        if (m_Ready.erase(adSpace) == 0)
            return;
        m_Calls.push_back("display " + adSpace + " " + view + " " + viewController);
    }
    // Stays false when no delegate is set, so such an ad is logged as refused.
    bool shown = false;
    CallDelegate([&](FlurryAdDelegate& d) { shown = d.ShouldDisplayAd(adSpace, true); });
    bool creative = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!shown)
            m_Calls.push_back("refused " + adSpace);
        creative = m_Player != nullptr;
    }
    if (shown && creative)
        PlayCreative(adSpace);
}

void FlurryKit::SetUserCookies(const std::map<std::string, std::string>& cookies) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaces the earlier cookies as a whole; nothing is merged.
    m_Cookies = cookies;
    m_Calls.push_back("cookies");
}

Rect FlurryKit::MainScreenBounds() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Screen;
}

void FlurryKit::SetCallbackThread(CallbackThread thread) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Thread = thread;
}

void FlurryKit::SetFills(bool fills) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Fills = fills;
}

void FlurryKit::SetMainScreen(Rect bounds) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Screen = bounds;
}

// Does not check that the space was displayed; the message goes out for whatever name is given.
void FlurryKit::FinishVideo(const std::string& adSpace) {
    CallDelegate([&](FlurryAdDelegate& d) { d.VideoDidFinish(adSpace); });
}

void FlurryKit::Dismiss(const std::string& adSpace, bool fullScreen) {
    CallDelegate([&](FlurryAdDelegate& d) { d.DidDismissAd(adSpace, fullScreen); });
}

std::vector<std::string> FlurryKit::Calls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::string FlurryKit::SessionKey() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SessionKey;
}

std::map<std::string, std::string> FlurryKit::UserCookies() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Cookies;
}

std::vector<std::string> FlurryKit::DelegateThreads() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_DelegateThreads;
}

// The kit lives as long as the process, so state would leak from one test to the next. The values
// repeat the initialisers in the class, and a new field needs both. A movie already playing is not
// stopped, and its end still adds a "played" line.
void FlurryKit::Reset() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = nullptr;
    m_Thread = CallbackThread::Caller;
    m_Fills = true;
    m_Player = nullptr;
    m_Movie.clear();
    m_NoFill.clear();
    m_Screen = Rect{0, 0, 320, 480};
    m_SessionKey.clear();
    m_Ready.clear();
    m_Cookies.clear();
    m_Calls.clear();
    m_DelegateThreads.clear();
}

FlurryKit& GetFlurryKit() {
    static FlurryKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::AdKits
