#include "Classes/Ondra/DownloadConnection.h"

#include "Classes/Ondra/WWWConnection.h"

#include "Host/MainRunLoop.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// The value of a response header (names compared without case); empty when absent.
std::string HeaderValue(const char* headers, const std::string& name) {
    if (headers == nullptr)
        return std::string();
    std::istringstream lines(headers);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < colon && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (!same)
            continue;
        size_t value = colon + 1;
        while (value < line.size() && line[value] == ' ')
            ++value;
        std::string text = line.substr(value);
        while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        return text;
    }
    return std::string();
}

// What a ranged request may be sent under: a strong ETag, else the Last-Modified date (a weak
// ETag cannot validate a range).
std::string ValidatorOf(const char* headers) {
    const std::string etag = HeaderValue(headers, "ETag");
    if (!etag.empty() && etag.rfind("W/", 0) != 0)
        return etag;
    return HeaderValue(headers, "Last-Modified");
}

// A partial file of the queue is one of ours: a ".tmp" file right in the temporary folder.
bool IsOwnTemporaryFile(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    return file.parent_path() == std::filesystem::path(TemporaryFolder()) && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0 && name[0] != '.';
}

bool Storable(const std::string& text) {
    return text.find_first_of("\t\n\r") == std::string::npos;
}

} // namespace

// One transfer: a web connection and the temporary file its data goes to. Its partial data
// outlives a suspended connection; a resumed one asks for the rest.
class DownloadConnection final : public WebRequestReports {
public:
    DownloadConnection(ConnectionDownloads& owner, std::string url, std::string destination)
        : m_Owner(owner), m_Url(std::move(url)), m_Destination(std::move(destination)) {}
    ~DownloadConnection() override {
        Close();
        if (m_File != nullptr)
            std::fclose(m_File);
        if (!m_TemporaryPath.empty() && !m_KeepPartialData)
            ::unlink(m_TemporaryPath.c_str());
    }

    bool Start(std::string& error) {
        // A fresh file per download: two downloads never share partial data.
        // Named after the URL's last component, never hidden (the queue carries on only visible
        // files of the folder) and short enough for the file system.
        std::string stem = LastPathComponent(m_Url);
        stem.erase(0, stem.find_first_not_of('.'));
        if (stem.size() > 100)
            stem.resize(100);
        if (stem.empty())
            stem = "download";
        std::string pattern = TemporaryFolder() + "/" + stem + ".XXXXXX.tmp";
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
        Open();
        return true;
    }

    // Carries on a download of the queue from its partial file (a new one when it is gone).
    bool Restore(const std::string& temporaryPath, const std::string& validator, int64_t size,
                 bool suspended, std::string& error) {
        std::error_code code;
        if (!std::filesystem::is_regular_file(temporaryPath, code)) {
            m_Suspended = suspended;
            if (!suspended)
                return Start(error);
            return StartSuspended(error);
        }
        m_File = std::fopen(temporaryPath.c_str(), "ab");
        if (m_File == nullptr) {
            error = "cannot open the partial file";
            return false;
        }
        m_TemporaryPath = temporaryPath;
        m_Base = static_cast<int64_t>(std::filesystem::file_size(temporaryPath, code));
        m_Validator = validator;
        m_Size = size;
        m_Suspended = suspended;
        if (!suspended)
            Open();
        return true;
    }

    void Close() {
        if (m_Connection != nullptr)
            WWWConnection::Close(m_Connection);
        m_Connection = nullptr;
    }

    void Suspend() {
        if (m_Suspended || m_Ended)
            return;
        Close();
        std::fflush(m_File);
        m_Base += static_cast<int64_t>(m_Written);
        m_Written = 0;
        m_Suspended = true;
    }
    void Resume() {
        if (!m_Suspended || m_Ended)
            return;
        m_Suspended = false;
        Open();
    }
    bool Suspended() const { return m_Suspended; }
    // The partial data stays for the next run of the application.
    void KeepPartialData() {
        Close();
        if (m_File != nullptr)
            std::fflush(m_File);
        m_KeepPartialData = true;
    }
    int64_t Received() const { return m_Base + static_cast<int64_t>(m_Written); }

    // The queue's line: URL, destination, partial file, validator, suspended, size.
    std::string QueueLine() const {
        if (!Storable(m_Url) || !Storable(m_Destination) || !Storable(m_TemporaryPath) ||
            !Storable(m_Validator))
            return std::string();
        return m_Url + "\t" + m_Destination + "\t" + m_TemporaryPath + "\t" + m_Validator + "\t" +
               (m_Suspended ? "1" : "0") + "\t" + std::to_string(m_Size) + "\n";
    }

    void OnResponse(int status, int expectedLength, const char* headers) override {
        if (m_Ended)
            return;
        const std::string validator = ValidatorOf(headers);
        const std::string range = HeaderValue(headers, "Content-Range");
        const std::string expectedStart = "bytes " + std::to_string(m_Base) + "-";
        if (m_RangeSent && status == 206 && range.rfind(expectedStart, 0) == 0) {
            // The rest of the same file.
            const size_t slash = range.find('/');
            const char* total = slash == std::string::npos ? "*" : range.c_str() + slash + 1;
            m_Size = *total == '*' ? -1 : std::strtoll(total, nullptr, 10);
        } else {
            if (m_Base > 0 || m_RangeSent) {
                // The whole file again (it changed, or the server ignores ranges): the partial
                // data goes.
                std::fflush(m_File);
                if (::ftruncate(::fileno(m_File), 0) != 0 || std::fseek(m_File, 0, SEEK_SET) != 0) {
                    End(false, "cannot restart the partial file " + m_TemporaryPath);
                    return;
                }
                m_Base = 0;
            }
            m_Size = expectedLength > 0 ? expectedLength : -1;
        }
        if (!validator.empty() || !m_RangeSent)
            m_Validator = validator;
        ConnectionDownloads::Info& info = m_Owner.m_Info[m_Url];
        info.size = m_Size;
        info.progress = Received();
        m_Owner.SaveQueue();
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
        m_Owner.m_Info[m_Url].progress = Received();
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
    bool StartSuspended(std::string& error) {
        const bool started = Start(error);
        Suspend();
        return started;
    }

    // Asks for the file, or for the rest of it under the validator when part of it is here.
    void Open() {
        WebHeaders headers;
        m_RangeSent = false;
        m_Written = 0;
        const bool complete = m_Size >= 0 && m_Base >= m_Size;
        if (m_Base > 0 && !m_Validator.empty() && !complete) {
            headers["Range"] = "bytes=" + std::to_string(m_Base) + "-";
            headers["If-Range"] = m_Validator;
            m_RangeSent = true;
        }
        m_Connection = WWWConnection::OpenGet(this, headers, m_Url.c_str());
    }

    // Reports once; the connection itself goes after the current callback has returned.
    void End(bool completed, const std::string& error) {
        if (m_Ended)
            return;
        m_Ended = true;
        m_Owner.Finish(m_Url, completed, error);
    }

    ConnectionDownloads& m_Owner;
    std::string m_Url, m_Destination, m_TemporaryPath, m_Validator;
    std::FILE* m_File = nullptr;
    WWWConnection* m_Connection = nullptr;
    int64_t m_Base = 0;  // bytes in the partial file before this connection
    int64_t m_Size = -1; // the whole file's length; -1 unknown
    size_t m_Written = 0;
    bool m_Ended = false;
    bool m_Suspended = false;
    bool m_RangeSent = false;
    bool m_KeepPartialData = false;
};

ConnectionDownloads::ConnectionDownloads() = default;

ConnectionDownloads::~ConnectionDownloads() {
    if (m_QueueFile.empty())
        return;
    // The queue lists them: their partial data stays for the next run.
    for (auto& entry : m_Connections)
        entry.second->KeepPartialData();
}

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
    SaveQueue();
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

void ConnectionDownloads::Suspend(const char* url) {
    auto it = url != nullptr ? m_Connections.find(url) : m_Connections.end();
    if (it == m_Connections.end() || it->second->Suspended())
        return;
    it->second->Suspend();
    Info& info = m_Info[it->first];
    info.state = 1;
    info.progress = it->second->Received();
    SaveQueue();
    CheckBackgroundEvents();
}

void ConnectionDownloads::Resume(const char* url) {
    auto it = url != nullptr ? m_Connections.find(url) : m_Connections.end();
    if (it == m_Connections.end() || !it->second->Suspended())
        return;
    it->second->Resume();
    m_Info[it->first].state = 0;
    SaveQueue();
}

void ConnectionDownloads::Cancel(const char* url) {
    auto it = url != nullptr ? m_Connections.find(url) : m_Connections.end();
    if (it != m_Connections.end())
        it->second->Cancelled();
}

void ConnectionDownloads::RestoreQueue(const std::string& queueFile) {
    m_QueueFile = queueFile;
    std::ifstream in(queueFile, std::ios::binary);
    std::string line;
    bool listed = false;
    // Two downloads never append to one partial file: a line naming one already taken is
    // skipped.
    std::vector<std::string> partialFiles;
    while (std::getline(in, line)) {
        listed = true;
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        if (fields.size() != 6 || fields[0].empty() || fields[1].empty() ||
            !IsOwnTemporaryFile(fields[2]) || (fields[4] != "0" && fields[4] != "1") ||
            m_Connections.count(fields[0]) != 0)
            continue;
        // A line the queue could not write again (a carriage return in a field) is not carried
        // on: it would be lost at the next save.
        if (!Storable(fields[0]) || !Storable(fields[1]) || !Storable(fields[2]) ||
            !Storable(fields[3]))
            continue;
        char* end = nullptr;
        errno = 0;
        const long long size = std::strtoll(fields[5].c_str(), &end, 10);
        if (errno != 0 || end == fields[5].c_str() || *end != '\0' || size < -1)
            continue;
        const std::string partial = std::filesystem::path(fields[2]).lexically_normal().string();
        if (std::find(partialFiles.begin(), partialFiles.end(), partial) != partialFiles.end())
            continue;
        partialFiles.push_back(partial);
        const bool suspended = fields[4] == "1";
        auto connection = std::make_unique<DownloadConnection>(*this, fields[0], fields[1]);
        std::string error;
        Info& info = m_Info[fields[0]];
        info = Info();
        if (!connection->Restore(fields[2], fields[3], size, suspended, error)) {
            info.state = -1;
            info.hasError = true;
            info.error = error;
            continue;
        }
        info.state = suspended ? 1 : 0;
        info.size = size;
        info.progress = connection->Received();
        m_Connections[fields[0]] = std::move(connection);
    }
    if (listed)
        SaveQueue(); // without the lines it could not carry on
}

void ConnectionDownloads::SetBackgroundEventsCompletionHandler(std::function<void()> handler) {
    m_BackgroundEventsDone = std::move(handler);
    CheckBackgroundEvents();
}

void ConnectionDownloads::CheckBackgroundEvents() {
    if (!m_BackgroundEventsDone)
        return;
    for (const auto& entry : m_Connections)
        if (!entry.second->Suspended())
            return;
    std::function<void()> done = std::move(m_BackgroundEventsDone);
    m_BackgroundEventsDone = nullptr;
    done();
}

void ConnectionDownloads::SaveQueue() {
    if (m_QueueFile.empty())
        return;
    std::string text;
    for (const auto& entry : m_Connections)
        text += entry.second->QueueLine();
    // Written whole, then put in place: a crash leaves the old queue or the new one.
    const std::string next = m_QueueFile + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "[Platform] Cannot write the download queue %s\n",
                         m_QueueFile.c_str());
            return;
        }
    }
    std::error_code code;
    std::filesystem::rename(next, m_QueueFile, code);
    if (code)
        std::fprintf(stderr, "[Platform] Cannot write the download queue %s : %s\n",
                     m_QueueFile.c_str(), code.message().c_str());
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
    SaveQueue();
    CheckBackgroundEvents();
}

ConnectionDownloads& GetConnectionDownloads() {
    static ConnectionDownloads downloads;
    return downloads;
}
