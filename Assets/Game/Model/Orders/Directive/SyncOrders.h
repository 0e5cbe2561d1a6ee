// Vorn.Tarnwick.Game.Model.Orders: the orders that keep the client's copy of the player's state
// in line with the game server's: the whole state at start-up (LoadStateOrder), the soft
// resynchronisation's pending patches (ResyncOrder), the server time (GetServerTimeOrder), a
// timed offer's start (SaveOfferStartTimeOrder) and the pushes that arrived while away
// (SyncPendingPushesOrder, a directive order).
#pragma once

#include "ClientKit/Orders/StatePatch.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::State {
class PlayState;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace SyncTypes {
using PatchList = ::Vorn::ClientKit::Reference::EntityList<::Vorn::ClientKit::Orders::StatePatch>;
}

#define VORN_LOADSTATEORDERRESPONSE_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::PlayState>, playState,                     \
      ferrox::kFieldPublic)                                                                        \
    F(System::DateTime, utcTime, ferrox::kFieldPublic)

// The whole player state (the state object itself) and the server's time.
class LoadStateOrderResponse final : public PlayerResponse {
    FERROX_CLASS(LoadStateOrderResponse, PlayerResponse)
public:
    VORN_LOADSTATEORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    LoadStateOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<LoadStateOrderResponse> New();
};

#define VORN_RESYNCORDERRESPONSE_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::Game::Model::Orders::SyncTypes::PatchList, patches, ferrox::kFieldPublic)

// The soft-resynchronisation patches the state held (absent when it held none).
class ResyncOrderResponse final : public PlayerResponse {
    FERROX_CLASS(ResyncOrderResponse, PlayerResponse)
public:
    VORN_RESYNCORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    ResyncOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<ResyncOrderResponse> New();
};

#define VORN_GETSERVERTIMEORDERRESPONSE_FIELDS(F) F(System::DateTime, utcTime, ferrox::kFieldPublic)

class GetServerTimeOrderResponse final : public PlayerResponse {
    FERROX_CLASS(GetServerTimeOrderResponse, PlayerResponse)
public:
    VORN_GETSERVERTIMEORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GetServerTimeOrderResponse() = default;
    void Ctor() { PlayerResponse::Ctor(); }
    static ferrox::Ref<GetServerTimeOrderResponse> New();
};

// Puts the play state into the result, with the rules' time, and clears the state's
// resynchronisation (resyncRequired false, no soft-resync patches). Fails before any change
// without rules or a state.
class LoadStateOrder final : public PlayerOrder {
    FERROX_CLASS(LoadStateOrder, PlayerOrder)
public:
    LoadStateOrder() = default;
    void Ctor();
    static ferrox::Ref<LoadStateOrder> New();
    void Execute() override;
    using PlayerOrder::Execute;
};

// Moves the state's soft-resync patches into the result and clears the resynchronisation.
// Fails before any change without rules or a state.
class ResyncOrder final : public PlayerOrder {
    FERROX_CLASS(ResyncOrder, PlayerOrder)
public:
    ResyncOrder() = default;
    void Ctor();
    static ferrox::Ref<ResyncOrder> New();
    void Execute() override;
    using PlayerOrder::Execute;
};

// The rules' current UTC time.
class GetServerTimeOrder final : public PlayerOrder {
    FERROX_CLASS(GetServerTimeOrder, PlayerOrder)
public:
    GetServerTimeOrder() = default;
    void Ctor();
    static ferrox::Ref<GetServerTimeOrder> New();
    void Execute() override;
    using PlayerOrder::Execute;
};

// Records the start of a timed offer (AddOfferTimer); the result is a LoadStateOrderResponse
// with only its inherited fields set.
#define VORN_SAVEOFFERSTARTTIMEORDER_ARGS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, item,            \
      ferrox::kFieldPublic)
class SaveOfferStartTimeOrder final : public PlayerOrder {
    FERROX_CLASS(SaveOfferStartTimeOrder, PlayerOrder)
public:
    class Args final : public System::Object {
        FERROX_CLASS(Args, System::Object)
    public:
        VORN_SAVEOFFERSTARTTIMEORDER_ARGS(FERROX_DECLARE_FIELD)
        Args() = default;
    };
    ferrox::Ref<Args> args;
    SaveOfferStartTimeOrder() = default;
    void Ctor();
    static ferrox::Ref<SaveOfferStartTimeOrder> New();
    // An offer's start is recorded once, for a store item: none, or one already recorded
    // (a second record would only grow the state), is refused with InvalidArgs.
    bool Validate() override;
    void Execute() override;
    using PlayerOrder::Execute;
};

// Applies the pending pushes stored in the player's state (ProcessPushes). Its one pipeline step
// (the requester's state) fills its own states, not the player order's, so the base Execute
// leaves the result's resources absent. Fails, before any change, when that step brought no rules.
class SyncPendingPushesOrder final : public DirectiveOrder {
    FERROX_CLASS(SyncPendingPushesOrder, DirectiveOrder)
public:
    SyncPendingPushesOrder() = default;
    void Ctor() { DirectiveOrder::Ctor(); }
    static ferrox::Ref<SyncPendingPushesOrder> New();
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;
    void Execute() override;
    using DirectiveOrder::Execute;

    struct OwnStates {
        ferrox::Ref<Rules::PlayRules> playRules;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject; // keeps the reference data alive
    };
    const OwnStates& GetOwnStates() const { return ownStates; }

private:
    OwnStates ownStates;
};

void RegisterSyncOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
