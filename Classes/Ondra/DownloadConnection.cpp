#include "Classes/Ondra/DownloadConnection.h"

#include "Classes/Ondra/WWWConnection.h"

#include "Host/MainRunLoop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

const char kCancelled[] = "cancelled";

// The text after the last "/" of the URL's path (no query or fragment); "download" when empty.
std::string LastPathComponent(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return last.empty() || last == "." || last == ".." ? std::string("download") : last;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Moves the file, across file systems too; the destination is replaced.
bool MoveFile(const std::string& from, const std::string& to, std::string& error) {
    std::error_code code;
    std::filesystem::remove_all(to, code);
    std::filesystem::rename(from, to, code);
    if (!code)
        return true;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, code);
    if (code) {
        error = code.message();
        return false;
    }
    std::filesystem::remove(from, code);
    return true;
}

} // namespace

// One transfer: a web connection and the temporary file its data goes to.
class DownloadConnection final : public WebRequestReports {
public:
    DownloadConnection(ConnectionDownloads& owner, std::string url, std::string destination)
        : m_Owner(owner), m_Url(std::move(url)), m_Destination(std::move(destination)) {}
    ~DownloadConnection() override {
        Close();
        if (m_File != nullptr)
            std::fclose(m_File);
        if (!m_TemporaryPath.empty())
            ::unlink(m_TemporaryPath.c_str());
    }

    bool Start(std::string& error) {
        // A fresh file per download: two downloads never share partial data.
        std::string pattern = TemporaryFolder() + "/" + LastPathComponent(m_Url) + ".XXXXXX.tmp";
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0) {
            error = std::string("cannot create a temporary file: ") + std::strerror(errno);
            return false;
        }
        m_TemporaryPath = pattern;
        m_File = ::fdopen(fd, "wb");
        if (m_File == nullptr) {
            ::close(fd);
            error = "cannot open the temporary file";
            return false;
        }
        m_Connection = WWWConnection::OpenGet(this, WebHeaders(), m_Url.c_str());
        return true;
    }

    void Close() {
        if (m_Connection != nullptr)
            WWWConnection::Close(m_Connection);
        m_Connection = nullptr;
    }

    void OnResponse(int, int expectedLength, const char*) override {
        m_Owner.m_Info[m_Url].size = expectedLength > 0 ? expectedLength : -1;
    }
    void OnStatusError(int status, const char* text) override {
        End(false, "HTTP " + std::to_string(status) + " " + (text != nullptr ? text : ""));
    }
    void OnData(size_t received, int) override {
        if (m_Ended || m_Connection == nullptr)
            return;
        const uint8_t* bytes = m_Connection->DataBytes();
        if (received > m_Written && bytes != nullptr) {
            const size_t length = received - m_Written;
            if (std::fwrite(bytes + m_Written, 1, length, m_File) != length) {
                std::fprintf(stderr, "[Platform] Exception when writing to file %s : %s\n",
                             m_TemporaryPath.c_str(), std::strerror(errno));
                End(false, "cannot write to file " + m_TemporaryPath);
                return;
            }
            m_Written = received;
        }
        m_Owner.m_Info[m_Url].progress = static_cast<int64_t>(m_Written);
    }
    void OnFailure(const char* description) override {
        const std::string text = description != nullptr ? description : "failed";
        std::fprintf(stderr, "[Platform] Download task for %s failed with error:\n%s\n",
                     m_Url.c_str(), text.c_str());
        End(false, text);
    }
    void OnFinished() override {
        if (m_Ended)
            return;
        const bool written = std::fflush(m_File) == 0 && std::fclose(m_File) == 0;
        m_File = nullptr;
        std::string error = written ? std::string() : std::string("cannot write the file");
        if (written && MoveFile(m_TemporaryPath, m_Destination, error)) {
            m_TemporaryPath.clear();
            End(true, std::string());
            return;
        }
        std::fprintf(stderr, "[Platform] Error while moving file to location %s :\n%s\n",
                     m_Destination.c_str(), error.c_str());
        End(false, error);
    }
    void OnUploadProgress(int64_t, int64_t) override {}

    // Not called from a report of the connection, so it can go at once.
    void Cancelled() {
        Close();
        End(false, kCancelled);
    }

private:
    // Reports once; the connection itself goes after the current callback has returned.
    void End(bool completed, const std::string& error) {
        if (m_Ended)
            return;
        m_Ended = true;
        m_Owner.Finish(m_Url, completed, error);
    }

    ConnectionDownloads& m_Owner;
    std::string m_Url, m_Destination, m_TemporaryPath;
    std::FILE* m_File = nullptr;
    WWWConnection* m_Connection = nullptr;
    size_t m_Written = 0;
    bool m_Ended = false;
};

ConnectionDownloads::ConnectionDownloads() = default;
ConnectionDownloads::~ConnectionDownloads() = default;

void ConnectionDownloads::Download(const char* url, const char* path) {
    if (url == nullptr || path == nullptr || *url == '\0' || *path == '\0')
        return;
    const std::string key = url;
    if (m_Connections.count(key) != 0)
        return; // already downloading: the first destination wins
    auto connection = std::make_unique<DownloadConnection>(*this, key, path);
    m_Info[key] = Info();
    std::string error;
    if (!connection->Start(error)) {
        Info& info = m_Info[key];
        info.state = -1;
        info.hasError = true;
        info.error = error;
        return;
    }
    m_Connections[key] = std::move(connection);
}

int64_t ConnectionDownloads::Progress(const char* url) {
    auto it = url != nullptr ? m_Info.find(url) : m_Info.end();
    return it != m_Info.end() ? it->second.progress : 0;
}

int64_t ConnectionDownloads::Size(const char* url) {
    auto it = url != nullptr ? m_Info.find(url) : m_Info.end();
    return it != m_Info.end() ? it->second.size : 0;
}

int32_t ConnectionDownloads::State(const char* url) {
    auto it = url != nullptr ? m_Info.find(url) : m_Info.end();
    return it != m_Info.end() ? it->second.state : -1;
}

const char* ConnectionDownloads::Error(const char* url) {
    auto it = url != nullptr ? m_Info.find(url) : m_Info.end();
    return it != m_Info.end() && it->second.hasError ? it->second.error.c_str() : nullptr;
}

void ConnectionDownloads::Suspend(const char*) {
    std::fprintf(stderr,
                 "[Platform] Download suspending not supported for iOS versions older than 7\n");
}

void ConnectionDownloads::Resume(const char*) {
    std::fprintf(
        stderr,
        "[Platform] Manual download resuming not supported for iOS versions older than 7\n");
}

void ConnectionDownloads::Cancel(const char* url) {
    auto it = url != nullptr ? m_Connections.find(url) : m_Connections.end();
    if (it != m_Connections.end())
        it->second->Cancelled();
}

void ConnectionDownloads::Finish(const std::string& url, bool completed, const std::string& error) {
    Info& info = m_Info[url];
    info.state = completed ? 3 : -1;
    info.hasError = !completed;
    info.error = error;
    auto it = m_Connections.find(url);
    if (it == m_Connections.end())
        return;
    // Called from inside the connection's own report: it is freed (and its partial data
    // removed) once that report has returned.
    std::shared_ptr<DownloadConnection> ended(it->second.release());
    m_Connections.erase(it);
    Tarnwick::Platform::GetMainRunLoop().Post([ended] {});
}

ConnectionDownloads& GetConnectionDownloads() {
    static ConnectionDownloads downloads;
    return downloads;
}
