// The boss-event orders' construction, class registration and shared helpers.
#include "Game/Model/Mail/GameMails.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "InfusionOrderHelpers.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace MI = Vorn::Tarnwick::Game::Model::Infusions;
namespace MO = Vorn::Tarnwick::Game::Model::Orders;
namespace MOI = Vorn::Tarnwick::Game::Model::Orders::Infusions;

// Tells the runtime about the boss-event orders and builds them. The describe blocks record a
// class's fields from its list in the header and, for an order, the Ctor to run;
// RegisterInfusionOrderClasses then enters the classes into an image under their namespaces.
// Construction has two phases: New allocates the object, runs Ctor for the parts an order needs
// from the start, and then stores the request in args. Player orders give their base Ctor a
// factory for their response type, while directive orders give none. The Detail helpers supply the
// clock, the framework objects in their real types and the loaded shared counters.
FERROX_DESCRIBE(MI::FetchActiveBossesOrderResponse){
    VORN_FETCHACTIVEBOSSESORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::FindBossOrderResponse){VORN_FINDBOSSORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::DefineInfusionsCreatedByPlayerOrderResponse){
    VORN_DEFINEINFUSIONSCREATEDBYPLAYERORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::JoinInfusionOrderResponse){
    VORN_JOININFUSIONORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::PerformInfusionOrderResponse){
    VORN_PERFORMINFUSIONORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::ShareInfusionOrderResponse){
    VORN_SHAREINFUSIONORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MI::RequestInfusionDynamicsOrderResponse){
    VORN_REQUESTINFUSIONDYNAMICSORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::InfusionStateArgs){VORN_INFUSIONSTATEARGS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::AllianceIdInfo){VORN_ALLIANCEIDINFO_FIELDS(FERROX_RECORD_FIELD)}

// The field list must bring its own statement ends, since it is used without a semicolon before
// the builder call. What gets recorded is Ctor and not the C++ constructor, so an order
// constructed through the runtime goes through the same set-up as one made by New.
FERROX_DESCRIBE(MOI::FetchActiveBossesOrder) {
    VORN_FETCHACTIVEBOSSESORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::FetchActiveBossesOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::FindBossOrder) {
    VORN_FINDBOSSORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::FindBossOrder::Ctor>();
}

// There is no field list because the order declares no fields of its own.
FERROX_DESCRIBE(MOI::DefineInfusionsCreatedByPlayerOrder) {
    builder.Constructor<&MOI::DefineInfusionsCreatedByPlayerOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::CreateInfusionArgs){VORN_CREATEINFUSIONARGS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::CreateInfusionOrder) {
    VORN_CREATEINFUSIONORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::CreateInfusionOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::JoinInfusionOrder) {
    VORN_JOININFUSIONORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::JoinInfusionOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::ClearActiveInfusionsOrder) {
    // The class has no Ctor of its own, so the inherited one is recorded. The cast selects the
    // overload without arguments and fixes the member pointer's type to DirectiveOrder.
    builder.Constructor<static_cast<void (MO::DirectiveOrder::*)()>(&MO::DirectiveOrder::Ctor)>();
}

FERROX_DESCRIBE(MOI::PerformInfusionArgs){VORN_PERFORMINFUSIONARGS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::PerformInfusionOrder) {
    VORN_PERFORMINFUSIONORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::PerformInfusionOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::ShareInfusionArgs){VORN_SHAREINFUSIONARGS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::ShareInfusionOrder) {
    VORN_SHAREINFUSIONORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::ShareInfusionOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::LogAndLeaderboardInfo){VORN_LOGANDLEADERBOARDINFO_FIELDS(FERROX_RECORD_FIELD)}

// This response lives in Orders.Infusions, unlike the seven above it in Model.Infusions, and is
// registered under that namespace too.
FERROX_DESCRIBE(MOI::RequestInfusionLogAndLeaderboardOrderResponse){
    VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::RequestInfusionLogAndLeaderboardOrder) {
    VORN_REQUESTINFUSIONLOGANDLEADERBOARDORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::RequestInfusionLogAndLeaderboardOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::RequestInfusionDynamicsOrder) {
    VORN_REQUESTINFUSIONDYNAMICSORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::RequestInfusionDynamicsOrder::Ctor>();
}

FERROX_DESCRIBE(MOI::RewardInfusionInfo){VORN_REWARDINFUSIONINFO_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MOI::RewardInfusionOrder) {
    VORN_REWARDINFUSIONORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MOI::RewardInfusionOrder::Ctor>();
}

FERROX_DESCRIBE(MO::SendShareInfusionMailArgs){
    VORN_SENDSHAREINFUSIONMAILARGS_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MO::SendShareInfusionMailInfo){
    VORN_SENDSHAREINFUSIONMAILINFO_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(MO::SendShareInfusionMailOrder) {
    VORN_SENDSHAREINFUSIONMAILORDER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MO::SendShareInfusionMailOrder::Ctor>();
}

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

namespace Detail {

// Takes the time from the rules object, so a caller works with the same clock as its rules. A tick
// is 100 ns, so 10000 of them make a millisecond: 12345678 ticks past the epoch give 1234, and the
// last 5678 ticks are dropped.
std::int64_t NowMS(Rules::PlayRules& rules) {
    // Milliseconds since 1970-01-01 UTC, cut toward zero.
    constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
    return (rules.DateTimeUtcNow().Ticks() - kUnixEpochTicks) / 10000;
}
// Recovers the concrete builder from the plain object that onBuildPipeline receives. The result is
// a bare reference that does not keep the builder alive, so it must not outlast the caller's Ref.
ClientKit::Orders::PipelineBuilder& AsPipeline(const ferrox::Ref<System::Object>& builder) {
    auto* pipeline = dynamic_cast<ClientKit::Orders::PipelineBuilder*>(builder.Get());
    // A dynamic_cast of a null pointer yields null, so a missing builder and one of another type
    // end in the same exception.
    if (!pipeline)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    // Dereferences without a further test, which relies on the throw above not returning.
    return *pipeline;
}
// The counterpart of AsPipeline for onRegisterTargets, with the same lifetime rule and the same
// exception for a null or foreign object.
ClientKit::Orders::TargetsRegister& AsTargets(const ferrox::Ref<System::Object>& targetsRegister) {
    auto* targets = dynamic_cast<ClientKit::Orders::TargetsRegister*>(targetsRegister.Get());
    if (!targets)
        ferrox::corlib::ThrowInvalidOperation("The targets register is not a TargetsRegister");
    return *targets;
}
// Builds a new counter set on each call, so two loads of one boss give separate objects whose
// values may differ if the store changed in between. The executor and factory are taken by value
// and moved on into the provider.
ferrox::Ref<InfusionDynamics>
LoadSharedDynamics(const ferrox::StringRef& fullBossId,
                   const ferrox::Ref<Reference::Infusions::InfusionRef>& ref,
                   ferrox::Ref<InstantOperationExecutor> executor,
                   ferrox::Ref<AbstractOperationsFactory> factory) {
    // A fresh set names every key of the boss (its stage targets included); each then takes
    // the store's value.
    ferrox::Ref<InfusionDynamics> dynamics = InfusionDynamics::New(fullBossId, ref);
    dynamics->SetRedisProvider(
        State::Dynamics::RedisDynamicsProvider::New(std::move(executor), std::move(factory)));
    // Must follow SetRedisProvider, because the provider is what connects the set to the store the
    // values come from.
    dynamics->RequestAllValues(true);
    return dynamics;
}

} // namespace Detail

using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;

namespace {
// Makes the response factory that a player order hands to PlayerOrder::Ctor. The lambda captures
// nothing and creates a new R on each call, so two answers do not share one object.
template <class R> ferrox::Ref<ResponseFactory> FactoryOf() {
    return ResponseFactory::Static([] {
        ferrox::Ref<R> made = ferrox::New<R>();
        // ferrox::New does not stand in for Ctor, so the second phase has to be run here by hand.
        made->Ctor();
        // Rewraps the pointer as the base type, so one factory signature serves the different
        // response classes.
        return ferrox::Ref<OrderResponse>(made.Get());
    });
}
} // namespace

ferrox::Ref<InfusionStateArgs> InfusionStateArgs::New(InfusionStateRef state) {
    ferrox::Ref<InfusionStateArgs> made = ferrox::New<InfusionStateArgs>();
    made->infState = std::move(state);
    return made;
}

// Both lists start out empty instead of null, so a fetch that drops nothing still leaves lists
// that can be walked. Element is the class behind the list reference, not the type of the items in
// it.
void FetchActiveBossesOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::FetchActiveBossesOrderResponse>());
    _sharedStateToRemove = ActiveStateList::Element::New();
    _sharedStateToUnsubscribeBroadcast = ActiveStateList::Element::New();
}
ferrox::Ref<FetchActiveBossesOrder> FetchActiveBossesOrder::New() {
    auto made = ferrox::New<FetchActiveBossesOrder>();
    made->Ctor();
    return made;
}
// Makes the alliance record and the removal list, but not _allianceBossesIds and _publicBossesIds;
// those stay as they are until something assigns them.
void FindBossOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::FindBossOrderResponse>());
    _info = ferrox::New<AllianceIdInfo>();
    _sharedInfoToRemove = InfoList::Element::New();
}
ferrox::Ref<FindBossOrder> FindBossOrder::New() {
    auto made = ferrox::New<FindBossOrder>();
    made->Ctor();
    return made;
}
void DefineInfusionsCreatedByPlayerOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::DefineInfusionsCreatedByPlayerOrderResponse>());
}
ferrox::Ref<DefineInfusionsCreatedByPlayerOrder> DefineInfusionsCreatedByPlayerOrder::New() {
    auto made = ferrox::New<DefineInfusionsCreatedByPlayerOrder>();
    made->Ctor();
    return made;
}
// Here args is made in Ctor, whereas the other orders with args leave that to New. An order
// constructed through the runtime therefore has an args object already, with its fields still to
// be filled.
void CreateInfusionOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<CreateInfusionArgs>();
}
ferrox::Ref<CreateInfusionOrder>
CreateInfusionOrder::New(ferrox::Ref<Reference::Infusions::InfusionRef> infusion,
                         ferrox::StringRef playerId, std::int64_t creationTimeMS) {
    auto made = ferrox::New<CreateInfusionOrder>();
    // Has to come before the assignments below, which write into the args object that Ctor makes.
    made->Ctor();
    made->args->infusion = std::move(infusion);
    made->args->playerId = std::move(playerId);
    made->args->creationTimeMS = creationTimeMS;
    return made;
}
// The push exists from here on, so Push() has an object to return before the order has run. The
// args are not set here; an order that went through Ctor alone has none yet.
void JoinInfusionOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::JoinInfusionOrderResponse>());
    _push = ferrox::New<Model::Infusions::Pushes::BossInfoPush>();
    _info = ferrox::New<AllianceIdInfo>();
}
ferrox::Ref<JoinInfusionOrder> JoinInfusionOrder::New(InfusionStateRef state) {
    auto made = ferrox::New<JoinInfusionOrder>();
    made->Ctor();
    made->args = InfusionStateArgs::New(std::move(state));
    return made;
}
ferrox::Ref<ClearActiveInfusionsOrder> ClearActiveInfusionsOrder::New() {
    auto made = ferrox::New<ClearActiveInfusionsOrder>();
    // Resolves to the inherited DirectiveOrder::Ctor, the same function that the describe block
    // records.
    made->Ctor();
    return made;
}
// Prepares the two lists the fight adds to. _dynamics is not made here, because the counters
// depend on the boss event named in args.
void PerformInfusionOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::PerformInfusionOrderResponse>());
    _outcomeList = Model::Infusions::OrderTypes::Outcomes::Element::New();
    _logString = ::Vorn::ClientKit::Reference::StringList::Element::New();
}
// Stores the request without checking it; the ranges are tested in Validate. The last three
// parameters are all int32, so swapped arguments compile: attempts come first, then the target
// index, then the power.
ferrox::Ref<PerformInfusionOrder> PerformInfusionOrder::New(
    InfusionStateRef state, ferrox::Ref<Reference::PlayerClasses::PlayerClassRef> playerClass,
    std::int32_t attemptCount, std::int32_t infusionTargetId, std::int32_t powerCount) {
    auto made = ferrox::New<PerformInfusionOrder>();
    made->Ctor();
    made->args = ferrox::New<PerformInfusionArgs>();
    made->args->infState = std::move(state);
    made->args->playerClass = std::move(playerClass);
    made->args->attemptCount = attemptCount;
    made->args->infusionTargetId = infusionTargetId;
    made->args->powerCount = powerCount;
    // Written out so that a normally built order does not ask for the forced kill; a caller who
    // wants it has to set the field afterwards.
    made->args->killTargetAnyway = false;
    return made;
}
// Makes the alliance record and the log list. The ids, the score and the expiry time are left for
// later steps.
void ShareInfusionOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::ShareInfusionOrderResponse>());
    _info = ferrox::New<AllianceIdInfo>();
    _log = ::Vorn::ClientKit::Reference::StringList::Element::New();
}
ferrox::Ref<ShareInfusionOrder> ShareInfusionOrder::New(InfusionStateRef state,
                                                        SI::InfusionScope scope) {
    auto made = ferrox::New<ShareInfusionOrder>();
    made->Ctor();
    made->args = ferrox::New<ShareInfusionArgs>();
    made->args->infState = std::move(state);
    made->args->infScope = scope;
    return made;
}
// Makes the info record itself but not the members and log lists inside it.
void RequestInfusionLogAndLeaderboardOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<RequestInfusionLogAndLeaderboardOrderResponse>());
    _info = ferrox::New<LogAndLeaderboardInfo>();
}
ferrox::Ref<RequestInfusionLogAndLeaderboardOrder>
RequestInfusionLogAndLeaderboardOrder::New(InfusionStateRef state) {
    auto made = ferrox::New<RequestInfusionLogAndLeaderboardOrder>();
    made->Ctor();
    made->args = InfusionStateArgs::New(std::move(state));
    return made;
}
void RequestInfusionDynamicsOrder::Ctor() {
    PlayerOrder::Ctor(FactoryOf<Model::Infusions::RequestInfusionDynamicsOrderResponse>());
    _info = ferrox::New<AllianceIdInfo>();
}
ferrox::Ref<RequestInfusionDynamicsOrder>
RequestInfusionDynamicsOrder::New(InfusionStateRef state) {
    auto made = ferrox::New<RequestInfusionDynamicsOrder>();
    made->Ctor();
    made->args = InfusionStateArgs::New(std::move(state));
    return made;
}
// A directive order, so no response factory is passed on. Only the info record is made, and its
// alliance id and rules are not set here.
void RewardInfusionOrder::Ctor() {
    DirectiveOrder::Ctor();
    _info = ferrox::New<RewardInfusionInfo>();
}
ferrox::Ref<RewardInfusionOrder> RewardInfusionOrder::New(InfusionStateRef state) {
    auto made = ferrox::New<RewardInfusionOrder>();
    made->Ctor();
    made->args = InfusionStateArgs::New(std::move(state));
    return made;
}

// Enters the 29 classes described above, each under the namespace it has in C++. A new order needs
// its field list, a describe block and a line here, and the namespace string must be kept in step
// by hand because nothing ties it to the C++ one.
void RegisterInfusionOrderClasses(ferrox::Image& image) {
    constexpr const char* results = "Vorn.Tarnwick.Game.Model.Infusions";
    ferrox::RegisterClass<MI::FetchActiveBossesOrderResponse>(image, results);
    ferrox::RegisterClass<MI::FindBossOrderResponse>(image, results);
    ferrox::RegisterClass<MI::DefineInfusionsCreatedByPlayerOrderResponse>(image, results);
    ferrox::RegisterClass<MI::JoinInfusionOrderResponse>(image, results);
    ferrox::RegisterClass<MI::PerformInfusionOrderResponse>(image, results);
    ferrox::RegisterClass<MI::ShareInfusionOrderResponse>(image, results);
    ferrox::RegisterClass<MI::RequestInfusionDynamicsOrderResponse>(image, results);
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders.Infusions";
    ferrox::RegisterClass<InfusionStateArgs>(image, ns);
    ferrox::RegisterClass<AllianceIdInfo>(image, ns);
    ferrox::RegisterClass<FetchActiveBossesOrder>(image, ns);
    ferrox::RegisterClass<FindBossOrder>(image, ns);
    ferrox::RegisterClass<DefineInfusionsCreatedByPlayerOrder>(image, ns);
    ferrox::RegisterClass<CreateInfusionArgs>(image, ns);
    ferrox::RegisterClass<CreateInfusionOrder>(image, ns);
    ferrox::RegisterClass<JoinInfusionOrder>(image, ns);
    ferrox::RegisterClass<ClearActiveInfusionsOrder>(image, ns);
    ferrox::RegisterClass<PerformInfusionArgs>(image, ns);
    ferrox::RegisterClass<PerformInfusionOrder>(image, ns);
    ferrox::RegisterClass<ShareInfusionArgs>(image, ns);
    ferrox::RegisterClass<ShareInfusionOrder>(image, ns);
    ferrox::RegisterClass<LogAndLeaderboardInfo>(image, ns);
    ferrox::RegisterClass<RequestInfusionLogAndLeaderboardOrderResponse>(image, ns);
    ferrox::RegisterClass<RequestInfusionLogAndLeaderboardOrder>(image, ns);
    ferrox::RegisterClass<RequestInfusionDynamicsOrder>(image, ns);
    ferrox::RegisterClass<RewardInfusionInfo>(image, ns);
    ferrox::RegisterClass<RewardInfusionOrder>(image, ns);
    constexpr const char* orders = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<MO::SendShareInfusionMailArgs>(image, orders);
    ferrox::RegisterClass<MO::SendShareInfusionMailInfo>(image, orders);
    ferrox::RegisterClass<MO::SendShareInfusionMailOrder>(image, orders);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions
