/*
 * Downloads a url into a cache folder on a worker thread and skips the body when the server says
 * that the stored copy is current. The constructor starts the thread; Run sends the stored ETag,
 * writes the body to a part file, and renames it over the cached file after a 200. Both a 200 and
 * a 304 end by reading the cached file into the outcome. The outcome belongs to the worker until
 * m_Done is set, and cancelling works through an atomic flag that curl's progress callback polls.
 */
#include "Content/ETaggedDownload.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn::Tarnwick::Content {

namespace {

// A configuration or asset map is a few megabytes; refuse a body past this size.
constexpr curl_off_t kMaxBytes = curl_off_t(256) << 20;

// Several downloads may be constructed at once, so call_once keeps the global setup of curl to a
// single run.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// Takes the size from the end position, then reads in one go. An empty file succeeds with an empty
// vector.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0)
        in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<bool>(in) || size == 0;
}

// A missing file gives an empty tag, which Run treats as having none. Only the first line counts.
std::string ReadTag(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string tag;
    if (in)
        std::getline(in, tag);
    return Trim(tag);
}

bool WriteTag(const std::string& path, const std::string& tag) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << tag;
    return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates the folder and its parents when missing.
bool MakeFolder(const std::string& folder) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // The search starts one past the last slash, so a leading slash is not taken as a folder
        // of its own: "/a/b" gives "/a", then "/a/b", where find returns npos and the loop ends.
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported when a plain file has the name, so the result is checked to be a
    // folder.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Shared by the three curl callbacks through their user pointer. It lives on the stack of Run,
// which outlasts the blocking transfer.
struct Transfer {
    std::FILE* file = nullptr;
    std::string etag;
    std::atomic<bool>* cancelled = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // A count smaller than the one offered, as on a full disk, makes curl stop with a write error.
    return std::fwrite(data, 1, size * count, transfer->file);
}

// Keeps the "ETag" header of the last response (a redirect's headers are dropped at the next
// status line).
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->etag.clear();
        return n;
    }
    const auto colon = line.find(':');
    // Lines without a colon, such as the blank one that ends the headers, are accepted and
    // ignored. Returning anything but n would abort the transfer.
    if (colon == std::string::npos)
        return n;
    std::string name = line.substr(0, colon);
    // HTTP header names are case-insensitive, so the name is lowered before it is compared; the
    // value keeps its case and quotes.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (Trim(name) == "etag")
        transfer->etag = Trim(line.substr(colon + 1));
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // A nonzero result makes curl abort, which is how a cancel reaches a running transfer.
    return transfer->cancelled->load() ? 1 : 0;
}

} // namespace

bool IsPlainFileName(const std::string& localName) {
    if (localName.empty() || localName == "." || localName == "..")
        return false;
    // The length 3 is given because the set contains a NUL, at which a plain C string would end.
    return localName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

ETaggedDownload::ETaggedDownload(std::string url, std::string folder, std::string localName)
    : m_Url(std::move(url)), m_Folder(std::move(folder)), m_LocalName(std::move(localName)) {
    // Global setup has to come before the worker creates its handle. The thread starts last, when
    // the members it reads are already set.
    GlobalInit();
    m_Worker = std::thread([this] { Run(); });
}

ETaggedDownload::~ETaggedDownload() {
    // Cancelling first keeps the join short. The join itself is required: the worker uses this
    // object's members, and destroying a joinable std::thread ends the program.
    Cancel();
    if (m_Worker.joinable())
        m_Worker.join();
}

// Without a tag the next Run sends no If-None-Match, so the server answers with the full body.
void ETaggedDownload::DropStoredTag(const std::string& folder, const std::string& localName) {
    std::remove((folder + "/" + localName + ".etag").c_str());
}

void ETaggedDownload::Run() {
    ETaggedOutcome outcome;
    const std::string local = m_Folder + "/" + m_LocalName;
    const std::string tagPath = local + ".etag";
    const std::string partPath = m_Folder + "/." + m_LocalName + ".part";
    auto finish = [&] {
        m_Outcome = std::move(outcome);
        // The release store comes after the outcome is written, so a thread that reads the flag as
        // true with acquire order also sees the whole outcome.
        m_Done.store(true, std::memory_order_release);
    };
    if (!MakeFolder(m_Folder)) {
        outcome.error = "Cannot create the cache folder " + m_Folder;
        return finish();
    }
    // The tag is used only while the cached file exists; otherwise a 304 would leave nothing to
    // read.
    const std::string storedTag = Exists(local) ? ReadTag(tagPath) : std::string();

    Transfer transfer;
    transfer.cancelled = &m_Cancelled;
    // The part file sits in the same folder as the final one, so the later rename stays on one
    // file system. Opening with "wb" also discards leftovers of an earlier run.
    transfer.file = std::fopen(partPath.c_str(), "wb");
    if (!transfer.file) {
        outcome.error = "Cannot write " + partPath + ": " + std::strerror(errno);
        return finish();
    }
    CURL* curl = curl_easy_init();
    // Stays in place when no handle could be made, so that case takes the ordinary error path
    // below.
    CURLcode code = CURLE_FAILED_INIT;
    curl_slist* headers = nullptr;
    if (curl) {
        if (!storedTag.empty())
            headers = curl_slist_append(headers, ("If-None-Match: " + storedTag).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, m_Url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ReadHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Progress callbacks are off by default in curl; without this line Progress would not be
        // called and a cancel would go unnoticed.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        // Keeps curl from using signals for timeouts, as a program with several threads needs.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
        // Together with the next option: below 1 byte per second for 30 seconds counts as stalled.
        // There is no limit on the total time.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, kMaxBytes);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // The url comes from the server's configuration: web addresses only, never local files.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.httpStatus);
        curl_easy_cleanup(curl);
    }
    // Freed only after the transfer, since curl does not copy the list. A null list is allowed.
    curl_slist_free_all(headers);
    // Closing flushes the buffer, so a late write error shows up only here.
    const bool written = std::fclose(transfer.file) == 0;

    if (code != CURLE_OK || !written) {
        std::remove(partPath.c_str());
        outcome.error = m_Cancelled.load() ? "The download was cancelled"
                        : code != CURLE_OK ? std::string("Download of ") + m_Url +
                                                 " failed: " + curl_easy_strerror(code)
                                           : "Cannot write " + partPath;
        return finish();
    }
    // A 304 is an answer only to a tag that was sent; without one it falls through to the error
    // branch.
    if (outcome.httpStatus == 304 && !storedTag.empty()) {
        std::remove(partPath.c_str());
    } else if (outcome.httpStatus == 200) {
        // The new copy replaces the old one whole; its tag is stored only after it.
        std::remove(tagPath.c_str());
        // The old tag is already gone here. If the run stops between the steps, a body without a
        // tag remains, which costs one full download instead of pairing a new tag with an old
        // body.
        if (std::rename(partPath.c_str(), local.c_str()) != 0) {
            std::remove(partPath.c_str());
            outcome.error = "Cannot store " + local + ": " + std::strerror(errno);
            return finish();
        }
        if (!transfer.etag.empty())
            WriteTag(tagPath, transfer.etag);
        outcome.downloaded = true;
    } else {
        // Any other status, such as 404, drops the part file and leaves the cached copy and its
        // tag untouched.
        std::remove(partPath.c_str());
        outcome.error = "Download of " + m_Url + " failed with HTTP status " +
                        std::to_string(outcome.httpStatus);
        return finish();
    }
    // The bytes come from disk in both cases, so a 304 and a fresh download give the caller the
    // same kind of result.
    if (!ReadFile(local, outcome.bytes)) {
        outcome.error = "Cannot read " + local;
        return finish();
    }
    outcome.ok = true;
    finish();
}

} // namespace Vorn::Tarnwick::Content
