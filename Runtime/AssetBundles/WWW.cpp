/*
 * Makes requests through the installed backend and carries what they share: header checks, stream
 * decoding, reference counting, bundle access and coroutine waits. ProcessStreamData looks for a
 * web-stream header in the received bytes; once one is complete, it creates a WebStreamData and
 * feeds it each new tail of the buffer. From then on IsDone follows the stream instead of the bare
 * transfer. A coroutine wait polls IsDone through the delayed-call manager and keeps a reference
 * on the request until EndWait drops it.
 */
#include "AssetBundles/WWW.h"

#include "AssetBundles/AssetBundleLoading.h"
#include "AssetBundles/CurlWWW.h"
#include "AssetBundles/WWWCached.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Player/Player.h"
#include "Scene/DelayedCallManager.h"
#include "WebStreams/WebStreamData.h"
#include "WebStreams/WebStreamHeader.h"

bool PrepareRequestHeaders(const std::string& url, const WWW::HeaderMap& headers,
                           WWW::HeaderMap& out) {
    auto unsafe = [](const std::string& text) {
        // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
        // string would end at it and only CR and LF would be found.
        return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    };
    out.clear();
    for (const auto& [name, value] : headers) {
        // Pairs are copied in key order up to the first bad one, so after a refusal `out` is only
        // partly filled and the caller must go by the result.
        if (name.empty() || unsafe(name) || unsafe(value))
            return false;
        out[name] = value;
    }
    if (url.size() >= 4 && url.compare(0, 4, "http") == 0)
        out["X-Ondra-Version"] = kPlayerEngineVersion;
    return true;
}

WWW* WWW::Create(const char* url, const uint8_t* body, int bodyLength, const HeaderMap& headers,
                 bool cacheDownload, int cacheVersion, uint32_t expectedCrc) {
    const std::string target = url != nullptr ? url : "";
    HeaderMap prepared;
    const bool headersValid = PrepareRequestHeaders(target, headers, prepared);
    // Refused headers do not stop the creation: the flag goes to the backend, so the caller still
    // gets a request object that can report the error.
    return WWWBackendSlot().Get().Create(target, body, bodyLength, prepared, cacheDownload,
                                         cacheVersion, expectedCrc, headersValid);
}

WWW* CurlWWWBackend::Create(const std::string& url, const uint8_t* body, int bodyLength,
                            const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                            uint32_t expectedCrc, bool headersValid) {
    return new CurlWWW(url, body, bodyLength, headers, cacheDownload, cacheVersion, expectedCrc,
                       headersValid);
}

ONDRA_DEFINE_SERVICE_SLOT(WWWBackendSlot, WWWBackend, CurlWWWBackend)

WWW::~WWW() {
    // Drops only the request's own reference; an asset bundle opened from the stream holds another
    // and can outlive the request.
    if (m_StreamData != nullptr)
        m_StreamData->Release();
}

bool WWW::IsCaching() {
    // A stream whose cache reader gave up on its first chunk went on in memory.
    return m_CacheDownload && (m_StreamData == nullptr || m_StreamData->IsCaching());
}

void WWW::SetThreadPriority(int priority) {
    // Kept even when no stream exists yet, because ProcessStreamData applies it to the thread of
    // the stream it creates later.
    m_ThreadPriority = priority;
    if (m_StreamData != nullptr)
        m_StreamData->GetThread().SetPriority(priority);
}

void WWW::Retain() {
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void WWW::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // reference. The count starts at 1 for the creator.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

bool WWW::IsDone() {
    // With a stream, the arrival of the last byte is not the end: the decoding must finish too.
    if (m_StreamData != nullptr)
        return m_StreamData->IsDone();
    return IsDownloadingDone();
}

void WWW::ProcessStreamData(bool ended) {
    // Runs again on each call while the header is still incomplete. An invalid header settles the
    // question for good, and the download stays a plain one without a stream.
    if (!m_StreamChecked) {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const size_t size = GetPartialSize();
        WebStreamHeader header;
        const int result = data != nullptr ? ParseWebStreamHeader(header, data, data + size)
                                           : kWebStreamHeaderNeedsData;
        UnlockPartialData();
        if (result == kWebStreamHeaderInvalid) {
            m_StreamChecked = true;
        } else if (result == kWebStreamHeaderComplete) {
            // Without caching the stream gets no URL and version 0 and decodes in memory; the
            // expected CRC is passed either way.
            m_StreamData = m_CacheDownload
                               ? new WebStreamData(GetUrl(), m_CacheVersion, m_ExpectedCrc)
                               : new WebStreamData(std::string(), 0, m_ExpectedCrc);
            m_StreamData->GetThread().SetPriority(m_ThreadPriority);
            m_StreamChecked = true;
        }
    }
    if (m_StreamData != nullptr) {
        LockPartialData();
        const size_t size = GetPartialSize();
        const uint8_t* data = GetPartialData();
        // The buffer holds everything received so far and only the unseen tail is fed: with 100
        // bytes fed and 160 present, 60 go in from offset 100. Without new bytes an empty feed
        // still carries `ended`, or the stream would not learn of the end.
        if (size > m_BytesFed)
            m_StreamData->Feed(data + m_BytesFed, size - m_BytesFed, ended);
        else
            m_StreamData->Feed(nullptr, 0, ended);
        m_BytesFed = static_cast<uint32_t>(size);
        UnlockPartialData();
    }
}

uint32_t WWW::GetStreamFileSize() {
    if (m_StreamData != nullptr && m_StreamData->IsHeaderSkipped())
        return m_StreamData->GetHeader().completeFileSize;
    return 0;
}

AssetBundle* WWW::GetAssetBundle() {
    if (!IsReadyToRead())
        return nullptr;
    // The cast relies on this type number belonging to WWWCached alone. Its bundle may come from
    // the cache, where there is no stream to open.
    if (GetType() == kWWWCachedType)
        return static_cast<WWWCached*>(this)->GetCachedAssetBundle();
    // A finished transfer can still be decoding, so the stream is waited for before it is opened.
    BlockUntilDone();
    return LoadAssetBundleFromMemory(GetStreamData(), GetUrl());
}

namespace {

// One pending wait. It owns a reference on the request, and its address is its identity when it is
// cancelled.
struct WWWWait {
    WWW* request;
    void (*resume)(Object*, void*);
    void* userData;
    void (*cleanup)(void*);
};

// Waits of one object share the same delayed function, so comparing the pointers cancels this wait
// and leaves the object's others running.
int IsThisWait(void* userData, void* predicateData) {
    return userData == predicateData ? 1 : 0;
}

void EndWait(void* userData) {
    auto* wait = static_cast<WWWWait*>(userData);
    wait->request->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    delete wait;
}

// Delayed-call passes after Update and LateUpdate (2), not before the next frame (8).
constexpr int kWaitCallMode = 2 | 8;

} // namespace

void WWW::WaitForRequest(Object* object, void* userData) {
    auto* wait = static_cast<WWWWait*>(userData);
    if (!wait->request->IsDone())
        return;
    // Resume comes first because the cancellation below runs EndWait, which frees the wait;
    // nothing may touch it afterwards.
    wait->resume(object, wait->userData);
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (object != nullptr && manager != nullptr)
        manager->CancelCallDelayed(object->GetInstanceID(), &WaitForRequest, &IsThisWait, wait);
}

void WWW::SetCoroutineCallback(void (*resume)(Object*, void*), Object* object, void* userData,
                               void (*cleanup)(void*)) {
    auto* wait = new WWWWait{this, resume, userData, cleanup};
    // Taken before the manager is checked, since EndWait releases a reference on the failing path
    // as well.
    Retain();
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr) {
        ONDRA_ERROR("A web request can't be waited for before the delayed-call manager exists.");
        EndWait(wait);
        return;
    }
    manager->CallDelayed(&WaitForRequest, object != nullptr ? object->GetInstanceID() : 0, 0.0f,
                         wait, -1.0f, &EndWait, kWaitCallMode);
}
