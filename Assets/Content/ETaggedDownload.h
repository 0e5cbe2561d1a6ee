// The transfer behind an e-tagged file: one conditional HTTP GET (libcurl) on a worker thread.
// The tag of the local copy is kept beside it in "<localName>.etag"; when the copy and its tag
// exist the request carries "If-None-Match" and a 304 answer keeps the copy. A 200 answer is
// written to a temporary file first and then renamed over the copy, so a broken transfer never
// leaves a half-written copy behind; its "ETag" header becomes the new stored tag (none stored
// when the server sends none, so the next load downloads again). Then the local copy is read.
// The owner polls Done() from the main thread and reads the outcome once it holds.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::Tarnwick::Content {

// Whether `localName` names one plain file inside a folder: not empty, not "." or "..", and
// without a path separator or a NUL.
bool IsPlainFileName(const std::string& localName);

struct ETaggedOutcome {
    bool ok = false;
    bool downloaded = false; // false: the stored copy was still current (304)
    long httpStatus = 0;
    std::string error;               // set when !ok
    std::vector<std::uint8_t> bytes; // the local copy, when ok
};

class ETaggedDownload {
public:
    // Starts the transfer of `url` into `folder`/`localName` (folder created when missing).
    // `localName` must be a plain file name (checked by the caller).
    ETaggedDownload(std::string url, std::string folder, std::string localName);
    // Cancels a running transfer and waits for the worker.
    ~ETaggedDownload();
    ETaggedDownload(const ETaggedDownload&) = delete;
    ETaggedDownload& operator=(const ETaggedDownload&) = delete;

    bool Done() const { return m_Done.load(std::memory_order_acquire); }
    // Valid once Done() holds.
    const ETaggedOutcome& Outcome() const { return m_Outcome; }
    // Asks the worker to stop; the transfer ends at its next progress report.
    void Cancel() { m_Cancelled.store(true); }
    bool Cancelled() const { return m_Cancelled.load(); }
    // Forgets the stored tag, so the next load downloads the file again.
    static void DropStoredTag(const std::string& folder, const std::string& localName);

private:
    void Run();

    std::string m_Url, m_Folder, m_LocalName;
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_Cancelled{false};
    ETaggedOutcome m_Outcome;
    std::thread m_Worker;
};

} // namespace Vorn::Tarnwick::Content
