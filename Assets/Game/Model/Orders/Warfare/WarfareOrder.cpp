/*
 * Gives warfare orders their shared groundwork: making the common result, recording a validation
 * code, casting loosely typed pipeline and target arguments, and registering targets. The register
 * methods follow one path: they bind an action, have the targets factory construct a manifest
 * around it, and add that manifest to the register. The bound action writes the manifest's
 * parameters when it is invoked, from values captured at registration; the response target instead
 * reads the order's response at that moment. One of the Ctor overloads must have run first,
 * because it hands the base order the factory for its response.
 */
#include "Game/Model/Orders/Warfare/WarfareOrder.h"

#include "Game/Model/Orders/Warfare/WarfareOrderSupport.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Warfare {

using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::ResponseFactory;
using namespace Detail;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// The header's field list macro both declares the members and feeds this description, so a field
// added there appears in both places.
FERROX_DESCRIBE(WarfareOrderResponse) {
    VORN_WARFAREORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&WarfareOrderResponse::Ctor>();
}
// Empty because the class declares no fields of its own.
FERROX_DESCRIBE(WarfareOrder) {}

// Allocating and constructing are separate steps; Ctor has to run before the object is handed out,
// since it carries the base response's set-up.
ferrox::Ref<WarfareOrderResponse> WarfareOrderResponse::New() {
    ferrox::Ref<WarfareOrderResponse> made = ferrox::New<WarfareOrderResponse>();
    made->Ctor();
    return made;
}

// C++ initialises a function-local static once, even when first calls race. The lambda captures
// nothing, so orders sharing the factory share no state, and each invocation makes a new response.
void WarfareOrder::Ctor() {
    // One factory, made at the first order, serves every warfare order of this result type.
    static const ferrox::Ref<ResponseFactory> factory = ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(WarfareOrderResponse::New()); });
    Ctor(factory);
}
void WarfareOrder::Ctor(ferrox::Ref<ResponseFactory> responseFactory) {
    // The reference is moved on, so responseFactory must not be used after this call.
    Order::Ctor(std::move(responseFactory));
}

ferrox::StringRef WarfareOrder::NotificationChannel(const ferrox::StringRef& allianceId) {
    std::u16string channel = u"AllianceNotifications@";
    // A null id adds nothing and leaves the bare prefix; "abc" gives "AllianceNotifications@abc".
    if (allianceId)
        channel += allianceId->View();
    return ferrox::NewStringUtf16(channel);
}

PipelineBuilder& WarfareOrder::AsPipeline(const ferrox::Ref<System::Object>& builder) {
    // The cast gives null for a null pointer as well as for an object of another type, so the one
    // test below covers both.
    auto* pipeline = dynamic_cast<PipelineBuilder*>(builder.Get());
    if (!pipeline)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    // The reference points into the object that the argument holds; it is valid only while
    // something keeps that object alive.
    return *pipeline;
}
TargetsRegister& WarfareOrder::AsTargets(const ferrox::Ref<System::Object>& targetsRegister) {
    auto* targets = dynamic_cast<TargetsRegister*>(targetsRegister.Get());
    if (!targets)
        ferrox::corlib::ThrowInvalidOperation("The targets register is not a TargetsRegister");
    return *targets;
}

// Stores the code and returns the verdict in one expression, so a check can end with it. The
// result is dereferenced untested, so the order needs a ValidatedResponse by then. This assigns
// validationResult, whereas Passed() reads validationPassed.
bool WarfareOrder::Answer(ValidationResult code) {
    Result<ValidatedResponse>()->validationResult = code;
    return code == ValidationResult::Passed;
}

void WarfareOrder::RegisterBroadcast(TargetsRegister& targets, AbstractTargetsFactory& factory,
                                     ferrox::Ref<System::Object> notification,
                                     ferrox::StringRef allianceId) {
    // The channel is built now, not when the action runs, so a later change to the caller's id
    // variable has no effect.
    auto action = ParametersCallback::Bind(
        Capture(notification, NotificationChannel(allianceId)), [](Closure* c, ParametersRef p) {
            using P = ::BroadcastNotificationManifest::Parameters;
            // The indices follow the order of Capture's arguments. Both values are read back as
            // System::Object, so swapping them would compile and put the channel under
            // Notification.
            PutObject(p, P::Notification, ferrox::ObjectRef(c->Get<System::Object>(0)));
            PutObject(p, P::GroupId, ferrox::ObjectRef(c->Get<System::Object>(1)));
        });
    targets.register_(factory.construct<::BroadcastNotificationManifest>(std::move(action)));
}

void WarfareOrder::RegisterResponse(TargetsRegister& targets, AbstractTargetsFactory& factory) {
    // Comes before the binding and the registration, so a failure here leaves no half-registered
    // target.
    EnsureResponse();
    // Binds the order rather than its response: what is written to the response after registration
    // still reaches the payload.
    ferrox::Ref<WarfareOrder> self(this);
    auto action = ParametersCallback::Bind(self, [](WarfareOrder* order, ParametersRef p) {
        PutObject(p, ::ResponseManifest::Parameters::Payload,
                  ferrox::ObjectRef(order->response.Get()));
    });
    targets.register_(factory.construct<::ResponseManifest>(std::move(action)));
}

// ---- Target builders ----

void WarfareOrder::ApplyDeltaToPlayersLeaderboardEntry(ferrox::StringRef leaderboardName,
                                                       ferrox::StringRef playerId,
                                                       std::int32_t delta, TargetsRegister& targets,
                                                       AbstractTargetsFactory& factory) {
    // The delta is widened before boxing because a boxed value keeps its exact type: -5 travels as
    // a 64-bit -5, not a 32-bit one. No GroupId is put in this variant.
    auto action = ParametersCallback::Bind(
        Capture(leaderboardName, ferrox::corlib::ToObject(static_cast<std::int64_t>(delta)),
                playerId),
        [](Closure* c, ParametersRef p) {
            using P = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
            PutObject(p, P::Leaderboard, ferrox::ObjectRef(c->Get<System::Object>(0)));
            PutObject(p, P::Delta, ferrox::ObjectRef(c->Get<System::Object>(1)));
            PutObject(p, P::PlayerId, ferrox::ObjectRef(c->Get<System::Object>(2)));
        });
    targets.register_(factory.construct<::ApplyDeltaToLeaderboardEntryManifest>(std::move(action)));
}

void WarfareOrder::ApplyDeltaToGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                                     ferrox::StringRef playerId,
                                                     ferrox::StringRef groupId, std::int32_t delta,
                                                     TargetsRegister& targets,
                                                     AbstractTargetsFactory& factory) {
    // Uses the same manifest as the player variant; the group as a fourth captured value is the
    // only difference.
    auto action = ParametersCallback::Bind(
        Capture(leaderboardName, ferrox::corlib::ToObject(static_cast<std::int64_t>(delta)),
                playerId, groupId),
        [](Closure* c, ParametersRef p) {
            using P = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
            PutObject(p, P::Leaderboard, ferrox::ObjectRef(c->Get<System::Object>(0)));
            PutObject(p, P::Delta, ferrox::ObjectRef(c->Get<System::Object>(1)));
            PutObject(p, P::PlayerId, ferrox::ObjectRef(c->Get<System::Object>(2)));
            PutObject(p, P::GroupId, ferrox::ObjectRef(c->Get<System::Object>(3)));
        });
    targets.register_(factory.construct<::ApplyDeltaToLeaderboardEntryManifest>(std::move(action)));
}

void WarfareOrder::AddGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                            ferrox::StringRef playerId, ferrox::StringRef groupId,
                                            std::int64_t score, TargetsRegister& targets,
                                            AbstractTargetsFactory& factory) {
    // Sets a score through a different manifest instead of shifting one by a delta. The score is
    // already 64-bit, so it is boxed without a cast.
    auto action = ParametersCallback::Bind(
        Capture(leaderboardName, ferrox::corlib::ToObject(score), playerId, groupId),
        [](Closure* c, ParametersRef p) {
            using P = ::SetLeaderboardEntryManifest::Parameters;
            PutObject(p, P::Leaderboard, ferrox::ObjectRef(c->Get<System::Object>(0)));
            PutObject(p, P::Score, ferrox::ObjectRef(c->Get<System::Object>(1)));
            PutObject(p, P::PlayerId, ferrox::ObjectRef(c->Get<System::Object>(2)));
            PutObject(p, P::GroupId, ferrox::ObjectRef(c->Get<System::Object>(3)));
        });
    targets.register_(factory.construct<::SetLeaderboardEntryManifest>(std::move(action)));
}

void WarfareOrder::RemoveGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                               ferrox::StringRef playerId,
                                               ferrox::StringRef groupId, TargetsRegister& targets,
                                               AbstractTargetsFactory& factory) {
    // With no number captured, the player is slot 1 and the group slot 2, one lower than in the
    // other group builders.
    auto action = ParametersCallback::Bind(
        Capture(leaderboardName, playerId, groupId), [](Closure* c, ParametersRef p) {
            using P = ::RemoveLeaderboardEntryManifest::Parameters;
            PutObject(p, P::Leaderboard, ferrox::ObjectRef(c->Get<System::Object>(0)));
            PutObject(p, P::PlayerId, ferrox::ObjectRef(c->Get<System::Object>(1)));
            PutObject(p, P::GroupId, ferrox::ObjectRef(c->Get<System::Object>(2)));
        });
    targets.register_(factory.construct<::RemoveLeaderboardEntryManifest>(std::move(action)));
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Warfare
