// Stand-in for the offers and cross-promotion SDK's service: content requests get increasing
// identifiers, or 0 when no request was sent (offline, or a suppressed placement); tests end
// requests (dismissed, failed, cancel answered) and send rewards, purchases and pushes, which
// reach the listener on the calling (main) thread. Every call is recorded.
// With content (a movie and the player that shows it) a sent request is answered on a later
// turn of the main thread: the content unit is about to display (the will-display message),
// plays the movie and is dismissed when it ends or is skipped; a movie that cannot be played
// fails the request with its reason, and a request cancelled before its turn shows nothing.
#pragma once

#include "AdKits/AdMovie.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Platform::Offers {

class OffersListener {
public:
    virtual ~OffersListener() = default;
    virtual void RequestFailed(std::int32_t id, std::int32_t code, const std::string& text) = 0;
    virtual void Dismissed(std::int32_t id) = 0;
    // The content unit of the request is about to display.
    virtual void WillDisplay(std::int32_t) {}
    virtual void CancelAnswered(std::int32_t id, bool succeeded) = 0;
    virtual void Purchase(std::int32_t id, const std::string& productId) = 0;
    virtual void Reward(std::int32_t id, const std::string& name, std::int32_t quantity) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual bool OpenContent(const std::string& contentId) = 0;
};

class OffersKit {
public:
    void SetListener(OffersListener* listener) { m_Listener = listener; }
    void Open(const std::string& token, const std::string& secret);
    std::int32_t SendContentRequest(const std::string& placement, bool overlay);
    void CancelRequest(std::int32_t id);
    void TrackPurchase(const std::string& productId, std::int32_t quantity, std::int32_t result);
    void ResolvePurchase(std::int32_t result);
    std::string Badge() const { return m_Badge; }
    void OpenURL(const std::string& url);
    std::int32_t RegisterContent(const std::string& contentId);
    void SetPushRegistration(bool on);
    void Log(const std::string& line);

    // The content every placement shows (null player: none, the kit is scripted); `post` runs a
    // task on a later turn of the main thread.
    using Post = std::function<void(std::function<void()>)>;
    void SetContent(AdKits::AdMoviePlayer* player, std::string movie, Post post);
    // The error code of a request whose content cannot be shown.
    static constexpr std::int32_t kNoContentCode = 404;

    // Scripting for tests.
    void SetOnline(bool online) { m_Online = online; }
    void Suppress(const std::string& placement) { m_Suppressed.insert(placement); }
    void SetBadge(std::string badge) { m_Badge = std::move(badge); }
    void Fail(std::int32_t id, std::int32_t code, const std::string& text);
    void Dismiss(std::int32_t id);
    void AnswerCancel(std::int32_t id, bool succeeded);
    void PresentPurchase(std::int32_t id, const std::string& productId);
    void GiveReward(std::int32_t id, const std::string& name, std::int32_t quantity);
    bool PushUrl(const std::string& url);
    bool PushContent(const std::string& contentId);
    const std::vector<std::string>& Calls() const { return m_Calls; }
    const std::vector<std::string>& LogLines() const { return m_Log; }
    void Reset();

private:
    void Present(std::int32_t id);

    OffersListener* m_Listener = nullptr;
    AdKits::AdMoviePlayer* m_Player = nullptr;
    std::string m_Movie;
    Post m_Post;
    // Sent requests waiting for their content, by identifier.
    std::map<std::int32_t, std::string> m_Waiting;
    bool m_Online = true;
    std::set<std::string> m_Suppressed;
    std::string m_Badge;
    std::int32_t m_NextId = 1;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Log;
};

OffersKit& GetOffersKit();

} // namespace Tarnwick::Platform::Offers
