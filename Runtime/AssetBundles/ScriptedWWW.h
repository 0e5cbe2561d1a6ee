#pragma once
// A request stand-in that plays a script instead of transferring: the response bytes arrive
// in chosen pieces (one piece per step), with a declared length and response headers, and
// the transfer ends with success, an error, or a break after some bytes. Every piece goes
// through the web-stream recognition of the WWW base exactly as received bytes do, so tests
// can watch decoding while bytes arrive. Installed through the WWWBackend slot, so
// WWW::Create (and the cached request's downloads) make scripted requests.

#include "AssetBundles/WWW.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WWWScript {
    std::vector<uint8_t> body;
    // Piece sizes, used in turn; the last repeats. Empty: the whole body in one piece.
    std::vector<size_t> pieces;
    // The length announced by the response; 0: unknown (progress then follows the stream).
    size_t declaredLength = 0;
    std::string responseHeaders;
    // Ends the transfer with this error once `breakAfter` bytes were delivered (the whole body
    // when breakAfter is larger). Empty: the transfer succeeds.
    std::string error;
    size_t breakAfter = SIZE_MAX;
};

class ScriptedWWW : public WWW {
public:
    ScriptedWWW(const std::string& url, const WWWScript& script, bool cacheDownload,
                int cacheVersion, uint32_t expectedCrc);
    ~ScriptedWWW() override;

    const uint8_t* GetData() override { return m_Data.data(); }
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    std::string GetUrl() override { return m_Url; }
    std::string GetResponseHeaders() override { return m_Script.responseHeaders; }
    bool IsReadyToRead() override { return m_Ended; }
    // Plays the rest of the script, then waits for the stream's decompression thread.
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    bool IsDownloadingDone() override { return m_Ended; }

    // Delivers the next piece (or ends the transfer); false once ended.
    bool Step();
    bool HasEnded() const { return m_Ended; }

private:
    std::string m_Url;
    WWWScript m_Script;
    std::vector<uint8_t> m_Data;
    size_t m_PieceIndex = 0;
    bool m_Ended = false;
};

// Makes scripted requests: the script of a URL when one was given, else a request that ends
// at once with the error "Couldn't resolve host".
class ScriptedWWWBackend : public WWWBackend {
public:
    WWW* Create(const std::string& url, const uint8_t* body, int bodyLength,
                const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                uint32_t expectedCrc, bool headersValid) override;
    void SetScript(const std::string& url, const WWWScript& script) { m_Scripts[url] = script; }
    // Requests made per URL, and the headers of the last one.
    int GetRequestCount(const std::string& url) const;
    WWW::HeaderMap GetLastHeaders() const { return m_LastHeaders; }

private:
    std::map<std::string, WWWScript> m_Scripts;
    std::map<std::string, int> m_Requests;
    WWW::HeaderMap m_LastHeaders;
};

// One step of every live scripted request (the stand-in of the per-frame transfer poll).
void PollScriptedRequests();
