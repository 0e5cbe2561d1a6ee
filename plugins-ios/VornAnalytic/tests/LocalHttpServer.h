// A tiny HTTP/1.1 server on 127.0.0.1 for the bridges' tests: answers every request with a set
// status and body and keeps what it received.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Plugins::Tests {

class LocalHttpServer {
public:
    struct Request {
        std::string method, path, body;
    };

    LocalHttpServer() {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_Listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        m_Stop = true;
        shutdown(m_Listener, SHUT_RDWR);
        close(m_Listener);
        m_Thread.join();
    }

    std::string URL(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    void Answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Status = status;
        m_Body = std::move(body);
    }
    // Answers {"path":"<request path>"} instead of the set body.
    void EchoPath() {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_EchoPath = true;
    }
    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Requests;
    }

private:
    void Serve() {
        while (!m_Stop) {
            const int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string data;
            char buffer[4096];
            std::size_t headerEnd = std::string::npos;
            std::size_t contentLength = 0;
            for (;;) {
                const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                data.append(buffer, static_cast<std::size_t>(got));
                if (headerEnd == std::string::npos) {
                    headerEnd = data.find("\r\n\r\n");
                    if (headerEnd != std::string::npos) {
                        const std::size_t at = data.find("Content-Length:");
                        if (at != std::string::npos && at < headerEnd)
                            contentLength = std::stoul(data.substr(at + 15));
                    }
                }
                if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength)
                    break;
            }
            Request request;
            const std::size_t space = data.find(' ');
            const std::size_t space2 = data.find(' ', space + 1);
            if (space != std::string::npos && space2 != std::string::npos) {
                request.method = data.substr(0, space);
                request.path = data.substr(space + 1, space2 - space - 1);
            }
            if (headerEnd != std::string::npos)
                request.body = data.substr(headerEnd + 4, contentLength);
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Requests.push_back(request);
                const std::string body =
                    m_EchoPath ? "{\"path\":\"" + request.path + "\"}" : m_Body;
                reply = "HTTP/1.1 " + std::to_string(m_Status) +
                        " X\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            }
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    mutable std::mutex m_Lock;
    int m_Status = 200;
    std::string m_Body;
    bool m_EchoPath = false;
    std::vector<Request> m_Requests;
    std::thread m_Thread;
};

} // namespace Tarnwick::Plugins::Tests
