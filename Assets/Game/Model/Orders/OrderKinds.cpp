/*
 * Implements the base orders and their responses and connects them to the ClientKit pipeline. The
 * default Ctor of an order installs a factory for its own response class, which the matching
 * Validate fetches through Result. For a player order, onBuildPipeline registers a callback that
 * fills `states`; the directive Execute takes the rules from there, so the callback has to run
 * first. ApplyDirectiveReply handles the other end, passing the returned resource table to a set
 * of rules.
 */
#include "Game/Model/Orders/OrderKinds.h"

#include "ClientKit/Orders/Pipeline.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using ClientKit::Orders::ResponseFactory;

// The field macro is expanded here and in the class body, so a field added to its list is both
// declared and described.
FERROX_DESCRIBE(ValidatedResponse) {
    VORN_VALIDATEDRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ValidatedResponse::Ctor>();
}
FERROX_DESCRIBE(PlayerResponse) {
    builder.Constructor<&PlayerResponse::Ctor>();
}
FERROX_DESCRIBE(DirectiveResponse) {
    VORN_DIRECTIVERESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&DirectiveResponse::Ctor>();
}
FERROX_DESCRIBE(PvPResponse) {
    VORN_PVPRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PvPResponse::Ctor>();
}
FERROX_DESCRIBE(PlayerOrder) {
    // Ctor is overloaded; the cast selects the one without arguments, which installs the default
    // response.
    builder.Constructor<static_cast<void (PlayerOrder::*)()>(&PlayerOrder::Ctor)>();
}
FERROX_DESCRIBE(DirectiveOrder) {
    builder.Constructor<static_cast<void (DirectiveOrder::*)()>(&DirectiveOrder::Ctor)>();
}
FERROX_DESCRIBE(PvPOrder) {
    builder.Constructor<static_cast<void (PvPOrder::*)()>(&PvPOrder::Ctor)>();
}

void ValidatedResponse::Ctor() {
    OrderResponse::Ctor();
    // An order that refuses has to overwrite this value, since an untouched result reads as a
    // pass.
    validationResult = Terms::ValidationResult::Passed;
}

ferrox::Ref<PlayerResponse> PlayerResponse::New() {
    // Allocation and Ctor are separate steps; ValidatedResponse::Ctor sets the validation code, so
    // the object is handed out only after it ran.
    ferrox::Ref<PlayerResponse> made = ferrox::New<PlayerResponse>();
    made->Ctor();
    return made;
}
ferrox::Ref<DirectiveResponse> DirectiveResponse::New() {
    ferrox::Ref<DirectiveResponse> made = ferrox::New<DirectiveResponse>();
    made->Ctor();
    return made;
}
void PvPResponse::Ctor() {
    ValidatedResponse::Ctor();
    // Orders add patches to this list without a null check, so it must exist from the start.
    statePatches = OrderKindTypes::StatePatchList::Element::New();
}
ferrox::Ref<PvPResponse> PvPResponse::New() {
    ferrox::Ref<PvPResponse> made = ferrox::New<PvPResponse>();
    made->Ctor();
    return made;
}

// ---- PlayerOrder ----

void PlayerOrder::Ctor() {
    Ctor(ResponseFactory::Static([] { return ferrox::Ref<OrderResponse>(PlayerResponse::New()); }));
}
void PlayerOrder::Ctor(ferrox::Ref<ResponseFactory> responseFactory) {
    Order::Ctor(std::move(responseFactory));
    states = States{};
}

// DirectiveResponse is a sibling of PlayerResponse, not a subclass, so an order with another
// response class needs its own Validate, as DirectiveOrder has.
bool PlayerOrder::Validate() {
    Result<PlayerResponse>()->validationResult = Terms::ValidationResult::Passed;
    return true;
}

void PlayerOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                    ferrox::Ref<AbstractTargetsFactory> factory) {
    // The register arrives as a plain object. A null or an object of another class gives null here
    // and throws, so the response target is never dropped silently.
    auto* targets = dynamic_cast<ClientKit::Orders::TargetsRegister*>(targetsRegister.Get());
    if (!targets)
        ferrox::corlib::ThrowInvalidOperation("The targets register is not a TargetsRegister");
    ferrox::Ref<PlayerOrder> self(this);
    auto args = ParametersCallback::Bind(self, [](PlayerOrder* order, ferrox::Ref<Parameters> p) {
        p->put(ferrox::NewString(::ResponseManifest::Parameters::Payload),
               ferrox::Ref<System::Object>(order->response.Get()));
    });
    targets->register_(factory->construct<::ResponseManifest>(std::move(args)));
}

void PlayerOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                  ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    auto* pipeline = dynamic_cast<ClientKit::Orders::PipelineBuilder*>(builder.Get());
    if (!pipeline)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    ferrox::Ref<PlayerOrder> self(this);
    // This step takes no parameters from the order, so its callback is empty.
    auto args = ParametersCallback::Static([](ferrox::Ref<Parameters>) {});
    // Until this callback runs, `states` holds the nulls left by Ctor; code that uses
    // `states.player` has to run later or check it.
    auto context = ContextCallback::Bind(
        self, [](PlayerOrder* order, ferrox::Ref<DynamicProcessorContext> ctx) {
            using Context = ::RequesterStateManifest::Context;
            order->states.playerId = Context::GetPlayerId(ctx);
            order->states.player = Context::GetRules(ctx);
            order->states.reference = Context::GetReference(ctx);
            // `reference` is a raw interface pointer, so the object behind it is held through a
            // counted reference as well. If that object is not a System::Object, the cast gives
            // null and nothing is held here.
            order->states.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(order->states.reference));
        });
    pipeline->register_(
        factory->construct<::RequesterStateManifest>(std::move(args), std::move(context)));
}

// ---- DirectiveOrder ----

void DirectiveOrder::Ctor() {
    PlayerOrder::Ctor(ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(DirectiveResponse::New()); }));
}

bool DirectiveOrder::Validate() {
    Result<DirectiveResponse>()->validationResult = Terms::ValidationResult::Passed;
    return true;
}

void DirectiveOrder::Execute() {
    if (!states.player)
        return;
    ferrox::Ref<State::PlayState> playState = states.player->GetPlayState();
    if (!playState)
        return;
    // Because the table is shared, a later in-place change to it also shows in the result. A
    // derived order calls this after its own changes, as CancelPvpMissionOrder does, to pick up
    // the table that is current by then.
    Result<DirectiveResponse>()->resources = playState->resources;
}

// ---- PvPOrder ----

void PvPOrder::Ctor() {
    Order::Ctor(
        ResponseFactory::Static([] { return ferrox::Ref<OrderResponse>(PvPResponse::New()); }));
}

bool PvPOrder::Validate() {
    Result<PvPResponse>()->validationResult = Terms::ValidationResult::Passed;
    return true;
}

bool ApplyDirectiveReply(Rules::PlayRules& rules, const OrderResponse* result) {
    // The cast also gives null for a null `result`, so that case answers false and leaves the
    // rules untouched.
    const auto* directive = dynamic_cast<const DirectiveResponse*>(result);
    if (!directive || !directive->resources)
        return false;
    rules.SyncResources(directive->resources);
    return true;
}

// Base classes are registered ahead of the classes derived from them.
void RegisterOrderKindClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<ValidatedResponse>(image, ns);
    ferrox::RegisterClass<PlayerResponse>(image, ns);
    ferrox::RegisterClass<DirectiveResponse>(image, ns);
    ferrox::RegisterClass<PvPResponse>(image, ns);
    ferrox::RegisterClass<PlayerOrder>(image, ns);
    ferrox::RegisterClass<DirectiveOrder>(image, ns);
    ferrox::RegisterClass<PvPOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
