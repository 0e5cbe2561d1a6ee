// Vorn.Tarnwick.UIIoC.Game.Boss.BossLobby: the shared boss lobby ("BossLobby" in the
// container). It fetches the player's active bosses (with the player's active and personal
// boss states and the best kill times) and the bosses the player may join, each with a
// backend-only order through the operations queue, and knows from when the player may create a
// boss again. Each fetch blocks the screen until its reply or failure. Offline, where the
// command is only acknowledged, the fetch of the active bosses runs the order's own processing
// on the player's state (BossLocalOrders.h), and its answer fills the lists as the backend's does.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossOrderCommands.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "UI/Shell/Common/InputCommands.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using ObjectList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;

#define VORN_BOSSLOBBY_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::LobbyInfoList>, _activeList, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Boss::ObjectList>, _activeObjects,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::LobbyInfoList>, _joinList, ferrox::kFieldPrivate)    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::LobbyBestTimes>, _bestTimeMs, ferrox::kFieldPrivate) \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int64_t, _unlockTimeMS, ferrox::kFieldPrivate)                                          \
    F(std::int64_t, _lastUnlockRequetTimeMS, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::LobbyRequestFinishedHandler>, OnRequestFinished,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::AbstractPipelineStepsFactory>, _localSteps,           \
      ferrox::kFieldPrivate)

class BossLobby final : public System::Object, public Services::IInfusionLobby {
    FERROX_CLASS(BossLobby, System::Object)
public:
    using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
    VORN_BOSSLOBBY_FIELDS(FERROX_DECLARE_FIELD)
    BossLobby() = default;
    // dispatcher: the IOperationsQueue; netCmdFactory: the IFactoryFactory; enableScreen and
    // gameEvents may be null. localSteps: the client's pipeline steps, over which an order
    // acknowledged offline runs locally (none: an acknowledgment changes nothing).
    static ferrox::Ref<BossLobby>
    New(ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> dispatcher,
        ferrox::Ref<System::Object> netCmdFactory,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> localSteps = nullptr);

    void add_OnRequestFinished(ferrox::Ref<Services::LobbyRequestFinishedHandler> handler) override;
    void
    remove_OnRequestFinished(ferrox::Ref<Services::LobbyRequestFinishedHandler> handler) override;
    // The same infos as get_activeInfos, as objects (one list object for the lobby's life).
    ferrox::Ref<ObjectList> get_activeInfoList() override { return _activeObjects; }
    ferrox::Ref<Services::LobbyInfoList> get_activeInfos() override { return _activeList; }
    ferrox::Ref<Services::LobbyInfoList> get_joinInfoList() override { return _joinList; }
    ferrox::Ref<Services::LobbyBestTimes> get_bestTimeMS() override { return _bestTimeMs; }
    std::int32_t get_timeToUnlock() override { return CalcUnlockTimeSec(); }
    void RequestActiveInfusions() override;
    void RequestCreationAbbility() override;
    void RequestJoinInfusions() override;
    bool HasAnyCreatedByMe() override;

    void OnFetchActiveBossesOrderResponse(ferrox::Ref<ClientKit::Orders::OrderResponse> response);
    void OnFindBossesOrderResponse(ferrox::Ref<ClientKit::Orders::OrderResponse> response);

private:
    void Send(ferrox::Ref<ClientKit::Orders::Order> order, ferrox::Ref<BossOrderReply> onResponse);
    void DefineUnlockTime();
    std::int32_t CalcUnlockTimeSec();
    std::int64_t NowMS();
    void RaiseFinished();
};

// Writes the player's active and personal boss states of a backend answer into his state; a
// missing list is stored as an empty one.
void StoreBossStates(
    ::Vorn::Tarnwick::Game::Model::State::PlayState& state,
    const ::Vorn::Tarnwick::Game::Model::State::PlayStateTypes::ActiveInfusionList& active,
    const ::Vorn::Tarnwick::Game::Model::State::PlayStateTypes::LocalInfusionList& personal);

// Milliseconds since 1970 of the rules' current UTC time (the scale of the boss times).
std::int64_t BossNowMS(::Vorn::Tarnwick::Game::Model::Rules::PlayRules& rules);

void RegisterBossLobbyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
