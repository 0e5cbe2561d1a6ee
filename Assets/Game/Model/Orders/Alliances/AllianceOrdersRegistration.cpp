#include "Game/Model/Orders/Alliances/AllianceOrderAction.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "ferrox/runtime/ClassBuilder.h"

// Registers an order's Args record (as "<Order>+Args", the run time's name of a nested class)
// before its order.
#define VORN_REGISTER_ALLIANCE_ORDER(Name_)                                                        \
    ferrox::RegisterClass<Name_::Args>(image, ns, #Name_ "+Args");                                 \
    ferrox::RegisterClass<Name_>(image, ns);

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

#define VORN_DESCRIBE_HISTORY_RESPONSE(Name_)                                                      \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_HISTORYRESPONSE_FIELDS(FERROX_RECORD_FIELD)                                           \
        builder.Constructor<&Name_::Ctor>();                                                       \
    }
VORN_DESCRIBE_HISTORY_RESPONSE(AllianceAcceptApplicationOrderResponse)
VORN_DESCRIBE_HISTORY_RESPONSE(AllianceAcceptInviteOrderResponse)
VORN_DESCRIBE_HISTORY_RESPONSE(AllianceChangeRankOrderResponse)
VORN_DESCRIBE_HISTORY_RESPONSE(AllianceKickOrderResponse)
FERROX_DESCRIBE(AllianceHistoryOrderResponse) {
    VORN_HISTORYPAGERESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceHistoryOrderResponse::Ctor>();
}

void RegisterFounderClock(ferrox::Image& image);

void RegisterAllianceOrderClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AllianceOrderResponse>(image, "Vorn.Tarnwick.Game.Model.Orders");
    RegisterMyAllianceOrderInterface(image);
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders.Alliances";
    ferrox::RegisterClass<AllianceOrderAction>(image, ns);
    ferrox::RegisterClass<AllianceAcceptApplicationOrderResponse>(image, ns);
    ferrox::RegisterClass<AllianceAcceptInviteOrderResponse>(image, ns);
    ferrox::RegisterClass<AllianceChangeRankOrderResponse>(image, ns);
    ferrox::RegisterClass<AllianceKickOrderResponse>(image, ns);
    ferrox::RegisterClass<AllianceHistoryOrderResponse>(image, ns);
    ferrox::RegisterClass<AllianceOrder>(image, ns);
    VORN_REGISTER_ALLIANCE_ORDER(AllianceJoinOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceLeaveOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceKickOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceAcceptApplicationOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceAcceptInviteOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceChangeRankOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceChangeRecruitmentPolicyOrder)
    RegisterFounderClock(image);
    VORN_REGISTER_ALLIANCE_ORDER(AllianceCreateOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceDisbandOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceSendApplicationOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceRejectApplicationOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceSendInviteOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceRejectInviteOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceDonationOrder)
    VORN_REGISTER_ALLIANCE_ORDER(AllianceHistoryOrder)
    VORN_REGISTER_ALLIANCE_ORDER(ChangeAllianceNameOrder)
    VORN_REGISTER_ALLIANCE_ORDER(ChangeAllianceSummaryOrder)
#ifdef TARNWICK_CHEATS
    VORN_REGISTER_ALLIANCE_ORDER(AllianceCheatOrder)
#endif
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
