// Vorn.Tarnwick.Game.Model.Orders: the three kinds every game order is built on and their
// results. A player order runs on the requesting player's rules, which its one pipeline step (the
// requester's state) hands it; a directive order is a player order whose result carries the
// player's resource table after execution; a PvP order leaves its steps and targets to each
// concrete order. None of the kinds refuses: Validate leaves `Passed` in the result.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/StatePatch.h"
#include "ClientKit/Reference/EntityTypes.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/State/Terms/ValidationResult.h"

namespace Vorn::ClientKit::Reference {
class IReference;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

namespace OrderKindTypes {
using ::Vorn::ClientKit::Orders::StatePatch;
using ResourceMap =
    ::Vorn::ClientKit::Reference::EnumIntMap<::Vorn::Tarnwick::Game::Model::Enums::Resource>;
using StatePatchList = ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<StatePatch>>>;
} // namespace OrderKindTypes

#define VORN_VALIDATEDRESPONSE_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::Game::Model::Terms::ValidationResult, validationResult,                    \
      ferrox::kFieldPublic)

// A result with the order's validation code (`Passed` when new).
class ValidatedResponse : public ClientKit::Orders::OrderResponse {
    FERROX_CLASS(ValidatedResponse, ClientKit::Orders::OrderResponse)
public:
    VORN_VALIDATEDRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    ValidatedResponse() = default;
    void Ctor();
};

class PlayerResponse : public ValidatedResponse {
    FERROX_CLASS(PlayerResponse, ValidatedResponse)
public:
    PlayerResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<PlayerResponse> New();
};

#define VORN_DIRECTIVERESPONSE_FIELDS(F)                                                           \
    F(::Vorn::Tarnwick::Game::Model::Orders::OrderKindTypes::ResourceMap, resources,               \
      ferrox::kFieldPublic)

// The result of a directive order: the player's resource table (absent until Execute).
class DirectiveResponse : public ValidatedResponse {
    FERROX_CLASS(DirectiveResponse, ValidatedResponse)
public:
    VORN_DIRECTIVERESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    DirectiveResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<DirectiveResponse> New();
};

#define VORN_PVPRESPONSE_FIELDS(F)                                                                 \
    F(::Vorn::Tarnwick::Game::Model::Orders::OrderKindTypes::StatePatchList, statePatches,         \
      ferrox::kFieldPublic)

// The result of a PvP order: the state patches it produced (created empty).
class PvPResponse : public ValidatedResponse {
    FERROX_CLASS(PvPResponse, ValidatedResponse)
public:
    VORN_PVPRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    PvPResponse() = default;
    void Ctor();
    static ferrox::Ref<PvPResponse> New();
};

// An order on the requesting player's state.
class PlayerOrder : public ClientKit::Orders::Order {
    FERROX_CLASS(PlayerOrder, ClientKit::Orders::Order)
public:
    // What the pipeline hands the order; never travels.
    struct States {
        ferrox::StringRef playerId;
        ferrox::Ref<Rules::PlayRules> player;
        ClientKit::Reference::IReference* reference = nullptr;
        ferrox::ObjectRef referenceObject; // keeps the reference data alive
    };

    PlayerOrder() = default;
    // The result is a PlayerResponse.
    void Ctor();
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory);

    bool Validate() override;
    // One target: the response ("payload" = the order's response when the target is built).
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory) override;
    // One step: the requester's state, read back into `states`.
    void
    onBuildPipeline(ferrox::Ref<System::Object> builder,
                    ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory) override;

    const States& GetStates() const { return states; }

protected:
    States states;
};

// A player order whose result carries the player's resources after execution.
class DirectiveOrder : public PlayerOrder {
    FERROX_CLASS(DirectiveOrder, PlayerOrder)
public:
    DirectiveOrder() = default;
    // The result is a DirectiveResponse.
    void Ctor();
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory) {
        PlayerOrder::Ctor(std::move(responseFactory));
    }
    bool Validate() override;
    // The result's `resources` becomes the play state's own table (not a copy); nothing happens
    // without rules or a play state.
    void Execute() override;
    using PlayerOrder::Execute;
};

// An order of a PvP action; its steps and targets are the concrete order's.
class PvPOrder : public ClientKit::Orders::Order {
    FERROX_CLASS(PvPOrder, ClientKit::Orders::Order)
public:
    PvPOrder() = default;
    // The result is a PvPResponse.
    void Ctor();
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory) {
        Order::Ctor(std::move(responseFactory));
    }
    bool Validate() override;
};

// The result handling of the directive path: a DirectiveResponse with resources replaces the
// rules' resource table (PlayRules.SyncResources); absent resources or a result of another
// class change nothing. Answers whether the table was replaced.
bool ApplyDirectiveReply(Rules::PlayRules& rules, const ClientKit::Orders::OrderResponse* result);

void RegisterOrderKindClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
