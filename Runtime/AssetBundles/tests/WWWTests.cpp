// Web requests against a loopback HTTP server that the test starts.

#include "AssetBundles/CurlWWW.h"
#include "AssetBundles/WWW.h"
#include "Player/Player.h"
#include "WebStreams/WebStreamData.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers every request with the body of the path it asks for; records the requests.
class LoopbackServer {
public:
    using Bodies = std::vector<std::pair<std::string, std::string>>;
    explicit LoopbackServer(Bodies bodies) : m_Bodies(std::move(bodies)) {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Socket, 8);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        m_Stop = true;
        shutdown(m_Socket, SHUT_RDWR);
        close(m_Socket);
        m_Thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

private:
    void Serve() {
        while (!m_Stop) {
            const int client = accept(m_Socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
            }
            const size_t pathStart = request.find(' ') + 1;
            const std::string path =
                request.substr(pathStart, request.find(' ', pathStart) - pathStart);
            std::string body;
            bool found = false;
            for (const auto& [p, b] : m_Bodies)
                if (p == path) {
                    body = b;
                    found = true;
                }
            const std::string response =
                std::string(found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            size_t sent = 0;
            while (sent < response.size()) {
                const ssize_t n =
                    send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

    std::vector<std::pair<std::string, std::string>> m_Bodies;
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<std::string> m_Requests;
};

TEST(WWWTest, TheVersionHeaderRuleAndRefusedHeaders) {
    struct Case {
        const char* url;
        bool versionHeader;
    };
    const std::vector<Case> cases = {{"http://host/a", true},
                                     {"https://host/a", true},
                                     {"ftp://host/a", false},
                                     {"htt", false},
                                     {"HTTP://host/a", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WWW::HeaderMap out;
        ASSERT_TRUE(PrepareRequestHeaders(c.url, {{"X-Ondra-Version", "mine"}, {"A", "b"}}, out));
        EXPECT_EQ(out.count("X-Ondra-Version") != 0 && out["X-Ondra-Version"] != "mine",
                  c.versionHeader);
        if (c.versionHeader) {
            EXPECT_EQ(out["X-Ondra-Version"], kPlayerEngineVersion);
        }
    }
    WWW::HeaderMap out;
    for (const WWW::HeaderMap& bad :
         {WWW::HeaderMap{{"A", "b\r\nEvil: 1"}}, WWW::HeaderMap{{"A\n", "b"}},
          WWW::HeaderMap{{"A", std::string("b\0c", 3)}}, WWW::HeaderMap{{"", "b"}}})
        EXPECT_FALSE(PrepareRequestHeaders("http://host/", bad, out));
    EXPECT_EQ(RedactUrlUserInfo("http://user:secret@host:80/p?q=a@b"), "http://host:80/p?q=a@b");
    EXPECT_EQ(RedactUrlUserInfo("http://host/p@x"), "http://host/p@x");
}

TEST(WWWTest, DownloadsFromTheLoopbackServer) {
    LoopbackServer server(LoopbackServer::Bodies{{"/plain.txt", "hello"}});
    WWW* request =
        WWW::Create(server.Url("/plain.txt").c_str(), nullptr, 0, {{"X-Test", "1"}}, false, 0, 0);
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize()),
              "hello");
    EXPECT_EQ(request->GetStreamData(), nullptr);
    EXPECT_EQ(request->GetAssetBundle(), nullptr); // not a web stream
    EXPECT_NE(request->GetResponseHeaders().find("Content-Length: 5"), std::string::npos);
    request->Release();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find(std::string("X-Ondra-Version: ") + kPlayerEngineVersion),
              std::string::npos);
    EXPECT_NE(server.Requests()[0].find("X-Test: 1"), std::string::npos);

    WWW* missing = WWW::Create(server.Url("/missing").c_str(), nullptr, 0, {}, false, 0, 0);
    missing->BlockUntilDone();
    ASSERT_NE(missing->GetError(), nullptr);
    EXPECT_STREQ(missing->GetError(), "404");
    missing->Release();

    WWW* refused = WWW::Create(server.Url("/plain.txt").c_str(), nullptr, 0,
                               {{"X", "a\r\nInjected: 1"}}, false, 0, 0);
    EXPECT_TRUE(refused->IsDone());
    EXPECT_NE(refused->GetError(), nullptr);
    refused->Release();
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(WWWTest, AWebStreamDownloadIsDecodedAsItArrives) {
    // A stored stream: header, one level, content of a directory and one file.
    std::string content;
    auto putU32 = [](std::string& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>(value >> shift));
    };
    putU32(content, 1);
    content += std::string("CAB-x", 6);
    putU32(content, 4 + 6 + 8);
    putU32(content, 300000);
    content += std::string(300000, 'z');
    std::string stream = std::string("OndraRaw", 9);
    putU32(stream, 3);
    stream += std::string("3.x.x\0"
                          "4.6.6p1",
                          14);
    putU32(stream, 0);
    const size_t headerSizeAt = stream.size();
    putU32(stream, 0);
    putU32(stream, 1);
    putU32(stream, 1);
    putU32(stream, 0);
    putU32(stream, static_cast<uint32_t>(content.size()));
    const size_t completeAt = stream.size();
    putU32(stream, 0);
    putU32(stream, 0);
    std::string header = stream;
    const uint32_t headerSize = static_cast<uint32_t>(header.size());
    const uint32_t complete = headerSize + static_cast<uint32_t>(content.size());
    for (int i = 0; i < 4; ++i) {
        header[headerSizeAt + i] = static_cast<char>(headerSize >> (24 - 8 * i));
        header[completeAt + i] = static_cast<char>(complete >> (24 - 8 * i));
    }
    LoopbackServer server(LoopbackServer::Bodies{{"/bundle", header + content}});
    WWW* request = WWW::Create(server.Url("/bundle").c_str(), nullptr, 0, {}, false, 0, 0);
    request->BlockUntilDone();
    ASSERT_NE(request->GetStreamData(), nullptr);
    EXPECT_EQ(request->GetStreamData()->GetError(), "");
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetStreamFileSize(), complete);
    ASSERT_EQ(request->GetStreamData()->GetReader()->GetEntries().size(), 1u);
    EXPECT_EQ(request->GetStreamData()->GetReader()->GetEntries()[0].name, "CAB-x");
    request->Release();
    ShutdownWebStreams();
}

} // namespace
