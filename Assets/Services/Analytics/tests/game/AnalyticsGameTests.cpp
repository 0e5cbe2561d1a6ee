// A short scripted game on the loopback peer with the game's analytics: log in, load complete,
// the alliance information, one PvE mission from start to end, one purchase of gold accepted by
// the backend, the start of an alliance war, a packet of hits the game server replays and the
// war's end. What
// reached each analytics service's native kit is compared, line by line, with the checked-in
// list of that service (expected/kontagent.txt, expected/record-stream.txt). Running the program
// with VORN_WRITE_ANALYTICS_LISTS=1 writes the lists instead; read every line before checking
// them in.
#include "AnalyticsGameWorld.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "GameSupport.h"
#include "Platform/Geolocation/Locator.h"
#include "Platform/Kontagent/Kontagent.h"
#include "Platform/Purchases/IAP.h"
#include "Platform/VornAnalytic/AnalyticsClient.h"
#include "Services/Analytics/AnalyticsInterfaces.h"
#include "Services/Analytics/AnalyticsSender.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Purchases/IAPService.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

void RegisterScriptedGameClasses(ferrox::Image& image);

// The scripted game's classes, then the analytics, configuration, platform and purchase classes.
void RegisterAnalyticsGameClasses(ferrox::Image& image) {
    namespace A = Vorn::Tarnwick::Services::Analytics;
    RegisterScriptedGameClasses(image);
    Vorn::Tarnwick::Services::RegisterClientConfigurationClasses(image);
    Vorn::VornAnalytic::RegisterVornAnalyticClasses(image);
    Vorn::Geolocation::RegisterGeolocationClasses(image);
    A::RegisterAnalyticsInterfaces(image);
    A::RegisterAnalyticsSenderClasses(image);
    A::RegisterAnalyticsTrackerClasses(image);
    Vorn::IAP::RegisterPurchasesClasses(image);
    Vorn::Tarnwick::Services::RegisterIAPServiceClasses(image);
    ferrox::RegisterClass<A::GameTests::PlayerDigest>(image,
                                                      "Vorn.Tarnwick.Services.Analytics.GameTests");
}

namespace Vorn::Tarnwick::Services::Analytics::GameTests {
namespace {

using Lines = std::vector<std::string>;

std::string ListPath(const char* name) {
    return std::string(VORN_ANALYTICS_GAME_EXPECTED) + "/" + name;
}

Lines ReadList(const std::string& path) {
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line diff: "-" expected only, "+" received only, " " both (longest common subsequence).
std::string Diff(const Lines& expected, const Lines& received) {
    const std::size_t n = expected.size(), m = received.size();
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = expected[i] == received[j]
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
    std::ostringstream out;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == received[j]) {
            out << "  " << expected[i++] << "\n";
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out << "- " << expected[i++] << "\n";
        } else {
            out << "+ " << received[j++] << "\n";
        }
    }
    return out.str();
}

// The first part ("; "-separated) where two lines differ, for long parameter lines.
std::string FirstDifference(const std::string& listed, const std::string& received) {
    auto parts = [](const std::string& line) {
        Lines out;
        std::size_t at = 0;
        for (std::size_t next; (next = line.find("; ", at)) != std::string::npos; at = next + 2)
            out.push_back(line.substr(at, next - at));
        out.push_back(line.substr(at));
        return out;
    };
    const Lines a = parts(listed), b = parts(received);
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const std::string x = k < a.size() ? a[k] : "<none>", y = k < b.size() ? b[k] : "<none>";
        if (x != y)
            return "part " + std::to_string(k) + ": listed '" + x + "', received '" + y + "'";
    }
    return "no difference";
}

// Compares what a twin received with its list (or writes the list when asked to).
void ExpectList(const char* name, const Lines& received) {
    const std::string path = ListPath(name);
    const char* write = std::getenv("VORN_WRITE_ANALYTICS_LISTS");
    if (write && std::string(write) == "1") {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : received)
            out << line << "\n";
        ADD_FAILURE() << "wrote " << path << ": read it against the event catalogue";
        return;
    }
    const Lines expected = ReadList(path);
    ASSERT_FALSE(expected.empty()) << "no list at " << path;
    if (expected == received)
        return;
    std::string first;
    for (std::size_t k = 0; k < std::min(expected.size(), received.size()); ++k)
        if (expected[k] != received[k]) {
            first =
                "line " + std::to_string(k + 1) + ", " + FirstDifference(expected[k], received[k]);
            break;
        }
    ADD_FAILURE() << name << " differs from its list (- listed, + received):\n"
                  << Diff(expected, received)
                  << "first difference: " << (first.empty() ? "in the number of lines" : first);
}

class AnalyticsGame : public AnalyticsGameWorld {};

TEST_F(AnalyticsGame, AMissionAPurchaseAndAWarReachBothServicesAsListed) {
    GoOnline();
    At(1.0f);
    StartTracker();
    // Start-up: the loaded state, then the alliance information.
    At(2.0f);
    LoadComplete();

    At(10.0f);
    PlayMission();
    EXPECT_EQ(gameServer->Runs().size(), 4u); // start, two taps, resume
    for (const auto& run : gameServer->Runs())
        EXPECT_TRUE(run.run.validated) << run.command;

    At(20.0f);
    BuyGold();
    EXPECT_EQ(client->Res(Game::Model::Enums::Resource::HC), 30); // 20 and the pack's 10
    EXPECT_EQ(store.calls.back(), "finish txn-1");

    At(30.0f);
    StartWar();
    At(40.0f);
    HitInTheWar();
    At(50.0f);
    EndWar();

    ExpectList("kontagent.txt", kontagent.lines);
    ExpectList("record-stream.txt", records.lines);

    // Both services heard the same records in the same order: the record stream's copy adds the
    // application's version; the purchase success takes the record client's own purchase path.
    ASSERT_EQ(kontagent.lines.size(), records.lines.size());
    for (std::size_t i = 1; i < kontagent.lines.size(); ++i) {
        const std::string& line = kontagent.lines[i];
        if (line.find(" | IAP | IAP_SUCCESS | ") != std::string::npos ||
            line.rfind("revenue", 0) == 0)
            continue;
        EXPECT_EQ(records.lines[i], line + "; ver=<ver>") << "line " << i + 1;
    }
}

TEST(AnalyticsTwinText, FlatObjectsAreReadInOrderAndOtherShapesRefused) {
    EXPECT_EQ(ParseFlatObject(R"({"b":"1","a":"x \"y\" \\ z"})"),
              (Pairs{{"b", "1"}, {"a", R"(x "y" \ z)"}}));
    EXPECT_TRUE(ParseFlatObject("{}").empty());
    for (const char* bad : {"", "[]", R"({"a":1})", R"({"a":"1")", R"({"a":"1"}x)"})
        EXPECT_ANY_THROW(ParseFlatObject(bad)) << bad;
    EXPECT_EQ(Normalised("ver", "4.2.1"), "<ver>");
    EXPECT_EQ(Normalised("hc", "30"), "30");
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Analytics::GameTests
