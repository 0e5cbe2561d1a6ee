/*
 * Implements the entries for bosses in progress: a shared base that reads the boss digest and
 * finds the creator's name, and two small classes that decide what a click and a vanished boss
 * lead to. Each New stores its own actions and then runs Init, which checks the services, passes
 * on the timer and picks the source of the name by scope. Later answers come in through
 * SummarySynced or NicknamesArrived, which write _creatorName. OnDestroyed ends the open requests
 * and the summary subscription. Boss() and Lobby() are usable only after Init has stored their
 * objects.
 */
#include "UI/Screens/Boss/BossRunningItems.h"

#include "ClientKit/Operations/OperationSet.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace Q = ::Vorn::Tarnwick::Game::Operators;
using RunningRef = ferrox::Ref<BossRunningItemViewModel>;
using Status = Services::BossTypes::InfusionStatus;
using Scope = Services::BossTypes::InfusionScope;
// Digest and service texts can be null; a fallback string takes their place, so the readers that
// use this return a string object.
ferrox::StringRef RunningText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// Subscribing and unsubscribing both build their delegate here. The object removed is not the one
// added, so the two must agree on target and method, which sharing this helper ensures.
ferrox::Ref<System::Action<>> SummaryHandler(BossRunningItemViewModel* vm) {
    return System::Action<>::Create<&BossRunningItemViewModel::SummarySynced>(RunningRef(vm));
}
// Actions are optional: a null one is skipped.
void Run(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}
} // namespace

FERROX_DESCRIBE(IBossRunningItemViewModel) {}
// The shared class records fields only; Click and OnSpoiled are recorded by the two classes below,
// which implement them.
FERROX_DESCRIBE(BossRunningItemViewModel){
    VORN_BOSSRUNNINGITEM_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BossItemViewModel) {
    VORN_BOSSITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
    FERROX_METHOD(builder, OnSpoiled);
}
FERROX_DESCRIBE(BossJoinItemViewModel) {
    VORN_BOSSJOINITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
    FERROX_METHOD(builder, OnSpoiled);
}
VORN_DESCRIBE_SHELL_DELEGATE(BossItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BossJoinItemViewModelFactory)

// --- the shared part

void BossRunningItemViewModel::Init(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
    ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
    ferrox::Ref<System::Object> timer) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    // boss arrives as a plain Object, so the cast checks its type as well: an object that is no
    // IBossDigest is refused like a null. Boss() relies on this, as its reference cast would throw
    // later on. The lobby is checked the same way for Lobby().
    if (!dynamic_cast<Services::IBossDigest*>(boss.Get()))
        ferrox::corlib::ThrowArgumentNull("boss");
    if (!dynamic_cast<Services::IInfusionLobby*>(lobby.Get()))
        ferrox::corlib::ThrowArgumentNull("lobby");
    // Members are stored only after all three checks, so a throw above leaves them untouched.
    _info = std::move(info);
    _boss = std::move(boss);
    _lobby = std::move(lobby);
    // Must exist before the switch, which adds its requests to it.
    _operation = ClientKit::Operations::OperationSet::New();
    // For an alliance or public boss this text stays until an answer brings a name, and for good
    // if none does.
    _creatorName = ferrox::NewString("");
    auto state = _info->GetPlayState();
    // Has to be set before the switch, whose default case copies it into _creatorName.
    _playerName = RunningText(state ? state->nickname : nullptr);
    Setup(std::move(timer));
    // The scope decides whose name is the creator's: the alliance's, the nickname behind the
    // digest's player id, or for any other scope the current player's own, which needs no request.
    switch (Boss().get_scope()) {
    case Scope::Alliance: {
        // Without a factory of this type _allianceDigest stays null, and no summary is awaited.
        auto* make = dynamic_cast<Services::AllianceDigestFactory*>(allianceDigests.Get());
        _allianceDigest = make ? make->Invoke(Boss().get_allianceId()) : nullptr;
        if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_allianceDigest.Get())) {
            // Subscribed before the request, so a summary that arrives while RequestSummary is
            // still running is not missed.
            alliance->add_OnSummarySynced(SummaryHandler(this));
            if (auto request = alliance->RequestSummary())
                _operation->Add(request);
        }
        break;
    }
    case Scope::Public: {
        auto* queries = dynamic_cast<Q::IVornOnRequests*>(requests.Get());
        if (!queries)
            break;
        // The query takes lists of players and attribute names. One of each is asked for, and
        // NicknamesArrived looks up the same two.
        auto players = Q::StringList::New();
        players->Add(Boss().get_playerId());
        auto keys = Q::StringList::New();
        keys->Add(ferrox::NewString(PLAYER_NICKNAME));
        // The handler is bound to a Ref to this entry, which keeps the entry alive while the
        // request holds the handler.
        auto answer = Q::PlayersAttributesHandler::Bind(
            RunningRef(this),
            [](BossRunningItemViewModel* vm, ferrox::Ref<Q::PlayersAttributes> a) {
                vm->NicknamesArrived(ferrox::Ref<System::Object>(a.Get()));
            });
        // The failure handler does nothing, so a failed query leaves the name as it was.
        if (auto request = queries->GetAttributesForPlayers(players, keys, answer,
                                                            Q::QueryFail::Static([] {})))
            _operation->Add(request);
        break;
    }
    default:
        _creatorName = _playerName;
        break;
    }
}

// The cast to a reference throws on a wrong type instead of giving null, so callers need no check.
// Init has tested the type; before Init there is no object to dereference.
Services::IBossDigest& BossRunningItemViewModel::Boss() {
    return dynamic_cast<Services::IBossDigest&>(*_boss);
}
Services::IInfusionLobby& BossRunningItemViewModel::Lobby() {
    return dynamic_cast<Services::IInfusionLobby&>(*_lobby);
}

// The event carries no data, so the name is fetched from the digest. While GetInfo gives null, the
// old name stays.
void BossRunningItemViewModel::SummarySynced() {
    auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_allianceDigest.Get());
    auto info = alliance ? alliance->GetInfo() : nullptr;
    if (info)
        _creatorName = RunningText(info->GetDisplayName());
}

void BossRunningItemViewModel::NicknamesArrived(ferrox::Ref<System::Object> answer) {
    auto* attributes = dynamic_cast<Q::PlayersAttributes*>(answer.Get());
    if (!attributes)
        return;
    // An answer without the nickname keeps the name shown before.
    ferrox::Ref<Q::AttributeDictionary> values;
    // The id is read from the digest again, so it has to be the one the query was sent with, or
    // the lookup finds nothing.
    if (attributes->TryGetValue(Boss().get_playerId(), &values) && values) {
        ferrox::ObjectRef nickname;
        // Attribute values are plain objects; one that is not a string is passed over like a
        // missing one.
        if (values->TryGetValue(ferrox::NewString(PLAYER_NICKNAME), &nickname))
            if (auto* text = dynamic_cast<System::String*>(nickname.Get()))
                _creatorName = ferrox::StringRef(text);
    }
    // Reached even when no nickname was found; only a null answer or one of another type returns
    // earlier.
    SignalStuffThatChanged();
}

void BossRunningItemViewModel::OnDestroyed() {
    // Holds the entry until the method ends, since ending requests and removing the handler can
    // release delegates that refer to it.
    const RunningRef keep(this);
    // Null when Init did not get as far as creating the set.
    if (_operation)
        _operation->Terminate(
            ClientKit::Operations::TerminatedHandler::Static([](ferrox::Ref<System::Object>) {}));
    // Only an alliance boss has a digest here. For the other scopes the cast of a null pointer
    // gives null and there is nothing to unsubscribe.
    if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_allianceDigest.Get()))
        alliance->remove_OnSummarySynced(SummaryHandler(this));
    IBossRunningItemViewModel::OnDestroyed();
}

ferrox::StringRef BossRunningItemViewModel::ReadName() {
    return RunningText(Boss().get_name());
}
ferrox::StringRef BossRunningItemViewModel::ReadIcon() {
    return RunningText(Boss().get_icon());
}
ferrox::StringRef BossRunningItemViewModel::ReadBack() {
    return RunningText(Boss().get_back());
}
std::int32_t BossRunningItemViewModel::ReadTimeLeft() {
    return Boss().get_timeLeft();
}
std::int32_t BossRunningItemViewModel::ReadMaxParticipate() {
    return Boss().get_maxParticipate();
}
std::int32_t BossRunningItemViewModel::ReadCurParticipate() {
    return Boss().get_curParticipate();
}
float BossRunningItemViewModel::ReadProgress() {
    return Boss().get_progress();
}
Scope BossRunningItemViewModel::ReadScope() {
    return Boss().get_scope();
}
Status BossRunningItemViewModel::ReadStatus() {
    return Boss().get_status();
}

// Both kinds bind the reader to this entry. The volatile kind also takes a condition, and Always
// answers true, so the condition never holds back a new read.
#define VORN_RUNNING_CACHED(Reader_, Type_)                                                        \
    Cache<Type_>(System::Func<Type_>::Create<&BossRunningItemViewModel::Reader_>(RunningRef(this)))
// Without a timer the value cannot follow time: it is read when the view model signals.
#define VORN_RUNNING_VOLATILE(Reader_, Type_)                                                      \
    timer()                                                                                        \
        ? CacheVolatile<Type_>(                                                                    \
              System::Func<bool>::Static(&BossRunningItemViewModel::Always),                       \
              System::Func<Type_>::Create<&BossRunningItemViewModel::Reader_>(RunningRef(this)))   \
        : VORN_RUNNING_CACHED(Reader_, Type_)
// Kind_ is the name of one of the two macros above, so the last argument of each line below picks
// how that value is refreshed.
#define VORN_RUNNING_VALUE(Type_, Getter_, Reader_, Kind_)                                         \
    Readable<Type_> BossRunningItemViewModel::Getter_() {                                          \
        return Kind_(Reader_, Type_);                                                              \
    }
// timeLeft, creatorName and status are the volatile values: time runs down and a name can arrive
// long after the entry is first shown. The others are plain cached values with or without a timer.
VORN_RUNNING_VALUE(ferrox::StringRef, name, ReadName, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(ferrox::StringRef, icon, ReadIcon, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(ferrox::StringRef, back, ReadBack, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(std::int32_t, timeLeft, ReadTimeLeft, VORN_RUNNING_VOLATILE)
VORN_RUNNING_VALUE(std::int32_t, maxParticipate, ReadMaxParticipate, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(std::int32_t, curParticipate, ReadCurParticipate, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(float, progress, ReadProgress, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(ferrox::StringRef, creatorName, ReadCreatorName, VORN_RUNNING_VOLATILE)
VORN_RUNNING_VALUE(Scope, scope, ReadScope, VORN_RUNNING_CACHED)
VORN_RUNNING_VALUE(Status, status, ReadStatus, VORN_RUNNING_VOLATILE)
#undef VORN_RUNNING_VALUE
#undef VORN_RUNNING_VOLATILE
#undef VORN_RUNNING_CACHED

// --- an active boss

ferrox::Ref<BossItemViewModel> BossItemViewModel::New(
    ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
    ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
    ferrox::Ref<System::Action<>> navigateToFight, ferrox::Ref<System::Action<>> navigateToReward,
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> timer) {
    auto vm = ferrox::New<BossItemViewModel>();
    vm->_navigateToFight = std::move(navigateToFight);
    vm->_navigateToReward = std::move(navigateToReward);
    vm->_gameEvents = std::move(gameEvents);
    // Init comes last: its requests start on an entry whose actions are already set, and if it
    // throws, no entry is returned.
    vm->Init(std::move(info), std::move(boss), std::move(lobby), std::move(allianceDigests),
             std::move(requests), std::move(timer));
    return vm;
}

void BossItemViewModel::Click() {
    // Asks the digest at the moment of the click instead of using the cached status, so a boss the
    // digest already reports as beaten leads to its reward even if the view still shows it as
    // active.
    switch (Boss().get_status()) {
    case Status::Beaten:
        Run(_navigateToReward);
        break;
    case Status::Active:
        Run(_navigateToFight);
        break;
    default:
        break;
    }
}

void BossItemViewModel::OnSpoiled() {
    if (_gameEvents && _gameEvents->OnBossTimeout) {
        // A digest without an active state is still reported, with a null state.
        auto active = Boss().get_activeState();
        _gameEvents->OnBossTimeout->Invoke(active ? active->state : nullptr);
    }
    // Sent whether or not there was an event to raise, so the list reloads in either case.
    Lobby().RequestActiveInfusions();
}

// --- a boss to join

ferrox::Ref<BossJoinItemViewModel> BossJoinItemViewModel::New(
    ferrox::Ref<System::Object> boss, ferrox::Ref<System::Object> lobby,
    ferrox::Ref<System::Object> allianceDigests, ferrox::Ref<System::Object> requests,
    ferrox::Ref<System::Action<>> navigateToJoin, ferrox::Ref<System::Action<>> onJoinFail,
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> timer) {
    auto vm = ferrox::New<BossJoinItemViewModel>();
    vm->_navigateToJoin = std::move(navigateToJoin);
    vm->_onJoinFail = std::move(onJoinFail);
    vm->Init(std::move(info), std::move(boss), std::move(lobby), std::move(allianceDigests),
             std::move(requests), std::move(timer));
    return vm;
}

void BossJoinItemViewModel::Click() {
    // Join receives both outcomes: the navigation action as it is, null included, and a delegate
    // that holds a Ref to this entry, so JoinFailed still has its object if the list lets go of
    // the entry meanwhile.
    Boss().Join(_navigateToJoin, System::Action<>::Create<&BossJoinItemViewModel::JoinFailed>(
                                     ferrox::Ref<BossJoinItemViewModel>(this)));
}

// Reports first and reloads second; a null _onJoinFail skips the report but not the reload.
void BossJoinItemViewModel::JoinFailed() {
    Run(_onJoinFail);
    Lobby().RequestJoinInfusions();
}

// Unlike the active entry, this one holds no events to raise, and it asks for the joinable bosses,
// not the active ones.
void BossJoinItemViewModel::OnSpoiled() {
    Lobby().RequestJoinInfusions();
}

// A base is registered ahead of what derives from it: the interface, the shared class, then the
// two entries.
void RegisterBossRunningItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBossRunningItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossRunningItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossJoinItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossItemViewModelFactory>(image, kBossNamespace);
    ferrox::RegisterClass<BossJoinItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
