/*
 * Runs each request as a libcurl transfer and links libcurl's C callbacks to it through its this
 * pointer. PollCurlRequests advances the shared multi handle, which calls Received and
 * ReceivedHeader as data comes, then collects finished transfers and passes their results to
 * Ended. The end is recorded in m_Ended, whether it comes from a result, from Cancel or from a
 * constructor that could not start a transfer.
 */
#include "AssetBundles/CurlWWW.h"

#include "Core/Log/FormatString.h"
#include "WebStreams/WebStreamData.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>

namespace {

struct CurlMulti {
    CurlMulti() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~CurlMulti() {
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    CURLM* multi = nullptr;
    int running = 0;
};

CurlMulti& Multi() {
    static CurlMulti multi;
    return multi;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reporting fewer bytes than were offered would make libcurl abort the transfer, so the full size
// is returned.
size_t WriteCallback(char* data, size_t size, size_t count, void* user) {
    static_cast<CurlWWW*>(user)->Received(data, size * count);
    return size * count;
}

size_t HeaderCallback(char* data, size_t size, size_t count, void* user) {
    static_cast<CurlWWW*>(user)->ReceivedHeader(data, size * count);
    return size * count;
}

} // namespace

CurlWWW::CurlWWW(const std::string& url, const uint8_t* body, int bodyLength,
                 const HeaderMap& headers, bool cacheDownload, int cacheVersion,
                 uint32_t expectedCrc, bool headersValid)
    : WWW(cacheDownload, cacheVersion, expectedCrc), m_Url(url), m_StartTime(Now()) {
    if (!headersValid) {
        SetError("Invalid request header: names and values may not hold CR, LF or NUL.");
        m_Ended = true;
        return;
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        SetError("Could not start the transfer.");
        m_Ended = true;
        return;
    }
    m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
    // PollCurlRequests gets the request back from this pointer, so the object must stay at its
    // address while the transfer runs.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // libcurl does not copy the list, so it is kept until Detach.
    m_HeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (body != nullptr && bodyLength >= 1) {
        // CURLOPT_POSTFIELDS does not copy the bytes either, so m_Body holds them for the length
        // of the transfer.
        m_Body.assign(body, body + bodyLength);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_Body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Body.size()));
    }
    curl_multi_add_handle(Multi().multi, easy);
}

CurlWWW::~CurlWWW() {
    Detach();
}

// Takes the easy handle out of the multi handle before destroying it, as libcurl requires, and
// frees the header list last because the transfer refers to it. The cleared pointers make a second
// call do nothing, as when the destructor follows Ended.
void CurlWWW::Detach() {
    if (m_Easy != nullptr) {
        curl_multi_remove_handle(Multi().multi, static_cast<CURL*>(m_Easy));
        curl_easy_cleanup(static_cast<CURL*>(m_Easy));
        m_Easy = nullptr;
    }
    if (m_HeaderList != nullptr) {
        curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
        m_HeaderList = nullptr;
    }
}

void CurlWWW::Received(const char* data, size_t length) {
    m_Data.insert(m_Data.end(), data, data + length);
    ProcessStreamData(false);
}

void CurlWWW::ReceivedHeader(const char* data, size_t length) {
    // A new status line (after a redirect) starts a new header block.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        m_ResponseHeaders.clear();
    m_ResponseHeaders.append(data, length);
}

void CurlWWW::Ended(int result) {
    if (result != CURLE_OK) {
        SetError(curl_easy_strerror(static_cast<CURLcode>(result)));
    } else {
        // A completed transfer can still carry an HTTP failure: status 404 becomes the error text
        // "404", while 204 sets none. The status must be read before Detach frees the handle.
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400)
            SetError(FormatString("%ld", status));
    }
    m_Ended = true;
    Detach();
    ProcessStreamData(true);
}

void CurlWWW::Cancel() {
    if (m_Ended)
        return;
    Detach();
    SetError("Aborted");
    m_Ended = true;
    ProcessStreamData(true);
}

double CurlWWW::GetETA() {
    const float progress = GetProgress();
    if (m_Ended || progress <= 0.0f)
        return 0.0;
    // Assumes a steady rate: 10 seconds at progress 0.25 gives 10 / 0.25 - 10 = 30 seconds left.
    const double elapsed = Now() - m_StartTime;
    return elapsed / progress - elapsed;
}

float CurlWWW::GetProgress() {
    if (m_Ended)
        return 1.0f;
    // libcurl reports -1 when the length is not known; GetStreamFileSize is then tried, and
    // progress stays 0 if that gives nothing either.
    curl_off_t expected = -1;
    if (m_Easy != nullptr)
        curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                          &expected);
    if (expected <= 0)
        expected = GetStreamFileSize();
    if (expected <= 0)
        return 0.0f;
    const double ratio = double(m_Data.size()) / double(expected);
    return ratio > 1.0 ? 1.0f : static_cast<float>(ratio);
}

float CurlWWW::GetUploadProgress() {
    if (m_Ended || m_Body.empty())
        return 1.0f;
    curl_off_t sent = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_Easy), CURLINFO_SIZE_UPLOAD_T, &sent);
    return static_cast<float>(double(sent) / double(m_Body.size()));
}

// Polling here also advances the other requests. Each wait lasts at most 50 ms and is skipped once
// this request has ended; the stream is joined only after its last bytes were handed over.
void CurlWWW::BlockUntilDone() {
    while (!m_Ended) {
        PollCurlRequests();
        if (!m_Ended)
            curl_multi_wait(Multi().multi, nullptr, 0, 50, nullptr);
    }
    if (WebStreamData* stream = GetStreamData())
        stream->Join();
}

void PollCurlRequests() {
    CurlMulti& multi = Multi();
    curl_multi_perform(multi.multi, &multi.running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CurlWWW* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Ended removes the easy handle, which invalidates message, so the result is passed by
        // value and message is not used afterwards.
        if (request != nullptr)
            request->Ended(message->data.result);
    }
}

int GetActiveCurlRequestCount() {
    return Multi().running;
}
