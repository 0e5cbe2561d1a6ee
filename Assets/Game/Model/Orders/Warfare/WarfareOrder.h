// Vorn.Tarnwick.Game.Model.Orders.Warfare: the orders of the alliance war. They run on the game
// server only: the client fills their arguments and sends them. `WarfareOrder` is their base
// (result factory, the four leaderboard target builders and the steps, pushes and response
// target every warfare order shares); `WarfareOrderResponse` their common result.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Alliances/MyAllianceOrder.h"
#include "Game/Model/Orders/OrderKinds.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}
namespace Vorn::Tarnwick::Game::Model::Alliances::State {
class AllyState;
}

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using PushRevisionList = Plexa::Collections::Generic::LinqList<std::int64_t>;
using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::PipelineBuilder;
using ClientKit::Orders::TargetsRegister;
using Terms::ValidationResult;

#define VORN_WARFAREORDERRESPONSE_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Warfare::PushRevisionList>,               \
      pushRevisions, ferrox::kFieldPublic)

// The result of a warfare order: the revisions of the alliance pushes the order handed to its
// affiliated client pushes (none until the hit order fills it).
class WarfareOrderResponse : public ValidatedResponse {
    FERROX_CLASS(WarfareOrderResponse, ValidatedResponse)
public:
    VORN_WARFAREORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    WarfareOrderResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<WarfareOrderResponse> New();
};

class WarfareOrder : public ClientKit::Orders::Order {
    FERROX_CLASS(WarfareOrder, ClientKit::Orders::Order)
public:
    WarfareOrder() = default;
    // The result is a WarfareOrderResponse.
    void Ctor();
    // Orders with a result type of their own pass its factory.
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory);

    // ---- Target builders (no instance state; arguments must not be null) ----
    void ApplyDeltaToPlayersLeaderboardEntry(ferrox::StringRef leaderboardName,
                                             ferrox::StringRef playerId, std::int32_t delta,
                                             TargetsRegister& targets,
                                             AbstractTargetsFactory& factory);
    void ApplyDeltaToGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                           ferrox::StringRef playerId, ferrox::StringRef groupId,
                                           std::int32_t delta, TargetsRegister& targets,
                                           AbstractTargetsFactory& factory);
    void AddGroupLeaderboardEntry(ferrox::StringRef leaderboardName, ferrox::StringRef playerId,
                                  ferrox::StringRef groupId, std::int64_t score,
                                  TargetsRegister& targets, AbstractTargetsFactory& factory);
    void RemoveGroupLeaderboardEntry(ferrox::StringRef leaderboardName, ferrox::StringRef playerId,
                                     ferrox::StringRef groupId, TargetsRegister& targets,
                                     AbstractTargetsFactory& factory);

    // The alliance notification channel: "AllianceNotifications@" followed by the id.
    static ferrox::StringRef NotificationChannel(const ferrox::StringRef& allianceId);

protected:
    static PipelineBuilder& AsPipeline(const ferrox::Ref<System::Object>& builder);
    static TargetsRegister& AsTargets(const ferrox::Ref<System::Object>& targetsRegister);
    // Leaves the code in the result and answers whether it is `Passed`.
    bool Answer(ValidationResult code);
    bool Passed() const { return response && response->validationPassed; }
    // A BroadcastNotificationManifest target: `notification` on the channel of the alliance.
    void RegisterBroadcast(TargetsRegister& targets, AbstractTargetsFactory& factory,
                           ferrox::Ref<System::Object> notification, ferrox::StringRef allianceId);
    // The ResponseManifest target with the order's response (which must exist).
    void RegisterResponse(TargetsRegister& targets, AbstractTargetsFactory& factory);
};

void RegisterWarfareOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
