/*
 * Keeps the lists of active and joinable bosses, the best times and the moment from which a new
 * boss may be created. A request goes out through Send as a queued command, and its reply comes
 * back to one of the two response handlers, which refill the lists and then raise
 * OnRequestFinished. The reply for active bosses also writes the play state, notifies the game
 * events and recomputes the unlock time. Time checks share the rules' UTC clock in milliseconds,
 * the scale on which the boss start and death times are compared.
 */
#include "UI/Screens/Boss/BossLobby.h"

#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/Plexa/DateTime/DateAndTime.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossLocalOrders.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace MI = ::Vorn::Tarnwick::Game::Model::Infusions;
namespace OI = ::Vorn::Tarnwick::Game::Model::Orders::Infusions;
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using MI::InfusionRules;
using MI::InfusionStatus;

// The fetch answers after which the player may create a boss again: a running boss of his
// locks creation for its life and cool-down, a beaten one for the cool-down after its death.
std::int64_t UnlockCandidate(SI::InfusionInfo& info, std::int64_t now) {
    // Without a state or a resolved event there are no durations to add; the 0 returned then can't
    // raise the maximum that DefineUnlockTime builds.
    auto* proto = info.state ? info.state->eventRef.Get() : nullptr;
    if (!proto)
        return 0;
    switch (InfusionRules::GetStatus(proto, now, info.timeStartedMS, info.timeBeatenMS)) {
    case InfusionStatus::Active:
        // The cast comes before the sum, so the addition and the conversion to milliseconds both
        // run in 64 bits. Started at 1,000,000 with a life of 3600 s and a cool-down of 600 s, the
        // boss locks creation until 5,200,000.
        return info.timeStartedMS +
               (static_cast<std::int64_t>(proto->lifeTimeSec) + proto->coolDownTimeSec) * 1000;
    case InfusionStatus::Beaten:
    case InfusionStatus::BeatenAndCollected:
        // Counts from the death, not the planned end: beaten at 2,000,000 with a cool-down of 600
        // s gives 2,600,000.
        return info.timeBeatenMS + static_cast<std::int64_t>(proto->coolDownTimeSec) * 1000;
    default:
        return 0;
    }
}
} // namespace

// Replaces both lists whole; nothing of the earlier lists is merged in.
void StoreBossStates(
    ::Vorn::Tarnwick::Game::Model::State::PlayState& state,
    const ::Vorn::Tarnwick::Game::Model::State::PlayStateTypes::ActiveInfusionList& active,
    const ::Vorn::Tarnwick::Game::Model::State::PlayStateTypes::LocalInfusionList& personal) {
    // The rules walk these lists: an answer without one leaves an empty list, not none.
    using Active =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionActiveState>>;
    using Personal =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<SI::InfusionLocalState>>;
    state.activeInfusions = active ? active : Active::New();
    state.personalInfusions = personal ? personal : Personal::New();
}

std::int64_t BossNowMS(::Vorn::Tarnwick::Game::Model::Rules::PlayRules& rules) {
    const System::DateTime now = rules.DateTimeUtcNow();
    return Plexa::DateTime::DateAndTime::GetTotalMilliseconds(
        Plexa::DateTimeValue::FromTicks(now.Ticks(), Plexa::DateTimeKind::Utc));
}

FERROX_DESCRIBE(BossLobby) {
    builder.AddInterface(ferrox::ClassOf<Services::IInfusionLobby>());
    // The same field macro declares the members in the class, so a field added there is recorded
    // here too.
    VORN_BOSSLOBBY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, RequestActiveInfusions);
    FERROX_METHOD(builder, RequestCreationAbbility);
    FERROX_METHOD(builder, RequestJoinInfusions);
    FERROX_METHOD(builder, HasAnyCreatedByMe);
    FERROX_METHOD(builder, OnFetchActiveBossesOrderResponse);
    FERROX_METHOD(builder, OnFindBossesOrderResponse);
}

ferrox::Ref<BossLobby>
BossLobby::New(ferrox::Ref<PlayRules> info, ferrox::Ref<System::Object> dispatcher,
               ferrox::Ref<System::Object> netCmdFactory,
               ferrox::Ref<Common::EnableScreenCommand> enableScreen,
               ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
               ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> localSteps) {
    auto lobby = ferrox::New<BossLobby>();
    lobby->_info = std::move(info);
    lobby->_dispatcher = std::move(dispatcher);
    lobby->_netCmdFactory = std::move(netCmdFactory);
    lobby->_enableScreen = std::move(enableScreen);
    lobby->_gameEvents = std::move(gameEvents);
    lobby->_localSteps = std::move(localSteps);
    // The getters hand these lists out before any reply has come, and the handlers call Clear on
    // them, so they must exist from the start.
    lobby->_activeList = Services::LobbyInfoList::New();
    lobby->_activeObjects = ObjectList::New();
    lobby->_joinList = Services::LobbyInfoList::New();
    lobby->_bestTimeMs = Services::LobbyBestTimes::New();
    lobby->OnRequestFinished = Services::LobbyRequestFinishedHandler::Static([] {});
    return lobby;
}

void BossLobby::add_OnRequestFinished(ferrox::Ref<Services::LobbyRequestFinishedHandler> handler) {
    // Combine returns the joined delegate rather than changing the old one, so the result has to
    // be stored back.
    OnRequestFinished = ferrox::corlib::Combine(OnRequestFinished, handler);
}

void BossLobby::remove_OnRequestFinished(
    ferrox::Ref<Services::LobbyRequestFinishedHandler> handler) {
    OnRequestFinished = ferrox::corlib::Remove(OnRequestFinished, handler);
}

void BossLobby::Send(ferrox::Ref<ClientKit::Orders::Order> order,
                     ferrox::Ref<BossOrderReply> onResponse) {
    // The block goes with the command: its reply, its failure or its end releases it.
    auto command =
        MakeBossOrderCommand(_netCmdFactory.Get(), std::move(order), std::move(onResponse), nullptr,
                             BossBlock::Take(_enableScreen));
    ClientKit::Operations::AsQueue(_dispatcher.Get()).Enqueue(command);
}

void BossLobby::RequestActiveInfusions() {
    Send(ferrox::Ref<ClientKit::Orders::Order>(OI::FetchActiveBossesOrder::New().Get()),
         BossOrderReply::Create<&BossLobby::OnFetchActiveBossesOrderResponse>(
             ferrox::Ref<BossLobby>(this)));
}

void BossLobby::RequestJoinInfusions() {
    Send(ferrox::Ref<ClientKit::Orders::Order>(OI::FindBossOrder::New().Get()),
         BossOrderReply::Create<&BossLobby::OnFindBossesOrderResponse>(
             ferrox::Ref<BossLobby>(this)));
}

// Asks for the active bosses at most once in 5000 ms, since their reply is what recomputes the
// unlock time. With the last request at 10,000, a call at 14,999 is dropped and one at 15,000 goes
// out. Direct calls of RequestActiveInfusions neither check nor move this mark.
void BossLobby::RequestCreationAbbility() {
    const std::int64_t now = NowMS();
    // A clock that went back counts as too soon as well.
    if (now - _lastUnlockRequetTimeMS < 5000)
        return;
    RequestActiveInfusions();
    _lastUnlockRequetTimeMS = now;
}

bool BossLobby::HasAnyCreatedByMe() {
    for (std::int32_t i = 0; _activeList && i < _activeList->Count(); ++i) {
        auto info = _activeList->get_Item(i);
        if (info && info->isCreatedByMe)
            return true;
    }
    return false;
}

void BossLobby::OnFetchActiveBossesOrderResponse(
    ferrox::Ref<ClientKit::Orders::OrderResponse> response) {
    auto* fetched = dynamic_cast<MI::FetchActiveBossesOrderResponse*>(response.Get());
    // Offline the order's own processing answers in the backend's place.
    if (!fetched && _localSteps && IsOfflineAnswer(response.Get())) {
        auto order = OI::FetchActiveBossesOrder::New();
        // The local answer replaces the acknowledgment in response, which keeps the object alive
        // while the raw pointer fetched is used below.
        response = RunBossOrderLocally(*order, _localSteps);
        fetched = dynamic_cast<MI::FetchActiveBossesOrderResponse*>(response.Get());
    }
    // An answer of another type leaves the lists, the unlock time and the play state as they were
    // and raises no event.
    if (!fetched)
        return;
    // The play state is written before any listener is called, so listeners that read it find the
    // new boss states.
    if (_info && _info->GetPlayState())
        StoreBossStates(*_info->GetPlayState(), fetched->activeInfusions,
                        fetched->personalInfusions);
    if (fetched->activeInfusionInfo)
        _activeList = fetched->activeInfusionInfo;
    else
        _activeList->Clear();
    // This list is emptied and refilled rather than replaced, so a holder of it sees the new
    // infos, in the order of _activeList.
    _activeObjects->Clear();
    for (std::int32_t i = 0; i < _activeList->Count(); ++i)
        _activeObjects->Add(ferrox::Ref<System::Object>(_activeList->get_Item(i).Get()));
    if (_gameEvents && _gameEvents->OnBossActiveListChanged) {
        // Listeners get an array of their own, so later changes to _activeList don't alter its
        // entries.
        auto infos = ferrox::ArrayRef<ferrox::Ref<SI::InfusionInfo>>::New(_activeList->Count());
        for (std::int32_t i = 0; i < _activeList->Count(); ++i)
            infos[i] = _activeList->get_Item(i);
        _gameEvents->OnBossActiveListChanged->Invoke(infos);
    }
    if (fetched->bestInfusionTimeMS)
        _bestTimeMs = fetched->bestInfusionTimeMS;
    else
        _bestTimeMs->Clear();
    // Must come after _activeList is filled, which it reads, and before the finished event, whose
    // listeners may ask for the time to unlock.
    DefineUnlockTime();
    RaiseFinished();
}

void BossLobby::OnFindBossesOrderResponse(ferrox::Ref<ClientKit::Orders::OrderResponse> response) {
    auto* found = dynamic_cast<MI::FindBossOrderResponse*>(response.Get());
    if (!found)
        return;
    _joinList->Clear();
    // Alliance bosses come first, then public ones; a missing part is skipped. Nothing filters
    // duplicates, so a boss present in both parts is listed twice.
    for (const auto& part : {found->allianceInfusionInfo, found->publicInfusionInfo})
        for (std::int32_t i = 0; part && i < part->Count(); ++i)
            _joinList->Add(part->get_Item(i));
    RaiseFinished();
}

void BossLobby::DefineUnlockTime() {
    const std::int64_t now = NowMS();
    std::int64_t latest = 0;
    for (std::int32_t i = 0; i < _activeList->Count(); ++i) {
        auto info = _activeList->get_Item(i);
        if (!info || !info->isCreatedByMe)
            continue;
        // Only the player's own bosses count, and the latest lock wins: candidates of 5,200,000
        // and 2,600,000 give 5,200,000.
        latest = std::max(latest, UnlockCandidate(*info, now));
        _unlockTimeMS = latest;
    }
}

std::int32_t BossLobby::CalcUnlockTimeSec() {
    // Divides before narrowing to 32 bits and drops the fraction: 1,500 ms left gives 1, and 999
    // ms gives 0. A time already past gives 0 through the maximum below.
    const std::int32_t seconds = static_cast<std::int32_t>((_unlockTimeMS - NowMS()) / 1000);
    return std::max(seconds, 0);
}

std::int64_t BossLobby::NowMS() {
    // Without rules the clock stands at 0.
    return _info ? BossNowMS(*_info) : 0;
}

void BossLobby::RaiseFinished() {
    // The local reference keeps the delegate for the whole call, even if a listener adds or
    // removes handlers meanwhile.
    if (auto finished = OnRequestFinished)
        finished->Invoke();
}

void RegisterBossLobbyClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossLobby>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
