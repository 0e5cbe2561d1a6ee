/*
 * Defines orders that read or settle the client's synchronisation state, and registers their
 * classes with the runtime image. Each player order passes its base constructor a factory for its
 * response class, and Execute or Validate later fetches that response through Result and fills it.
 * The load and resync orders share two fields of the play state, resyncRequired and
 * softResyncPatches: a load drops the waiting patches, a resync delivers them, and both lower the
 * flag. The pushes order instead works on states of its own, which its pipeline step must fill
 * before Execute runs.
 */
#include "Game/Model/Orders/Directive/SyncOrders.h"

#include "ClientKit/Orders/Pipeline.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using ClientKit::Orders::ResponseFactory;

// The class declaration expands the same field list, so a field added to the macro is both
// declared there and described here.
FERROX_DESCRIBE(LoadStateOrderResponse) {
    VORN_LOADSTATEORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&LoadStateOrderResponse::Ctor>();
}
FERROX_DESCRIBE(ResyncOrderResponse) {
    VORN_RESYNCORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ResyncOrderResponse::Ctor>();
}
FERROX_DESCRIBE(GetServerTimeOrderResponse) {
    VORN_GETSERVERTIMEORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GetServerTimeOrderResponse::Ctor>();
}
FERROX_DESCRIBE(LoadStateOrder) {
    // The cast fixes the signature to no arguments and no result, so the template receives one
    // exact member pointer.
    builder.Constructor<static_cast<void (LoadStateOrder::*)()>(&LoadStateOrder::Ctor)>();
}
FERROX_DESCRIBE(ResyncOrder) {
    builder.Constructor<static_cast<void (ResyncOrder::*)()>(&ResyncOrder::Ctor)>();
}
FERROX_DESCRIBE(GetServerTimeOrder) {
    builder.Constructor<static_cast<void (GetServerTimeOrder::*)()>(&GetServerTimeOrder::Ctor)>();
}
FERROX_DESCRIBE(SaveOfferStartTimeOrder::Args){VORN_SAVEOFFERSTARTTIMEORDER_ARGS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SaveOfferStartTimeOrder) {
    FERROX_RECORD_FIELD(ferrox::Ref<SaveOfferStartTimeOrder::Args>, args, ferrox::kFieldPublic)
    builder.Constructor<static_cast<void (SaveOfferStartTimeOrder::*)()>(
        &SaveOfferStartTimeOrder::Ctor)>();
}
VORN_ORDER_NOARGS_DESCRIBE(SyncPendingPushesOrder)

namespace {
// New allocates the object and Ctor then sets it up; for the orders here, Ctor is where the
// response factory is handed to the base class.
template <class T> ferrox::Ref<T> Made() {
    ferrox::Ref<T> made = ferrox::New<T>();
    made->Ctor();
    return made;
}
// Gives the base class a way to create the right response while it sees only OrderResponse. The
// lambda captures nothing, so the factory is not tied to one order.
template <class R> ferrox::Ref<ResponseFactory> FactoryOf() {
    return ResponseFactory::Static([] { return ferrox::Ref<OrderResponse>(R::New()); });
}
// The requester's play state; an order that needs it fails without it, before any change.
State::PlayState& RequirePlayState(const PlayerOrder::States& states, const char* order) {
    if (!states.player || !states.player->GetPlayState())
        ferrox::corlib::ThrowInvalidOperation(std::string(order) +
                                              " needs the player's rules and state");
    return *states.player->GetPlayState();
}
} // namespace

ferrox::Ref<LoadStateOrderResponse> LoadStateOrderResponse::New() {
    return Made<LoadStateOrderResponse>();
}
ferrox::Ref<ResyncOrderResponse> ResyncOrderResponse::New() {
    return Made<ResyncOrderResponse>();
}
ferrox::Ref<GetServerTimeOrderResponse> GetServerTimeOrderResponse::New() {
    return Made<GetServerTimeOrderResponse>();
}

// ---- LoadStateOrder ----

void LoadStateOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<LoadStateOrderResponse>());
}
ferrox::Ref<LoadStateOrder> LoadStateOrder::New() {
    return Made<LoadStateOrder>();
}
void LoadStateOrder::Execute() {
    State::PlayState& state = RequirePlayState(states, "LoadStateOrder");
    auto result = Result<LoadStateOrderResponse>();
    // The response refers to the live state, not to a copy, so the two resets below are visible
    // through the response as well.
    result->playState = ferrox::Ref<State::PlayState>(&state);
    result->utcTime = states.player->DateTimeUtcNow();
    state.resyncRequired = false;
    // Without this, a later ResyncOrder would hand out patches that were queued before the full
    // load.
    state.softResyncPatches = nullptr;
}

// ---- ResyncOrder ----

void ResyncOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<ResyncOrderResponse>());
}
ferrox::Ref<ResyncOrder> ResyncOrder::New() {
    return Made<ResyncOrder>();
}
void ResyncOrder::Execute() {
    State::PlayState& state = RequirePlayState(states, "ResyncOrder");
    // The list must be taken before the next line clears it. A second resync with no new patches
    // in between therefore answers with none.
    Result<ResyncOrderResponse>()->patches = state.softResyncPatches;
    state.softResyncPatches = nullptr;
    state.resyncRequired = false;
}

// ---- GetServerTimeOrder ----

void GetServerTimeOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<GetServerTimeOrderResponse>());
}
ferrox::Ref<GetServerTimeOrder> GetServerTimeOrder::New() {
    return Made<GetServerTimeOrder>();
}
void GetServerTimeOrder::Execute() {
    // Only the rules' clock is needed, so a player without a play state is accepted here, unlike
    // in the load and resync orders.
    if (!states.player)
        ferrox::corlib::ThrowInvalidOperation("GetServerTimeOrder needs the player's rules");
    Result<GetServerTimeOrderResponse>()->utcTime = states.player->DateTimeUtcNow();
}

// ---- SaveOfferStartTimeOrder ----

void SaveOfferStartTimeOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<LoadStateOrderResponse>());
    // Gives the caller an object to put the item in; Validate refuses the order until an item is
    // set.
    args = ferrox::New<Args>();
}
ferrox::Ref<SaveOfferStartTimeOrder> SaveOfferStartTimeOrder::New() {
    return Made<SaveOfferStartTimeOrder>();
}
bool SaveOfferStartTimeOrder::Validate() {
    // The tests run from left to right, so the timer lookup is reached only with a player and an
    // item present.
    const bool ok =
        states.player && args && args->item && !states.player->IsOfferTimerSaved(args->item.Get());
    Result<ValidatedResponse>()->validationResult =
        ok ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return ok;
}

void SaveOfferStartTimeOrder::Execute() {
    if (states.player)
        states.player->AddOfferTimer(args->item);
}

// ---- SyncPendingPushesOrder ----

void SyncPendingPushesOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                             ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // The builder arrives as a plain object. A wrong type throws here, because without the
    // registered step the order would get no states.
    auto* pipeline = dynamic_cast<ClientKit::Orders::PipelineBuilder*>(builder.Get());
    if (!pipeline)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    ferrox::Ref<SyncPendingPushesOrder> self(this);
    // The step takes no parameters from this order, so the callback leaves them untouched.
    auto params = ParametersCallback::Static([](ferrox::Ref<Parameters>) {});
    auto context = ContextCallback::Bind(
        self, [](SyncPendingPushesOrder* order, ferrox::Ref<DynamicProcessorContext> ctx) {
            using Context = ::RequesterStateManifest::Context;
            order->ownStates.playRules = Context::GetRules(ctx);
            order->ownStates.reference = Context::GetReference(ctx);
            // The interface pointer owns nothing, so the same object is also held through its
            // System::Object side. A null reference casts to null and leaves both empty.
            order->ownStates.referenceObject =
                ferrox::ObjectRef(dynamic_cast<System::Object*>(order->ownStates.reference));
        });
    pipeline->register_(
        factory->construct<::RequesterStateManifest>(std::move(params), std::move(context)));
}

void SyncPendingPushesOrder::Execute() {
    // Without the requester's rules the pushes would stay pending while the order answers Passed.
    if (!ownStates.playRules)
        ferrox::corlib::ThrowInvalidOperation("SyncPendingPushesOrder needs the player's rules");
    // Runs before the base Execute, so a failure while applying the pushes also skips the base's
    // work.
    ownStates.playRules->ProcessPushes();
    DirectiveOrder::Execute();
}

void RegisterSyncOrderClasses(ferrox::Image& image) {
    // Dotted form of the enclosing C++ namespace, shared by the registrations below.
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<LoadStateOrderResponse>(image, ns);
    ferrox::RegisterClass<ResyncOrderResponse>(image, ns);
    ferrox::RegisterClass<GetServerTimeOrderResponse>(image, ns);
    ferrox::RegisterClass<LoadStateOrder>(image, ns);
    ferrox::RegisterClass<ResyncOrder>(image, ns);
    ferrox::RegisterClass<GetServerTimeOrder>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, SaveOfferStartTimeOrder)
    ferrox::RegisterClass<SyncPendingPushesOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
