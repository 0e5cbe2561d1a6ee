// The platform web request: the engine's WWW over one web connection (WWWConnection.h). The
// connection reports on the main thread; the request keeps the response headers, the error
// text, the time estimate and upload progress, and answers the engine's questions from what
// it received. Downloads in the web-stream format are fed chunk by chunk to the WWW base's
// stream decoder. The application module installs iPhoneWWWBackend in the WWWBackend slot, so
// every WWW::Create of the player makes one of these.
#pragma once

#include "AssetBundles/WWW.h"
#include "Classes/Ondra/WWWConnection.h"

#include <cstdint>
#include <string>

class iPhoneWWW final : public WWW, public WebRequestReports {
public:
    // Opens the connection at once: a POST when the body is non-null and not empty, else a
    // GET. Without valid headers no connection opens and the request is done with an error.
    static iPhoneWWW* Create(const std::string& url, const uint8_t* body, int bodyLength,
                             const HeaderMap& headers, bool cacheDownload, int cacheVersion,
                             uint32_t expectedCrc, bool headersValid = true);

    // WWW
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override;
    size_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return m_Done ? 0.0 : m_SecondsLeft; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    std::string GetUrl() override;
    std::string GetResponseHeaders() override { return m_HeaderText; }
    bool IsReadyToRead() override { return m_Done; }
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    bool IsDownloadingDone() override { return m_Done; }

    // The expected length when the response gave one, else the size the stream header
    // announced, else 0.
    uint32_t ExpectedTotalSize();

    // WebRequestReports (main thread, from the connection)
    void OnResponse(int status, int expectedLength, const char* headers) override;
    void OnStatusError(int status, const char* text) override;
    void OnData(size_t received, int expectedLength) override;
    void OnFailure(const char* description) override;
    void OnFinished() override;
    void OnUploadProgress(int64_t written, int64_t expected) override;

private:
    iPhoneWWW(bool cacheDownload, int cacheVersion, uint32_t expectedCrc);
    ~iPhoneWWW() override;
    void StartConnection(const std::string& url, const uint8_t* body, int bodyLength,
                         const HeaderMap& headers);

    WWWConnection* m_Connection = nullptr;
    std::string m_HeaderText;
    std::string m_ErrorText;
    double m_StartTime = 0.0;
    double m_SecondsLeft = 0.0;
    double m_UploadProgress = 0.0;
    uint32_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
    bool m_AbortFed = false;
};

class iPhoneWWWBackend final : public WWWBackend {
public:
    WWW* Create(const std::string& url, const uint8_t* body, int bodyLength,
                const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                uint32_t expectedCrc, bool headersValid) override;
};
iPhoneWWWBackend& GetPlatformWWWBackend();

// Seconds still to go for `received` of `expected` bytes begun at `startTime` (engine clock):
// the engine's EstimateRemainingDownloadTime (elapsed time at least 0.1 s); 0 while nothing or
// everything arrived.
double EstimateTimeLeft(size_t received, uint32_t expected, double startTime, double now);
