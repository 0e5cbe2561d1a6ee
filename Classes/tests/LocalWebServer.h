// A local nginx for the web tests of the application layer: plain HTTP and TLS (an openssl
// certificate for localhost) on free loopback ports, a few fixed answers (statuses, the
// request's Content-Length), basic authentication under /private/ and two files (hello.txt,
// big.bin of 4 MiB), again under /slow/ sent at 4 MiB/s after their first 64 KiB; its
// access log (logs/access.log) has one line per request: URI, status, body bytes sent, range. One
// server for the whole test program, started before the first test.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

// One nginx for the whole suite, in a folder of its own.
class LocalWebServer {
public:
    bool Start();
    void Stop();
    std::string Url(const std::string& path, bool tls = false, const std::string& userInfo = "");

    std::filesystem::path root;
    int http = 0, https = 0;
    pid_t pid = -1;
};

// Null when nginx is missing or could not start (the tests that need it skip).
LocalWebServer* TestWebServer();
