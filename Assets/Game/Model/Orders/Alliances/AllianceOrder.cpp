/*
 * Holds what the alliance orders share. The pipeline hooks call an order's BuildSteps and
 * RegisterOwnTargets, whose Step and Target calls wrap parameter lambdas in an AllianceOrderAction
 * and bind it to the callbacks the factories take. Between the two, orders record their verdict
 * through Refuse and collect pushes with AddPush, which BroadcastPushes turns into notification
 * targets. An order's own targets are registered only if validation passed; the response target is
 * registered either way.
 */
#include "Game/Model/Orders/Alliances/AllianceOrder.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Orders/Alliances/AllianceOrderAction.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string_view>

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ParametersCallback;
using ClientKit::Orders::ResponseFactory;

FERROX_DESCRIBE(AllianceOrderResponse) {
    VORN_ALLIANCEORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceOrderResponse::Ctor>();
}
FERROX_DESCRIBE(IMyAllianceOrder) {}

// The lookup by full name makes a repeated call for the same image do nothing, so the interface is
// not registered twice.
void RegisterMyAllianceOrderInterface(ferrox::Image& image) {
    if (!image.byFullName.contains("Vorn.Tarnwick.Game.Model.Orders.IMyAllianceOrder"))
        ferrox::RegisterInterface<IMyAllianceOrder>(image, "Vorn.Tarnwick.Game.Model.Orders",
                                                    "IMyAllianceOrder");
}

// Runs Ctor by hand after ferrox::New, the same constructor that the class description registers.
ferrox::Ref<AllianceOrderResponse> AllianceOrderResponse::New() {
    ferrox::Ref<AllianceOrderResponse> made = ferrox::New<AllianceOrderResponse>();
    made->Ctor();
    return made;
}

namespace Alliances {

// Ctor has two overloads, so the cast is needed to pick the one without parameters.
FERROX_DESCRIBE(AllianceOrder) {
    builder.Constructor<static_cast<void (AllianceOrder::*)()>(&AllianceOrder::Ctor)>();
}
FERROX_DESCRIBE(AllianceOrderAction) {}

namespace Pushes = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace W = ::Vorn::Tarnwick::Game::Model::Warfare;
using StringList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

ferrox::ObjectRef Value(const ferrox::StringRef& text) {
    return ferrox::ObjectRef(text.Get());
}
// Needed for string literals: without this overload C++ would prefer the built-in conversion from
// pointer to bool, and a literal would be boxed as true.
ferrox::ObjectRef Value(const char* text) {
    return ferrox::ObjectRef(ferrox::NewString(text).Get());
}
// The overload decides the boxed type, so a caller that needs a 64-bit number must pass one, as
// the leaderboard scores do with std::int64_t{0}.
ferrox::ObjectRef Value(std::int64_t number) {
    return ferrox::corlib::ToObject(number);
}
ferrox::ObjectRef Value(std::int32_t number) {
    return ferrox::corlib::ToObject(number);
}
ferrox::ObjectRef Value(bool flag) {
    return ferrox::corlib::ToObject(flag);
}

// Compares the text, not the objects, so two separate strings with equal content match. A null on
// either side gives false, even when both are null.
bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a && b && a->ToUtf8() == b->ToUtf8();
}

// The channel is the fixed prefix followed directly by the id; a null id leaves the prefix alone.
// Every sender has to build the name here, or its messages would go to a different channel.
ferrox::StringRef AllianceChannel(const ferrox::StringRef& allianceId) {
    std::string channel = AllianceRules::ALLIANCE_NOTIFICIATIONS;
    if (allianceId)
        channel += allianceId->ToUtf8();
    return ferrox::NewString(channel.c_str());
}

// Each value lambda is called here and not when the action is made. This is what lets a step use
// states that an earlier step's reader has filled.
void AllianceOrderAction::PutAll(AllianceOrderAction* action, ferrox::Ref<Parameters> parameters) {
    for (const Put& put : action->parameters)
        parameters->put(ferrox::NewString(put.key), put.value());
}
void AllianceOrderAction::Read(AllianceOrderAction* action, ContextRef context) {
    // The reader may be empty, and calling an empty std::function would throw
    // std::bad_function_call.
    if (action->read)
        action->read(context);
}
ferrox::Ref<AllianceOrderAction>
AllianceOrderAction::New(std::vector<Put> parameters, std::function<void(const ContextRef&)> read) {
    ferrox::Ref<AllianceOrderAction> action = ferrox::New<AllianceOrderAction>();
    action->parameters = std::move(parameters);
    action->read = std::move(read);
    return action;
}

// The factory is made on the first call and then shared by the orders that use the plain
// AllianceOrderResponse. An order with a response type of its own passes its factory to the other
// overload.
void AllianceOrder::Ctor() {
    static const ferrox::Ref<ResponseFactory> factory = ResponseFactory::Static(
        [] { return ferrox::Ref<OrderResponse>(AllianceOrderResponse::New()); });
    Order::Ctor(factory);
}
void AllianceOrder::Ctor(ferrox::Ref<ResponseFactory> responseFactory) {
    Order::Ctor(std::move(responseFactory));
}

// Writes the code into the response even when it is Passed, and returns true only in that case.
// Validate can therefore end with return Refuse(code) for any outcome: Passed lets the order go
// on, any other code stops it with the reason recorded.
bool AllianceOrder::Refuse(ValidationResult code) {
    Result<ValidatedResponse>()->validationResult = code;
    return code == ValidationResult::Passed;
}

// set_Item replaces an existing value, so an order holds one push per player id; a second push for
// the same id takes the place of the first.
void AllianceOrder::AddPush(const ferrox::StringRef& playerId,
                            ferrox::Ref<ClientKit::Pushes::ClientPush> push) {
    affilates->clientPushes->set_Item(playerId, std::move(push));
}

// Starts a new list each time, so the response carries the last recorded revision: after calls
// with 5 and 6 the list holds just 6.
void AllianceOrder::RecordRevision(std::int64_t revision) {
    ferrox::Ref<AllianceOrderResponse> result = Result<AllianceOrderResponse>();
    result->pushRevisions = AllianceOrderTypes::RevisionList::Element::New();
    result->pushRevisions->Add(revision);
}

// A missing response counts as not validated, so no own targets are registered for it.
bool AllianceOrder::OwnTargetsFollow() {
    return response && response->validationPassed;
}

// The builder arrives as a plain System::Object. A null or a different type throws before any step
// is registered, so no half-built pipeline results.
void AllianceOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                    ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    auto* pipeline = dynamic_cast<ClientKit::Orders::PipelineBuilder*>(builder.Get());
    if (!pipeline || !factory)
        ferrox::corlib::ThrowInvalidOperation("The pipeline builder is not a PipelineBuilder");
    BuildSteps(*pipeline, *factory);
}

void AllianceOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                      ferrox::Ref<AbstractTargetsFactory> factory) {
    auto* targets = dynamic_cast<ClientKit::Orders::TargetsRegister*>(targetsRegister.Get());
    if (!targets || !factory)
        ferrox::corlib::ThrowInvalidOperation("The targets register is not a TargetsRegister");
    // A refused order skips this and changes nothing through its own targets, but the caller still
    // gets the response with the refusal code.
    if (OwnTargetsFollow())
        RegisterOwnTargets(*targets, *factory);
    // The lambda holds a reference to the order and reads the response when the payload is asked
    // for, so later changes to the response are still included.
    ferrox::Ref<AllianceOrder> self(this);
    Target(*targets, *factory, ferrox::ClassOf<::ResponseManifest>(),
           {{::ResponseManifest::Parameters::Payload, [self] { return Value(self->response); }}});
}

// Registers one step. For the my-alliance step it also wraps the reader, so that the order can
// later tell whether it named an alliance other than the requester's own.
void AllianceOrder::Step(ClientKit::Orders::PipelineBuilder& pipeline,
                         AbstractPipelineStepsFactory& factory, const ferrox::Class* manifest,
                         std::vector<Put> parameters, std::function<void(const ContextRef&)> read) {
    std::function<ferrox::ObjectRef()> named;
    // Keys are compared as text because put.key is a plain character pointer. The value lambda is
    // copied out here, before parameters is moved into the action below.
    if (manifest == ferrox::ClassOf<::MyAllianceStateManifest>())
        for (const Put& put : parameters)
            if (std::string_view(put.key) == ::MyAllianceStateManifest::Parameters::GroupId)
                named = put.value;
    if (named) {
        // The old reader is moved into the new lambda before the assignment, so the wrapper calls
        // the order's reader and not itself. Both ids are stored before that reader runs. A
        // my-alliance step without a GroupId, like the one in join, is left unwrapped.
        read = [this, named, read = std::move(read)](const ContextRef& c) {
            ferrox::ObjectRef value = named();
            m_NamedAllianceId = ferrox::StringRef(dynamic_cast<System::String*>(value.Get()));
            m_OwnAllianceId = ::MyAllianceStateManifest::Context::GetGroupName(c);
            if (read)
                read(c);
        };
    }
    ferrox::Ref<AllianceOrderAction> action =
        AllianceOrderAction::New(std::move(parameters), std::move(read));
    pipeline.register_(factory.construct(
        manifest, ParametersCallback::Bind(action, &AllianceOrderAction::PutAll),
        ClientKit::Orders::ContextCallback::Bind(action, &AllianceOrderAction::Read)));
}

// True only when both ids are known and differ. With own id A, a named B gives true, while A, an
// empty id or null gives false. A requester without an alliance also gives false, which leaves
// that case to the caller's check for missing rules.
bool AllianceOrder::NamesAnotherAlliance() const {
    return m_NamedAllianceId && m_NamedAllianceId->GetLength() > 0 && m_OwnAllianceId &&
           !SameId(m_NamedAllianceId, m_OwnAllianceId);
}

void AllianceOrder::Target(ClientKit::Orders::TargetsRegister& targets,
                           AbstractTargetsFactory& factory, const ferrox::Class* manifest,
                           std::vector<Put> parameters) {
    // A target sends values and reads nothing back, so the action gets an empty reader and only
    // PutAll is bound.
    ferrox::Ref<AllianceOrderAction> action = AllianceOrderAction::New(std::move(parameters), {});
    targets.register_(factory.construct(
        manifest, ParametersCallback::Bind(action, &AllianceOrderAction::PutAll)));
}

// Registers a channel broadcast for each push collected so far, so it has to run after the AddPush
// calls. Before or After adds a direct notification on that side of the broadcast; any other value
// sends the broadcast alone.
void AllianceOrder::BroadcastPushes(ClientKit::Orders::TargetsRegister& targets,
                                    AbstractTargetsFactory& factory,
                                    const ferrox::StringRef& allianceId, Direct direct) {
    ferrox::StringRef channel = AllianceChannel(allianceId);
    for (const auto& entry : *affilates->clientPushes) {
        ferrox::Ref<ClientKit::Pushes::ClientPush> push = entry.Value;
        // Capturing by reference is fine for notify, which is called within the same loop turn.
        // The parameter lambdas inside are run later and so must copy push.
        auto notify = [&] {
            Target(targets, factory, ferrox::ClassOf<::NotificationManifest>(),
                   {{::NotificationManifest::Parameters::Notification,
                     [push] { return Value(push); }}});
        };
        if (direct == Direct::Before)
            notify();
        Target(targets, factory, ferrox::ClassOf<::BroadcastNotificationManifest>(),
               {{::BroadcastNotificationManifest::Parameters::Notification,
                 [push] { return Value(push); }},
                {::BroadcastNotificationManifest::Parameters::GroupId,
                 [channel] { return Value(channel); }}});
        if (direct == Direct::After)
            notify();
    }
}

void AllianceOrder::History(ClientKit::Orders::TargetsRegister& targets,
                            AbstractTargetsFactory& factory, ferrox::StringRef groupId,
                            ferrox::Ref<AllianceOperationEntry> entry) {
    Target(targets, factory, ferrox::ClassOf<::AddHistoryEntryManifest>(),
           {{::AddHistoryEntryManifest::Parameters::GroupId, [groupId] { return Value(groupId); }},
            {::AddHistoryEntryManifest::Parameters::Entry, [entry] { return Value(entry); }}});
}

// The recipient is passed twice, as the player id and as a list with that one entry. The subject
// is kept as a bare pointer until the target reads it, so it must outlive this call, as a string
// literal does. Body and tags come in already boxed and are returned as they are.
void AllianceOrder::Mail(ClientKit::Orders::TargetsRegister& targets,
                         AbstractTargetsFactory& factory, ferrox::StringRef recipient,
                         const char* subject, ferrox::ObjectRef body, ferrox::ObjectRef tags,
                         System::DateTime expires) {
    using M = ::MailManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::MailManifest>(),
           {{M::PlayerId, [recipient] { return Value(recipient); }},
            {M::Recipients,
             [recipient] {
                 ferrox::Ref<StringList> recipients = StringList::New();
                 recipients->Add(recipient);
                 return Value(recipients);
             }},
            {M::Subject, [subject] { return Value(subject); }},
            {M::Body, [body] { return body; }},
            {M::Tags, [tags] { return tags; }},
            {M::ExpireDate, [expires] { return ferrox::corlib::ToObject(expires); }}});
}

namespace {
// The six contribution leaderboards, in their fixed order.
std::vector<ferrox::StringRef> ContributionLeaderboards(AllianceRules* alliance) {
    // The add and remove loops pick names by position, so the number of entries must match the 6
    // in both loops. Index 1, for example, is the villains board.
    return {alliance->GetLeaderboardNameWarPoints(), alliance->GetLeaderboardNameVillains(),
            alliance->GetLeaderboardNameXP(true),    alliance->GetLeaderboardNameXP(false),
            alliance->GetLeaderboardNameFunds(true), alliance->GetLeaderboardNameFunds(false)};
}
} // namespace

// Gives the player a score of zero on each contribution board, so the entry exists before anything
// is contributed.
void AllianceOrder::AddPlayerLeaderboardEntries(AllianceRules* allianceInfo,
                                                ferrox::StringRef playerId,
                                                ClientKit::Orders::TargetsRegister& targets,
                                                AbstractTargetsFactory& factory) {
    using P = ::SetLeaderboardEntryManifest::Parameters;
    // The lambdas outlive this call and ask for the names only when they run, so they need a
    // reference of their own instead of the bare pointer.
    ferrox::Ref<AllianceRules> alliance(allianceInfo);
    for (std::size_t i = 0; i < 6; ++i)
        Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
               {{P::Leaderboard,
                 [alliance, i] { return Value(ContributionLeaderboards(alliance.Get())[i]); }},
                {P::Score, [] { return Value(std::int64_t{0}); }},
                {P::PlayerId, [playerId] { return Value(playerId); }}});
}

// Walks the same list of names as the adding method, so a board added to that list is covered on
// both sides.
void AllianceOrder::RemovePlayerLeaderboardEntries(AllianceRules* allianceInfo,
                                                   ferrox::StringRef playerId,
                                                   ClientKit::Orders::TargetsRegister& targets,
                                                   AbstractTargetsFactory& factory) {
    using P = ::RemoveLeaderboardEntryManifest::Parameters;
    ferrox::Ref<AllianceRules> alliance(allianceInfo);
    for (std::size_t i = 0; i < 6; ++i)
        Target(targets, factory, ferrox::ClassOf<::RemoveLeaderboardEntryManifest>(),
               {{P::Leaderboard,
                 [alliance, i] { return Value(ContributionLeaderboards(alliance.Get())[i]); }},
                {P::PlayerId, [playerId] { return Value(playerId); }}});
}

void AllianceOrder::AddGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                             ferrox::StringRef playerId, ferrox::StringRef groupId,
                                             std::int64_t score,
                                             ClientKit::Orders::TargetsRegister& targets,
                                             AbstractTargetsFactory& factory) {
    using P = ::SetLeaderboardEntryManifest::Parameters;
    // One entry that carries both the player and the group, unlike the contribution entries above,
    // which name the player only.
    Target(targets, factory, ferrox::ClassOf<::SetLeaderboardEntryManifest>(),
           {{P::Leaderboard, [leaderboardName] { return Value(leaderboardName); }},
            {P::Score, [score] { return Value(score); }},
            {P::PlayerId, [playerId] { return Value(playerId); }},
            {P::GroupId, [groupId] { return Value(groupId); }}});
}

void AllianceOrder::RemoveGroupLeaderboardEntry(ferrox::StringRef leaderboardName,
                                                ferrox::StringRef playerId,
                                                ferrox::StringRef groupId,
                                                ClientKit::Orders::TargetsRegister& targets,
                                                AbstractTargetsFactory& factory) {
    using P = ::RemoveLeaderboardEntryManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::RemoveLeaderboardEntryManifest>(),
           {{P::Leaderboard, [leaderboardName] { return Value(leaderboardName); }},
            {P::PlayerId, [playerId] { return Value(playerId); }},
            {P::GroupId, [groupId] { return Value(groupId); }}});
}

void AllianceOrder::ApplyDeltaToPlayersLeaderboardEntry(ferrox::StringRef leaderboardName,
                                                        ferrox::StringRef playerId,
                                                        std::int32_t delta,
                                                        ClientKit::Orders::TargetsRegister& targets,
                                                        AbstractTargetsFactory& factory) {
    using P = ::ApplyDeltaToLeaderboardEntryManifest::Parameters;
    // The delta is widened so that Value boxes it as a 64-bit number, like the scores; without the
    // cast the 32-bit overload would be chosen. The sign is kept, so -50 is passed on as -50.
    Target(targets, factory, ferrox::ClassOf<::ApplyDeltaToLeaderboardEntryManifest>(),
           {{P::Leaderboard, [leaderboardName] { return Value(leaderboardName); }},
            {P::Delta, [delta] { return Value(static_cast<std::int64_t>(delta)); }},
            {P::PlayerId, [playerId] { return Value(playerId); }}});
}

// Takes the alliance out of its war schedule in three places: the time slots in the rules, the
// matchmaking tables in the backend, and the members' view through a push with no slots and
// TimeGrid::None.
void AllianceOrder::DescheduleWar(ferrox::StringRef allianceId, ferrox::StringRef playerId,
                                  ClientKit::Reference::IReference* reference,
                                  AllianceRules* allainceRules,
                                  ClientKit::Orders::TargetsRegister& targets,
                                  AbstractTargetsFactory& factory) {
    ferrox::Ref<Pushes::AllianceTimeslotsChangedPush> push =
        Pushes::AllianceTimeslotsChangedPush::New(playerId);
    push->allianceId = allianceId;
    push->slotIds = ClientKit::Reference::StringList::Element::New();
    push->timeGridMode = W::TimeGrid::None;
    // The rules get an empty list of their own, so a later change to their slots cannot alter the
    // push.
    allainceRules->SetWarTimeslots(ClientKit::Reference::StringList::Element::New(),
                                   W::TimeGrid::None);
    ferrox::Ref<StringList> tables = StringList::New();
    // A catalogue without a time slot table has no slot table the alliance could be in.
    if (const auto* slots =
            reference ? reference->TrySortedEntities(ferrox::ClassOf<W::TimeSlotRef>()) : nullptr)
        for (auto* entity : *slots)
            if (auto* slot = dynamic_cast<W::TimeSlotRef*>(entity))
                tables->Add(slot->id);
    // Added whatever the reference holds, so the list is never empty: three slots give four
    // tables, and a null reference gives just this one.
    tables->Add(ferrox::NewString(AllianceRules::TIMESLOT_DEBUG));
    using R = ::RemoveFromAWMatchmakingManifest::Parameters;
    Target(targets, factory, ferrox::ClassOf<::RemoveFromAWMatchmakingManifest>(),
           {{R::Alliance, [allianceId] { return Value(allianceId); }},
            {R::Tables, [tables] { return Value(tables); }}});
    ferrox::StringRef channel = AllianceChannel(allianceId);
    using B = ::BroadcastNotificationManifest::Parameters;
    // Registered directly and not through AddPush: in leave and kick BroadcastPushes has already
    // run by this point, and a push added now would not be sent.
    Target(targets, factory, ferrox::ClassOf<::BroadcastNotificationManifest>(),
           {{B::Notification, [push] { return Value(push); }},
            {B::GroupId, [channel] { return Value(channel); }}});
}

} // namespace Alliances
} // namespace Vorn::Tarnwick::Game::Model::Orders
