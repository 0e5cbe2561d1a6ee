// The platform connection of a web request: one libcurl transfer per request in a multi
// handle driven on the main thread (PollWebConnections, once per frame). It builds the
// request (method, headers, body), takes user and password out of the URL and offers them once,
// to the URL's own host, when that host asks for authentication; it reports the response, the
// data as it arrives, upload progress, the end and failures to the engine-side request. TLS
// certificates are verified; the self-signed variant also trusts the certificates of a file
// named by a setting.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the engine-side request hears of its connection (main thread).
class WebRequestReports {
public:
    virtual ~WebRequestReports() = default;
    virtual void OnResponse(int status, int expectedLength, const char* headers) = 0;
    virtual void OnStatusError(int status, const char* text) = 0;
    virtual void OnData(size_t received, int expectedLength) = 0;
    virtual void OnFailure(const char* description) = 0;
    virtual void OnFinished() = 0;
    virtual void OnUploadProgress(int64_t written, int64_t expected) = 0;
};

using WebHeaders = std::map<std::string, std::string>;

// The trusted certificates (a PEM file) of the self-signed variant; empty: none.
void SetTrustedCertificatesFile(const std::string& path);
// Connections made from now on are of the self-signed variant.
void SetUseSelfSignedCertificateConnections(bool enabled);
// What the self-signed variant trusts: the system's bundle, then the trusted file (PEM text; a
// file that cannot be read adds nothing).
std::string TrustedCertificateBundle(const std::string& systemBundle,
                                     const std::string& trustedFile);

// The largest response body a connection takes (kDefaultWebResponseLimit unless set): a body
// declared or grown past it fails the request. The buffer grows as data arrives; a declared
// Content-Length reserves at most kWebResponseReserve up front.
inline constexpr size_t kDefaultWebResponseLimit = size_t(256) << 20;
inline constexpr size_t kWebResponseReserve = size_t(64) << 10;
void SetWebResponseLimit(size_t bytes);
size_t WebResponseLimit();

class WWWConnection {
public:
    // Opens a GET (no body) or POST; the transfer starts with the next poll. A header name or
    // value holding CR, LF or NUL refuses the request: it fails at the next poll.
    static WWWConnection* OpenGet(WebRequestReports* reports, const WebHeaders& headers,
                                  const char* url);
    static WWWConnection* OpenPost(WebRequestReports* reports, const WebHeaders& headers,
                                   const char* url, const void* body, int32_t length);
    // Cancels a running transfer, forgets the credentials and frees the connection.
    static void Close(WWWConnection* connection);

    const uint8_t* DataBytes() const { return m_Data.empty() ? nullptr : m_Data.data(); }
    size_t DataLength() const { return m_Data.size(); }
    // The bytes set aside for the body so far (tests of the growth rule).
    size_t DataCapacity() const { return m_Data.capacity(); }
    const std::string& URL() const { return m_Url; }
    const std::string& User() const { return m_User; }
    const std::string& Password() const { return m_Password; }
    bool HasUser() const { return m_HasUser; }
    bool HasPassword() const { return m_HasPassword; }
    void RequestAbort() { m_ShouldAbort = true; }
    bool IsRunning() const { return m_Easy != nullptr; }

    // libcurl's callbacks.
    size_t Header(const char* data, size_t length);
    size_t Write(const char* data, size_t length);
    int Progress(int64_t uploadTotal, int64_t uploaded);
    void Done(int result);

private:
    WWWConnection(WebRequestReports* reports, const char* url);
    ~WWWConnection();
    void Start(const char* method, const WebHeaders& headers, const void* body, int32_t length);
    void ReportResponse();
    void Cancel();

    WebRequestReports* m_Reports;
    std::string m_Url;
    std::string m_Host;
    std::string m_User, m_Password;
    bool m_HasUser = false, m_HasPassword = false;
    std::vector<uint8_t> m_Body;
    std::vector<uint8_t> m_Data;
    std::string m_ResponseHeader;
    bool m_HasHTTPResponse = false;
    bool m_ResponseReported = false;
    bool m_ShouldAbort = false;
    bool m_Refused = false;
    bool m_TooLarge = false;
    int m_Status = 200;
    int m_EstimatedLength = 0;
    int64_t m_DeclaredLength = -1; // the response's Content-Length; -1: none
    void* m_Easy = nullptr;
    void* m_HeaderList = nullptr;
};

// Whether credentials may be offered for `url` (its user information already taken out): over
// https, or over plain http only to the loopback (127.0.0.1, localhost, [::1]); elsewhere a
// password would cross the network in the clear.
bool CredentialsMayTravel(const std::string& url);

// Runs every transfer as far as it can without waiting; main thread.
void PollWebConnections();
// Waits up to the given milliseconds for activity, then polls (tests and blocking callers).
void WaitWebConnections(int milliseconds);
int ActiveWebConnectionCount();
// The user information taken out of a URL: the URL without it, and the two parts.
bool SplitURLUserInfo(const std::string& url, std::string& stripped, std::string& user,
                      bool& hasUser, std::string& password, bool& hasPassword);
