/*
 * Runs the chat and broadcast orders on the host through one shared sequence. Pipeline steps load
 * the state an order needs and store it in the order itself. Validate then judges the client's
 * text against that state and writes a code into the response; Execute, where an order has one
 * here, changes the loaded state or fills the response, relying on what Validate checked. Last,
 * onRegisterTargets queues the outgoing work, with the response as the final target. Args must
 * therefore be filled before the pipeline is built, and the steps must have run before Validate.
 */
#include "Game/Model/Orders/Social/SocialOrders.h"

#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/Directive/OrderParts.h"
#include "Game/Model/Orders/OrderText.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Game::Model::Orders {

using ClientKit::Orders::AbstractPipelineStepsFactory;
using ClientKit::Orders::AbstractTargetsFactory;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::Parameters;
using ClientKit::Orders::ResponseFactory;
using Parts::Put;
using Terms::ValidationResult;

namespace {
// Creation has two stages: New gives the default-constructed object and Ctor() fills it. Skipping
// Ctor() would leave an order without its args object, which the methods below dereference
// unchecked. For a class with several Ctor overloads this calls the one without arguments.
template <class T> ferrox::Ref<T> Made() {
    ferrox::Ref<T> made = ferrox::New<T>();
    made->Ctor();
    return made;
}
// The factory of the result class. Made per order rather than kept in a static: a static
// reference would outlive a reset of the run time.
template <class R> ferrox::Ref<ResponseFactory> SharedFactory() {
    // The lambda captures nothing and makes a new R on each call. R must derive from OrderResponse
    // and have a Ctor() without arguments.
    return ResponseFactory::Static([] { return ferrox::Ref<OrderResponse>(Made<R>()); });
}
} // namespace

FERROX_DESCRIBE(BlockUserOrderResponse) {
    // The same field list declares the members in the header, so a field added to the macro is
    // both declared and recorded here.
    VORN_BLOCKUSERORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&BlockUserOrderResponse::Ctor>();
}
FERROX_DESCRIBE(GetGeneralChatRoomNameOrderResponse) {
    VORN_GETGENERALCHATROOMNAMEORDERRESPONSE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GetGeneralChatRoomNameOrderResponse::Ctor>();
}
ferrox::Ref<BlockUserOrderResponse> BlockUserOrderResponse::New() {
    return Made<BlockUserOrderResponse>();
}
ferrox::Ref<GetGeneralChatRoomNameOrderResponse> GetGeneralChatRoomNameOrderResponse::New() {
    return Made<GetGeneralChatRoomNameOrderResponse>();
}

// The extra arguments go into the order's description (its constructor, for the orders that
// are read from JSON: the game server builds them from the client's text, and only a constructed
// order answers with its own response class).
#define VORN_SOCIAL_DESCRIBE(Name_, field_, ...)                                                   \
    FERROX_DESCRIBE(Name_::Args){FERROX_RECORD_FIELD(                                              \
        ferrox::StringRef, field_, ferrox::kFieldPublic)} FERROX_DESCRIBE(Name_) {                 \
        FERROX_RECORD_FIELD(ferrox::Ref<Name_::Args>, args, ferrox::kFieldPublic)                  \
        __VA_ARGS__                                                                                \
    }
// The cast selects the Ctor without arguments. A bare &Name_::Ctor would be ambiguous for a class
// with two overloads, such as GetGeneralChatRoomNameOrder.
#define VORN_SOCIAL_CONSTRUCTOR(Name_)                                                             \
    builder.Constructor<static_cast<void (Name_::*)()>(&Name_::Ctor)>();

// Each use describes both the Args class with its one text field and the order that holds it.
// BroadcastOrder passes no constructor because its TargetManifest is pure virtual, so only its two
// subclasses can be instantiated.
VORN_SOCIAL_DESCRIBE(BlockUserOrder, targetId, VORN_SOCIAL_CONSTRUCTOR(BlockUserOrder))
VORN_SOCIAL_DESCRIBE(UnblockUserOrder, targetId, VORN_SOCIAL_CONSTRUCTOR(UnblockUserOrder))
VORN_SOCIAL_DESCRIBE(GetGeneralChatRoomNameOrder, prefix,
                     VORN_SOCIAL_CONSTRUCTOR(GetGeneralChatRoomNameOrder))
VORN_SOCIAL_DESCRIBE(JoinChatRoomOrder, roomName, VORN_SOCIAL_CONSTRUCTOR(JoinChatRoomOrder))
VORN_SOCIAL_DESCRIBE(BroadcastOrder, broadcastChannel)
FERROX_DESCRIBE(SubscribeBroadcastOrder) {
    // The cast is needed here too, since this class also has a Ctor that takes ready-made Args.
    builder.Constructor<static_cast<void (SubscribeBroadcastOrder::*)()>(
        &SubscribeBroadcastOrder::Ctor)>();
}
FERROX_DESCRIBE(UnsubscribeBroadcastOrder) {
    builder.Constructor<static_cast<void (UnsubscribeBroadcastOrder::*)()>(
        &UnsubscribeBroadcastOrder::Ctor)>();
}

// ---- BlockUserOrder ----

void BlockUserOrder::Ctor() {
    // The factory fixes the response class. Validate and Execute ask for the result as
    // BlockUserOrderResponse, so the two must be changed together.
    Order::Ctor(SharedFactory<BlockUserOrderResponse>());
    args = ferrox::New<Args>();
    // Starts with no loaded state; Validate treats rules that are still null as a reason to
    // refuse.
    states = States{};
}
ferrox::Ref<BlockUserOrder> BlockUserOrder::New() {
    return Made<BlockUserOrder>();
}
void BlockUserOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                     ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // The requester step takes no parameters, hence the nullptr. Its result callback stores the
    // requester's id as well as the rules, because Validate needs the id to recognise a player who
    // names himself.
    Parts::AddStep<::RequesterStateManifest>(
        builder, factory, this, nullptr,
        [](BlockUserOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.requesterRules = ::RequesterStateManifest::Context::GetRules(c);
            o->states.requesterId = ::RequesterStateManifest::Context::GetPlayerId(c);
        });
    // The second step loads the other player, looked up by the id the client sent. Its rules
    // supply the nickname in Execute.
    Parts::AddStep<::PlayerStateManifest>(
        builder, factory, this,
        [](BlockUserOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, ::PlayerStateManifest::Parameters::PlayerId, o->args->targetId);
        },
        [](BlockUserOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.targetRules = ::PlayerStateManifest::Context::GetRules(c);
        });
}
namespace {
// A text the client sent: present, not empty, at most `max` UTF-16 units.
bool TextWithin(const ferrox::StringRef& text, std::int32_t max) {
    // The limit is inclusive: with max 64, a text of 64 units passes and one of 65 does not. A
    // character outside the Basic Multilingual Plane counts as two units. The null test comes
    // first because the length calls dereference the text.
    return text && text->GetLength() > 0 && text->GetLength() <= max;
}
} // namespace

bool BlockUserOrder::Validate() {
    auto result = Result<BlockUserOrderResponse>();
    // Starting from InvalidArgs makes refusal the default: if neither a rule below refuses nor
    // both states are loaded, the code stays as it is here. A target whose state was not found
    // ends this way.
    ValidationResult code = ValidationResult::InvalidArgs;
    // Compares the text of the ids, not the references, since the two strings come from different
    // places. With requester "p1", target "p1" gives InvalidArgs; target "p2" gives
    // PlayerAlreadyBlocked if listed, and Passed if not listed and both states are loaded.
    const bool self = args->targetId && states.requesterId &&
                      args->targetId->ToUtf8() == states.requesterId->ToUtf8();
    // The id is checked before the blocked list is asked about it. The list is in turn asked
    // before the target's rules are tested, so a listed player is reported as already blocked even
    // when his state did not load.
    if (!args->targetId || args->targetId->GetLength() == 0 || self)
        code = ValidationResult::InvalidArgs;
    else if (states.requesterRules && states.requesterRules->IsUserInBlockedList(args->targetId))
        code = ValidationResult::PlayerAlreadyBlocked;
    else if (states.targetRules && states.requesterRules)
        code = ValidationResult::Passed;
    result->validationResult = code;
    return code == ValidationResult::Passed;
}
// Must run only after Validate has passed: both rules are dereferenced without a check, and
// Validate is what establishes that they are present.
void BlockUserOrder::Execute() {
    ferrox::Ref<Chat::PlayerShortcut> shortcut = ferrox::New<Chat::PlayerShortcut>();
    shortcut->playerId = args->targetId;
    shortcut->nickname = states.targetRules->GetPlayerNickname();
    states.requesterRules->BlockUser(shortcut);
    // The response gets the same shortcut object that was handed to BlockUser, so the client
    // receives the id and nickname used for the entry.
    Result<BlockUserOrderResponse>()->playerShortcut = shortcut;
}
void BlockUserOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                       ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- UnblockUserOrder ----

void UnblockUserOrder::Ctor() {
    Order::Ctor(SharedFactory<ValidatedResponse>());
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<UnblockUserOrder> UnblockUserOrder::New() {
    return Made<UnblockUserOrder>();
}
void UnblockUserOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                       ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // Only the requester is loaded. The target's own state is not needed to take him off the list,
    // so a player whose state can no longer be found can still be unblocked.
    Parts::AddStep<::RequesterStateManifest>(
        builder, factory, this, nullptr,
        [](UnblockUserOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.requesterRules = ::RequesterStateManifest::Context::GetRules(c);
        });
}
bool UnblockUserOrder::Validate() {
    // A requester whose rules did not load counts as having nobody blocked, which gives
    // PlayerIsNotBlocked. A pass therefore also proves that requesterRules is set, and Execute
    // depends on that.
    const bool blocked =
        states.requesterRules && states.requesterRules->IsUserInBlockedList(args->targetId);
    Result<ValidatedResponse>()->validationResult =
        blocked ? ValidationResult::Passed : ValidationResult::PlayerIsNotBlocked;
    return blocked;
}
void UnblockUserOrder::Execute() {
    states.requesterRules->UnblockUser(args->targetId);
}
void UnblockUserOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                         ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- GetGeneralChatRoomNameOrder ----

void GetGeneralChatRoomNameOrder::Ctor() {
    Ctor(SharedFactory<GetGeneralChatRoomNameOrderResponse>());
}
// Lets a caller supply a different response class. Validate needs only a ValidatedResponse, so any
// factory that makes one fits.
void GetGeneralChatRoomNameOrder::Ctor(ferrox::Ref<ResponseFactory> responseFactory) {
    Order::Ctor(std::move(responseFactory));
    args = ferrox::New<Args>();
    states = States{};
}
ferrox::Ref<GetGeneralChatRoomNameOrder> GetGeneralChatRoomNameOrder::New() {
    return Made<GetGeneralChatRoomNameOrder>();
}
void GetGeneralChatRoomNameOrder::onBuildPipeline(
    ferrox::Ref<System::Object> builder, ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    using M = ::ChatRoomNameGeneratorManifest;
    // The generator's answer is kept in states and reaches the response only in Execute, after the
    // prefix has been accepted.
    Parts::AddStep<M>(
        builder, factory, this,
        [](GetGeneralChatRoomNameOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::Prefix, o->args->prefix);
        },
        [](GetGeneralChatRoomNameOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->states.roomName = M::Context::GetName(c);
        });
}
bool GetGeneralChatRoomNameOrder::Validate() {
    const bool ok = TextWithin(args->prefix, kMaxPrefixLength);
    Result<ValidatedResponse>()->validationResult =
        ok ? ValidationResult::Passed : ValidationResult::InvalidArgs;
    return ok;
}
void GetGeneralChatRoomNameOrder::Execute() {
    // The cast is checked because the other Ctor may have installed a response class without a
    // roomName; in that case the name is left out and the order still completes.
    if (auto* result =
            dynamic_cast<GetGeneralChatRoomNameOrderResponse*>(Result<ValidatedResponse>().Get()))
        result->roomName = states.roomName;
}
void GetGeneralChatRoomNameOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                                    ferrox::Ref<AbstractTargetsFactory> factory) {
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- JoinChatRoomOrder ----

void JoinChatRoomOrder::Ctor() {
    DirectiveOrder::Ctor();
    args = ferrox::New<Args>();
}
ferrox::Ref<JoinChatRoomOrder> JoinChatRoomOrder::New() {
    return Made<JoinChatRoomOrder>();
}
namespace {
// The requester is on the roster of the alliance the step loaded, and that alliance is `id`.
bool OnRoster(const ferrox::Ref<Alliances::Rules::AllianceRules>& alliance,
              const ferrox::StringRef& playerId, const ferrox::StringRef& id) {
    // Being on some alliance's roster is not enough: the loaded alliance must also be the one
    // named in the text. If "a7" was loaded and the room names "a9", the result is false even for
    // a member of a7. The tests run left to right, so each reference is checked before it is used,
    // and an alliance that did not load means no membership.
    return alliance && playerId && id && alliance->GetAllianceId() &&
           alliance->GetAllianceId()->ToUtf8() == id->ToUtf8() && alliance->GetAllyState(playerId);
}
} // namespace

ferrox::StringRef JoinChatRoomOrder::AllianceOf(const ferrox::StringRef& roomName) {
    if (!roomName)
        return nullptr;
    const std::string text = roomName->ToUtf8();
    // At most one prefix can match, as they differ right after "Alliance". For "Alliance@a7" the
    // notification prefix fails at the '@', the second matches with 9 characters, and "a7" is
    // returned. The match is case-sensitive.
    for (std::string_view prefix :
         {std::string_view(Alliances::Rules::AllianceRules::ALLIANCE_NOTIFICIATIONS),
          std::string_view("Alliance@")})
        if (text.rfind(prefix, 0) == 0)
            return ferrox::NewString(text.substr(prefix.size()).c_str());
    return nullptr;
}

void JoinChatRoomOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                        ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    // The base steps go in first. The alliance step's parameters use states.playerId, which this
    // class reads but does not set itself.
    DirectiveOrder::onBuildPipeline(builder, factory);
    // Other rooms need no alliance, so no step is added, allianceRules stays null and Validate
    // skips the roster test. The room name is read here, while the pipeline is being built, and
    // must not change afterwards, or the loaded alliance would no longer match it.
    if (!AllianceOf(args->roomName))
        return;
    using M = ::MyAllianceStateManifest;
    Parts::AddStep<M>(
        builder, factory, this,
        [](JoinChatRoomOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::PlayerId, o->states.playerId);
            Put(p, M::Parameters::GroupId, AllianceOf(o->args->roomName));
            Put(p, M::Parameters::ReadOnly, ferrox::corlib::ToObject(true));
        },
        [](JoinChatRoomOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->allianceRules = M::Context::GetRules(c);
        });
}

namespace {
// A room name a client may join: the backend names general rooms itself, but a name that starts
// with a room kind ("General", "Alliance", "AllianceNotifications", "Private" and '@') must spell
// it exactly (the chat service would read "alliance@abc" as that alliance's room), and a
// private room is only the requester's own ("Private@<id>").
bool RoomNameAllowed(const ferrox::StringRef& roomName, const ferrox::StringRef& playerId) {
    const std::string text = roomName->ToUtf8();
    // Only the first '@' separates kind from rest; later ones belong to the rest. A name without
    // '@', such as "lobby", has no kind and is allowed.
    const std::size_t at = text.find('@');
    if (at == std::string::npos)
        return true;
    const std::string kind = text.substr(0, at);
    // The lengths are compared first because std::equal is given no end for the second range and
    // would otherwise read past it. This also keeps "Alliance" from matching
    // "AllianceNotifications".
    const auto same = [&](std::string_view known) {
        return kind.size() == known.size() &&
               std::equal(kind.begin(), kind.end(), known.begin(), [](char a, char b) {
                   // The casts matter for UTF-8 bytes above 127: where char is signed they would
                   // be negative, and std::tolower is undefined for such values.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    // A kind that matches apart from letter case is settled at once by the exact comparison:
    // "General@5" is allowed, "GENERAL@5" refused. A kind that matches none, as in "guild@5",
    // falls through and is allowed.
    for (std::string_view known : {"General", "Alliance", "AllianceNotifications"})
        if (same(known))
            return kind == known;
    // For player "p1", "Private@p1" is allowed, while "Private@p2" and "private@p1" are not.
    // Without a known player id no private room is allowed.
    if (same("Private"))
        return kind == "Private" && playerId && text.substr(at + 1) == playerId->ToUtf8();
    return true;
}
} // namespace

bool JoinChatRoomOrder::Validate() {
    auto result = Result<DirectiveResponse>();
    ValidationResult code = ValidationResult::Passed;
    // The order of these tests matters. TextWithin rules out a null name before RoomNameAllowed
    // dereferences it. RoomNameAllowed must in turn come before the roster test below: AllianceOf
    // is case-sensitive and returns null for "ALLIANCE@a7", so that name would skip the membership
    // check if it got that far.
    if (!TextWithin(args->roomName, kMaxRoomNameLength) ||
        !Checks::PlainText(args->roomName, kMaxRoomNameLength) ||
        !RoomNameAllowed(args->roomName, states.playerId))
        code = ValidationResult::InvalidArgs;
    else if (ferrox::StringRef alliance = AllianceOf(args->roomName);
             alliance && !OnRoster(allianceRules, states.playerId, alliance))
        code = ValidationResult::RequesterIsNotInAlliance;
    result->validationResult = code;
    return code == ValidationResult::Passed;
}

void JoinChatRoomOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                          ferrox::Ref<AbstractTargetsFactory> factory) {
    // The response is tested for null before its flag is read. The join is registered ahead of the
    // response, which is added in either case.
    if (response && response->validationPassed) {
        using M = ::JoinChatManifest;
        Parts::AddTarget<M>(targetsRegister, factory, this,
                            [](JoinChatRoomOrder* o, ferrox::Ref<Parameters> p) {
                                Put(p, M::Parameters::PlayerId, o->states.playerId);
                                Put(p, M::Parameters::ChatRoom, o->args->roomName);
                            });
    }
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// ---- Broadcast orders ----

void BroadcastOrder::Ctor() {
    PlayerOrder::Ctor();
    args = ferrox::New<Args>();
}

// Recognises only the notification prefix, unlike the method of the same name in
// JoinChatRoomOrder: "Alliance@a7" gives an id there and null here.
ferrox::StringRef BroadcastOrder::AllianceOf(const ferrox::StringRef& channel) {
    if (!channel)
        return nullptr;
    const std::string text = channel->ToUtf8();
    const std::string_view prefix = Alliances::Rules::AllianceRules::ALLIANCE_NOTIFICIATIONS;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the whole text.
    if (text.rfind(prefix, 0) != 0)
        return nullptr;
    return ferrox::NewString(text.substr(prefix.size()).c_str());
}

void BroadcastOrder::onBuildPipeline(ferrox::Ref<System::Object> builder,
                                     ferrox::Ref<AbstractPipelineStepsFactory> factory) {
    PlayerOrder::onBuildPipeline(builder, factory);
    // As with chat rooms, the alliance is loaded only when the channel names one. The decision is
    // taken from args at build time, so the channel must be set by then.
    if (!AllianceOf(args->broadcastChannel))
        return;
    using M = ::MyAllianceStateManifest;
    Parts::AddStep<M>(
        builder, factory, this,
        [](BroadcastOrder* o, ferrox::Ref<Parameters> p) {
            Put(p, M::Parameters::PlayerId, o->states.playerId);
            Put(p, M::Parameters::GroupId, AllianceOf(o->args->broadcastChannel));
            Put(p, M::Parameters::ReadOnly, ferrox::corlib::ToObject(true));
        },
        [](BroadcastOrder* o, ferrox::Ref<DynamicProcessorContext> c) {
            o->allianceRules = M::Context::GetRules(c);
        });
}

// With the requester on the roster of alliance "a7", the channel "AllianceNotifications@a7" passes
// and "AllianceNotifications@a8" gives RequesterIsNotInAlliance, as does an alliance that did not
// load. A channel without the prefix, such as "news", needs only an acceptable length.
bool BroadcastOrder::Validate() {
    auto result = Result<PlayerResponse>();
    ValidationResult code = ValidationResult::Passed;
    if (!TextWithin(args->broadcastChannel, kMaxChannelLength))
        code = ValidationResult::InvalidArgs;
    else if (ferrox::StringRef alliance = AllianceOf(args->broadcastChannel);
             alliance && !OnRoster(allianceRules, states.playerId, alliance))
        code = ValidationResult::RequesterIsNotInAlliance; // not the requester's own alliance
    result->validationResult = code;
    return code == ValidationResult::Passed;
}

void BroadcastOrder::onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,
                                       ferrox::Ref<AbstractTargetsFactory> factory) {
    if (response && response->validationPassed) {
        ferrox::Ref<BroadcastOrder> self(this);
        // The target is built through the factory directly, because its manifest class is known
        // only at run time, from the subclass's TargetManifest. Parts::AddTarget takes the
        // manifest as a template argument and could not express that.
        Parts::AsTargets(targetsRegister)
            .register_(factory->construct(
                TargetManifest(), ClientKit::Orders::ParametersCallback::Bind(
                                      self, [](BroadcastOrder* o, ferrox::Ref<Parameters> p) {
                                          // Join and leave read the same two keys.
                                          using M = ::JoinBroadcastManifest;
                                          Put(p, M::Parameters::PlayerId, o->states.playerId);
                                          // GroupId carries the whole channel name here, for
                                          // example "AllianceNotifications@a7", whereas the
                                          // alliance step above is given only the "a7" under its
                                          // own GroupId key.
                                          Put(p, M::Parameters::GroupId, o->args->broadcastChannel);
                                      })));
    }
    Parts::AddResponseTarget(targetsRegister, factory, this);
}

// The base Ctor must run first: it creates an empty Args, which would otherwise replace the given
// one. The given object must not be null, since the pipeline and Validate read
// args->broadcastChannel without a check.
void SubscribeBroadcastOrder::Ctor(ferrox::Ref<Args> given) {
    BroadcastOrder::Ctor();
    args = std::move(given);
}
ferrox::Ref<SubscribeBroadcastOrder>
SubscribeBroadcastOrder::New(const ferrox::StringRef& channel) {
    // Made runs the Ctor without arguments, so args already exists when the channel is stored in
    // it. The channel is not checked here; Validate does that.
    auto made = Made<SubscribeBroadcastOrder>();
    made->args->broadcastChannel = channel;
    return made;
}
// This choice of manifest is what makes the order a subscription; the steps, checks and parameters
// are shared with unsubscribing through the base class.
const ferrox::Class* SubscribeBroadcastOrder::TargetManifest() const {
    return ferrox::ClassOf<::JoinBroadcastManifest>();
}

void UnsubscribeBroadcastOrder::Ctor(ferrox::Ref<Args> given) {
    BroadcastOrder::Ctor();
    args = std::move(given);
}
ferrox::Ref<UnsubscribeBroadcastOrder>
UnsubscribeBroadcastOrder::New(const ferrox::StringRef& channel) {
    auto made = Made<UnsubscribeBroadcastOrder>();
    made->args->broadcastChannel = channel;
    return made;
}
// Selects the leave target. It is filled by the same callback as the join, so both manifests must
// keep the same parameter keys.
const ferrox::Class* UnsubscribeBroadcastOrder::TargetManifest() const {
    return ferrox::ClassOf<::LeaveBroadcastManifest>();
}

// The two response classes are registered along with the orders that return them. Subscribe and
// unsubscribe use the plain registration because they have no Args class of their own and use the
// one of BroadcastOrder. A new order in this file needs an entry here as well as its description
// above.
void RegisterSocialOrderClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Orders";
    ferrox::RegisterClass<BlockUserOrderResponse>(image, ns);
    ferrox::RegisterClass<GetGeneralChatRoomNameOrderResponse>(image, ns);
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, BlockUserOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, UnblockUserOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, GetGeneralChatRoomNameOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, JoinChatRoomOrder)
    VORN_REGISTER_ORDER_WITH_ARGS(image, ns, BroadcastOrder)
    ferrox::RegisterClass<SubscribeBroadcastOrder>(image, ns);
    ferrox::RegisterClass<UnsubscribeBroadcastOrder>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
