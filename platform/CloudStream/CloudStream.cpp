/*
 * Keeps an identity and a queue of records on disk and sends the records to a collector over HTTP.
 * GetIdentityId does its file work on the kit's worker thread and ends its task there, while
 * SaveRecord and SubmitAllRecords work on the calling thread and return tasks that have already
 * ended. Settings and scripted errors are process-wide and read when the work runs. SaveRecord
 * appends to the record file; SubmitAllRecords reads it whole, posts in order and rewrites what is
 * left.
 */
#include "CloudStream/CloudStream.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <ostream>
#include <random>
#include <sstream>
#include <system_error>

namespace Tarnwick::Platform::Cloud {
namespace {

// Guards the globals below. It is not recursive, so it must be released before calling KitFolder
// or GetCloudKitSettings, which take it themselves. The recorder takes it while holding its own
// m_Lock; taking the two in the opposite order elsewhere could deadlock.
std::mutex g_Lock;
CloudKitSettings g_Settings;
std::string g_IdentityError;
std::deque<TaskError> g_SubmitErrors;
ServiceConfiguration g_Configuration;
int g_LogLevel = 2;

std::string KitFolder() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.folder.empty() ? std::string("/tmp/tarnwick-cloud") : g_Settings.folder;
}

std::string RandomIdentity() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string id = "us-east-1:";
    // 32 hex digits and four hyphens make 36 characters in groups of 8-4-4-4-12, the usual UUID
    // text layout.
    for (int i = 0; i < 36; ++i)
        id += (i == 8 || i == 13 || i == 18 || i == 23) ? '-' : "0123456789abcdef"[hex(device)];
    return id;
}

// Records are kept as "<stream bytes>:<stream> <record bytes>:<record>\n".
std::vector<StoredRecord> ReadRecords(const std::string& path) {
    std::vector<StoredRecord> records;
    std::ifstream in(path, std::ios::binary);
    for (;;) {
        StoredRecord record;
        std::size_t length = 0;
        char colon = 0;
        // The length is checked before the resize, so a damaged number cannot ask for a huge
        // buffer: at most 1 MiB for the stream name and 64 MiB for the bytes below. At the end of
        // the file, or at the first malformed record, the loop stops and the records read so far
        // are returned.
        if (!(in >> length) || !in.get(colon) || colon != ':' || length > (1u << 20))
            break;
        record.stream.resize(length);
        if (!in.read(record.stream.data(), static_cast<std::streamsize>(length)) || in.get() != ' ')
            break;
        if (!(in >> length) || !in.get(colon) || colon != ':' || length > (64u << 20))
            break;
        record.bytes.resize(length);
        if (!in.read(record.bytes.data(), static_cast<std::streamsize>(length)) || in.get() != '\n')
            break;
        records.push_back(std::move(record));
    }
    return records;
}

// Stream "taps" with bytes "{}" becomes "4:taps 2:{}" and a newline. Because the lengths come
// first, both parts may hold spaces, colons, newlines or zero bytes without escaping.
void WriteRecord(std::ostream& out, const StoredRecord& record) {
    out << record.stream.size() << ':' << record.stream << ' ' << record.bytes.size() << ':'
        << record.bytes << '\n';
}

bool WriteRecords(const std::string& path, const std::vector<StoredRecord>& records) {
    // The new content goes to a file beside the old one and replaces it by a rename only after a
    // successful flush, so a failed write leaves the old store in place. The inner block closes
    // the stream before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& record : records)
            WriteRecord(out, record);
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// libcurl prints the response to standard output unless given a write function, and it aborts the
// transfer if that function reports fewer bytes than it was handed, hence the full product.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// One POST; an empty text on success, else the reason.
std::string Post(const std::string& url, const std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return "cannot start a request";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // libcurl does not copy the body, so it has to outlive the transfer. The explicit size keeps
    // libcurl from measuring with strlen, which would cut a record at its first zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK)
        return curl_easy_strerror(code);
    // An HTTP error still counts as a completed transfer for libcurl, so the status is judged
    // separately: 204 passes, 302 and 500 fail.
    if (status < 200 || status > 299)
        return "the collector answered " + std::to_string(status);
    return {};
}

} // namespace

void SetCloudKitSettings(const CloudKitSettings& settings) {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Settings = settings;
}

CloudKitSettings GetCloudKitSettings() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings;
}

// An empty message turns the failure off, since GetIdentityId fails only on a non-empty one.
// Unlike a submit error it is not used up: it lasts until replaced or cleared.
void ScriptIdentityError(std::string message) {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_IdentityError = std::move(message);
}

void ScriptSubmitError(TaskError error) {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_SubmitErrors.push_back(std::move(error));
}

void ClearScriptedErrors() {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_IdentityError.clear();
    g_SubmitErrors.clear();
}

IdentityPoolCredentialsProvider::IdentityPoolCredentialsProvider(CredentialsSettings settings)
    : m_Settings(std::move(settings)) {}

TaskPtr IdentityPoolCredentialsProvider::GetIdentityId() {
    auto task = std::make_shared<Task>();
    // Reading and creating the identity happen on the single worker, so two requests at once
    // cannot each make an id: the second finds the file written by the first.
    RunOnWorker([self = shared_from_this(), task] {
        std::string error;
        {
            std::lock_guard<std::mutex> lock(g_Lock);
            error = g_IdentityError;
        }
        if (!error.empty()) {
            task->Fail({error, {}});
            return;
        }
        const std::filesystem::path folder = KitFolder();
        const std::filesystem::path path = folder / "identity";
        std::string id;
        {
            std::ifstream in(path);
            // A missing or empty file leaves the id empty, which leads to making a new one.
            std::getline(in, id);
        }
        if (id.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
            id = RandomIdentity();
            std::ofstream out(path, std::ios::trunc);
            out << id << '\n';
            // The flush forces the write to happen here, so an id that could not be stored is
            // reported as an error and never handed out.
            if (!out.flush()) {
                task->Fail({"cannot keep the identity in " + path.string(), {}});
                return;
            }
        }
        {
            std::lock_guard<std::mutex> lock(self->m_Lock);
            self->m_IdentityId = id;
        }
        task->Finish(id);
    });
    return task;
}

std::string IdentityPoolCredentialsProvider::IdentityId() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IdentityId;
}

void IdentityPoolCredentialsProvider::Refresh() {
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_Refreshes;
}

int IdentityPoolCredentialsProvider::RefreshCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Refreshes;
}

void SetDefaultServiceConfiguration(const ServiceConfiguration& configuration) {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Configuration = configuration;
}

ServiceConfiguration DefaultServiceConfiguration() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Configuration;
}

void SetLogLevel(int level) {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_LogLevel = level;
}

int LogLevel() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_LogLevel;
}

TaskPtr RecordStreamRecorder::SaveRecord(std::string bytes, std::string stream) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::filesystem::path folder = KitFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream out(folder / "records.db", std::ios::binary | std::ios::app);
    // StoredRecord holds the stream first, the reverse of this method's parameter order.
    WriteRecord(out, {std::move(stream), std::move(bytes)});
    if (!out.flush())
        return FailedTask({"cannot store the record", {}});
    return CompletedTask();
}

TaskPtr RecordStreamRecorder::SubmitAllRecords() {
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_Submissions;
    {
        std::lock_guard<std::mutex> settingsLock(g_Lock);
        // A scripted error is used up before the store is read, so that submission sends nothing
        // and leaves the records as they were. It still counts in m_Submissions.
        if (!g_SubmitErrors.empty()) {
            TaskError error = std::move(g_SubmitErrors.front());
            g_SubmitErrors.pop_front();
            return FailedTask(std::move(error));
        }
    }
    const std::string path = (std::filesystem::path(KitFolder()) / "records.db").string();
    std::vector<StoredRecord> records = ReadRecords(path);
    const std::string collector = GetCloudKitSettings().collectorURL;
    std::size_t sent = 0;
    std::string failure;
    if (collector.empty() && !records.empty())
        failure = "no collector";
    // The increment also runs after a failed post, so the count then includes the record that
    // failed. With three records and a failure on the second, the loop ends with 2, the step below
    // makes it 1, and only the first record is erased.
    for (; failure.empty() && sent < records.size(); ++sent)
        failure = Post(collector + "/" + records[sent].stream, records[sent].bytes);
    if (!failure.empty() && sent > 0)
        --sent; // the one that failed stays
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(sent));
    // The store is rewritten even after a failed post, so that records already accepted are not
    // sent again. An earlier posting error takes precedence over a rewrite error.
    if (!WriteRecords(path, records) && failure.empty())
        failure = "cannot rewrite the record store";
    if (!failure.empty())
        return FailedTask({failure, {}});
    return CompletedTask();
}

std::vector<StoredRecord> RecordStreamRecorder::StoredRecords() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return ReadRecords((std::filesystem::path(KitFolder()) / "records.db").string());
}

std::size_t RecordStreamRecorder::SubmissionCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Submissions;
}

RecordStreamRecorder& DefaultRecordStreamRecorder() {
    static RecordStreamRecorder recorder;
    return recorder;
}

} // namespace Tarnwick::Platform::Cloud
