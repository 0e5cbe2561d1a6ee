// The order facade's leaderboard, chat, mail and alliance-creation actions. Not built yet: each
// raises NotImplementedException.
#include "Game/Play/PlayOrders.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {
[[noreturn]] void NotBuiltSocial(const char* action) {
    ferrox::Throw<System::NotImplementedException>(std::string("PlayOrders.") + action);
}
} // namespace

void PlayOrders::AllianceCreate(ferrox::StringRef, ferrox::StringRef, RecruitmentStatus,
                                RecruitmentPolicy, ferrox::StringRef,
                                ferrox::Ref<AllianceOrderValidated>) {
    NotBuiltSocial("AllianceCreate");
}
void PlayOrders::SendSelfMail(ferrox::Ref<GameMail>) {
    NotBuiltSocial("SendSelfMail");
}
void PlayOrders::GetPlayerLeaderboard(ferrox::StringRef, std::int32_t, std::int32_t,
                                      ferrox::Ref<PlayerLeaderboardReceived>) {
    NotBuiltSocial("GetPlayerLeaderboard");
}
void PlayOrders::GetPlayerActiveEventLeaderboard(std::int32_t, std::int32_t,
                                                 ferrox::Ref<PlayerLeaderboardReceived>) {
    NotBuiltSocial("GetPlayerActiveEventLeaderboard");
}
void PlayOrders::GetPlayerLeaderboardScore(ferrox::StringRef, ferrox::StringRef,
                                           ferrox::Ref<PlayerScoreReceived>) {
    NotBuiltSocial("GetPlayerLeaderboardScore");
}
void PlayOrders::FinishLeaderboard(ferrox::StringRef, ferrox::Ref<LeaderboardFinished>) {
    NotBuiltSocial("FinishLeaderboard");
}
void PlayOrders::RewardLeaderboard(ferrox::Ref<PlayOrdersTypes::R::Prizes::RewardRef>) {
    NotBuiltSocial("RewardLeaderboard");
}
void PlayOrders::StartLeaderboard(ferrox::StringRef) {
    NotBuiltSocial("StartLeaderboard");
}
ferrox::Ref<System::Object> PlayOrders::SyncLeaderboards(ferrox::Ref<LeaderboardEventReceived>) {
    NotBuiltSocial("SyncLeaderboards");
}
ferrox::Ref<System::Object>
PlayOrders::GetGroupsLeaderboard(ferrox::StringRef, std::int32_t, std::int32_t,
                                 ferrox::Ref<GroupLeaderboardReceived>) {
    NotBuiltSocial("GetGroupsLeaderboard");
}
ferrox::Ref<System::Object>
PlayOrders::GetGroupLeaderboardByScore(ferrox::StringRef, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, bool, ferrox::Ref<GroupLeaderboardReceived>) {
    NotBuiltSocial("GetGroupLeaderboardByScore");
}
void PlayOrders::JoinChatRoom(ferrox::StringRef, ferrox::Ref<PlayOrderDone>,
                              ferrox::Ref<PlayOrderFailed>) {
    NotBuiltSocial("JoinChatRoom");
}
void PlayOrders::GetGeneralChatRoomName(ferrox::StringRef, ferrox::Ref<ChatRoomNameReceived>,
                                        ferrox::Ref<PlayOrderFailed>) {
    NotBuiltSocial("GetGeneralChatRoomName");
}
void PlayOrders::BlockChatUser(ferrox::StringRef, ferrox::Ref<ChatUserBlocked>,
                               ferrox::Ref<PlayOrderFailed>) {
    NotBuiltSocial("BlockChatUser");
}
void PlayOrders::UnblockChatUser(ferrox::StringRef, ferrox::Ref<PlayOrderDone>,
                                 ferrox::Ref<PlayOrderFailed>) {
    NotBuiltSocial("UnblockChatUser");
}
void PlayOrders::SendPrivateChatMail(ferrox::Ref<PrivateChatMail>, ferrox::Ref<PlayOrderDone>,
                                     ferrox::Ref<PlayOrderFailed>) {
    NotBuiltSocial("SendPrivateChatMail");
}

} // namespace Vorn::Tarnwick::Game::Play
