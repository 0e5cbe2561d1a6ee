/*
 * Runs HTTP requests through one shared curl multi handle, which moves only when
 * PollWebConnections or WaitWebConnections is called. Opening a connection checks the headers,
 * sets up a curl handle and attaches it; polling then drives curl's callbacks, which collect
 * headers and body and pass them to the WebRequestReports object. When a transfer ends, Done
 * detaches it and makes the closing report, if one is due. Requests with bad headers never reach
 * curl but wait in a list, so their failure also arrives from a poll. The owner ends a connection
 * with Close.
 */
#include "Classes/Ondra/WWWConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Created by Multi() when the first transfer starts. Polling tests this pointer directly, so an
// idle program does not start curl.
CURLM* g_Multi = nullptr;
// Counts handles attached to the multi handle: Start adds one, and Cancel takes it off again.
int g_Active = 0;
// Connections whose headers were refused, waiting for the next poll to report it. Close must take
// a connection out before deleting it.
std::vector<WWWConnection*> g_Refused;
std::string g_TrustedCertificates;
// Takes effect only together with a certificate file, and only for connections started afterwards.
bool g_SelfSigned = false;
// Read as each chunk arrives, so a change also applies to transfers already running.
size_t g_ResponseLimit = kDefaultWebResponseLimit;

CURLM* Multi() {
    if (g_Multi == nullptr) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_Multi = curl_multi_init();
    }
    return g_Multi;
}

bool HasControlCharacter(const std::string& text) {
    // The length 3 is given because the set contains a NUL, where a plain literal would end.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// "a%20b" becomes "a b". A percent sign without two hex digits after it, as in "50%" or "%4", is
// copied unchanged. Since both digits are checked first, stoi cannot throw here.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1])) &&
            std::isxdigit(uint8_t(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The platform's text for an HTTP status.
const char* StatusText(int status) {
    switch (status) {
    case 300:
        return "multiple choices";
    case 301:
        return "moved permanently";
    case 302:
        return "found";
    case 303:
        return "see other";
    case 304:
        return "not modified";
    case 307:
        return "temporary redirect";
    case 400:
        return "bad request";
    case 401:
        return "unauthorized";
    case 403:
        return "forbidden";
    case 404:
        return "not found";
    case 405:
        return "method not allowed";
    case 408:
        return "request timed out";
    case 409:
        return "conflict";
    case 410:
        return "no longer exists";
    case 413:
        return "request too large";
    case 429:
        return "too many requests";
    case 500:
        return "internal server error";
    case 501:
        return "unimplemented";
    case 502:
        return "bad gateway";
    case 503:
        return "service unavailable";
    case 504:
        return "gateway timed out";
    default:
        break;
    }
    // Codes without a text of their own fall back to their range: 418 gives "client error" and 599
    // "server error". Callers ask only about statuses outside 200 to 299.
    if (status < 200)
        return "informational";
    if (status < 400)
        return "redirected";
    if (status < 500)
        return "client error";
    return "server error";
}

// curl takes any return value other than the byte count it passed as an error and ends the
// transfer.
size_t HeaderCallback(char* data, size_t size, size_t count, void* self) {
    return static_cast<WWWConnection*>(self)->Header(data, size * count);
}

size_t WriteCallback(char* data, size_t size, size_t count, void* self) {
    return static_cast<WWWConnection*>(self)->Write(data, size * count);
}

// Only the upload figures are used; received bytes are reported from Write.
int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal,
                     curl_off_t uploaded) {
    return static_cast<WWWConnection*>(self)->Progress(uploadTotal, uploaded);
}

bool IsSuccess(int status) {
    return status >= 200 && status <= 299;
}

// An empty path and a file that cannot be opened both give empty text.
std::string ReadWholeFile(const std::string& path) {
    std::string text;
    if (path.empty())
        return text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[16384];
        size_t read = 0;
        while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, read);
        std::fclose(file);
    }
    return text;
}

} // namespace

std::string TrustedCertificateBundle(const std::string& systemBundle,
                                     const std::string& trustedFile) {
    std::string bundle = ReadWholeFile(systemBundle);
    // Without this line break the last line of the first file and the first line of the second
    // would run together, and the certificates there could not be parsed.
    if (!bundle.empty() && bundle.back() != '\n')
        bundle += '\n';
    bundle += ReadWholeFile(trustedFile);
    return bundle;
}

void SetTrustedCertificatesFile(const std::string& path) {
    g_TrustedCertificates = path;
}

void SetUseSelfSignedCertificateConnections(bool enabled) {
    g_SelfSigned = enabled;
}

void SetWebResponseLimit(size_t bytes) {
    g_ResponseLimit = bytes;
}

size_t WebResponseLimit() {
    return g_ResponseLimit;
}

// Decides whether a user name and password may be sent: to any https address, or over plain http
// only to this machine. The URL is expected with its user info already removed, as
// SplitURLUserInfo leaves it.
bool CredentialsMayTravel(const std::string& url) {
    const auto starts = [&](const char* prefix) {
        return strncasecmp(url.c_str(), prefix, std::strlen(prefix)) == 0;
    };
    if (starts("https://"))
        return true;
    if (!starts("http://"))
        return false;
    const size_t start = std::strlen("http://");
    const size_t end = url.find_first_of("/?#", start);
    std::string host =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The port goes; a bracketed IPv6 address keeps its brackets.
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']') == std::string::npos)
        host.resize(colon);
    else if (const size_t close = host.find(']'); close != std::string::npos)
        host.resize(close + 1);
    // Host names ignore case, so LOCALHOST:8080 is reduced to localhost and accepted. The whole
    // name must match; a longer name that merely begins with localhost is refused.
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Splits an authority such as me:p%40s@host:80 into user "me", password "p@s" and the remaining
// host:80. Returns false with the URL unchanged when there is no user info. The separate flags
// distinguish an empty password from an absent one.
bool SplitURLUserInfo(const std::string& url, std::string& stripped, std::string& user,
                      bool& hasUser, std::string& password, bool& hasPassword) {
    hasUser = hasPassword = false;
    user.clear();
    password.clear();
    stripped = url;
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    const size_t start = scheme + 3;
    // The search stops where the authority ends, so an @ in the path or query is not mistaken for
    // user info.
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last @ ends the user info, which lets a password contain an unescaped one.
    const size_t at = authority.rfind('@');
    if (at == std::string::npos)
        return false;
    const std::string info = authority.substr(0, at);
    // The first colon separates the two, so further colons belong to the password. Without a
    // colon, substr up to npos takes everything as the user name.
    const size_t colon = info.find(':');
    user = PercentDecode(info.substr(0, colon));
    hasUser = true;
    if (colon != std::string::npos) {
        password = PercentDecode(info.substr(colon + 1));
        hasPassword = true;
    }
    stripped = url.substr(0, start) + authority.substr(at + 1) +
               (end == std::string::npos ? std::string() : url.substr(end));
    return true;
}

WWWConnection::WWWConnection(WebRequestReports* reports, const char* url) : m_Reports(reports) {
    const std::string text = url != nullptr ? url : "";
    if (!SplitURLUserInfo(text, m_Url, m_User, m_HasUser, m_Password, m_HasPassword))
        m_Url = text;
}

WWWConnection::~WWWConnection() {
    Cancel();
}

// The caller owns the result and ends it with Close. No report is made from here, so the caller
// already holds the pointer when the first one arrives.
WWWConnection* WWWConnection::OpenGet(WebRequestReports* reports, const WebHeaders& headers,
                                      const char* url) {
    auto* connection = new WWWConnection(reports, url);
    connection->Start("GET", headers, nullptr, 0);
    return connection;
}

WWWConnection* WWWConnection::OpenPost(WebRequestReports* reports, const WebHeaders& headers,
                                       const char* url, const void* body, int32_t length) {
    auto* connection = new WWWConnection(reports, url);
    connection->Start("POST", headers, body, length);
    return connection;
}

void WWWConnection::Close(WWWConnection* connection) {
    if (connection == nullptr)
        return;
    // Detaching comes first, because curl holds pointers to this object and to its request body.
    connection->Cancel();
    // The credentials go with the connection's close, not with the process.
    std::fill(connection->m_Password.begin(), connection->m_Password.end(), '\0');
    connection->m_User.clear();
    connection->m_Password.clear();
    connection->m_Url.clear();
    connection->m_Data.clear();
    // A connection closed before its refusal was reported would otherwise be reached by the next
    // poll after deletion.
    std::erase(g_Refused, connection);
    delete connection;
}

void WWWConnection::Start(const char* method, const WebHeaders& headers, const void* body,
                          int32_t length) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // One bad header refuses the whole request, before a curl handle exists. A line break
        // inside a value would otherwise start a header of its own on the wire.
        if (HasControlCharacter(name) || HasControlCharacter(value) || name.empty()) {
            curl_slist_free_all(list);
            m_Refused = true;
            g_Refused.push_back(this);
            return;
        }
        if (std::strcmp(method, "POST") == 0 && strcasecmp(name.c_str(), "Content-Length") == 0)
            continue; // set from the body below
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    CURL* easy = curl_easy_init();
    m_Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
    // PollWebConnections reads this pointer back to find the connection that a finished handle
    // belongs to.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // curl leaves progress reporting off by default and would not call the callback.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    // Keeps curl from using signals for timeouts, which do not work well in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // curl supports many other schemes, such as file; both the first address and redirects are
    // held to these two.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Certificates are always verified; credentials never follow a redirect to another host.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    if (g_SelfSigned && !g_TrustedCertificates.empty()) {
        // The registered certificates join the system's anchors: a CA file of their own would
        // take the place of the library's bundle and refuse every other server.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        const std::string bundle = TrustedCertificateBundle(
            info != nullptr && info->cainfo != nullptr ? info->cainfo : "", g_TrustedCertificates);
        // The bundle is a local string that ends with this block, so curl is told to keep its own
        // copy.
        curl_blob blob{const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Offered once, when the server asks (curl learns the method from the first answer), and
    // only where they cannot cross the network in the clear: then no redirect leaves https.
    if (m_HasUser && m_HasPassword && !m_User.empty() && !m_Password.empty() &&
        CredentialsMayTravel(m_Url)) {
        if (strncasecmp(m_Url.c_str(), "https://", 8) == 0)
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_User.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_Password.c_str());
    }
    if (std::strcmp(method, "POST") == 0) {
        const auto* bytes = static_cast<const uint8_t*>(body);
        // A null body or a length of zero or less gives an empty body, still sent as a POST with
        // Content-Length: 0. The copy in m_Body must stay unchanged during the transfer, because
        // curl keeps only a pointer to it.
        m_Body.assign(bytes, bytes + (bytes != nullptr && length > 0 ? length : 0));
        char contentLength[48];
        std::snprintf(contentLength, sizeof contentLength, "Content-Length: %d",
                      static_cast<int>(m_Body.size()));
        list = curl_slist_append(list, contentLength);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // A null pointer here would make curl ask a read callback for the body, so an empty one is
        // passed as an empty string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         m_Body.empty() ? "" : (const char*)m_Body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_Body.size()));
    }
    // curl does not copy the header list. It is kept here and freed by Cancel once the handle is
    // gone.
    m_HeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_multi_add_handle(Multi(), easy);
    ++g_Active;
}

// Reached from Done, Close and the destructor. Each pointer is cleared after release, so repeated
// calls do nothing and the active count drops once per transfer. The handle is removed from the
// multi handle before clean-up, as curl requires.
void WWWConnection::Cancel() {
    if (m_Easy != nullptr) {
        curl_multi_remove_handle(Multi(), m_Easy);
        curl_easy_cleanup(m_Easy);
        m_Easy = nullptr;
        --g_Active;
    }
    if (m_HeaderList != nullptr) {
        curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
        m_HeaderList = nullptr;
    }
}

// Receives one header line per call and must return the full length even for lines it ignores.
size_t WWWConnection::Header(const char* data, size_t length) {
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new response (after an interim answer, an authentication round or a redirect).
        m_HasHTTPResponse = true;
        // Headers of earlier answers are dropped, so only the last response's remain. "HTTP/1.1
        // 404 Not Found" sets the status to 404.
        m_ResponseHeader.clear();
        const size_t space = line.find(' ');
        m_Status = space != std::string::npos ? std::atoi(line.c_str() + space + 1) : 0;
        return length;
    }
    const size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and is skipped. The others are stored as
    // "name: value" with extra leading spaces removed.
    if (colon != std::string::npos) {
        size_t value = colon + 1;
        while (value < line.size() && line[value] == ' ')
            ++value;
        m_ResponseHeader += line.substr(0, colon) + ": " + line.substr(value) + "\n";
    }
    return length;
}

// Runs once per transfer, from the first body chunk or from Done when no body came. For an error
// status, OnStatusError comes before OnResponse.
void WWWConnection::ReportResponse() {
    m_ResponseReported = true;
    // curl gives -1 for an unknown length, which listeners see as 0.
    curl_off_t length = -1;
    if (m_Easy != nullptr)
        curl_easy_getinfo(m_Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_DeclaredLength = length;
    m_EstimatedLength = length > 0 ? static_cast<int>(static_cast<uint32_t>(length)) : 0;
    if (m_HasHTTPResponse && !IsSuccess(m_Status))
        m_Reports->OnStatusError(m_Status, StatusText(m_Status));
    // A transfer without an HTTP status line counts as status 200 with no headers.
    m_Reports->OnResponse(m_HasHTTPResponse ? m_Status : 200, m_EstimatedLength,
                          m_HasHTTPResponse ? m_ResponseHeader.c_str() : nullptr);
}

size_t WWWConnection::Write(const char* data, size_t length) {
    // Body data arrives only after the headers are complete, so the first chunk is the moment to
    // report them.
    if (!m_ResponseReported) {
        ReportResponse();
        if (m_HasHTTPResponse && !IsSuccess(m_Status))
            return CURL_WRITEFUNC_ERROR; // cancelled after the report: nothing more
    }
    // A declared length is only a hint: the buffer grows with what arrives, up to the limit.
    if (m_DeclaredLength > int64_t(g_ResponseLimit) || length > g_ResponseLimit - m_Data.size()) {
        // Lets Done name the limit as the cause, instead of the general write error curl returns.
        m_TooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // At least 1024 bytes are reserved, also when the length is unknown, and at most
    // kWebResponseReserve. A large announced length therefore cannot claim that much memory before
    // any data arrives.
    if (m_Data.empty())
        m_Data.reserve(std::clamp(size_t(m_EstimatedLength), size_t(1024), kWebResponseReserve));
    m_Data.insert(m_Data.end(), data, data + length);
    m_Reports->OnData(m_Data.size(), m_EstimatedLength);
    // The chunk that is already here is stored and reported before the abort takes effect.
    if (m_ShouldAbort)
        return CURL_WRITEFUNC_ERROR;
    return length;
}

int WWWConnection::Progress(int64_t uploadTotal, int64_t uploaded) {
    // curl also calls this while nothing has been sent; those calls are not passed on.
    if (uploadTotal > 0 && uploaded > 0)
        m_Reports->OnUploadProgress(uploaded, uploadTotal);
    return 0;
}

// The checks run in order of cause: a refusal or an oversized body has its own text, which curl's
// result code would hide.
void WWWConnection::Done(int result) {
    // The transfer is over: detach it before the last report.
    Cancel();
    if (m_Refused) {
        m_Reports->OnFailure("Invalid request header: a name or value holds CR, LF or NUL");
        return;
    }
    if (m_TooLarge) {
        const std::string text =
            "Response body too large: more than " + std::to_string(g_ResponseLimit) + " bytes";
        m_Reports->OnFailure(text.c_str());
        return;
    }
    // An abort ends without a report, and an error status was already reported with the response.
    // iPhoneWWW::BlockUntilDone handles the silent abort by checking whether the connection still
    // runs.
    const bool stopped =
        m_ShouldAbort || (m_ResponseReported && m_HasHTTPResponse && !IsSuccess(m_Status));
    if (stopped)
        return;
    if (result == CURLE_OK) {
        // A response without a body never reaches Write, so its status and headers are reported
        // here, before OnFinished.
        if (!m_ResponseReported) {
            ReportResponse();
            if (m_HasHTTPResponse && !IsSuccess(m_Status))
                return;
        }
        m_Reports->OnFinished();
        return;
    }
    m_Reports->OnFailure(curl_easy_strerror(static_cast<CURLcode>(result)));
}

void PollWebConnections() {
    // Refused requests fail at the first poll, as a transfer would.
    std::vector<WWWConnection*> refused;
    // The list is swapped out first, so requests refused during these reports go into a fresh list
    // and wait for the next poll.
    refused.swap(g_Refused);
    for (WWWConnection* connection : refused)
        connection->Done(CURLE_BAD_FUNCTION_ARGUMENT);
    if (g_Multi == nullptr || g_Active == 0)
        return;
    int running = 0;
    curl_multi_perform(g_Multi, &running);
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(g_Multi, &pending)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* self = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &self);
        // The result is passed by value because Done removes the handle, after which curl's
        // message is no longer valid.
        static_cast<WWWConnection*>(self)->Done(message->data.result);
    }
}

// Sleeps until a transfer has activity or the time is up, then polls on the calling thread. With
// no transfer active it polls at once, so a refused request is reported without delay.
void WaitWebConnections(int milliseconds) {
    if (g_Multi != nullptr && g_Active > 0) {
        int ready = 0;
        curl_multi_poll(g_Multi, nullptr, 0, milliseconds, &ready);
    }
    PollWebConnections();
}

// A refused request counts as active until a poll takes it up, so a caller that polls while this
// is above 0 still gets its failure.
int ActiveWebConnectionCount() {
    return g_Active + static_cast<int>(g_Refused.size());
}
