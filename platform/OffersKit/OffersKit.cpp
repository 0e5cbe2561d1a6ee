/*
 * Plays the offers service in memory: requests receive identifiers, and outcomes travel back to
 * one listener. With a player and a post function set, a sent request waits in a map until its
 * posted turn, when Present either fails it or starts the movie, whose end dismisses it. Without
 * them a request stays open until Fail or Dismiss is called from outside. The call list records
 * both directions in order.
 */
#include "OffersKit/OffersKit.h"

namespace Tarnwick::Platform::Offers {

// The keys are the service's credentials: only whether they were given is recorded.
void OffersKit::Open(const std::string& token, const std::string& secret) {
    m_Calls.push_back(std::string("open") +
                      (token.empty() || secret.empty() ? " without keys" : ""));
}

// An unsent request uses up no identifier: after #1, a suppressed placement returns 0 and the next
// one sent is #2.
std::int32_t OffersKit::SendContentRequest(const std::string& placement, bool overlay) {
    if (!m_Online || m_Suppressed.count(placement) != 0) {
        m_Calls.push_back("request " + placement + " not sent");
        return 0;
    }
    const std::int32_t id = m_NextId++;
    m_Calls.push_back("request " + placement + (overlay ? " overlay" : "") + " #" +
                      std::to_string(id));
    if (m_Player != nullptr && m_Post) {
        // Answered after the caller has the identifier.
        m_Waiting[id] = placement;
        // The task carries only the identifier and looks the request up when it runs, so removing
        // the map entry is enough to call it off.
        m_Post([this, id] { Present(id); });
    }
    return id;
}

// Tells the listener nothing; the answer to a cancel is sent separately through AnswerCancel. A
// request already presented has left the map, so its movie plays on.
void OffersKit::CancelRequest(std::int32_t id) {
    m_Calls.push_back("cancel #" + std::to_string(id));
    m_Waiting.erase(id);
}

void OffersKit::SetContent(AdKits::AdMoviePlayer* player, std::string movie, Post post) {
    m_Player = player;
    m_Movie = std::move(movie);
    m_Post = std::move(post);
    // Requests sent under the earlier content are dropped without a message to the listener; their
    // posted tasks will find no entry.
    m_Waiting.clear();
}

void OffersKit::Present(std::int32_t id) {
    const auto waiting = m_Waiting.find(id);
    if (waiting == m_Waiting.end() || m_Player == nullptr)
        return; // cancelled, or the content was taken away
    // Copied out because erasing the entry destroys the string, and the failure texts below still
    // need it.
    const std::string placement = waiting->second;
    m_Waiting.erase(waiting);
    std::string why;
    if (m_Movie.empty())
        why = "no content is configured";
    else if (!m_Player->Probe(m_Movie, why))
        why = "the content cannot be shown: " + why;
    // `why` doubles as the failure flag. The prefix added after a refused Probe keeps it non-empty
    // even if the player gave no reason.
    if (!why.empty()) {
        m_Calls.push_back("no content #" + std::to_string(id));
        Fail(id, kNoContentCode, "No content for placement " + placement + ": " + why);
        return;
    }
    // The callback runs when the movie ends, and all three endings lead to the same Dismissed
    // message; only the recorded text tells them apart.
    const bool started = m_Player->Play(m_Movie, [this, id](AdKits::AdMovieEnd end) {
        // Once displayed the unit is dismissed however its movie ended.
        m_Calls.push_back("dismissed #" + std::to_string(id) +
                          (end == AdKits::AdMovieEnd::Completed ? " completed"
                           : end == AdKits::AdMovieEnd::Skipped ? " skipped"
                                                                : " failed"));
        Dismiss(id);
    });
    // A refused Play is reported with the same code as missing content, so a listener can
    // distinguish the two only by the text.
    if (!started) {
        m_Calls.push_back("busy #" + std::to_string(id));
        Fail(id, kNoContentCode,
             "No content for placement " + placement + ": the screen is showing other content");
        return;
    }
    // The movie starts on a later turn: the unit is about to display.
    m_Calls.push_back("display #" + std::to_string(id));
    if (m_Listener)
        m_Listener->WillDisplay(id);
}

void OffersKit::TrackPurchase(const std::string& productId, std::int32_t quantity,
                              std::int32_t result) {
    m_Calls.push_back("track " + productId + " x" + std::to_string(quantity) + " result " +
                      std::to_string(result));
}

void OffersKit::ResolvePurchase(std::int32_t result) {
    m_Calls.push_back("resolve " + std::to_string(result));
}

void OffersKit::OpenURL(const std::string& url) {
    m_Calls.push_back("open url " + url);
}

// Draws from the same counter as the content requests, so the two kinds of identifier never
// coincide: a request #1 followed by a registration gives 2. Offline the call is still recorded
// but returns 0.
std::int32_t OffersKit::RegisterContent(const std::string& contentId) {
    m_Calls.push_back("content " + contentId);
    return m_Online ? m_NextId++ : 0;
}

void OffersKit::SetPushRegistration(bool on) {
    m_Calls.push_back(on ? "push on" : "push off");
}

void OffersKit::Log(const std::string& line) {
    m_Log.push_back(line);
}

void OffersKit::Fail(std::int32_t id, std::int32_t code, const std::string& text) {
    if (m_Listener)
        m_Listener->RequestFailed(id, code, text);
}
void OffersKit::Dismiss(std::int32_t id) {
    if (m_Listener)
        m_Listener->Dismissed(id);
}
void OffersKit::AnswerCancel(std::int32_t id, bool succeeded) {
    if (m_Listener)
        m_Listener->CancelAnswered(id, succeeded);
}
void OffersKit::PresentPurchase(std::int32_t id, const std::string& productId) {
    if (m_Listener)
        m_Listener->Purchase(id, productId);
}
void OffersKit::GiveReward(std::int32_t id, const std::string& name, std::int32_t quantity) {
    if (m_Listener)
        m_Listener->Reward(id, name, quantity);
}
// Returns the listener's own verdict on whether it handled the push, and false when no listener is
// set.
bool OffersKit::PushUrl(const std::string& url) {
    return m_Listener && m_Listener->OpenUrl(url);
}
bool OffersKit::PushContent(const std::string& contentId) {
    return m_Listener && m_Listener->OpenContent(contentId);
}

// Clears the listener, the content and the waiting requests along with the records, and
// identifiers start again at 1. A listener or player needed afterwards has to be set again.
void OffersKit::Reset() {
    *this = OffersKit();
}

// Created on first use and shared by all callers, so state set in one test stays until Reset.
OffersKit& GetOffersKit() {
    static OffersKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::Offers
