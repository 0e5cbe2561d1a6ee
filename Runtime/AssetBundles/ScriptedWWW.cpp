/*
 * Plays back a request from a script instead of the network: each Step delivers one piece of the
 * scripted body, and a further Step ends the request. Steps come from PollScriptedRequests, which
 * visits the live list kept by the constructor and destructor, or from BlockUntilDone.
 * ScriptedWWWBackend picks the script by URL and records what was asked for.
 */
#include "AssetBundles/ScriptedWWW.h"

#include "WebStreams/WebStreamData.h"

#include <algorithm>

namespace {

std::vector<ScriptedWWW*>& LiveRequests() {
    static std::vector<ScriptedWWW*> requests;
    return requests;
}

} // namespace

ScriptedWWW::ScriptedWWW(const std::string& url, const WWWScript& script, bool cacheDownload,
                         int cacheVersion, uint32_t expectedCrc)
    : WWW(cacheDownload, cacheVersion, expectedCrc), m_Url(url), m_Script(script) {
    LiveRequests().push_back(this);
}

ScriptedWWW::~ScriptedWWW() {
    auto& live = LiveRequests();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Returns true when a piece was delivered. With a body of 10 bytes, breakAfter 7 and pieces {4,
// 2}, the steps deliver 4, 2 and 1 bytes, as the last size repeats and is cut to what remains; the
// fourth step ends the request and returns false.
bool ScriptedWWW::Step() {
    if (m_Ended)
        return false;
    const size_t limit = std::min(m_Script.body.size(), m_Script.breakAfter);
    if (m_Data.size() < limit) {
        size_t piece = limit - m_Data.size();
        if (!m_Script.pieces.empty())
            piece = m_Script.pieces[std::min(m_PieceIndex++, m_Script.pieces.size() - 1)];
        // A scripted size of 0 still delivers one byte, so BlockUntilDone cannot loop forever.
        piece = std::max<size_t>(1, std::min(piece, limit - m_Data.size()));
        m_Data.insert(m_Data.end(), m_Script.body.begin() + static_cast<ptrdiff_t>(m_Data.size()),
                      m_Script.body.begin() + static_cast<ptrdiff_t>(m_Data.size() + piece));
        ProcessStreamData(false);
        return true;
    }
    if (!m_Script.error.empty())
        SetError(m_Script.error);
    m_Ended = true;
    ProcessStreamData(true);
    return false;
}

void ScriptedWWW::Cancel() {
    if (m_Ended)
        return;
    SetError("Aborted");
    m_Ended = true;
    ProcessStreamData(true);
}

float ScriptedWWW::GetProgress() {
    if (m_Ended)
        return 1.0f;
    size_t expected = m_Script.declaredLength;
    if (expected == 0)
        expected = GetStreamFileSize();
    if (expected == 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(double(m_Data.size()) / double(expected)));
}

void ScriptedWWW::BlockUntilDone() {
    while (Step()) {
    }
    if (WebStreamData* stream = GetStreamData())
        stream->Join();
}

WWW* ScriptedWWWBackend::Create(const std::string& url, const uint8_t*, int,
                                const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                                uint32_t expectedCrc, bool headersValid) {
    ++m_Requests[url];
    m_LastHeaders = headers;
    WWWScript script;
    auto found = m_Scripts.find(url);
    if (found != m_Scripts.end())
        script = found->second;
    else
        script.error = "Couldn't resolve host";
    // Invalid headers replace the whole script, so no scripted body is delivered; the request has
    // already been counted.
    if (!headersValid) {
        script = WWWScript();
        script.error = "Invalid request header: names and values may not hold CR, LF or NUL.";
    }
    return new ScriptedWWW(url, script, cacheDownload, cacheVersion, expectedCrc);
}

int ScriptedWWWBackend::GetRequestCount(const std::string& url) const {
    auto found = m_Requests.find(url);
    return found != m_Requests.end() ? found->second : 0;
}

void PollScriptedRequests() {
    // The loop runs over a copy, because a step that leads to a new request would change the live
    // list; that request gets its first step at a later poll.
    const std::vector<ScriptedWWW*> live = LiveRequests();
    for (ScriptedWWW* request : live)
        request->Step();
}
