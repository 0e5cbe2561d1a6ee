// The hardware statistics report: escaping, the version text, the flag word, the digest, the
// form, and the whole report sent once to a local peer during graphics start-up.
#include "Classes/ApplicationServices.h"
#include "Classes/DeviceFacts.h"
#include "Classes/HardwareReport.h"
#include "Classes/HeadlessHost.h"
#include "Classes/Ondra/WWWConnection.h"
#include "Classes/OndraPlayerControl.h"

#include "DataFolderWriter.h"

#include "Core/Files/ApplicationState.h"
#include "Host/MainRunLoop.h"
#include "Player/Player.h"
#include "Preferences/PlatformStores.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Escapes are lowercase hex, a space becomes a plus, and bytes outside ASCII are escaped one at a
// time, so a two-byte UTF-8 letter gives two escapes. The fourth case holds the punctuation that
// passes unchanged; the comma among it is why a model such as iPhone7,2 stays readable in the
// form.
TEST(HardwareReport, Escaping) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone OS 8.1", "iPhone+OS+8.1"},
        {"640 x 1136", "640+x+1136"},
        {"a@b&c;d:e<f>g=h?i\"j'k/l\\m!n#o%p+q",
         "a%40b%26c%3bd%3ae%3cf%3eg%3dh%3fi%22j%27k%2fl%5cm%21n%23o%25p%2bq"},
        {"-._,()*$[]{}^`|~", "-._,()*$[]{}^`|~"},
        {"\x01\x7f\xc3\xa9", "%01%7f%c3%a9"},
    };
    for (auto [text, escaped] : cases)
        EXPECT_EQ(UrlEscapeForStatistics(text), escaped) << text;
}

// The driver text is cut from the end of the version together with the space before it. A version
// that starts with the driver text keeps its whole length, and an empty driver text cuts nothing.
TEST(HardwareReport, VersionTextAndFlags) {
    EXPECT_EQ(ShortenedVersionText("OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"), "OpenGL ES 3.2");
    EXPECT_EQ(ShortenedVersionText("Mesa 22.3.6 build", "Mesa 22.3.6"), "Mesa 22.3.6 build");
    EXPECT_EQ(ShortenedVersionText("A Mesa", "Mesa"), "A");
    EXPECT_EQ(ShortenedVersionText("OpenGL ES 2.0", ""), "OpenGL ES 2.0");
    // These four bits are set whatever the arguments: 64 + 128 + 2048 + 1073741824 = 1073744064,
    // the flags value expected in the form below.
    EXPECT_EQ(HardwareReportFlags(false, false), (1u << 6) | (1u << 7) | (1u << 11) | (1u << 30));
    // Only the two optional bits are compared, with both arguments true, so this does not tell
    // which argument sets which bit.
    EXPECT_EQ(HardwareReportFlags(true, true) & ((1u << 24) | (1u << 25)), (1u << 24) | (1u << 25));
}

HardwareReportFacts SampleFacts() {
    HardwareReportFacts f;
    f.os = "iPhone OS 8.1";
    f.cpu = "arm64";
    f.gfxName = "PowerVR G6430";
    f.gfxVendor = "Imagination";
    // Ends with the driver text on purpose, so that the digest and the form both have to shorten
    // it to "OpenGL ES 2.0".
    f.gfxVersion = "OpenGL ES 2.0 IMGSGX-1";
    f.gfxDriver = "IMGSGX-1";
    f.cpuCount = 2;
    f.ramMB = 1024;
    f.vramMB = 256;
    f.screenWidth = 640;
    f.screenHeight = 1136;
    f.appId = "com.example.game";
    f.uuid = "UUID-1";
    f.model = "iPhone7,2";
    f.engineVersion = "4.6.6p1";
    f.build = "1.2.3";
    return f;
}

TEST(HardwareReport, FormAndDigest) {
    // Has the same length as the salts the sending test uses; a five-character salt sends nothing,
    // as NothingWithoutHostOrSalt shows.
    const std::string salt(28, 's');
    const HardwareReportFacts facts = SampleFacts();
    // The digest is MD5 of the salt and the unescaped texts, the version shortened.
    const std::string text = salt + "UUID-1" + "iPhone OS 8.1" + "arm64" + "PowerVR G6430" +
                             "Imagination" + "OpenGL ES 2.0";
    uint8_t digest[16];
    ASSERT_TRUE(ComputeMD5(text.data(), text.size(), digest));
    // Room for 32 hex digits and the terminator. Each pass writes two digits and a terminator that
    // the next pass overwrites; the last one lands at index 32.
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    // The order of the texts matters: the uuid follows the salt directly, though the form has it
    // near the end. The driver, the counts and the sizes are not part of the digest.
    EXPECT_EQ(HardwareReportDigest(salt, facts), hex);
    EXPECT_EQ(BuildHardwareReportForm(salt, facts),
              "os=iPhone+OS+8.1&cpu=arm64&gfxname=PowerVR+G6430&gfxvendor=Imagination&"
              "gfxversion=OpenGL+ES+2.0&gfxdriver=IMGSGX-1&cpucount=2&ram=1024&vram=256&"
              "screen=640+x+1136&platform=8&flags=1073744064&hash=" +
                  std::string(hex) +
                  "&appId=com.example.game&uuid=UUID-1&model=iPhone7,2&ondra=4.6.6p1&build=1.2.3");
}

// A peer on 127.0.0.1 that takes one request and answers 200.
class Peer {
public:
    // Binds to port 0, so the system picks a free port, which getsockname then reads back. The
    // socket listens before the constructor returns, so a client may connect before the thread has
    // reached accept.
    Peer() {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        ::listen(m_Listen, 4);
        // Started last, because Serve uses the listening socket at once. The thread keeps a
        // pointer to this object until the destructor joins it.
        m_Thread = std::thread([this] { Serve(); });
    }
    // A peer that nobody contacted is still blocked in accept. Shutting the listening socket down
    // wakes it on Linux, Serve returns on the failed accept, and the join can finish. Without that
    // the second peer of the sending test would hang here.
    ~Peer() {
        ::shutdown(m_Listen, SHUT_RDWR);
        ::close(m_Listen);
        m_Thread.join();
    }
    int port = 0;
    std::atomic<bool> done{false};
    // Written by the serving thread; read it only after done is seen true.
    std::string request;

private:
    void Serve() {
        const int fd = ::accept(m_Listen, nullptr, nullptr);
        if (fd < 0)
            return;
        std::string text;
        char buffer[4096];
        // A request can arrive in several pieces, so reading goes on until the blank line and the
        // announced body are both in. With the blank line at offset 200 and a length of 300, that
        // takes 200 + 4 + 300 = 504 bytes.
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
            const size_t end = text.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            const size_t field = text.find("Content-Length: ");
            // The number starts 16 characters on, just past the field's name, colon and space.
            // Without the field the body counts as empty and the request ends at the blank line.
            const size_t length =
                field != std::string::npos ? std::stoul(text.substr(field + 16)) : 0;
            if (text.size() >= end + 4 + length)
                break;
        }
        const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(fd, answer, sizeof answer - 1, MSG_NOSIGNAL);
        ::close(fd);
        // The text is stored before the atomic flag, so a test that sees done also sees the whole
        // request.
        request = text;
        done = true;
    }
    int m_Listen = -1;
    std::thread m_Thread;
};

class ReportTest : public ::testing::Test {
public:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-report-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id could hold a StatsDone preference,
        // which would suppress the report.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "prefs");
        std::string error;
        ASSERT_TRUE(data_folder_writer::WriteDataFolder(
            folder.string(), data_folder_writer::SampleDataFolderSpec(), error))
            << error;
        ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores((folder / "prefs").string()));
        ASSERT_TRUE(StartScriptingRuntime(0, nullptr));
        SetPlayerEngineModules({&ApplicationModule()});
    }
    // Settings, modules and stores are global to the program and are reset for later tests. The
    // stores go before the folder that holds their files.
    void TearDown() override {
        SetHardwareReportSettings({});
        SetPlayerEngineModules({});
        Tarnwick::Platform::UninstallPlatformStores();
        std::filesystem::remove_all(folder);
        // Work that runs may queue more, so the loop is run until a turn finds nothing.
        while (Tarnwick::Platform::GetMainRunLoop().RunPending() != 0) {
        }
    }
    // Starts the player on the folder and shuts it down again; returns what the peer got.
    void RunOnce() {
        PlayerRuntimeInitialize();
        HeadlessAppController controller(folder.string(), 0);
        SetAppController(&controller);
        controller.DidFinishLaunching();
        controller.DidBecomeActive();
        Tarnwick::Platform::GetMainRunLoop().RunPending();
        ASSERT_TRUE(controller.IsStarted());
        // The request must finish before the player terminates. The wait ends as soon as no
        // connection is active, and the limit of 300 rounds keeps a stuck one from hanging the
        // test.
        for (int i = 0; i < 300 && ActiveWebConnectionCount() > 0; ++i)
            WaitWebConnections(10);
        controller.WillTerminate();
        RunStaticCleanup();
        // The controller is a local object, so the global pointer is cleared before it goes out of
        // scope.
        SetAppController(nullptr);
    }
    std::filesystem::path folder;
    EngineLogCapture log;
};

TEST_F(ReportTest, SentOnceToTheConfiguredHost) {
    Peer peer;
    SetHardwareReportSettings({"127.0.0.1:" + std::to_string(peer.port), std::string(28, 'k')});
    RunOnce();
    ASSERT_TRUE(peer.done);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(peer.request.rfind("POST /HWStats.cgi HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(peer.request.find("Content-Type: application/x-www-form-urlencoded"),
              std::string::npos);
    const std::string body = peer.request.substr(peer.request.find("\r\n\r\n") + 4);
    EXPECT_EQ(body.rfind("os=iPhone+OS+8.1&cpu=", 0), 0u) << body;
    EXPECT_NE(body.find("&platform=8&"), std::string::npos);
    EXPECT_NE(body.find("&model=iPhone7,2&ondra=4.6.6p1&build="), std::string::npos) << body;
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));

    // StatsDone is set: the next start sends nothing.
    Peer second;
    // Aimed at the new peer, so a repeated report would reach it and set its flag. The preference
    // store is the one the first run wrote to.
    SetHardwareReportSettings({"127.0.0.1:" + std::to_string(second.port), std::string(28, 'k')});
    RunOnce();
    EXPECT_FALSE(second.done);
}

TEST_F(ReportTest, NothingWithoutHostOrSalt) {
    // No host, no salt, and a salt of the wrong length. The runs share one preference store, so
    // StatsDone has to stay unset through all three.
    const HardwareReportSettings unset[] = {
        {"", std::string(28, 'k')}, {"127.0.0.1:1", ""}, {"127.0.0.1:1", "short"}};
    for (const HardwareReportSettings& settings : unset) {
        SetHardwareReportSettings(settings);
        RunOnce();
        EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    }
}

TEST(HardwareReportURLTest, PlainHttpOnlyToTheLoopback) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080/HWStats.cgi"},
        {"localhost", "http://localhost/HWStats.cgi"},
        {"[::1]:99", "http://[::1]:99/HWStats.cgi"},
        {"stats.example.com", "https://stats.example.com/HWStats.cgi"},
        {"stats.example.com:8080", "https://stats.example.com:8080/HWStats.cgi"},
        {"127.0.0.1.example.com", "https://127.0.0.1.example.com/HWStats.cgi"},
        {"[2001:db8::1]:443", "https://[2001:db8::1]:443/HWStats.cgi"},
    };
    for (const auto& [host, url] : cases)
        EXPECT_EQ(HardwareReportURL(host), url) << host;
}

} // namespace
