#pragma once
// The request of Linux builds: one libcurl easy transfer in a multi handle shared by all
// requests, driven on the main thread by PollCurlRequests (once per frame, or by a blocking
// wait). Received bytes feed the web-stream recognition of the WWW base as they arrive.

#include "AssetBundles/WWW.h"

#include <vector>

class CurlWWW : public WWW {
public:
    // Without valid headers no transfer starts and the request ends at once with an error.
    CurlWWW(const std::string& url, const uint8_t* body, int bodyLength, const HeaderMap& headers,
            bool cacheDownload, int cacheVersion, uint32_t expectedCrc, bool headersValid);
    ~CurlWWW() override;

    const uint8_t* GetData() override { return m_Data.data(); }
    const uint8_t* GetPartialData() override { return m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() override { return m_Data.size(); }
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override { return m_Error.empty() ? nullptr : m_Error.c_str(); }
    std::string GetUrl() override { return m_Url; }
    std::string GetResponseHeaders() override { return m_ResponseHeaders; }
    bool IsReadyToRead() override { return m_Ended; }
    void BlockUntilDone() override;
    int GetType() override { return 1; }
    bool IsDownloadingDone() override { return m_Ended; }

    // Called by the transfer callbacks.
    void Received(const char* data, size_t length);
    void ReceivedHeader(const char* data, size_t length);
    void Ended(int result);

private:
    void Detach();

    std::string m_Url;
    std::vector<uint8_t> m_Body;
    std::vector<uint8_t> m_Data;
    std::string m_ResponseHeaders;
    void* m_Easy = nullptr;
    void* m_HeaderList = nullptr;
    bool m_Ended = false;
    double m_StartTime = 0.0;
};

// Runs every active transfer as far as it can without waiting; main thread.
void PollCurlRequests();
// Number of transfers still running.
int GetActiveCurlRequestCount();
