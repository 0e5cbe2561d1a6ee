// Vorn.Tarnwick.Game.Model.Orders: the read-only leaderboard orders. Each has one pipeline step
// naming the backend's leaderboard query; Execute copies the rows the step delivered (the very
// list or row, null when none) into the result. Nothing in the player's state changes.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Manifests/ManifestTypes.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace LeaderboardTypes {
using PlayerEntries = ferrox::Ref<::ManifestTypes::PlayerLeaderboardEntryList>;
using GroupEntries = ferrox::Ref<::ManifestTypes::GroupLeaderboardEntryList>;
using PlayerEntry = ferrox::Ref<::ManifestTypes::PlayerLeaderboardEntry>;
} // namespace LeaderboardTypes

// The most UTF-16 units of a board's name (or of a player id on a board) an order may name.
inline constexpr std::int32_t kMaxBoardNameLength = 128;
// A board's name (or a player id on a board) as a client may send it: present, 1 to
// kMaxBoardNameLength units, no control character (C0, DEL, C1).
bool BoardNameAllowed(const ferrox::StringRef& name);

// A PlayerResponse with one field of rows.
#define VORN_LEADERBOARD_RESPONSE(Name_, Type_, field_)                                            \
    class Name_ final : public PlayerResponse {                                                    \
        FERROX_CLASS(Name_, PlayerResponse)                                                        \
    public:                                                                                        \
        Type_ field_;                                                                              \
        Name_() = default;                                                                         \
        void Ctor() { PlayerResponse::Ctor(); }                                                    \
        static ferrox::Ref<Name_> New();                                                           \
    };

// Each use declares a response class whose single row reference stays null until the order's
// Execute assigns it, so a result whose order failed validation carries a verdict and no rows.
// Every class here needs a matching VORN_LEADERBOARD_RESPONSE_DEFINE in LeaderboardQueries.cpp,
// which describes the field and defines New. The two group responses have the same field type and
// name but remain separate classes, because each order creates its own result type. The field name
// given here must be the one passed to VORN_LEADERBOARD_ORDER for the same query, or the generated
// Execute does not compile.
VORN_LEADERBOARD_RESPONSE(GetLeaderboardOrderResponse, LeaderboardTypes::PlayerEntries, players)
VORN_LEADERBOARD_RESPONSE(GetGroupsLeaderboardOrderResponse, LeaderboardTypes::GroupEntries, groups)
VORN_LEADERBOARD_RESPONSE(GetGroupLeaderboardByScoreOrderResponse, LeaderboardTypes::GroupEntries,
                          groups)
VORN_LEADERBOARD_RESPONSE(GetPlayerLeaderboardScoreResponse, LeaderboardTypes::PlayerEntry, player)

// A PvP order with Args, one step and the response target; `states` holds the rows. Its result
// is a PlayerResponse, so Validate writes `Passed` there itself.
#define VORN_LEADERBOARD_ORDER(Name_, ArgsFields_, StatesType_, field_)                            \
    class Name_ final : public PvPOrder {                                                          \
        FERROX_CLASS(Name_, PvPOrder)                                                              \
    public:                                                                                        \
        class Args final : public System::Object {                                                 \
            FERROX_CLASS(Args, System::Object)                                                     \
        public:                                                                                    \
            ArgsFields_(FERROX_DECLARE_FIELD) Args() = default;                                    \
        };                                                                                         \
        struct States {                                                                            \
            StatesType_ field_;                                                                    \
        };                                                                                         \
        ferrox::Ref<Args> args;                                                                    \
        Name_() = default;                                                                         \
        void Ctor();                                                                               \
        static ferrox::Ref<Name_> New();                                                           \
        bool Validate() override;                                                                  \
        void Execute() override;                                                                   \
        using PvPOrder::Execute;                                                                   \
        void onRegisterTargets(                                                                    \
            ferrox::Ref<System::Object> targetsRegister,                                           \
            ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;              \
        void onBuildPipeline(                                                                      \
            ferrox::Ref<System::Object> builder,                                                   \
            ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;        \
        const States& GetStates() const { return states; }                                         \
                                                                                                   \
    private:                                                                                       \
        States states;                                                                             \
    };

#define VORN_GETLEADERBOARDORDER_ARGS(F)                                                           \
    F(std::int32_t, minRank, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, maxRank, ferrox::kFieldPublic)                                                 \
    F(ferrox::StringRef, leaderboardName, ferrox::kFieldPublic)
VORN_LEADERBOARD_ORDER(GetLeaderboardOrder, VORN_GETLEADERBOARDORDER_ARGS,
                       LeaderboardTypes::PlayerEntries, players)
VORN_LEADERBOARD_ORDER(GetGroupsLeaderboardOrder, VORN_GETLEADERBOARDORDER_ARGS,
                       LeaderboardTypes::GroupEntries, groups)

#define VORN_GETGROUPLEADERBOARDBYSCOREORDER_ARGS(F)                                               \
    F(ferrox::StringRef, leaderboardName, ferrox::kFieldPublic)                                    \
    F(std::int32_t, minScore, ferrox::kFieldPublic)                                                \
    F(std::int32_t, maxScore, ferrox::kFieldPublic)                                                \
    F(std::int32_t, page, ferrox::kFieldPublic)                                                    \
    F(std::int32_t, pageSize, ferrox::kFieldPublic)                                                \
    F(bool, ascending, ferrox::kFieldPublic)
VORN_LEADERBOARD_ORDER(GetGroupLeaderboardByScoreOrder, VORN_GETGROUPLEADERBOARDBYSCOREORDER_ARGS,
                       LeaderboardTypes::GroupEntries, groups)

#define VORN_GETPLAYERLEADERBOARDSCOREORDER_ARGS(F)                                                \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, leaderboardName, ferrox::kFieldPublic)
VORN_LEADERBOARD_ORDER(GetPlayerLeaderboardScoreOrder, VORN_GETPLAYERLEADERBOARDSCOREORDER_ARGS,
                       LeaderboardTypes::PlayerEntry, player)

void RegisterLeaderboardQueryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
