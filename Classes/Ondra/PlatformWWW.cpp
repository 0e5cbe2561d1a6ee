#include "Classes/Ondra/PlatformWWW.h"

#include "Camera/MeshSupport.h"
#include "Core/Log/FormatString.h"
#include "Time/TimeSource.h"
#include "WebStreams/WebStreamData.h"

namespace {

iPhoneWWWBackend g_Backend;

} // namespace

double EstimateTimeLeft(size_t received, uint32_t expected, double startTime, double now) {
    // Before the first byte there is no rate to go by: the script side reads 0, not infinity.
    if (received == 0)
        return 0.0;
    const uint32_t bytes = received > expected ? expected : static_cast<uint32_t>(received);
    return EstimateRemainingDownloadTime(bytes, expected, startTime, now);
}

iPhoneWWW::iPhoneWWW(bool cacheDownload, int cacheVersion, uint32_t expectedCrc)
    : WWW(cacheDownload, cacheVersion, expectedCrc) {}

iPhoneWWW* iPhoneWWW::Create(const std::string& url, const uint8_t* body, int bodyLength,
                             const HeaderMap& headers, bool cacheDownload, int cacheVersion,
                             uint32_t expectedCrc, bool headersValid) {
    auto* request = new iPhoneWWW(cacheDownload, cacheVersion, expectedCrc);
    if (!headersValid) {
        // Script-supplied header text with line breaks or NUL never reaches the wire.
        request->m_ErrorText = "Invalid request header: names and values may not hold CR, LF "
                               "or NUL.";
        request->m_Done = true;
        return request;
    }
    request->StartConnection(url, body, bodyLength, headers);
    return request;
}

void iPhoneWWW::StartConnection(const std::string& url, const uint8_t* body, int bodyLength,
                                const HeaderMap& headers) {
    m_StartTime = GetTimeSinceStartup();
    const WebHeaders platformHeaders(headers.begin(), headers.end());
    if (body != nullptr && bodyLength > 0)
        m_Connection =
            WWWConnection::OpenPost(this, platformHeaders, url.c_str(), body, bodyLength);
    else
        m_Connection = WWWConnection::OpenGet(this, platformHeaders, url.c_str());
}

iPhoneWWW::~iPhoneWWW() {
    WWWConnection::Close(m_Connection);
    m_Connection = nullptr;
}

const uint8_t* iPhoneWWW::GetData() {
    return m_Connection != nullptr ? m_Connection->DataBytes() : nullptr;
}

size_t iPhoneWWW::GetSize() {
    return m_Connection != nullptr ? m_Connection->DataLength() : 0;
}

void iPhoneWWW::Cancel() {
    if (!m_Done && m_Connection != nullptr)
        m_Connection->RequestAbort();
}

float iPhoneWWW::GetProgress() {
    if (m_Done)
        return 1.0f;
    if (m_ExpectedLength == 0)
        return 0.0f;
    // Not clamped: more bytes than announced read above 1 until the end.
    return static_cast<float>(static_cast<int32_t>(GetSize())) /
           static_cast<float>(m_ExpectedLength);
}

float iPhoneWWW::GetUploadProgress() {
    return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadProgress);
}

const char* iPhoneWWW::GetError() {
    if (!m_ErrorText.empty())
        return m_ErrorText.c_str();
    // An error the engine set on the request (SetError) is not lost either.
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

std::string iPhoneWWW::GetUrl() {
    return m_Connection != nullptr ? m_Connection->URL() : std::string();
}

void iPhoneWWW::BlockUntilDone() {
    // The connection only moves when polled on this thread: a caller that blocks on the main
    // thread drives it here, or it would wait for ever.
    while (!m_Done && m_Connection != nullptr) {
        WaitWebConnections(50);
        // Stopped by an abort: the transfer ended without a report. A stream decoder still
        // waiting for bytes is told that no more come, so that the wait below ends.
        if (!m_Done && !m_Connection->IsRunning()) {
            if (GetStreamData() != nullptr && !m_AbortFed) {
                m_AbortFed = true;
                ProcessStreamData(true);
            }
            break;
        }
    }
    if (WebStreamData* stream = GetStreamData())
        stream->Join();
}

uint32_t iPhoneWWW::ExpectedTotalSize() {
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    return GetStreamFileSize();
}

void iPhoneWWW::OnResponse(int, int expectedLength, const char* headers) {
    m_ResponseReceived = true;
    m_ExpectedLength = static_cast<uint32_t>(expectedLength);
    if (headers != nullptr)
        m_HeaderText = headers;
}

void iPhoneWWW::OnStatusError(int status, const char* text) {
    m_ErrorText = FormatString("%d: ", status) + (text != nullptr ? text : "");
    m_Done = true;
}

void iPhoneWWW::OnData(size_t received, int expectedLength) {
    m_SecondsLeft = EstimateTimeLeft(received, static_cast<uint32_t>(expectedLength), m_StartTime,
                                     GetTimeSinceStartup());
    ProcessStreamData(false);
}

void iPhoneWWW::OnFailure(const char* description) {
    m_Done = true;
    m_ErrorText = description != nullptr ? description : "";
    if (m_ErrorText.empty())
        m_ErrorText = "Unknown error";
    ProcessStreamData(true);
}

void iPhoneWWW::OnFinished() {
    m_Done = true;
    ProcessStreamData(true);
}

void iPhoneWWW::OnUploadProgress(int64_t written, int64_t expected) {
    const auto sent = static_cast<uint32_t>(written);
    const auto total = static_cast<uint32_t>(expected);
    m_UploadProgress = total != 0 ? double(float(sent) / float(total)) : 0.0;
}

WWW* iPhoneWWWBackend::Create(const std::string& url, const uint8_t* body, int bodyLength,
                              const WWW::HeaderMap& headers, bool cacheDownload, int cacheVersion,
                              uint32_t expectedCrc, bool headersValid) {
    return iPhoneWWW::Create(url, body, bodyLength, headers, cacheDownload, cacheVersion,
                             expectedCrc, headersValid);
}

iPhoneWWWBackend& GetPlatformWWWBackend() {
    return g_Backend;
}
