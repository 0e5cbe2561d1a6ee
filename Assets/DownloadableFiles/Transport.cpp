// The worker pool and the two HTTP workers (HEAD check, streaming GET) over libcurl.
#include "DownloadableFiles/DownloadableFiles.h"
#include "DownloadableFiles/FileNotAvailableException.h"
#include "DownloadableFiles/TransportJoin.h"

#include "Foundation/Async/AOps/OperationCanceledException.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iterator>
#include <random>
#include <thread>

namespace Vorn::DownloadableFiles {

namespace {

// Guards g_Settings, which pool threads read while another thread may set it. It is held only for
// a copy and nothing else is locked under it, so Post can take it while holding m_Lock.
std::mutex g_SettingsLock;
TransportSettings g_Settings;

// The cast to unsigned char matters: bytes above 127 may be negative as char, and tolower is
// undefined for such values.
std::string LowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Text made only of spaces leaves early as an empty string. For a space, "ab" and a line end,
// first is 1 and the last kept index is 2, so 2 - 1 + 1 = 2 characters remain.
std::string TrimSpace(const std::string& s) {
    const char* space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A fixed set of threads taking requests in order. The player's quit path stops it (Stop);
// otherwise it lives until the process ends. On stopping, running transfers are aborted at their
// next progress report and queued ones end as cancelled; a request made after the stop ends at
// once as cancelled on the caller's thread, and no thread starts again.
class WorkerPool {
public:
    static WorkerPool& Get() {
        static WorkerPool pool;
        return pool;
    }
    static bool ShuttingDown() { return s_ShuttingDown.load(); }
    // The first request starts the threads, so their number is the setting at that moment; later
    // changes of maxParallelRequests have no effect, and 0 or less still gives one thread. The
    // stop flag is tested under m_Lock, the lock under which Stop sets it, so no job can slip into
    // the queue after Stop has emptied it.
    void Post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (!s_ShuttingDown.load()) {
                if (m_Threads.empty()) {
                    const int count = std::max(1, GetTransportSettings().maxParallelRequests);
                    for (int i = 0; i < count; ++i)
                        m_Threads.emplace_back([this] { Run(); });
                }
                if (m_Hold) {
                    m_Held.push_back(std::move(job));
                    return;
                }
                m_Jobs.push_back(std::move(job));
                m_Wake.notify_one();
                return;
            }
        }
        // Runs without m_Lock, because the job calls its owner back and that owner may post again.
        job(); // sees the stop and fails as cancelled
    }
    // Requests still queued run here and end at once as cancelled, so that their owners hear
    // of it and drop them. A second call finds nothing to do.
    void Stop() {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Set under the lock, so that a thread between testing its wait condition and falling
            // asleep cannot miss the wake-up.
            s_ShuttingDown.store(true);
            // Taken out so that the joins run without m_Lock, which the threads need in order to
            // end. A job must not call Stop, since its thread would then wait for itself.
            threads.swap(m_Threads);
        }
        m_Wake.notify_all();
        for (std::thread& thread : threads)
            thread.join();
        // No pool thread is left to take jobs now. Queued requests go first and held ones after
        // them, which keeps the order in which they were posted.
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            jobs.swap(m_Jobs);
            jobs.insert(jobs.end(), m_Held.begin(), m_Held.end());
            m_Held.clear();
        }
        for (std::function<void()>& job : jobs)
            job();
    }
    // The threads must be joined before their vector goes: destroying a std::thread that is still
    // joinable ends the process.
    ~WorkerPool() { Stop(); }
    void Hold(bool on) {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Hold = on;
        if (!on)
            ReleaseHeld();
    }
    // Releases held requests, then waits until the queue is empty and no job runs; false means the
    // limit passed with work left. Idle says that the jobs have ended, not that handlers they
    // posted to the main thread have run. Once the pool is stopping the answer is true as well.
    bool AwaitIdle(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(m_Lock);
        ReleaseHeld();
        return m_Idle.wait_for(lock, limit, [this] {
            return (m_Jobs.empty() && m_Running == 0) || s_ShuttingDown.load();
        });
    }

private:
    // libcurl wants its global set-up done before other use and while no other thread is using it.
    // The single pool object does it once, before its threads exist.
    WorkerPool() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    // Under m_Lock.
    void ReleaseHeld() {
        if (m_Held.empty())
            return;
        m_Jobs.insert(m_Jobs.end(), std::make_move_iterator(m_Held.begin()),
                      std::make_move_iterator(m_Held.end()));
        m_Held.clear();
        m_Wake.notify_all();
    }
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_Lock);
                // The condition is tested again after each wake-up, because another thread may
                // have taken the job already or the wake-up may have had no cause.
                m_Wake.wait(lock, [this] { return s_ShuttingDown.load() || !m_Jobs.empty(); });
                // Tested before the queue is looked at: after a stop, the jobs still waiting are
                // left for Stop to run.
                if (s_ShuttingDown.load())
                    return;
                job = std::move(m_Jobs.front());
                m_Jobs.pop_front();
                // Counted under the same lock as the removal, so AwaitIdle cannot see an empty
                // queue while a taken job is still uncounted.
                ++m_Running;
            }
            job();
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                --m_Running;
            }
            m_Idle.notify_all();
        }
    }

    // Static, so that curl's progress functions can read it without going through the pool object.
    static inline std::atomic<bool> s_ShuttingDown{false};
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle; // a job has ended
    int m_Running = 0;              // jobs taken and not yet ended
    std::deque<std::function<void()>> m_Jobs;
    bool m_Hold = false;                      // posted jobs wait for the next AwaitIdle
    std::deque<std::function<void()>> m_Held; // posted while held
    std::vector<std::thread> m_Threads;
};

// One request's answer as far as the workers need it.
struct Response {
    bool received = false; // a status line arrived
    long status = 0;
    HttpWebRequestImplementation::Headers headers;
};

// Takes one header line from curl, which is not null-terminated, so its length counts. A line
// "ETag: x" is stored as "etag" with the value "x". The split is at the first colon, so "T: 10:20"
// keeps "10:20"; a repeated name keeps its last value, and the blank closing line is passed over.
// Returning anything but n would abort the transfer.
std::size_t ReadHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto* response = static_cast<Response*>(user);
    const std::size_t n = size * count;
    const std::string line(data, n);
    // A status line begins a new response, for instance after an interim 100 answer, so headers
    // gathered for the one before it are dropped.
    if (line.rfind("HTTP/", 0) == 0) {
        response->received = true;
        response->headers.clear();
        return n;
    }
    const auto colon = line.find(':');
    if (colon != std::string::npos)
        response->headers[LowerCase(TrimSpace(line.substr(0, colon)))] =
            TrimSpace(line.substr(colon + 1));
    return n;
}

// The options every request shares: no redirects, no connection reuse, time-outs, web schemes.
void ConfigureRequest(CURL* curl, const std::string& url, Response* response) {
    // One copy serves the whole set-up, so a change made meanwhile cannot mix old and new settings
    // here.
    const TransportSettings settings = GetTransportSettings();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ReadHeaderLine);
    // curl keeps only this address, so the response must outlive the perform call.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, response);
    // Keeps curl from using signals for its time-outs, which does not go together with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A redirect is therefore an answer of its own, and one that IsAcceptedStatus refuses: a 302
    // makes a check NotAvailable and fails a download.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    // Together with the next option this aborts a transfer that stays under 1 byte per second for
    // stallTimeoutSeconds. The total time is not limited, so a slow download that keeps moving may
    // go on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, settings.allowPlainHttp ? "http,https" : "https");
}

// Accepts only a whole, non-negative number. "120" gives 120; "12x" is refused because used is 2
// while the length is 3; "-1" fails the sign test. Empty text or a number too large makes stoll
// throw, which also ends as none.
std::optional<std::int64_t> ContentLength(const HttpWebRequestImplementation::Headers& headers) {
    const auto it = headers.find("content-length");
    if (it == headers.end())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const long long value = std::stoll(it->second, &used);
        if (used == it->second.size() && value >= 0)
            return value;
    } catch (...) {
    }
    return std::nullopt;
}

WorkerError Error(WorkerError::Kind kind, std::string message) {
    return WorkerError{kind, std::move(message)};
}

using namespace HttpWebRequestImplementation;

class WebRequestCheck final : public IWebRequestCheck,
                              public std::enable_shared_from_this<WebRequestCheck> {
public:
    WebRequestCheck(std::string url, CheckFinished onFinish)
        : _url(std::move(url)), _onWebRequestCheckFinish(std::move(onFinish)) {}
    // The posted job holds the worker, so it stays alive while queued and running even if its
    // owner lets go. The object must already be owned by a shared_ptr.
    void Start() {
        Ptr<WebRequestCheck> self = shared_from_this();
        WorkerPool::Get().Post([self] { self->Run(); });
    }
    FileStatus status() override { return _status; }
    const Headers* headers() override { return _headers ? &*_headers : nullptr; }
    std::optional<std::int64_t> size() override { return _size; }
    const std::optional<WorkerError>& exception() override { return _exception; }
    // Only raises a flag and returns at once; the finish callback still comes from the job, when
    // it next looks at the flag. WebRequestDownload::Cancel differs in that it calls back itself.
    void Cancel() override { _wasCancelled.store(true); }

private:
    struct Cancelled {};
    void ThrowIfCancelled() {
        if (_wasCancelled.load() || WorkerPool::ShuttingDown())
            throw Cancelled{};
    }
    // curl calls this during the transfer, and a non-zero answer aborts it. Without it a cancel
    // would be noticed only after the transfer had ended.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* check = static_cast<WebRequestCheck*>(user);
        return check->_wasCancelled.load() || WorkerPool::ShuttingDown() ? 1 : 0;
    }
    // Starts from NoConnection and leaves it there when no status line arrives, which is an
    // ordinary result and not an error. A 200 gives Available and a 404 NotAvailable. Only a
    // cancel, a stop or a thrown exception fills _exception, and the callback follows in each of
    // these cases.
    void Run() {
        _status = FileStatus::NoConnection;
        CURL* curl = nullptr;
        try {
            curl = curl_easy_init();
            ThrowIfCancelled();
            if (curl) {
                Response response;
                ConfigureRequest(curl, WebRequestCommon::SpecializeUrl(_url), &response);
                curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
                curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
                curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
                curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
                const CURLcode code = curl_easy_perform(curl);
                // An aborted transfer returns like a failed one; testing here keeps a cancel from
                // being taken for a missing connection.
                ThrowIfCancelled();
                if (response.received) {
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
                    (void)code; // a status line is an answer, also when the body broke off
                    if (WebRequestCommon::IsAcceptedStatus(response.status)) {
                        _headers = response.headers;
                        // A length that is missing or unreadable becomes 0 here, whereas the
                        // download keeps it as unknown.
                        _size = ContentLength(response.headers).value_or(0);
                        _status = FileStatus::Available;
                    } else {
                        _status = FileStatus::NotAvailable;
                    }
                }
            }
            // A cancel that arrives after the answer still wins. The status and headers may be set
            // by then, so a reader must look at exception() first.
            ThrowIfCancelled();
        } catch (const Cancelled&) {
            _exception = Error(WorkerError::Kind::Cancelled, "The operation was canceled.");
        } catch (const std::exception& e) {
            _exception = Error(WorkerError::Kind::Failed, e.what());
        }
        if (curl)
            curl_easy_cleanup(curl);
        // Moving the callback out makes it run once and then lets go of the operation it holds.
        // That operation holds this worker in turn, so keeping the callback would keep both alive.
        if (CheckFinished callback = std::exchange(_onWebRequestCheckFinish, {})) {
            // An exception from the callback must stop here, since one that leaves a pool thread
            // ends the process.
            try {
                callback(this);
            } catch (...) {
            }
        }
    }

    const std::string _url;
    CheckFinished _onWebRequestCheckFinish;
    std::atomic<bool> _wasCancelled{false};
    FileStatus _status = FileStatus::NoConnection;
    std::optional<Headers> _headers;
    std::optional<std::int64_t> _size;
    std::optional<WorkerError> _exception;
};

class WebRequestDownload final : public IWebRequestDownload,
                                 public std::enable_shared_from_this<WebRequestDownload> {
public:
    static constexpr std::size_t BUFFER_SIZE = 65536;
    WebRequestDownload(std::string url, Ptr<Stream> target, DownloadFinished onFinish)
        : _url(std::move(url)), _onFinish(std::move(onFinish)),
          downloadedDataPtr(std::move(target)) {}
    void Start() {
        Ptr<WebRequestDownload> self = shared_from_this();
        WorkerPool::Get().Post([self] { self->Run(); });
    }
    const Headers* headers() override { return _headers ? &*_headers : nullptr; }
    // A negative value stands for an unknown length. Run stores the length only after the transfer
    // has ended, so until then this gives none.
    std::optional<std::int64_t> size() override {
        return _size.load() < 0 ? std::nullopt : std::optional<std::int64_t>(_size.load());
    }
    std::int64_t bytesRead() override { return _bytesRead.load(); }
    Ptr<Stream> downloadedData() override { return downloadedDataPtr; }
    const std::optional<WorkerError>& exception() override { return _exception; }
    // The stream's lock shuts out WriteBody, so once this returns no further byte reaches the
    // stream. The finish callback runs here, on the canceller's thread, unless the transfer was
    // already over.
    void Cancel() override {
        std::lock_guard<std::mutex> lock(downloadedDataPtr->Lock());
        Fail(Error(WorkerError::Kind::Cancelled, "The operation was canceled."));
    }

private:
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<WebRequestDownload*>(user);
        const std::size_t n = size * count;
        std::lock_guard<std::mutex> lock(self->downloadedDataPtr->Lock());
        if (self->_isFinished.load())
            return 0; // cancelled meanwhile: abort the transfer
        // The cap holds for every body, also one whose length the server does not announce
        // (chunked, or ended by closing the connection): bytes are counted as they arrive.
        if (self->_bytesRead.load() + static_cast<std::int64_t>(n) > self->_maxBodyBytes) {
            // With a cap of 100 and 90 bytes read, a block of 20 is refused whole because 110 >
            // 100, while a block of 10 still fits. The flag lets Run tell this from an ordinary
            // write error.
            self->_overCap = true;
            return 0;
        }
        self->_bytesRead.fetch_add(static_cast<std::int64_t>(n));
        self->downloadedDataPtr->Write(reinterpret_cast<const std::uint8_t*>(data), n);
        return n;
    }
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* self = static_cast<WebRequestDownload*>(user);
        return self->_isFinished.load() || WorkerPool::ShuttingDown() ? 1 : 0;
    }
    // Both under the target stream's lock.
    void Fail(WorkerError error) {
        // The first outcome stands, so a late failure neither replaces it nor calls back again.
        if (_isFinished.load())
            return;
        _exception = std::move(error);
        FinishStep();
    }
    void FinishStep() {
        // Taking the callback out makes it run once and releases the owner it holds. It runs with
        // the stream's lock held, and that mutex is not recursive, so the callback must not take
        // it again on the same thread.
        _isFinished.store(true);
        if (DownloadFinished callback = std::exchange(_onFinish, {}))
            callback(this);
    }
    void Run() {
        // The request was cancelled while it waited in the queue. The canceller has already called
        // back, so nothing is sent.
        if (_isFinished.load())
            return;
        if (WorkerPool::ShuttingDown()) {
            std::lock_guard<std::mutex> lock(downloadedDataPtr->Lock());
            return Fail(Error(WorkerError::Kind::Cancelled, "The operation was canceled."));
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            std::lock_guard<std::mutex> lock(downloadedDataPtr->Lock());
            return Fail(Error(WorkerError::Kind::NullReference, "Request should not be null"));
        }
        Response response;
        // Copied before the transfer, so that WriteBody can test each block without the settings
        // lock and under an unchanging cap.
        _maxBodyBytes = GetTransportSettings().maxBodyBytes;
        ConfigureRequest(curl, WebRequestCommon::SpecializeUrl(_url), &response);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        // An error status ends the transfer before any of its body reaches the stream.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Runs without the stream's lock, because WriteBody takes it for each block and Cancel
        // needs a chance to take it in between.
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // Read before the clean-up, which destroys the handle.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);

        // Held to the end of the method: a Cancel either came earlier and is seen in the next
        // test, or waits and then finds the transfer finished.
        std::lock_guard<std::mutex> lock(downloadedDataPtr->Lock());
        if (_isFinished.load())
            return; // cancelled: the canceller called back
        if (response.received) {
            _headers = response.headers;
            _size.store(ContentLength(response.headers).value_or(-1));
        }
        if (code == CURLE_ABORTED_BY_CALLBACK && WorkerPool::ShuttingDown())
            return Fail(Error(WorkerError::Kind::Cancelled, "The operation was canceled."));
        // Tested ahead of CURLE_WRITE_ERROR, because WriteBody refuses a block over the cap by
        // returning 0, and curl reports that as a write error.
        if (_overCap || code == CURLE_FILESIZE_EXCEEDED)
            return Fail(Error(WorkerError::Kind::Failed,
                              "Download of " + _url + " failed: the body is larger than " +
                                  std::to_string(_maxBodyBytes) + " bytes"));
        if (code == CURLE_HTTP_RETURNED_ERROR || (response.received && status >= 400))
            return Fail(Error(WorkerError::Kind::FileNotAvailable,
                              "The file is not available: HTTP status " + std::to_string(status)));
        // A connection that ends early may still look like a success, so the count is compared
        // with the announced length: 600 bytes of 1000 is a failure. A length of 0 or -1 gives
        // nothing to compare with.
        const std::int64_t expected = _size.load();
        if (code == CURLE_PARTIAL_FILE ||
            (code == CURLE_OK && expected > 0 && _bytesRead.load() < expected))
            return Fail(Error(WorkerError::Kind::Failed,
                              "Downloaded size was less when expected, downloaded " +
                                  std::to_string(_bytesRead.load()) + ", expected " +
                                  std::to_string(expected)));
        if (code == CURLE_WRITE_ERROR)
            return Fail(Error(WorkerError::Kind::IO, "Cannot write the downloaded data"));
        if (code != CURLE_OK)
            return Fail(Error(WorkerError::Kind::Failed,
                              "Download of " + _url + " failed: " + curl_easy_strerror(code)));
        if (!response.received)
            return Fail(Error(WorkerError::Kind::NullReference, "Response should not be null"));
        // CURLOPT_FAILONERROR acts only from 400 up, so a 204 or a 302 comes this far. Its headers
        // are dropped, so that the failed download does not offer a tag.
        if (!WebRequestCommon::IsAcceptedStatus(status)) {
            _headers.reset();
            return Fail(
                Error(WorkerError::Kind::NullReference,
                      "Headers should not be null (HTTP status " + std::to_string(status) + ")"));
        }
        // The position stands after the last byte written, and whoever reads the result expects to
        // start at the first.
        downloadedDataPtr->SeekToBegin();
        FinishStep();
    }

    const std::string _url;
    DownloadFinished _onFinish;
    std::atomic<bool> _isFinished{false};
    std::optional<Headers> _headers;
    std::atomic<std::int64_t> _size{-1};
    std::atomic<std::int64_t> _bytesRead{0};
    std::optional<WorkerError> _exception;
    Ptr<Stream> downloadedDataPtr;
    // The body cap of this transfer, and whether the body went over it (the worker's only).
    std::int64_t _maxBodyBytes = 0;
    bool _overCap = false;
};

} // namespace

// Blocks until the running transfers are aborted and their threads joined, then ends the waiting
// requests on the calling thread. It cannot be undone: later requests end as cancelled.
void StopTransportWorkers() {
    WorkerPool::Get().Stop();
}

bool AwaitTransportIdle(std::chrono::milliseconds limit) {
    return WorkerPool::Get().AwaitIdle(limit);
}

// While on, new requests collect and do not start; those already queued or running go on.
// Switching it off releases the collected ones in order.
void HoldTransportRequests(bool on) {
    WorkerPool::Get().Hold(on);
}

// Returns a copy, so that the caller can use it without the lock.
TransportSettings GetTransportSettings() {
    std::lock_guard<std::mutex> lock(g_SettingsLock);
    return g_Settings;
}
void SetTransportSettings(const TransportSettings& settings) {
    std::lock_guard<std::mutex> lock(g_SettingsLock);
    g_Settings = settings;
}

// Workers carry an error as a plain kind and message; the runtime's exception object is made only
// here, when the operation publishes its outcome. The message is not used for Cancelled.
AOps::Error WorkerError::ToException() const {
    switch (kind) {
    case Kind::Cancelled:
        return AOps::NewOperationCanceled();
    case Kind::FileNotAvailable:
        return ferrox::corlib::MakeException(ferrox::ClassOf<FileNotAvailableException>(), message);
    case Kind::NullReference:
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::NullReferenceException>(),
                                             message);
    case Kind::IO:
        return ferrox::corlib::MakeException(ferrox::ClassOf<System::IO::IOException>(), message);
    case Kind::Failed:
        break;
    }
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(), message);
}

namespace WebRequestCommon {

// Gives each web request an address of its own, so that a cache on the way does not answer with a
// stored copy. "a" gets "?ref=" and 32 hexadecimal digits, and "a?b=1" gets "&ref=" instead. Text
// without a web scheme is returned unchanged.
std::string SpecializeUrl(const std::string& url) {
    const std::string lower = LowerCase(url);
    if (lower.find("http://") == std::string::npos && lower.find("https://") == std::string::npos)
        return url;
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 2; ++i) {
        // Each random number yields 16 digits of 4 bits, lowest first, so two of them make the 32.
        // A number ending in hexadecimal 2f adds "f" and then "2".
        std::uint64_t bits = random();
        for (int k = 0; k < 16; ++k, bits >>= 4)
            token += digits[bits & 15];
    }
    return url + (url.find('?') != std::string::npos ? "&" : "?") + "ref=" + token;
}

// Narrower than the whole 2xx range: 204, for example, is refused, as it brings no body to store.
bool IsAcceptedStatus(long status) {
    return (status >= 200 && status <= 203) || status == 206;
}

} // namespace WebRequestCommon

namespace HttpWebRequestImplementation {

// After the pool has stopped, onFinish runs on the calling thread before this returns, so a caller
// must be ready for it before it has the worker in hand.
Ptr<IWebRequestCheck> NewWebRequestCheck(const std::string& url, CheckFinished onFinish) {
    auto check = std::make_shared<WebRequestCheck>(url, std::move(onFinish));
    check->Start();
    return check;
}

Ptr<IWebRequestDownload> NewWebRequestDownload(const std::string& url, Ptr<Stream> target,
                                               DownloadFinished onFinish) {
    // Tested before the worker is made, because the worker locks the target's mutex even in its
    // failure paths.
    if (!target)
        ferrox::Throw<System::NullReferenceException>("The download has no target stream");
    auto download =
        std::make_shared<WebRequestDownload>(url, std::move(target), std::move(onFinish));
    download->Start();
    return download;
}

} // namespace HttpWebRequestImplementation

} // namespace Vorn::DownloadableFiles
