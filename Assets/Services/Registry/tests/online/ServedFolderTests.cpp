// The loopback backend's file server wherever the checkout lives: a folder below a folder only its
// owner may enter (a clone made in `mktemp -d`) is served, under its path and under an alias.
#include "ServedFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TARNWICK_TEST_UNIT {

using Vorn::Tarnwick::Registry::OnlineTests::ServedFolder;
namespace fs = std::filesystem;

// The whole answer to a GET of `path` on 127.0.0.1:port (the server closes after it).
std::string Get(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                answer.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

int PortOf(const std::string& origin) {
    return std::atoi(origin.c_str() + origin.rfind(':') + 1);
}

TEST(ServedFolderTest, ServesAFolderBelowAnOwnerOnlyFolder) {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-served-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern; // mkdtemp makes it 0700
    struct stat info {};
    ASSERT_EQ(::stat(home.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 0777, 0700u);
    const fs::path served = home / "checkout" / "served";
    fs::create_directories(served / "Clients");
    std::ofstream(served / "Clients" / "config.txt") << "served text\n";

    ServedFolder server;
    ASSERT_TRUE(server.Start(served, {"/alias/"})) << "nginx did not start";
    const int port = PortOf(server.Origin());
    for (const std::string path : {"/Clients/config.txt", "/alias/Clients/config.txt"}) {
        const std::string answer = Get(port, path);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << path << ": " << answer;
        EXPECT_NE(answer.find("\r\n\r\nserved text\n"), std::string::npos) << path;
    }
    EXPECT_EQ(Get(port, "/Clients/missing.txt").rfind("HTTP/1.1 404", 0), 0u);
    server.Stop();
    fs::remove_all(home);
}

} // namespace TARNWICK_TEST_UNIT
