// Vorn.Tarnwick.UIIoC.Game.Boss.BossDigestStub: the one IBossDigest. A digest answers from the
// backend's summary of its boss (summary mode) until Refresh brings the boss's live counters,
// fighters and log (live mode: from the player's state for a personal boss, from the backend for
// a shared one, whose broadcast channel it then joins). The player's hits are applied locally at
// once by the boss rules and sent in batches (BossDigestActions.cpp).
//
// Boss pushes carry no boss identity, so only the one live shared digest applies them: the
// BossLiveChannel shared by all digests names it, and a digest that becomes live takes the
// channel over from the previous one (which leaves its channel). A destroyed digest drops its
// subscriptions and blocks and does nothing more.
#pragma once

#include "ClientKit/Orders/ClientPush.h"
#include "ClientKit/Orders/Order.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "UI/Screens/Boss/BossDigest.h"
#include "UI/Screens/Boss/BossOrderCommands.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Navigation/ScreenSeams.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionInfo;
class InfusionDynamics;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
namespace Vorn::Tarnwick::Game::Model::Reference::Infusions {
class InfusionTargetRef;
}
namespace Vorn::Tarnwick::Game::Model::Infusions {
class InfusionOutcome;
}
namespace Vorn::Tarnwick::Game::Model::Infusions::Pushes {
class BossInfoPush;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// Which digest is live, i.e. applies the boss pushes, and the channel it joined. One for all
// digests (the container's singleton).
#define VORN_BOSSLIVECHANNEL_FIELDS(F)                                                             \
    F(ferrox::WeakRef<System::Object>, _live, ferrox::kFieldPrivate)                               \
    F(ferrox::StringRef, _channel, ferrox::kFieldPrivate)

class BossLiveChannel final : public System::Object {
    FERROX_CLASS(BossLiveChannel, System::Object)
public:
    VORN_BOSSLIVECHANNEL_FIELDS(FERROX_DECLARE_FIELD)
    BossLiveChannel() = default;
    bool IsLive(System::Object* digest) const;
    // The live digest and its channel before the change (null when none or gone).
    ferrox::Ref<System::Object> Live() const;
    ferrox::StringRef Channel() const { return _channel; }
    void Set(System::Object* digest, ferrox::StringRef channel);
    void Clear();
};

using InfusionInfoRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo>;

#define VORN_BOSSDIGESTSTUB_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _rules, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, _transmitter, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Boss::InfusionInfoRef, _infInfo, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionDynamics>,              \
      _infDynamics, ferrox::kFieldPrivate)                                                         \
    F(std::int32_t, _targetId, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _fakeHitCount, ferrox::kFieldPrivate)                                          \
    F(std::int32_t, _powerCount, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::RewardRef>, _lastClickReward,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _broadcastListener, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _logger, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::BossLiveChannel>, _liveChannel,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::MemberList>, _leaderboard,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::BossTypes::LogList>, _log, ferrox::kFieldPrivate)    \
    F(bool, _bWasDefeated, ferrox::kFieldPrivate)                                                  \
    F(bool, _destroyed, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Action<>>, onSomeStateChanged, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::ClientPushHandler>, _pushHandler,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>, _flushHook, ferrox::kFieldPrivate)

class BossDigestStub final : public System::Object,
                             public Services::IBossDigest,
                             public Common::IBossDigest {
    FERROX_CLASS(BossDigestStub, System::Object)
public:
    using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
    using InfusionStatus = Services::BossTypes::InfusionStatus;
    using InfusionScope = Services::BossTypes::InfusionScope;
    using OrderResponse = ClientKit::Orders::OrderResponse;

    static constexpr std::int32_t LOG_LINES_COUNT = 20;
    static constexpr std::int32_t NO_FAKE_INFUSE_THRESHOLD = 30;
    static constexpr std::int32_t MAX_FAKE_INFUSE_COUNT = 4;
    static constexpr const char* PLAYER_LEVEL = "playerLevel";
    static constexpr const char* PLAYER_CLASS = "activePlayerClassRef";
    static constexpr const char* PLAYER_RANK = "battleRank";
    static constexpr const char* PLAYER_AGENT_ID = "teamLeaderRefId";
    static constexpr const char* PLAYER_AGENT_LEVEL = "teamLeaderTrainingLevel";

    VORN_BOSSDIGESTSTUB_FIELDS(FERROX_DECLARE_FIELD)
    BossDigestStub() = default;
    // orders: the IPlayOrders; transmitter: the IClientPushTransmitter; vornOnPort: the
    // IVornOnPort; serializer: the ISerializer; vornOnRequests: the IVornOnRequests;
    // dispatcher: the IOperationsQueue; netCmdFactory: the IFactoryFactory; broadcastListener:
    // the IBroadcastsListener; logger: the IOrderLogger (may be null); liveChannel: shared by
    // every digest (null: a digest of its own). enableScreen and gameEvents may be null.
    static ferrox::Ref<BossDigestStub>
    New(ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<PlayRules> rules, ferrox::Ref<System::Object> transmitter,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> dispatcher,
        ferrox::Ref<System::Object> netCmdFactory, ferrox::Ref<System::Object> broadcastListener,
        ferrox::Ref<System::Object> logger, InfusionInfoRef infInfo,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        ferrox::Ref<BossLiveChannel> liveChannel);

    void add_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) override;
    void remove_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) override;
    ferrox::StringRef get_name() override;
    ferrox::StringRef get_stageName() override { return GetCurrentStageName(); }
    ferrox::StringRef get_targetName() override { return GetCurrentTargetName(); }
    ferrox::StringRef get_targetIcon() override { return GetCurrentTargetIcon(); }
    ferrox::StringRef get_targetClassIcon() override { return GetCurrentTargetClassIcon(); }
    ferrox::StringRef get_icon() override;
    ferrox::StringRef get_back() override;
    std::int32_t get_timeLeft() override { return GetTimeToEndSec(); }
    std::int32_t get_maxParticipate() override { return GetMaxParticipantsCount(); }
    std::int32_t get_curParticipate() override { return GetCurParticipantsCount(); }
    float get_progress() override { return GetProgress(); }
    std::int32_t get_maxHP() override { return GetTargetMaxHP(); }
    std::int32_t get_curHP() override { return GetTargetCurHP(); }
    std::int32_t get_points() override { return GetPoints(); }
    std::int32_t get_powerCount() override { return _powerCount; }
    ferrox::StringRef get_allianceId() override;
    ferrox::StringRef get_playerId() override;
    InfusionScope get_scope() override;
    InfusionStatus get_status() override { return GetStatus(); }
    ferrox::Ref<Services::BossTypes::InfusionRef> get_infRef() override;
    ferrox::Ref<Services::BossTypes::SI::InfusionActiveState> get_activeState() override;
    ferrox::Ref<Services::BossTypes::RewardRef> get_lastClickReward() override {
        return _lastClickReward;
    }
    ferrox::Ref<Services::BossTypes::MemberList> get_members() override { return _leaderboard; }
    ferrox::Ref<Services::BossTypes::LogList> get_log() override { return _log; }
    bool get_isLastTarget() override { return IsLastTarget(); }
    void NextTarget() override;
    void PrevTarget() override;
    void FakeInfuse() override;
    void KillTarget() override {}
    bool FlushInfuse() override;
    void ChooseAction() override { FlushInfuse(); }
    void Share(InfusionScope scope) override;
    void Join(ferrox::Ref<System::Action<>> onJoined,
              ferrox::Ref<System::Action<>> onFailed) override;
    void Refresh() override;
    void Reward() override;
    void SetPowerCount(std::int32_t powerCount) override { _powerCount = powerCount; }
    void
    ApplyLeaderboardAndLogChanges(ferrox::Ref<Services::BossTypes::BossProgressPush> push) override;
    void OnDestroyed() override;

    // The target index of the current stage (tests and the fight read it).
    std::int32_t TargetId() const { return _targetId; }
    // Held-back local hits.
    std::int32_t FakeHitCount() const { return _fakeHitCount; }
    bool IsLive() const;
    bool IsSummary() const { return !_infDynamics; }
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo> Info() const {
        return _infInfo;
    }

    // Handlers (delegate targets).
    void OnClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPush> push);
    void OnBeforeExecution(ferrox::Ref<System::Object> operation);
    void OnRequestInfusionDynamicsOrderResponce(ferrox::Ref<OrderResponse> response);
    void OnRequestInfusionLogAndLeaderboardResponse(ferrox::Ref<OrderResponse> response);
    void OnPerformInfusionOrderResponce(ferrox::Ref<OrderResponse> response);
    void OnShareInfusionOrderResponce(ferrox::Ref<OrderResponse> response);

private:
    friend struct BossDigestParts;
    std::int64_t NowMS();
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionTargetRef>
    GetCurrentTarget();
    ferrox::StringRef GetCurrentStageName();
    ferrox::StringRef GetCurrentTargetName();
    ferrox::StringRef GetCurrentTargetIcon();
    ferrox::StringRef GetCurrentTargetClassIcon();
    std::int32_t GetTimeToEndSec();
    std::int32_t GetMaxParticipantsCount();
    std::int32_t GetCurParticipantsCount();
    float GetProgress();
    std::int32_t GetTargetMaxHP();
    std::int32_t GetTargetCurHP();
    std::int32_t GetPoints();
    InfusionStatus GetStatus();
    bool IsLastTarget();
    std::int32_t CurrentStage();
    std::int32_t StageTargetCount();
    std::int32_t TargetPoints(std::int32_t index);
    void SetTargetID();
    static bool IsOfflineAnswer(System::Object* response);
    void AnswerPersonalHitLocally();
    void StorePersonalCounters();
    void RetargetAfter(
        const ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<
            ferrox::Ref<::Vorn::Tarnwick::Game::Model::Infusions::InfusionOutcome>>>& outcomes,
        std::int32_t stage);
    InfusionStatus GetCorrectedStatus(InfusionStatus status);
    void RefreshInfusionDynamicsImpl(const ::Vorn::ClientKit::Reference::StringMap& values);
    void RequestDynamics();
    void RequestLogAndLeaderboard();
    void SubscribeBroadcast();
    void LeaveChannel(ferrox::StringRef channel);
    void ProcessBossPush(System::Object* push);
    void ProcessBossProgressPush(Services::BossTypes::BossProgressPush& push);
    void ProcessBossInfoPush(::Vorn::Tarnwick::Game::Model::Infusions::Pushes::BossInfoPush& push);
    void SetupBossPushHandle();
    void CreatePersonalLeaderboard();
    void EditSharedLeaderboard();
    void EditOwnLeaderboardItemImpl(Services::BossTypes::SI::InfusionLeaderboardItem& item);
    void SortLeaderboardByScore();
    std::int32_t FindFighter(const ferrox::StringRef& playerId);
    void PlaceFighter(std::int32_t at);
    void SortLogByTime();
    void Infuse(std::int32_t attemptCount, bool killTargetAnyway);
    void SendSharingMail();
    void RaiseChanged();
    // The command of `order` with `onResponse`, blocking the screen while it waits when `block`.
    ferrox::Ref<System::Object> Command(ferrox::Ref<ClientKit::Orders::Order> order,
                                        ferrox::Ref<BossOrderReply> onResponse, bool block);
    void Enqueue(ferrox::Ref<System::Object> command);
    ferrox::StringRef OwnPlayerId();

    BossBlocks m_Blocks;

    // The board's fighters by player id, so a push finds its fighter without comparing every
    // id on the board. A hint only: each use checks the entry still sits where its position
    // says, and a miss searches the board.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view id) const noexcept {
            return std::hash<std::u16string_view>{}(id);
        }
    };
    std::unordered_map<std::u16string,
                       ferrox::Ref<Services::BossTypes::SI::InfusionLeaderboardItem>, IdHash,
                       std::equal_to<>>
        m_FighterIndex;
};

void RegisterBossDigestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
