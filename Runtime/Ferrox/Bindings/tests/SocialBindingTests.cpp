// The game-centre bodies through the internal-call table, over a recording stand-in of the
// application's game centre: what each platform call hands on, and the leaderboard handle a
// script leaderboard owns (made by a load, freed once by Dispose, replaced by a second load).
#include "BindingTestSupport.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/String.h"
#include "seams/ServiceSlot.h"

#include <functional>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

struct BoardCell {
    ScriptingObjectPtr owner = nullptr;
    std::string category;
    int from = 0, count = 0, playerScope = 0, timeScope = 0;
    std::vector<std::string> users;
    bool withUsers = false;
};

// The application's side as a test keeps it: the calls in order and the live handles.
class RecordingGameCenter : public NullScriptGameCenter {
public:
    // One entry per recorded call, its arguments written into the text. The two leaderboard loads
    // leave no entry here; they show through live and freed.
    std::vector<std::string> calls;
    // Handles made by a load and not yet freed. An empty set at the end of a test means each load
    // was matched by a free.
    std::set<void*> live;
    int freed = 0;
    // The answer for whichever board is asked about; a test flips it to see that the binding asks
    // anew and keeps no answer of its own.
    bool loading = true;

    void Authenticate() override { calls.push_back("Authenticate"); }
    bool IsAuthenticated() override { return true; }
    // The name and the identifier are different texts, so a binding that mixed up the two getters
    // would fail the test.
    std::string GetLocalUserName() override { return "Rook"; }
    std::string GetLocalUserID() override { return "G:7"; }
    bool IsLocalUserUnderage() override { return true; }
    void LoadFriends() override { calls.push_back("LoadFriends"); }
    void LoadUsers(const std::vector<std::string>& ids) override {
        calls.push_back("LoadUsers " + Join(ids));
    }
    void LoadAchievementDescriptions() override { calls.push_back("LoadAchievementDescriptions"); }
    void LoadAchievements() override { calls.push_back("LoadAchievements"); }
    // std::to_string writes six decimals, so 50.5 percent is recorded as "50.500000".
    void ReportProgress(const std::string& id, double percent) override {
        calls.push_back("ReportProgress " + id + " " + std::to_string(percent));
    }
    void ReportScore(std::int64_t score, const std::string& category) override {
        calls.push_back("ReportScore " + std::to_string(score) + " " + category);
    }
    void LoadScores(const std::string& category) override {
        calls.push_back("LoadScores " + category);
    }
    void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }
    void ResetAllAchievements() override { calls.push_back("ResetAllAchievements"); }
    void ShowDefaultAchievementBanner(bool show) override {
        calls.push_back(std::string("ShowDefaultAchievementBanner ") + (show ? "1" : "0"));
    }
    void ShowSpecificLeaderboardUI(const std::string& category, int timeScope) override {
        calls.push_back("ShowSpecificLeaderboardUI " + category + " " + std::to_string(timeScope));
    }
    void* LoadLeaderboardScores(ScriptingObjectPtr owner, const std::string& category, int from,
                                int count, int playerScope, int timeScope) override {
        // Initialised by position, so the order must follow the fields of BoardCell.
        return Keep(new BoardCell{owner, category, from, count, playerScope, timeScope, {}, false});
    }
    void* LoadLeaderboardScoresOfUsers(ScriptingObjectPtr owner, const std::string& category,
                                       int timeScope,
                                       const std::vector<std::string>& users) override {
        // This call is given no range and no player scope, so their three places are filled with
        // zeros.
        return Keep(new BoardCell{owner, category, 0, 0, 0, timeScope, users, true});
    }
    bool IsLeaderboardLoading(void* board) override {
        EXPECT_EQ(live.count(board), 1u) << "asked of a handle that is not live";
        return loading;
    }
    void DisposeLeaderboard(void* board) override {
        if (board == nullptr)
            return;
        // erase returns 1 only for a handle that Keep entered and nothing has freed since, so this
        // one check covers both a second free and a pointer from elsewhere. The return above keeps
        // disposals of null out of the freed count.
        EXPECT_EQ(live.erase(board), 1u) << "freed twice or never made";
        ++freed;
        delete static_cast<BoardCell*>(board);
    }

private:
    // Brackets make an empty identifier visible: "G:1", "" and "G:3" give "[G:1][][G:3]".
    static std::string Join(const std::vector<std::string>& texts) {
        std::string joined;
        for (const std::string& text : texts)
            joined += "[" + text + "]";
        return joined;
    }
    void* Keep(BoardCell* cell) {
        live.insert(cell);
        return cell;
    }
};

// Both prefixes end in "::"; Platform and Board append the method name and "()". The parentheses
// stay empty even for methods with parameters, whose types appear in Sig alone.
constexpr const char* kPlatform = "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::";
constexpr const char* kBoard = "OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::";

class SocialBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        installed.emplace(ScriptGameCenterSlot(), gameCenter);
    }
    void TearDown() override {
        installed.reset();
        BindingTest::TearDown();
    }
    template <class Sig> static Sig* Platform(const char* method) {
        return Body<Sig>((std::string(kPlatform) + method + "()").c_str());
    }
    template <class Sig> static Sig* Board(const char* method) {
        return Body<Sig>((std::string(kBoard) + method + "()").c_str());
    }
    static ObjectRef NewBoard() {
        return ObjectRef::Adopt(
            ScriptingObjectNew(Class("OndraEngine.SocialPlatforms.GameCenter", "GcLeaderboard")));
    }
    // Reads the field straight from the script object, so a test sees the handle without going
    // through a binding.
    static void* Handle(const ObjectRef& board) {
        return static_cast<bindingtest::GcLeaderboard*>(board.Get())->m_InternalLeaderboard;
    }
    static ObjectRef Text(const char* text) {
        return ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(text)));
    }
    static std::string Read(const ObjectRef& string) {
        return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
    }
    static ObjectRef Names(std::initializer_list<const char*> names) {
        ScriptingArrayPtr array = CreateScriptingArray(ferrox::ClassOf<System::String>(),
                                                       static_cast<std::int32_t>(names.size()));
        ObjectRef kept = ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
        std::int32_t i = 0;
        // A null name stays a null element, which lets a test pass an array with a hole. The
        // string made by Text is a temporary that lives until the end of the statement, so it is
        // still held while the element is set.
        for (const char* name : names)
            SetScriptingArrayObjectElement(
                array, i++, name != nullptr ? Text(name).Get() : ScriptingObjectPtr());
        return kept;
    }

    // Declared before installed and so destroyed after it, should an install still be there when
    // the fixture goes.
    RecordingGameCenter gameCenter;
    std::optional<ScopedServiceInstall<ScriptGameCenter>> installed;
};

// Drives the void platform calls from a table and compares the whole record, then checks the calls
// that answer with a value one by one.
TEST_F(SocialBindingTest, PlatformCallsHandTheirArgumentsOn) {
    struct Case {
        std::function<void()> call;
        const char* recorded;
    };
    const Case cases[] = {
        {[] { Platform<void()>("Internal_Authenticate")(); }, "Authenticate"},
        {[] { Platform<void()>("Internal_LoadFriends")(); }, "LoadFriends"},
        {[] { Platform<void()>("Internal_LoadAchievementDescriptions")(); },
         "LoadAchievementDescriptions"},
        {[] { Platform<void()>("Internal_LoadAchievements")(); }, "LoadAchievements"},
        {[] { Platform<void(Self, double)>("Internal_ReportProgress")(Text("medal").Get(), 50.5); },
         "ReportProgress medal 50.500000"},
        {[] {
             // 9000000000 does not fit in 32 bits: cut to that size it would be recorded as
             // 410065408, so the case shows that the score stays 64 bits wide on its way.
             Platform<void(std::int64_t, Self)>("Internal_ReportScore")(9000000000LL,
                                                                        Text("high").Get());
         },
         "ReportScore 9000000000 high"},
        {[] { Platform<void(Self)>("Internal_LoadScores")(Text("high").Get()); },
         "LoadScores high"},
        {[] { Platform<void()>("Internal_ShowAchievementsUI")(); }, "ShowAchievementsUI"},
        {[] { Platform<void()>("Internal_ShowLeaderboardUI")(); }, "ShowLeaderboardUI"},
        {[] {
             // The null in the middle must arrive as an empty identifier and keep its place;
             // dropping it would record "[G:1][G:3]".
             Platform<void(Self)>("Internal_LoadUsers")(Names({"G:1", nullptr, "G:3"}).Get());
         },
         "LoadUsers [G:1][][G:3]"},
        {[] { Platform<void()>("Internal_ResetAllAchievements")(); }, "ResetAllAchievements"},
        {[] { Platform<void(std::int32_t)>("Internal_ShowDefaultAchievementBanner")(1); },
         "ShowDefaultAchievementBanner 1"},
        {[] { Platform<void(std::int32_t)>("Internal_ShowDefaultAchievementBanner")(0); },
         "ShowDefaultAchievementBanner 0"},
        {[] {
             Platform<void(Self, std::int32_t)>("Internal_ShowSpecificLeaderboardUI")(
                 Text("weekly").Get(), 1);
         },
         "ShowSpecificLeaderboardUI weekly 1"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison below fails on a call handed on twice as well
        // as on one that is missing.
        gameCenter.calls.clear();
        EXPECT_EQ(Raised(c.call), "") << c.recorded;
        EXPECT_EQ(gameCenter.calls, std::vector<std::string>{c.recorded});
    }
    EXPECT_TRUE(Platform<bool()>("Internal_Authenticated")());
    EXPECT_TRUE(Platform<bool()>("Internal_Underage")());
    EXPECT_EQ(Read(Platform<ObjectRef()>("Internal_UserName")()), "Rook");
    EXPECT_EQ(Read(Platform<ObjectRef()>("Internal_UserID")()), "G:7");
    EXPECT_EQ(Platform<ObjectRef()>("Internal_UserImage")(), nullptr);
}

TEST_F(SocialBindingTest, ALeaderboardOwnsItsHandleAndFreesItOnce) {
    auto load = Board<void(Self, Self, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>(
        "Internal_LoadScores");
    auto loading = Board<bool(Self)>("Loading");
    auto dispose = Board<void(Self)>("Dispose");

    // Never loaded: nothing to free, and not loading.
    ObjectRef idle = NewBoard();
    dispose(idle.Get());
    dispose(idle.Get());
    EXPECT_EQ(Handle(idle), nullptr);
    EXPECT_FALSE(loading(idle.Get()));
    EXPECT_EQ(gameCenter.freed, 0);

    ObjectRef board = NewBoard();
    // The four numbers all differ, so any two exchanged on the way would show up in the checks
    // below.
    load(board.Get(), Text("high").Get(), 11, 25, 1, 2);
    ASSERT_NE(Handle(board), nullptr);
    const auto* cell = static_cast<const BoardCell*>(Handle(board));
    EXPECT_EQ(cell->owner, board.Get());
    EXPECT_EQ(cell->category, "high");
    EXPECT_EQ(cell->from, 11);
    EXPECT_EQ(cell->count, 25);
    EXPECT_EQ(cell->playerScope, 1);
    EXPECT_EQ(cell->timeScope, 2);
    EXPECT_TRUE(loading(board.Get()));
    gameCenter.loading = false;
    EXPECT_FALSE(loading(board.Get()));

    // A second load takes a new handle and frees the one held.
    void* first = Handle(board);
    // After this call cell and first point to a freed record; first is only compared, never read
    // through.
    load(board.Get(), Text("weekly").Get(), 1, 10, 0, 1);
    EXPECT_NE(Handle(board), first);
    EXPECT_EQ(gameCenter.freed, 1);
    EXPECT_EQ(gameCenter.live.size(), 1u);

    dispose(board.Get());
    EXPECT_EQ(Handle(board), nullptr);
    EXPECT_EQ(gameCenter.freed, 2);
    dispose(board.Get()); // the finaliser's second call
    EXPECT_EQ(gameCenter.freed, 2);
    EXPECT_TRUE(gameCenter.live.empty());

    // Without an object the call raises, whereas an object with no handle is disposed silently.
    EXPECT_EQ(Raised([&] { dispose(nullptr); }), "System.NullReferenceException: (null)");
}

TEST_F(SocialBindingTest, ALoadOfUsersHandsOnTheirIdentifiers) {
    auto load = Board<void(Self, Self, std::int32_t, Self)>("Internal_LoadScoresWithUsers");
    ObjectRef board = NewBoard();
    load(board.Get(), Text("high").Get(), 2, Names({"G:1", "G:2"}).Get());
    const auto* cell = static_cast<const BoardCell*>(Handle(board));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->withUsers);
    EXPECT_EQ(cell->owner, board.Get());
    EXPECT_EQ(cell->category, "high");
    EXPECT_EQ(cell->timeScope, 2);
    EXPECT_EQ(cell->users, (std::vector<std::string>{"G:1", "G:2"}));
    // The cell is deleted here, so this must follow the checks that read it.
    Board<void(Self)>("Dispose")(board.Get());
    EXPECT_TRUE(gameCenter.live.empty());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
