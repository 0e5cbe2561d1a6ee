// The social part of the player's rules: blocked users, chat limits, the active leaderboard.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

using Model::Chat::RoomType;
// Exercises the player's own rules on a plain World, with no alliance behind it. The first test
// follows the blocked list through repeated and unmatched calls, with BlockLog counting the change
// events, and then reads the chat limits. The second sets a leaderboard event and moves the clock
// past its end. Both finish by checking that the World's log holds no "state" entry.
class ChatTest : public Model::Rules::Tests::RulesTest {};

class BlockLog final : public System::Object {
    FERROX_CLASS(BlockLog, System::Object)
public:
    BlockLog() = default;
    int raised = 0;
    void Changed() { ++raised; }
};
FERROX_DESCRIBE(BlockLog) {}

ferrox::Ref<Model::Chat::PlayerShortcut> Shortcut(const char* id) {
    auto shortcut = ferrox::New<Model::Chat::PlayerShortcut>();
    shortcut->playerId = S(id);
    shortcut->nickname = S(id);
    return shortcut;
}

TEST_F(ChatTest, BlockingTwiceAndUnblocking) {
    World w("", R"(maxMessageLength="140" maxChatHistoryEntriesAlliance="55")");
    auto log = ferrox::New<BlockLog>();
    w.rules->add_OnBlockedUsersListChanged(System::Action<>::Create<&BlockLog::Changed>(log));
    w.rules->BlockUser(Shortcut("u1"));
    // The list does not filter duplicates: u1 is stored twice, which with u2 makes three entries.
    w.rules->BlockUser(Shortcut("u1"));
    w.rules->BlockUser(Shortcut("u2"));
    EXPECT_EQ(w.state->blockedUsers->Count(), 3);
    EXPECT_TRUE(w.rules->IsUserInBlockedList(S("u1")));
    // Unblocking removes every entry with the id, so 3 drops to 1 and no second u1 stays behind to
    // keep the user blocked.
    w.rules->UnblockUser(S("u1"));
    EXPECT_EQ(w.state->blockedUsers->Count(), 1);
    EXPECT_FALSE(w.rules->IsUserInBlockedList(S("u1")));
    w.rules->UnblockUser(S("nobody"));
    // Every call raises the event, whether or not the list changed: three blocks and two unblocks,
    // the one for an unknown user included.
    EXPECT_EQ(log->raised, 5);
    EXPECT_EQ(w.log->Count("state"), 0);
    EXPECT_EQ(w.rules->GetMaxMessageLength(), 140);
    EXPECT_EQ(w.rules->GetMaxChatHistoryEntries(RoomType::General), 100);
    EXPECT_EQ(w.rules->GetMaxChatHistoryEntries(RoomType::Alliance), 55);
    EXPECT_EQ(w.rules->GetMaxChatHistoryEntries(RoomType::AllianceNotifications), 20);
    // A value outside the handled room types raises an error; no default count is returned for it.
    EXPECT_EQ(MessageOf([&] { w.rules->GetMaxChatHistoryEntries(static_cast<RoomType>(9)); }),
              "RuntimeException: Undefined room type!");
    EXPECT_FLOAT_EQ(w.rules->GetChatHistorySaveInterval(), 30.0f);
}

TEST_F(ChatTest, ActiveLeaderboardAndItsRemainingTime) {
    World w;
    EXPECT_TRUE(w.rules->GetActiveLeaderboards().empty());
    // Without an active event the remaining time is 0. Once one is set, the same null argument is
    // answered from that event.
    EXPECT_EQ(w.rules->GetLeaderboardRemainingTimeSec(nullptr), 0);
    auto evt = ferrox::New<Model::State::Durables::Abstracts::LeaderboardEvent>();
    // The end lies 1.9 seconds after the clock's noon, and the result is 1: fractions are cut off,
    // not rounded.
    evt->durableToBeFinished = At(2026, 3, 1, 12, 0, 1, 900);
    w.rules->SetActiveLeaderboard(evt);
    EXPECT_EQ(w.rules->GetActiveLeaderboards().size(), 1u);
    EXPECT_EQ(w.rules->GetLeaderboardRemainingTimeSec(nullptr), 1);
    // Past the end the value goes negative, and the cut is toward zero: 0.5 seconds late gives 0,
    // 1.5 seconds late gives -1. A result of 0 can therefore mean just before or just after the
    // end.
    const std::pair<System::DateTime, int> times[] = {{At(2026, 3, 1, 12, 0, 2, 400), 0},
                                                      {At(2026, 3, 1, 12, 0, 3, 400), -1}};
    for (const auto& [now, expected] : times) {
        w.clock->now = now;
        EXPECT_EQ(w.rules->GetLeaderboardRemainingTimeSec(nullptr), expected);
    }
    EXPECT_EQ(w.log->Count("state"), 0);
}

} // namespace

// Stands outside the unnamed namespace so that other files can call it, while BlockLog itself can
// be named only in this one.
void RegisterChatTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BlockLog>(image, "Vorn.Tarnwick.Game.Model.Alliances.Tests");
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
