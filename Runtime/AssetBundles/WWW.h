#pragma once
// The engine's web request: one download of a URL (a POST when it has a body) with request
// headers. The base recognises a download that begins with a web-stream header and hands its
// bytes, while they arrive, to a WebStreamData that decodes them on its own thread; it gives
// the asset bundle of a finished download; it is shared through an atomic reference count.
// The transfer itself is the subclass's (CurlWWW: libcurl, polled on the main thread).

#include "WebStreams/UrlRedaction.h"
#include "seams/ServiceSlot.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class AssetBundle;
class Object;
class WebStreamData;

class WWW {
public:
    using HeaderMap = std::map<std::string, std::string>;

    // Makes the platform request, which starts the transfer at once. "http…" URLs get the
    // "X-Ondra-Version" header. Header names or values holding CR, LF or NUL are refused:
    // the request then carries an error and transfers nothing.
    static WWW* Create(const char* url, const uint8_t* body, int bodyLength,
                       const HeaderMap& headers, bool cacheDownload, int cacheVersion,
                       uint32_t expectedCrc);

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error.
    virtual const char* GetError() = 0;
    virtual void SetError(const std::string& error) { m_Error = error; }
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return std::string(); }
    virtual bool IsReadyToRead() = 0;
    virtual void BlockUntilDone() = 0;
    virtual int GetSecurityPolicy() { return 1; }
    virtual int GetType() = 0;
    virtual WebStreamData* GetStreamData() { return m_StreamData; }
    virtual bool IsCaching();
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    virtual bool IsDownloadingDone() = 0;

    void Retain();
    void Release();
    bool IsDone();
    // Called by the subclass whenever bytes arrived and once more when the transfer ended.
    void ProcessStreamData(bool ended);
    uint32_t GetStreamFileSize();
    AssetBundle* GetAssetBundle();
    // Lets a coroutine of the object wait: `resume` (object, user data) runs in the delayed-call
    // passes after Update and LateUpdate once the request is done, from the next frame on;
    // `cleanup` (user data) runs when the wait ends or the object goes. The wait holds a
    // reference on the request.
    void SetCoroutineCallback(void (*resume)(Object*, void*), Object* object, void* userData,
                              void (*cleanup)(void*));
    // The delayed call through which such a wait polls its request; cancelling it for an object
    // ends the object's waits (each runs its clean-up).
    static void WaitForRequest(Object* object, void* userData);
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

protected:
    WWW(bool cacheDownload, int cacheVersion, uint32_t expectedCrc)
        : m_CacheDownload(cacheDownload), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc) {
    }

    WebStreamData* m_StreamData = nullptr;
    bool m_StreamChecked = false;
    uint32_t m_BytesFed = 0;
    std::string m_Error;
    bool m_CacheDownload = false;
    int m_CacheVersion = 0;
    uint32_t m_ExpectedCrc = 0;
    int m_ThreadPriority = 2;

private:
    std::atomic<int> m_ReferenceCount{1};
};

// The platform side of requests: makes the request object that transfers the URL. Linux
// builds use libcurl (CurlWWW); tests install a scripted stand-in (ScriptedWWW.h).
class WWWBackend {
public:
    virtual ~WWWBackend() = default;
    // `headers` are prepared (version header added); without `headersValid` the request must
    // end at once with an error and transfer nothing.
    virtual WWW* Create(const std::string& url, const uint8_t* body, int bodyLength,
                        const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                        uint32_t expectedCrc, bool headersValid) = 0;
};

class CurlWWWBackend : public WWWBackend {
public:
    WWW* Create(const std::string& url, const uint8_t* body, int bodyLength,
                const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                uint32_t expectedCrc, bool headersValid) override;
};

ServiceSlot<WWWBackend>& WWWBackendSlot();

// The header map a request sends: "X-Ondra-Version" set for "http…" URLs. False when a name
// or value holds CR, LF or NUL (header injection).
bool PrepareRequestHeaders(const std::string& url, const WWW::HeaderMap& headers,
                           WWW::HeaderMap& out);
