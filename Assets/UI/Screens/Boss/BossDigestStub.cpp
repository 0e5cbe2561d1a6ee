/*
 * Holds the state of one boss fight for the screen and keeps its counters, fighter board, battle
 * log and chosen target in step. Data comes in three ways: answers to queued orders, pushes from
 * the boss's channel, and the local hits that change the same counters. A shared boss asks the
 * backend for its counters and subscribes to its channel, while a personal one reads them from the
 * player's state. The live-channel object, when several digests are given the same one, decides
 * which of them may apply pushes. Replies can outlive the screen, so the handlers check the
 * destroyed flag before touching anything.
 */
#include "UI/Screens/Boss/BossDigestStub.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Rules/Infusions/BossPushes.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossDigestParts.h"
#include "UI/Screens/Boss/BossLobby.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace Q = ::Vorn::Tarnwick::Game::Operators;
namespace P = ::Vorn::Tarnwick::Game::Model::Infusions::Pushes;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Parts = BossDigestParts;
using EntryMap = ::Vorn::Plexa::Collections::Generic::LinqDictionary<
    ferrox::StringRef, ferrox::Ref<::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry>>;

bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    // Two null texts count as equal and a null never equals a real text, so Equals is reached only
    // with both present.
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}
bool IsEmpty(const ferrox::StringRef& s) {
    return !s || s->View().empty();
}

// Puts the `count` entries at `first` back in `better`-first order, stably and in place. The
// board and the log are kept ordered and a push changes one entry, so each entry out of place
// is moved into the ordered part before it (no copy of the list, no reference counted twice);
// a list out of order in many places (a fresh answer) is stably sorted at once.
template <class T, class Better> void KeepOrdered(T* first, std::int32_t count, Better better) {
    // Counts the neighbours that stand in the wrong order. Scores 90, 70, 80, 60 hold one such
    // pair, 70 before 80, so the count is 1 and the single-move path below is taken.
    std::int32_t descents = 0;
    for (std::int32_t i = 1; i < count; ++i)
        descents += better(first[i], first[i - 1]) ? 1 : 0;
    if (descents == 0)
        return;
    if (descents > 8) {
        std::stable_sort(first, first + count, better);
        return;
    }
    // At step i the entries before i are already in order, which the binary search needs. With 90,
    // 70, 80, 60 the loop stops at i = 2: the search finds index 1, the rotation carries 80 there
    // and shifts 70 right, giving 90, 80, 70, 60.
    for (std::int32_t i = 1; i < count; ++i)
        if (better(first[i], first[i - 1])) {
            // After every entry not worse than it: equal entries keep their order.
            T* place = std::upper_bound(first, first + i, first[i], better);
            std::rotate(place, first + i, first + i + 1);
        }
}

// An attribute value as an integer: a boxed integer of any width or a decimal text; anything
// else (or nothing) reads 0, so a fighter whose answer lacks an attribute still shows.
std::int64_t AttributeNumber(System::Object* value) {
    if (!value)
        return 0;
    // A box is opened only as its exact class, so the class is compared before each unboxing; a
    // box of another type falls through to the 0 at the end.
    if (value->GetClass() == ferrox::ClassOf<std::int32_t>())
        return ferrox::UnboxAs<std::int32_t>(value);
    if (value->GetClass() == ferrox::ClassOf<std::int64_t>())
        return ferrox::UnboxAs<std::int64_t>(value);
    if (auto* text = dynamic_cast<System::String*>(value)) {
        auto view = text->View();
        // from_chars reads plain chars, so the text's code units are narrowed first. It takes the
        // leading number: "42" gives 42, an empty text or one starting with a letter gives an
        // error and so 0, and a value beyond 64 bits also ends as 0.
        std::string narrow(view.begin(), view.end());
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
        return error == std::errc() ? number : 0;
    }
    return 0;
}
ferrox::StringRef AttributeText(System::Object* value) {
    if (auto* text = dynamic_cast<System::String*>(value))
        return ferrox::StringRef(text);
    return nullptr;
}
System::Object* Attribute(Q::AttributeDictionary* attributes, const char* key) {
    // The local reference ends on return, so the pointer handed back is borrowed from the
    // dictionary. The caller has to keep the dictionary while it uses the value.
    ferrox::ObjectRef value;
    if (attributes && attributes->TryGetValue(ferrox::NewString(key), &value))
        return value.Get();
    return nullptr;
}
} // namespace

// --- the live channel

FERROX_DESCRIBE(BossLiveChannel) {
    VORN_BOSSLIVECHANNEL_FIELDS(FERROX_RECORD_FIELD)
}

bool BossLiveChannel::IsLive(System::Object* digest) const {
    // The weak reference is locked for the comparison. When the live digest has already been freed
    // the lock gives null, and the answer is false even for a null argument.
    auto live = _live.Lock();
    return live && live.Get() == digest;
}
ferrox::Ref<System::Object> BossLiveChannel::Live() const {
    return _live.Lock();
}
void BossLiveChannel::Set(System::Object* digest, ferrox::StringRef channel) {
    // Held weakly, so being live does not keep a digest in memory after its screen lets go. The
    // digest and its channel name are set together, because SubscribeBroadcast reads them as a
    // pair to decide which channel to leave.
    _live = ferrox::WeakRef<System::Object>(digest);
    _channel = std::move(channel);
}
void BossLiveChannel::Clear() {
    _live = ferrox::WeakRef<System::Object>();
    _channel = nullptr;
}

// --- construction and the answers

FERROX_DESCRIBE(BossDigestStub) {
    // Two different interfaces share this short name: the Services one carries the data and
    // actions the screens use, the Common one is the marker the navigation passes around. Both are
    // declared so that a cast to either succeeds.
    builder.AddInterface(ferrox::ClassOf<Services::IBossDigest>());
    builder.AddInterface(ferrox::ClassOf<Common::IBossDigest>());
    VORN_BOSSDIGESTSTUB_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<BossDigestStub> BossDigestStub::New(
    ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> orders, ferrox::Ref<PlayRules> rules,
    ferrox::Ref<System::Object> transmitter, ferrox::Ref<Common::EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> serializer,
    ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> dispatcher,
    ferrox::Ref<System::Object> netCmdFactory, ferrox::Ref<System::Object> broadcastListener,
    ferrox::Ref<System::Object> logger, InfusionInfoRef infInfo,
    ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
    ferrox::Ref<BossLiveChannel> liveChannel) {
    auto d = ferrox::New<BossDigestStub>();
    // The lists, the power count and the change event are filled before the digest registers with
    // the transmitter and the queue further down, so a push or a queue run finds them ready.
    d->_leaderboard = Services::BossTypes::MemberList::New();
    d->_log = Services::BossTypes::LogList::New();
    d->_powerCount = 1;
    d->onSomeStateChanged = System::Action<>::Static([] {});
    d->_info = std::move(info);
    d->_orders = std::move(orders);
    d->_rules = std::move(rules);
    d->_transmitter = std::move(transmitter);
    d->_enableScreen = std::move(enableScreen);
    d->_vornOnPort = std::move(vornOnPort);
    d->_serializer = std::move(serializer);
    d->_vornOnRequests = std::move(vornOnRequests);
    d->_dispatcher = std::move(dispatcher);
    d->_netCmdFactory = std::move(netCmdFactory);
    d->_broadcastListener = std::move(broadcastListener);
    d->_logger = std::move(logger);
    d->_infInfo = std::move(infInfo);
    d->_gameEvents = std::move(gameEvents);
    // A digest given no channel object gets one of its own, which lets SubscribeBroadcast use the
    // field without a null check. The rule of one live digest holds only among digests given the
    // same object.
    d->_liveChannel = liveChannel ? std::move(liveChannel) : ferrox::New<BossLiveChannel>();
    d->SetTargetID();
    d->SetupBossPushHandle();
    // Lets the queue call FlushInfuse before it executes, so held-back hits go out with other
    // traffic. The delegate is kept in a field because OnDestroyed has to remove this same one.
    d->_flushHook =
        System::Action<ferrox::Ref<System::Object>>::Create<&BossDigestStub::OnBeforeExecution>(d);
    if (d->_dispatcher)
        ClientKit::Operations::AsQueue(d->_dispatcher.Get()).add_OnBeforeExecution(d->_flushHook);
    return d;
}

void BossDigestStub::add_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) {
    onSomeStateChanged = ferrox::corlib::Combine(onSomeStateChanged, handler);
}
void BossDigestStub::remove_onSomeStateChanged(ferrox::Ref<System::Action<>> handler) {
    onSomeStateChanged = ferrox::corlib::Remove(onSomeStateChanged, handler);
}
void BossDigestStub::RaiseChanged() {
    // The local copy keeps the delegate alive through the call, even if a handler subscribes or
    // unsubscribes and so replaces the field meanwhile.
    if (auto changed = onSomeStateChanged)
        changed->Invoke();
}

std::int64_t BossDigestStub::NowMS() {
    return _rules ? BossNowMS(*_rules) : 0;
}

std::int32_t BossDigestStub::CurrentStage() {
    // -1 stands for no counters yet. Parts::Stage turns any index outside the prototype into null,
    // so StageTargetCount then gives 0 and the target loops do not run.
    return _infDynamics ? _infDynamics->GetCurrentStage() : -1;
}

std::int32_t BossDigestStub::StageTargetCount() {
    auto* stage = Parts::Stage(*this, CurrentStage());
    return stage && stage->targets ? stage->targets->Count() : 0;
}

std::int32_t BossDigestStub::TargetPoints(std::int32_t index) {
    // Without counters every target reads 0 points, which the rest of the code takes as dead.
    return _infDynamics ? _infDynamics->GetTargetPoints(index) : 0;
}

ferrox::Ref<RI::InfusionTargetRef> BossDigestStub::GetCurrentTarget() {
    if (!_infDynamics)
        return nullptr;
    auto* stage = Parts::Stage(*this, CurrentStage());
    // The index is checked against the current stage because it can be left over from an earlier
    // stage with more targets. The getters for the target's name, icons and HP build on this null
    // and show empty text or 0.
    if (!stage || !stage->targets || _targetId < 0 || _targetId >= stage->targets->Count())
        return nullptr;
    return stage->targets->get_Item(_targetId);
}

ferrox::StringRef BossDigestStub::get_name() {
    auto* proto = Parts::Proto(*this);
    return proto ? proto->get_name() : Parts::Empty();
}
ferrox::StringRef BossDigestStub::GetCurrentStageName() {
    auto* stage = _infDynamics ? Parts::Stage(*this, CurrentStage()) : nullptr;
    return stage ? stage->get_name() : Parts::Empty();
}
ferrox::StringRef BossDigestStub::GetCurrentTargetName() {
    auto target = GetCurrentTarget();
    return target ? target->get_name() : Parts::Empty();
}
ferrox::StringRef BossDigestStub::GetCurrentTargetIcon() {
    auto target = GetCurrentTarget();
    // A target without an icon is treated like no target: the caller gets empty text, not null.
    return target && target->icon ? target->icon : Parts::Empty();
}
ferrox::StringRef BossDigestStub::GetCurrentTargetClassIcon() {
    auto target = GetCurrentTarget();
    return target && target->playerClass && target->playerClass->icon ? target->playerClass->icon
                                                                      : Parts::Empty();
}
ferrox::StringRef BossDigestStub::get_icon() {
    auto* proto = Parts::Proto(*this);
    return proto && proto->icon ? proto->icon : Parts::Empty();
}
ferrox::StringRef BossDigestStub::get_back() {
    auto* proto = Parts::Proto(*this);
    return proto && proto->background ? proto->background : Parts::Empty();
}

std::int32_t BossDigestStub::GetTimeToEndSec() {
    auto* proto = Parts::Proto(*this);
    if (!proto || !_infInfo)
        return 0;
    // -1 marks a time that was not set. The start time is used when there is one, the beaten time
    // only when the start is -1, and with neither there is nothing to count from, so the result is
    // 0.
    std::int64_t reference =
        _infDynamics ? _infDynamics->GetTimeStartedMS() : _infInfo->timeStartedMS;
    if (reference == -1)
        reference = _infDynamics ? _infDynamics->GetTimeBeatenMS() : _infInfo->timeBeatenMS;
    if (reference == -1)
        return 0;
    // Whole seconds, with the remainder dropped: 1,999 ms count as 1. With a life of 3600 s and a
    // reference 600,000 ms ago, 600 s have passed and 3000 are left; after 4000 s the difference
    // of -400 is raised to 0.
    const auto elapsed = static_cast<std::int32_t>((NowMS() - reference) / 1000);
    return std::max(proto->lifeTimeSec - elapsed, 0);
}

std::int32_t BossDigestStub::GetMaxParticipantsCount() {
    auto* proto = Parts::Proto(*this);
    return proto ? proto->maxParticipantsCount : 0;
}
std::int32_t BossDigestStub::GetCurParticipantsCount() {
    // The live counters win once they exist; until then the number from the boss's info, which the
    // info push keeps up to date, is shown. GetProgress chooses in the same way.
    if (_infDynamics)
        return _infDynamics->GetParticipantsCount();
    return _infInfo ? _infInfo->participants : 0;
}
float BossDigestStub::GetProgress() {
    if (_infDynamics)
        return InfusionRules::GetProgress(Parts::State(*this), _infDynamics.Get());
    return _infInfo ? _infInfo->progress : 0.0f;
}
std::int32_t BossDigestStub::GetTargetMaxHP() {
    auto target = GetCurrentTarget();
    return target ? target->maxPoints : 0;
}
std::int32_t BossDigestStub::GetTargetCurHP() {
    // The target is checked first, so an index that does not belong to the current stage gives 0
    // and its points are not read.
    if (!GetCurrentTarget())
        return 0;
    return std::max(TargetPoints(_targetId), 0);
}
std::int32_t BossDigestStub::GetPoints() {
    auto active = get_activeState();
    return active ? active->causedDamagePoints : 0;
}
ferrox::StringRef BossDigestStub::get_allianceId() {
    // Without a state this is null, unlike the name and icon getters, which give empty text; the
    // same holds for the player id below.
    auto* state = Parts::State(*this);
    return state ? state->allianceId : nullptr;
}
ferrox::StringRef BossDigestStub::get_playerId() {
    auto* state = Parts::State(*this);
    return state ? state->playerId : nullptr;
}
BossDigestStub::InfusionScope BossDigestStub::get_scope() {
    auto* state = Parts::State(*this);
    return state ? state->scope : InfusionScope::Personal;
}
ferrox::Ref<Services::BossTypes::InfusionRef> BossDigestStub::get_infRef() {
    return ferrox::Ref<Services::BossTypes::InfusionRef>(Parts::Proto(*this));
}
ferrox::Ref<SI::InfusionActiveState> BossDigestStub::get_activeState() {
    auto* state = Parts::State(*this);
    return state && _info ? _info->GetActiveInfusion(state) : nullptr;
}

BossDigestStub::InfusionStatus BossDigestStub::GetStatus() {
    auto* proto = Parts::Proto(*this);
    // With no prototype there is no life time to judge by, so the boss counts as one to be
    // removed.
    if (!proto || !_infInfo)
        return InfusionStatus::ToBeRemoved;
    // Both times come from the same source, the counters or the info, so that a start from one is
    // not combined with a beaten time from the other.
    const std::int64_t started =
        _infDynamics ? _infDynamics->GetTimeStartedMS() : _infInfo->timeStartedMS;
    const std::int64_t beaten =
        _infDynamics ? _infDynamics->GetTimeBeatenMS() : _infInfo->timeBeatenMS;
    return GetCorrectedStatus(InfusionRules::GetStatus(proto, NowMS(), started, beaten));
}

BossDigestStub::InfusionStatus BossDigestStub::GetCorrectedStatus(InfusionStatus status) {
    // A boss that is to be removed stays so even when its reward was collected. For the other
    // statuses the collected flag decides: Beaten with the flag set becomes BeatenAndCollected,
    // and without an active state the status passes unchanged.
    if (status == InfusionStatus::ToBeRemoved)
        return status;
    auto active = get_activeState();
    return active && active->wasRewardCollected ? InfusionStatus::BeatenAndCollected : status;
}

bool BossDigestStub::IsLastTarget() {
    // Without counters the answer is true. Otherwise exactly one target of the stage has to be
    // alive: points 0, 35, 0 give true, while 10, 35 and a stage with no points left both give
    // false.
    if (!_infDynamics)
        return true;
    std::int32_t alive = 0;
    for (std::int32_t i = 0; i < StageTargetCount(); ++i)
        alive += TargetPoints(i) > 0 ? 1 : 0;
    return alive == 1;
}

// --- targets

void BossDigestStub::SetTargetID() {
    if (!_infDynamics)
        return;
    // Picks the first living target, so points 0, 0, 40 select index 2. When none is alive the
    // index stays 0, and before the counters arrive the old index is left alone.
    _targetId = 0;
    for (std::int32_t i = 0; i < StageTargetCount(); ++i)
        if (TargetPoints(i) > 0) {
            _targetId = i;
            return;
        }
}

void BossDigestStub::NextTarget() {
    const std::int32_t count = StageTargetCount();
    if (_destroyed || !_infDynamics || count == 0)
        return;
    // Held-back hits are sent before the index moves, because Infuse addresses them to whatever
    // _targetId names at that moment; a later flush would credit them to the new target.
    FlushInfuse();
    // Walks round the stage once, skipping dead targets, and stops when it is back at the start,
    // leaving the target as it was. With points 10, 0, 5, 0 and target 2 it passes index 3 and
    // settles on 0.
    for (std::int32_t i = (_targetId + 1) % count; i != _targetId; i = (i + 1) % count) {
        if (TargetPoints(i) > 0) {
            _targetId = i;
            return;
        }
        if (_targetId < 0 || _targetId >= count)
            return; // an index outside the stage has no way back to itself
    }
}

void BossDigestStub::PrevTarget() {
    const std::int32_t count = StageTargetCount();
    if (_destroyed || !_infDynamics || count == 0)
        return;
    FlushInfuse();
    // One step back with a wrap: with four targets index 0 leads to 3. A negative index also leads
    // to the last target.
    auto previous = [count](std::int32_t i) { return i <= 0 ? count - 1 : i - 1; };
    for (std::int32_t i = previous(_targetId); i != _targetId; i = previous(i)) {
        if (TargetPoints(i) > 0) {
            _targetId = i;
            return;
        }
        if (_targetId < 0 || _targetId >= count)
            return;
    }
}

void BossDigestStub::RetargetAfter(const ferrox::Ref<MI::OutcomeList>& outcomes,
                                   std::int32_t stage) {
    // The stage is the one the caller expects: FakeInfuse passes the stage from before its hits,
    // the hit answer the stage after its counters were applied. With stage 1, an outcome that
    // changed to stage 2 picks a target anew, as does a current target without points. Null or
    // empty outcomes change nothing.
    for (std::int32_t i = 0; outcomes && i < outcomes->Count(); ++i) {
        auto outcome = outcomes->get_Item(i);
        if (outcome->stageChangedTo != stage || TargetPoints(_targetId) <= 0) {
            SetTargetID();
            return;
        }
    }
}

// --- counters, refresh, leaderboard and log

void BossDigestStub::Refresh() {
    if (_destroyed || !_infInfo || !_infInfo->state)
        return;
    if (Parts::IsShared(*this)) {
        // The player's own row goes up at once and stands until the board's answer replaces it.
        // The counters are requested before the log, and the subscription is queued last. Info
        // pushes and a defeat call Refresh again, so this path has to bear repeating.
        RequestDynamics();
        CreatePersonalLeaderboard();
        RequestLogAndLeaderboard();
        SubscribeBroadcast();
        return;
    }
    // A personal boss needs no order for its counters and no channel: they are the player's own
    // and are read from the state. The log and the board are still requested.
    _infDynamics = _info->GetPersonalInfusionDynamics(Parts::Proto(*this));
    CreatePersonalLeaderboard();
    RequestLogAndLeaderboard();
}

void BossDigestStub::RequestDynamics() {
    // The reply is bound to a reference to this digest, so the answer can arrive after
    // OnDestroyed; this is why the handler begins with the destroyed check. The last argument asks
    // for a screen block while the order is under way.
    Enqueue(Command(ferrox::Ref<ClientKit::Orders::Order>(
                        OI::RequestInfusionDynamicsOrder::New(_infInfo->state).Get()),
                    BossOrderReply::Create<&BossDigestStub::OnRequestInfusionDynamicsOrderResponce>(
                        ferrox::Ref<BossDigestStub>(this)),
                    true));
}

void BossDigestStub::OnRequestInfusionDynamicsOrderResponce(ferrox::Ref<OrderResponse> response) {
    if (_destroyed)
        return;
    // An answer of another type fails the cast and leaves the counters as they are.
    if (auto* dynamics = dynamic_cast<MI::RequestInfusionDynamicsOrderResponse*>(response.Get()))
        RefreshInfusionDynamicsImpl(dynamics->dict);
}

void BossDigestStub::RefreshInfusionDynamicsImpl(const ClientKit::Reference::StringMap& values) {
    if (!_infInfo || !_infInfo->state)
        return;
    // The first answer creates the counters; later ones refill the same object. Hit answers come
    // through here too, so they also work when no counters were requested before.
    if (!_infDynamics)
        _infDynamics = SI::InfusionDynamics::New(InfusionRules::GetFullBossId(Parts::State(*this)),
                                                 _infInfo->state->eventRef);
    // Read before SetupValues overwrites the stage, since the comparison below needs the old one.
    // Null values skip the overwrite, but the target is still checked.
    const std::int32_t oldStage = CurrentStage();
    if (values)
        _infDynamics->SetupValues(values);
    const std::int32_t stage = CurrentStage();
    // The player's choice survives only if the stage is unchanged and the target is in range and
    // alive. If the values move the boss from stage 0 to 1, index 2 would name another target, so
    // the first living one is taken.
    if (stage != oldStage || stage < 0 || oldStage >= Parts::StageCount(*this) || _targetId < 0 ||
        _targetId >= StageTargetCount() || TargetPoints(_targetId) <= 0)
        SetTargetID();
}

void BossDigestStub::RequestLogAndLeaderboard() {
    // Sent without a screen block, so the player can go on hitting while the log and the board
    // load.
    Enqueue(
        Command(ferrox::Ref<ClientKit::Orders::Order>(
                    OI::RequestInfusionLogAndLeaderboardOrder::New(_infInfo->state).Get()),
                BossOrderReply::Create<&BossDigestStub::OnRequestInfusionLogAndLeaderboardResponse>(
                    ferrox::Ref<BossDigestStub>(this)),
                false));
}

void BossDigestStub::OnRequestInfusionLogAndLeaderboardResponse(
    ferrox::Ref<OrderResponse> response) {
    auto* answer = dynamic_cast<OI::RequestInfusionLogAndLeaderboardOrderResponse*>(response.Get());
    if (_destroyed || !answer)
        return;
    // An answer without fighters leaves the player alone on the board, and the log keeps its
    // lines.
    if (!answer->leaderboard || answer->leaderboard->Count() == 0) {
        CreatePersonalLeaderboard();
        return;
    }
    // A player named twice keeps his first entry.
    auto entries = EntryMap::New();
    // Keeps the order of the answer beside the map. The board is built in this order and sorted
    // stably, so two fighters with equal scores stay as the answer listed them.
    auto ids = Q::StringList::New();
    for (std::int32_t i = 0; i < answer->leaderboard->Count(); ++i) {
        auto entry = answer->leaderboard->get_Item(i);
        if (!entry || IsEmpty(entry->playerId) || entries->ContainsKey(entry->playerId))
            continue;
        entries->Add(entry->playerId, entry);
        ids->Add(entry->playerId);
    }
    auto keys = Q::StringList::New();
    for (const char* key :
         {PLAYER_LEVEL, PLAYER_RANK, PLAYER_AGENT_LEVEL, PLAYER_CLASS, PLAYER_AGENT_ID})
        keys->Add(ferrox::NewString(key));
    if (auto* requests = dynamic_cast<Q::IVornOnRequests*>(_vornOnRequests.Get())) {
        // The board needs a second answer with the players' attributes. The captured objects are
        // read back by slot number, 0 for the digest, 1 for the entries and 2 for the ids, so both
        // orders have to match.
        auto onAttributes = Q::PlayersAttributesHandler::Bind(
            Capture(ferrox::Ref<BossDigestStub>(this), entries, ids),
            [](Closure* call, ferrox::Ref<Q::PlayersAttributes> attributes) {
                auto* self = call->Get<BossDigestStub>(0);
                auto* map = call->Get<EntryMap>(1);
                auto* order = call->Get<Q::StringList>(2);
                if (self->_destroyed || !attributes)
                    return;
                // The board is emptied only now, when the attributes are here, so the old rows
                // stay visible during the request. The index is cleared with it because it holds
                // references to the rows being dropped.
                self->_leaderboard->Clear();
                self->m_FighterIndex.clear();
                for (std::int32_t i = 0; i < order->Count(); ++i) {
                    auto id = order->get_Item(i);
                    ferrox::Ref<Q::AttributeDictionary> values;
                    // A player the attribute answer does not name gets no row.
                    if (!attributes->TryGetValue(id, &values))
                        continue;
                    auto entry = map->get_Item(id);
                    auto item = ferrox::New<SI::InfusionLeaderboardItem>();
                    item->playerId = id;
                    item->playerNickname = entry->nickname;
                    auto agentId = AttributeText(Attribute(values.Get(), PLAYER_AGENT_ID));
                    auto* reference = self->_info ? self->_info->GetReference() : nullptr;
                    auto agent =
                        reference && agentId
                            ? reference
                                  ->Get<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>(
                                      agentId)
                            : nullptr;
                    item->agentIcon = agent ? agent->icon : nullptr;
                    item->agentLevel = static_cast<std::int32_t>(
                        AttributeNumber(Attribute(values.Get(), PLAYER_AGENT_LEVEL)));
                    item->playerLevel = static_cast<std::int32_t>(
                        AttributeNumber(Attribute(values.Get(), PLAYER_LEVEL)));
                    item->playerRank = static_cast<std::int32_t>(
                        AttributeNumber(Attribute(values.Get(), PLAYER_RANK)));
                    // Only provisional: SortLeaderboardByScore below numbers the rows again from
                    // 1.
                    item->position = entry->rank;
                    item->score = entry->score;
                    auto classText = AttributeText(Attribute(values.Get(), PLAYER_CLASS));
                    auto* serializer =
                        dynamic_cast<ClientKit::Common::ISerializer*>(self->_serializer.Get());
                    if (classText && serializer) {
                        // Caught for each fighter, so that one unreadable text does not stop the
                        // rest of the board from being built.
                        try {
                            item->playerClassRef = serializer->Deserialize<
                                ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::
                                                PlayerClasses::PlayerClassRef>>(classText.Get());
                        } catch (const ferrox::ScriptException&) {
                            item->playerClassRef = nullptr; // an unreadable class shows none
                        }
                    }
                    self->_leaderboard->Add(item);
                }
                self->SortLeaderboardByScore();
                self->RaiseChanged();
            });
        // The failure handler does nothing, so the board then keeps the rows it had.
        auto operation =
            requests->GetAttributesForPlayers(ids, keys, onAttributes, Q::QueryFail::Static([] {}));
        (void)operation;
    }
    // The log does not wait for the attributes: its nicknames come from the leaderboard entries
    // already at hand. A line that cannot be parsed, or whose player is not among those entries,
    // is left out.
    _log->Clear();
    for (std::int32_t i = 0; answer->operationLog && i < answer->operationLog->Count(); ++i) {
        auto item = InfusionRules::ParseLogItem(answer->operationLog->get_Item(i));
        ferrox::Ref<::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry> entry;
        if (!item || !item->playerId || !entries->TryGetValue(item->playerId, &entry))
            continue;
        item->playerNickname = entry->nickname;
        _log->Add(item);
    }
    RaiseChanged();
}

ferrox::StringRef BossDigestStub::OwnPlayerId() {
    // Null when there is no port or no player info. Callers compare with SameText, where a null id
    // matches only another null.
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get());
    auto info = port ? port->PlayerInfo() : nullptr;
    return info ? info->PlayerId : nullptr;
}

void BossDigestStub::EditOwnLeaderboardItemImpl(SI::InfusionLeaderboardItem& item) {
    // The id is set before the check for player data, so the row can still be found by id when the
    // other fields stay unset.
    item.playerId = OwnPlayerId();
    if (!_info)
        return;
    item.playerNickname = _info->GetPlayerNickname();
    auto leader = _info->GetActiveTeamLeader();
    item.agentIcon = leader && leader->agentRef ? leader->agentRef->icon : nullptr;
    item.agentLevel = leader ? PlayRules::GetTrainingLevel(leader.Get()) : 0;
    item.playerLevel = _info->GetPlayerLevel();
    item.playerRank = _info->GetPlayerBattleRank();
    // The score is the player's caused damage, which the local hits have already raised, so the
    // own row moves before the backend answers.
    item.score = get_points();
    auto state = _info->GetPlayState();
    item.playerClassRef = state ? state->activePlayerClassRef : nullptr;
}

void BossDigestStub::CreatePersonalLeaderboard() {
    // The board is reduced to the player's own row, and the index is cleared so that it does not
    // hold on to the dropped ones. The sort of this single row gives it position 1.
    _leaderboard->Clear();
    m_FighterIndex.clear();
    auto own = ferrox::New<SI::InfusionLeaderboardItem>();
    EditOwnLeaderboardItemImpl(*own);
    _leaderboard->Add(own);
    SortLeaderboardByScore();
}

void BossDigestStub::EditSharedLeaderboard() {
    // Rewrites the player's row in place and sorts it to its new rank. If the player is not on the
    // board yet, nothing is added here.
    const auto own = OwnPlayerId();
    for (std::int32_t i = 0; i < _leaderboard->Count(); ++i) {
        auto item = _leaderboard->get_Item(i);
        if (item && SameText(item->playerId, own)) {
            EditOwnLeaderboardItemImpl(*item);
            SortLeaderboardByScore();
            return;
        }
    }
}

// Best score first, comparing the whole 64-bit scores; equal scores keep their order.
void BossDigestStub::SortLeaderboardByScore() {
    const std::int32_t count = _leaderboard->Count();
    // The address of the first element is taken below, which needs at least one entry.
    if (count == 0)
        return;
    KeepOrdered(&(*_leaderboard)[0], count,
                [](const auto& a, const auto& b) { return a->score > b->score; });
    // Positions have to equal index + 1 after a sort, because FindFighter goes from a remembered
    // entry to its row by its position.
    for (std::int32_t i = 0; i < count; ++i)
        (*_leaderboard)[i]->position = i + 1;
}

// The board index of the fighter `playerId`, or -1. The index names the entry; the entry's
// position (kept as its index + 1) says where it sits, and is checked before it is trusted.
std::int32_t BossDigestStub::FindFighter(const ferrox::StringRef& playerId) {
    const std::int32_t count = _leaderboard->Count();
    // The remembered entry is accepted only if it still sits where its position says: position 4
    // has to lead to row 3, holding the same object with the same id. Otherwise the scan below
    // runs and replaces the remembered entry. The id must not be null, which the caller checks.
    if (auto hit = m_FighterIndex.find(playerId->View()); hit != m_FighterIndex.end()) {
        auto* entry = hit->second.Get();
        const std::int32_t at = entry->position - 1;
        if (at >= 0 && at < count && (*_leaderboard)[at].Get() == entry &&
            SameText(entry->playerId, playerId))
            return at;
    }
    // Looked up in place: a copy of each entry passed would be counted and released again.
    for (std::int32_t i = 0; i < count; ++i)
        if (const auto& entry = (*_leaderboard)[i]; SameText(entry->playerId, playerId)) {
            m_FighterIndex.insert_or_assign(std::u16string(playerId->View()), entry);
            return i;
        }
    return -1;
}

// Moves the entry at `at`, whose score changed, to its place on the otherwise ordered board as
// a stable sort would: after every entry not worse than it, before every worse one. Only the
// entries between its old and new place get new positions.
void BossDigestStub::PlaceFighter(std::int32_t at) {
    // The index has to name an existing row, and the other rows have to be in order, since both
    // branches use a binary search.
    auto* first = &(*_leaderboard)[0];
    const std::int32_t count = _leaderboard->Count();
    const std::int64_t score = first[at]->score;
    std::int32_t from = at;
    std::int32_t to = at;
    // Upwards: with 90, 80, 70, 50, let the last row rise to 80. The search passes 90 and 80,
    // stops at index 2, and the rotation puts the row behind the equal 80. Rows 2 and 3 are
    // renumbered.
    if (at > 0 && score > first[at - 1]->score) {
        auto* place = std::partition_point(
            first, first + at, [score](const auto& entry) { return entry->score >= score; });
        std::rotate(place, first + at, first + at + 1);
        from = static_cast<std::int32_t>(place - first);
    } else if (at + 1 < count && first[at + 1]->score > score) {
        // Downwards: with 90, 80, 70, 50, let row 1 fall to 60. Only 70 is still greater, so the
        // search stops at index 3 and the rotation gives 90, 70, 60, 50; rows 1 and 2 are
        // renumbered. An equal score stops the search, so the row stays ahead of it.
        auto* place =
            std::partition_point(first + at + 1, first + count,
                                 [score](const auto& entry) { return entry->score > score; });
        std::rotate(first + at, first + at + 1, place);
        to = static_cast<std::int32_t>(place - first) - 1;
    }
    // Runs also when the row did not move, with from and to both at its index. A new fighter added
    // at the end with the lowest score gets its position here.
    for (std::int32_t i = from; i <= to; ++i)
        first[i]->position = i + 1;
}

// Newest first, stably, then cut to the LOG_LINES_COUNT newest lines in a new list.
void BossDigestStub::SortLogByTime() {
    const std::int32_t count = _log->Count();
    if (count == 0)
        return;
    // Equal times keep their order, so hits of the same millisecond stay as they were added.
    KeepOrdered(&(*_log)[0], count,
                [](const auto& a, const auto& b) { return a->timeMS > b->timeMS; });
    if (count <= LOG_LINES_COUNT)
        return;
    // A trimmed log is a new list: whoever holds the old one keeps the lines it had.
    auto newest = Services::BossTypes::LogList::New();
    for (std::int32_t i = 0; i < LOG_LINES_COUNT; ++i)
        newest->Add((*_log)[i]);
    _log = newest;
}

void BossDigestStub::ApplyLeaderboardAndLogChanges(
    ferrox::Ref<Services::BossTypes::BossProgressPush> push) {
    // The player's own pushes are skipped: the local hits have already changed the own row and
    // added their lines, and applying the push would show each hit twice.
    if (_destroyed || !push || IsEmpty(push->playerId) || SameText(push->playerId, OwnPlayerId()))
        return;
    std::int32_t at = FindFighter(push->playerId);
    if (at < 0) {
        // A new fighter starts at the end of the board and is moved to its rank by PlaceFighter
        // once its score is set. The list holds its own reference, so the local one can be moved
        // into the index.
        auto added = ferrox::New<SI::InfusionLeaderboardItem>();
        added->playerId = push->playerId;
        _leaderboard->Add(added);
        at = _leaderboard->Count() - 1;
        m_FighterIndex.insert_or_assign(std::u16string(push->playerId->View()), std::move(added));
    }
    auto* fighter = (*_leaderboard)[at].Get();
    fighter->playerNickname = push->playerNickname;
    fighter->agentIcon = push->agentIconId;
    fighter->agentLevel = push->agentLevel;
    fighter->playerLevel = push->playerLevel;
    fighter->playerRank = push->playerRank;
    // The score has to be set before PlaceFighter, and only this row may have changed since the
    // board was last in order.
    fighter->score = push->score;
    auto* reference = _info ? _info->GetReference() : nullptr;
    fighter->playerClassRef =
        reference && !IsEmpty(push->playerClassRefId)
            ? reference
                  ->Get<::Vorn::Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassRef>(
                      push->playerClassRefId)
            : nullptr;
    PlaceFighter(at);
    for (std::int32_t i = 0; push->outcomeList && i < push->outcomeList->Count(); ++i) {
        const auto& outcome = (*push->outcomeList)[i];
        if (!outcome)
            continue;
        // The line the log text of this hit reads as, made from its numbers directly: no text
        // is written and read back, and a player id holding the text's separator still shows.
        auto item = ferrox::New<SI::InfusionLogItem>();
        item->playerId = push->playerId;
        item->stageId = outcome->damagedStageId;
        item->targetId = outcome->damagedTargetId;
        item->bossDamage = outcome->damageBoss;
        item->playerDamage = outcome->damagePlayer;
        item->timeMS = outcome->hitTimeMS;
        item->playerNickname = push->playerNickname;
        // The lines are added in one go and sorted after the loop, so the log is put in order and
        // trimmed once for each push.
        _log->Add(item);
    }
    SortLogByTime();
    RaiseChanged();
}

// --- pushes and the channel

bool BossDigestStub::IsLive() const {
    // IsLive takes a non-const pointer but only compares it, so the cast changes nothing.
    return !_destroyed && _liveChannel && _liveChannel->IsLive(const_cast<BossDigestStub*>(this));
}

void BossDigestStub::SetupBossPushHandle() {
    // Kept in a field because OnDestroyed has to hand the same delegate back to the transmitter.
    _pushHandler = ClientKit::Pushes::ClientPushHandler::Create<&BossDigestStub::OnClientPushed>(
        ferrox::Ref<BossDigestStub>(this));
    if (auto* source = dynamic_cast<ClientKit::Pushes::IClientPushTransmitter*>(_transmitter.Get()))
        source->add_onClientPushed(_pushHandler);
}

void BossDigestStub::OnClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPush> push) {
    // Pushes name no boss: only the live digest, whose channel brought them, may apply them.
    if (!IsLive() || !dynamic_cast<P::BossPush*>(push.Get()))
        return;
    ProcessBossPush(push.Get());
}

void BossDigestStub::ProcessBossPush(System::Object* push) {
    if (auto* progress = dynamic_cast<P::BossProgressPush*>(push)) {
        ProcessBossProgressPush(*progress);
        // The flag is shared with the hit answers, so a defeat reported by both is announced once.
        // It is set before the call, so a handler that leads back here does not raise the event
        // again.
        if (progress->isDefeated && !_bWasDefeated && _gameEvents && _gameEvents->OnBossDefeated) {
            _bWasDefeated = true;
            _gameEvents->OnBossDefeated->Invoke(_infInfo->state);
        }
        return;
    }
    if (auto* info = dynamic_cast<P::BossInfoPush*>(push))
        ProcessBossInfoPush(*info);
}

void BossDigestStub::ProcessBossProgressPush(P::BossProgressPush& progress) {
    // A hit that opened the next stage names a target of the stage before: the new stage's
    // points are only known to the backend, so its counters are read again.
    const bool stageOpened = _infDynamics && progress.curStage > CurrentStage();
    // The comparison above has to come first: it sets the push's stage against the old one. With
    // the counters at stage 1, a push for stage 2 counts as opening it; once the counters have
    // moved on, that could no longer be seen.
    if (_infDynamics) {
        _infDynamics->AdjustCurrentStage(progress.curStage);
        _infDynamics->AdjustTargetHP(progress.curStage, progress.targetId, progress.targetHP);
    }
    _infInfo->progress = progress.progress;
    // A defeat reads everything again, so the push's own row and line are not applied one by one.
    if (progress.isDefeated) {
        Refresh();
        return;
    }
    ApplyLeaderboardAndLogChanges(ferrox::Ref<P::BossProgressPush>(&progress));
    if (stageOpened)
        RequestDynamics();
}

void BossDigestStub::ProcessBossInfoPush(P::BossInfoPush& info) {
    // The info is updated first, so the getters have the new numbers to show where no counters
    // exist yet.
    _infInfo->participants = info.participantsCount;
    _infInfo->progress = info.progress;
    Refresh();
}

void BossDigestStub::SubscribeBroadcast() {
    if (!Parts::IsShared(*this))
        return;
    auto channel = InfusionRules::GetFullBossId(Parts::State(*this));
    // One boss channel at most: the digest live before leaves its own, unless it is this one.
    auto previous = _liveChannel->Live();
    // Taken before Set below overwrites the pair.
    const auto previousChannel = _liveChannel->Channel();
    // A digest that renews itself does not leave its channel, and neither does a second digest of
    // the same boss, since leaving would cut off the very channel being subscribed to. For another
    // boss the leave command is queued ahead of the subscription.
    if (previous && previous.Get() != this && previousChannel &&
        !SameText(previousChannel, channel))
        LeaveChannel(previousChannel);
    // Set at once and not on the subscription's answer, so pushes are accepted from this moment
    // and the digest live before stops applying them.
    _liveChannel->Set(this, channel);
    auto* listener =
        dynamic_cast<ClientKit::Pushes::IBroadcastsListener*>(_broadcastListener.Get());
    if (!listener)
        return;
    auto nothing = ClientKit::Pushes::ChannelCallback::Static([] {});
    Enqueue(listener->subscribeTo(channel, nothing, nothing));
}

void BossDigestStub::LeaveChannel(ferrox::StringRef channel) {
    auto* listener =
        dynamic_cast<ClientKit::Pushes::IBroadcastsListener*>(_broadcastListener.Get());
    if (!listener || !channel)
        return;
    auto nothing = ClientKit::Pushes::ChannelCallback::Static([] {});
    Enqueue(listener->unsubscribeFrom(channel, nothing, nothing));
}

void BossDigestStub::OnDestroyed() {
    if (_destroyed)
        return;
    // Hits still held back go out before the digest falls silent.
    FlushInfuse();
    // Another digest may have gone live since; its channel is then left alone. The name is read
    // for LeaveChannel before Clear drops it.
    if (_liveChannel && _liveChannel->IsLive(this)) {
        LeaveChannel(_liveChannel->Channel());
        _liveChannel->Clear();
    }
    // From here on the actions and the late answers end at their checks. The two handlers are then
    // taken off the transmitter and the queue, so that neither calls this digest again.
    _destroyed = true;
    m_FighterIndex.clear();
    if (auto* source = dynamic_cast<ClientKit::Pushes::IClientPushTransmitter*>(_transmitter.Get()))
        source->remove_onClientPushed(_pushHandler);
    if (_dispatcher)
        ClientKit::Operations::AsQueue(_dispatcher.Get()).remove_OnBeforeExecution(_flushHook);
    // Gives back the screen blocks taken for commands that may still await an answer.
    m_Blocks.ReleaseAll();
}

// --- commands

ferrox::Ref<System::Object> BossDigestStub::Command(ferrox::Ref<ClientKit::Orders::Order> order,
                                                    ferrox::Ref<BossOrderReply> onResponse,
                                                    bool block) {
    // A blocking command carries a block taken from m_Blocks, which is how OnDestroyed can release
    // those still open; the others carry null.
    return MakeBossOrderCommand(_netCmdFactory.Get(), std::move(order), std::move(onResponse),
                                nullptr, block ? m_Blocks.Take(_enableScreen) : nullptr);
}

void BossDigestStub::Enqueue(ferrox::Ref<System::Object> command) {
    // Commands wait their turn here, unlike the hits, which Infuse inserts ahead of the others.
    if (_dispatcher)
        ClientKit::Operations::AsQueue(_dispatcher.Get()).Enqueue(std::move(command));
}

void RegisterBossDigestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossLiveChannel>(image, kBossNamespace);
    ferrox::RegisterClass<BossDigestStub>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss

namespace Vorn::Tarnwick::Services {
FERROX_DESCRIBE(IBossDigest) {}
void RegisterBossDigestInterface(ferrox::Image& image) {
    ferrox::RegisterInterface<IBossDigest>(image, "Vorn.Tarnwick.Services");
}
} // namespace Vorn::Tarnwick::Services
