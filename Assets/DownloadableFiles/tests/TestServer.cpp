/*
 * Gives the download tests a real HTTP server, a main-thread queue and temporary folders. The
 * server is a Python script written into the served folder and run as a child process, which
 * reports its port through a pipe. The queue carries callbacks from the threads that post them to
 * the thread that calls RunUntil. A folder handed to the server must exist before it and stay
 * until it is destroyed.
 */
#include "TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::DownloadableFiles::Tests {

namespace {

// Paths: /file (200, ETag, Last-Modified), /noetag (no ETag), /nolen (no Content-Length),
// /short (announces 100 bytes, sends 10), /stall (announces 10, sends 2, then waits), /hang
// (waits before it answers at all),
// /chunked (the body in chunks, no Content-Length), /status/N (answers N), /files/<name> (the
// served folder, ETag = "<size>-<mtime>"). Every answer carries the request path in X-Request-Path.
constexpr const char* kScript = R"PY(
import os, sys, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
folder = sys.argv[1]
BODY = b"0123456789" * 1000
class H(BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def answer(self, body):
        path = self.path.split("?")[0]
        head = self.command == "HEAD"
        def start(code, length=None, etag=None, modified=None):
            self.send_response(code)
            self.send_header("X-Request-Path", self.path)
            if length is not None: self.send_header("Content-Length", str(length))
            if etag: self.send_header("ETag", etag)
            if modified: self.send_header("Last-Modified", modified)
            self.end_headers()
        if path == "/file":
            start(200, len(BODY), '"abc"', "Wed, 01 Jan 2025 00:00:00 GMT")
            if not head: self.wfile.write(BODY)
        elif path == "/noetag":
            start(200, len(BODY), None, "Wed, 01 Jan 2025 00:00:00 GMT")
            if not head: self.wfile.write(BODY)
        elif path == "/nolen":
            start(200)
            if not head: self.wfile.write(BODY)
        elif path == "/chunked":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                             b"Connection: close\r\nETag: \"c\"\r\n\r\n")
            if not head:
                for i in range(0, len(BODY), 1000):
                    self.wfile.write(b"3e8\r\n" + BODY[i:i + 1000] + b"\r\n")
                self.wfile.write(b"0\r\n\r\n")
        elif path == "/short":
            start(200, 100, '"s"')
            if not head: self.wfile.write(BODY[:10])
        elif path == "/stall":
            start(200, 10, '"t"')
            if not head:
                self.wfile.write(b"ab"); self.wfile.flush(); time.sleep(20)
        elif path == "/hang":
            time.sleep(20); start(200, 0)
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.send_response(code)
            self.send_header("X-Request-Path", self.path)
            if code == 301: self.send_header("Location", "/file")
            if code not in (204, 304): self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/files/"):
            name = os.path.join(folder, path[len("/files/"):])
            if not os.path.isfile(name):
                start(404, 0); return
            st = os.stat(name)
            start(200, st.st_size, '"%d-%d"' % (st.st_size, st.st_mtime_ns))
            if not head:
                with open(name, "rb") as f: self.wfile.write(f.read())
        else:
            start(404, 0)
    def do_GET(self): self.answer(True)
    def do_HEAD(self): self.answer(False)
ThreadingHTTPServer.daemon_threads = True
server = ThreadingHTTPServer(("127.0.0.1", 0), H)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

} // namespace

// Returns once the child has printed its port. The script binds to port 0, so the system picks a
// free one and test programs can run side by side; it prints after the socket is listening, so a
// request sent right away is not refused.
TestServer::TestServer(const std::string& folder) {
    const std::string script = folder + "/.server.py";
    std::ofstream(script) << kScript;
    int out[2];
    if (::pipe(out) != 0)
        return;
    m_Pid = ::fork();
    // In the child the pipe's write end becomes standard output, where the script prints. If
    // python3 can't be started, _exit ends the child without running the exit handlers or flushing
    // the buffers it inherited from the test program.
    if (m_Pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // the server never outlives the test program
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execlp("python3", "python3", script.c_str(), folder.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent's write end is closed by now, so a child that dies early ends the read instead of
    // blocking it. For "40123" and a line end, line becomes "40123".
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    // EXPECT and not ASSERT, as ASSERT's return statement does not compile in a constructor.
    EXPECT_FALSE(line.empty()) << "the HTTP server did not start";
    m_Port = line.empty() ? 0 : std::stoi(line);
}

TestServer::~TestServer() {
    // For kill, a pid of 0 means the whole process group and -1 every process it may signal, so
    // just a real child's pid may pass. Waiting afterwards reaps the child, and it is gone before
    // the caller removes the folder.
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGTERM);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
    }
}

// The path must begin with a slash, since it directly follows the port number.
std::string TestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

// May be called from any thread; the callback runs later, in RunUntil.
void QueuePump::CallOnMainThread(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue.push_back(std::move(callback));
    m_Wake.notify_all();
}

// Runs callbacks on the calling thread until done() holds, which is tested first, so a finished
// operation returns at once. False means that 60 seconds passed without a callback; the limit
// starts anew for each batch and does not bound the whole run.
bool QueuePump::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        std::vector<std::function<void()>> batch;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            if (!m_Wake.wait_for(lock, std::chrono::seconds(60),
                                 [this] { return !m_Queue.empty(); }))
                return false;
            // Takes the queue out under the lock and runs it without, so a callback can post
            // another one without a deadlock. That one lands in the next batch.
            batch.swap(m_Queue);
        }
        // The whole batch runs before done() is asked again: if the first of three callbacks
        // completes the operation, the other two still run.
        for (auto& callback : batch) {
            ++m_Calls;
            callback();
        }
    }
    return true;
}

TempFolder::TempFolder() {
    // A writable array, because mkdtemp puts the chosen name in place of the X characters. On
    // failure m_Path stays empty.
    char pattern[] = "/tmp/tarnwick-downloads-XXXXXX";
    if (::mkdtemp(pattern))
        m_Path = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a file that can't be removed does not make the destructor throw.
    std::error_code code;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, code);
}

} // namespace Vorn::DownloadableFiles::Tests
