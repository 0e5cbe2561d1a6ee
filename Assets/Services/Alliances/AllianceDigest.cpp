/*
 * Caches what the client knows of the player's alliance in four parts: summary, history, roster
 * and bastion, each with its own request, valid flag and event. A request binds its answer handler
 * to the current rules object; the answer fills that object's state, sets the flag and then raises
 * the event. SetAlliance replaces the rules object, which empties the cache and makes answers
 * still on their way count for nothing. History travels as an alliance order, the other parts as
 * backend queries. RequestEverything joins the first three and ends in one full sync event.
 */
#include "Services/Alliances/AllianceDigest.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Play/AllianceDigestReplies.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string_view>

namespace Vorn::Tarnwick::Services {

namespace {

namespace Ops = ::Vorn::ClientKit::Operations;
namespace Orders = ::Vorn::Tarnwick::Game::Model::Orders;
using Game::Operators::AttributeDictionary;
using Game::Operators::AttributesHandler;
using Game::Operators::QueryFail;
using Game::Operators::RosterHandler;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// Two null ids are the same, but a null and an empty one are not. The null test comes first
// because Equals is called on the first id.
bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}

// Null and empty both mean that there is no alliance.
bool IsEmpty(const ferrox::StringRef& id) {
    return !id || id->GetLength() == 0;
}

// Gives null for a null object as well as for one of another type, so the caller decides whether a
// missing collaborator matters.
template <class T> T* As(System::Object* held) {
    return dynamic_cast<T*>(held);
}

// Binds an answer handler to the cache it was asked for: an answer that arrives after a change
// of alliance belongs to the old alliance and is dropped.
template <class Handler, auto Fn, class Arg>
ferrox::Ref<Handler> ForThisCache(AllianceDigest* self) {
    // Slot 0 holds the digest and slot 1 the rules object as it was when the request was made; the
    // lambda reads them back by these numbers.
    return Handler::Bind(Capture(ferrox::Ref<AllianceDigest>(self), self->_allianceRules),
                         [](Closure* call, Arg value) {
                             auto* digest = call->Get<AllianceDigest>(0);
                             // Compares objects, not names. After a change from alliance A to B
                             // and back to A the rules object is a new one, so an answer to the
                             // first A request is still dropped.
                             if (call->Get<System::Object>(1) !=
                                 static_cast<System::Object*>(digest->_allianceRules.Get()))
                                 return;
                             (digest->*Fn)(std::move(value));
                         });
}

} // namespace

FERROX_DESCRIBE(AllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<IWarAllianceDigest>());
    VORN_ALLIANCEDIGEST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetName);
    FERROX_METHOD(builder, HasAlliance);
    FERROX_METHOD(builder, GetRosterCount);
    FERROX_METHOD(builder, HasValidSummary);
    FERROX_METHOD(builder, HasValidHistory);
    FERROX_METHOD(builder, HasValidRoster);
    FERROX_METHOD(builder, HasValidEverything);
    FERROX_METHOD(builder, HasValidBastion);
    FERROX_METHOD(builder, RequestEverything);
    FERROX_METHOD(builder, CheckFullSync);
}

ferrox::Ref<AllianceDigest>
AllianceDigest::New(ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
                    ferrox::Ref<System::Object> vornOnRequests,
                    ferrox::Ref<System::Object> chatService, ferrox::StringRef allianceName,
                    std::int32_t defaultHistoryPageSize, ferrox::Ref<System::Object> dispatcher,
                    ferrox::Ref<System::Object> netCmdFactory, bool useOfflineEmulation,
                    ferrox::Ref<System::Object> serializer, ferrox::Ref<System::Object> logger,
                    ferrox::Ref<System::Object> reference,
                    ferrox::Ref<System::Object> timeProvider) {
    auto self = ferrox::New<AllianceDigest>();
    self->Ctor(std::move(playerId), std::move(playRules), std::move(vornOnRequests),
               std::move(chatService), std::move(allianceName), defaultHistoryPageSize,
               std::move(dispatcher), std::move(netCmdFactory), useOfflineEmulation,
               std::move(serializer), std::move(logger), std::move(reference),
               std::move(timeProvider));
    return self;
}

void AllianceDigest::Ctor(ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
                          ferrox::Ref<System::Object> vornOnRequests,
                          ferrox::Ref<System::Object> chatService, ferrox::StringRef allianceName,
                          std::int32_t defaultHistoryPageSize,
                          ferrox::Ref<System::Object> dispatcher,
                          ferrox::Ref<System::Object> netCmdFactory, bool useOfflineEmulation,
                          ferrox::Ref<System::Object> serializer,
                          ferrox::Ref<System::Object> logger, ferrox::Ref<System::Object> reference,
                          ferrox::Ref<System::Object> timeProvider) {
    // The only collaborator checked here, because the page size and the first rules object below
    // are taken from it. A missing backend shows up later, when Requests is first called.
    if (!playRules)
        ferrox::corlib::ThrowArgumentNull("playRules");
    _summaryOperation = Ops::OperationSet::New();
    _rosterOperation = Ops::OperationSet::New();
    _bastionOperation = Ops::OperationSet::New();
    _playerId = std::move(playerId);
    _playRules = std::move(playRules);
    _vornOnRequests = std::move(vornOnRequests);
    _chatService = std::move(chatService);
    _defaultHistoryPageSize = defaultHistoryPageSize;
    _dispatcher = std::move(dispatcher);
    _netCmdFactory = std::move(netCmdFactory);
    _useOfflineEmulation = useOfflineEmulation;
    _serializer = std::move(serializer);
    _logger = std::move(logger);
    _reference = std::move(reference);
    _timeProvider = std::move(timeProvider);
    // Read through the member, because the parameter has been moved from by now.
    _defaultRosterPageSize = _playRules->GetAllianceRosterPageSize();
    _hasValidSummary = _hasValidHistory = _hasValidRoster = _hasValidBastion = false;
    // Has to come last: it builds the rules from the reference, time provider, logger and player
    // rules stored above. The name is still empty at this point, so the early return cannot apply
    // and a rules object is made even without an alliance. False keeps requests and events out of
    // construction.
    SetAlliance(std::move(allianceName), false);
}

// Checked at each use, so a digest without a backend can be made and fails only when it has to
// query.
Game::Operators::IVornOnRequests& AllianceDigest::Requests() {
    auto* requests = As<Game::Operators::IVornOnRequests>(_vornOnRequests.Get());
    if (!requests)
        ferrox::Throw<System::InvalidCastException>("The alliance digest has no backend queries.");
    return *requests;
}

// Every status but Finalized counts as busy. Callers also test IsForThisCache, so a set still busy
// for an earlier alliance does not hold up the new one.
bool AllianceDigest::IsSyncing(Ops::OperationSet* set) {
    return set && set->Status() != Ops::OperationStatus::Finalized;
}

bool AllianceDigest::IsForThisCache(const System::Object* requestedFor) const {
    return requestedFor == static_cast<const System::Object*>(_allianceRules.Get());
}

// A null command, or an object that is no operation, counts as not ended. A history request
// without a command to look at is therefore taken as still running.
bool AllianceDigest::HasEnded(System::Object* command) {
    auto* operation = As<Ops::IOperation>(command);
    return operation && operation->Status() == Ops::OperationStatus::Finalized;
}

void AllianceDigest::ThrowWithoutAlliance(const char* message) {
    if (!HasAlliance())
        ferrox::Throw<System::Exception>(message);
}

// ---- Events ----

#define VORN_DIGEST_EVENT(Name)                                                                    \
    void AllianceDigest::add_##Name(ferrox::Ref<System::Action<>> handler) {                       \
        Name = ferrox::corlib::Combine(Name, handler);                                             \
    }                                                                                              \
    void AllianceDigest::remove_##Name(ferrox::Ref<System::Action<>> handler) {                    \
        Name = ferrox::corlib::Remove(Name, handler);                                              \
    }
// Each line makes the add_ and remove_ pair for one event; the combined handler is stored back
// because Combine and Remove return their result.
VORN_DIGEST_EVENT(OnFullSync)
VORN_DIGEST_EVENT(OnSummarySynced)
VORN_DIGEST_EVENT(OnHistorySynced)
VORN_DIGEST_EVENT(OnRosterSynced)
VORN_DIGEST_EVENT(OnBastionChanged)
#undef VORN_DIGEST_EVENT

void AllianceDigest::RaiseEvent(const ferrox::Ref<System::Action<>>& event) {
    // The handlers registered when the raise began.
    if (ferrox::Ref<System::Action<>> handlers = event)
        handlers->Invoke();
}

// Only tells the listeners; the valid flag stays as it is.
void AllianceDigest::RaiseSummarySyncedEvent() {
    RaiseEvent(OnSummarySynced);
}

// ---- The alliance ----

ferrox::StringRef AllianceDigest::GetName() {
    return _allianceName;
}

bool AllianceDigest::HasAlliance() {
    return !IsEmpty(_allianceName);
}

void AllianceDigest::SetAlliance(ferrox::StringRef allianceId, bool resyncEverythingNow) {
    // Setting the current alliance again keeps the cache. An empty name never stops here, so going
    // from no alliance to no alliance still builds a new cache.
    if (!IsEmpty(_allianceName) && SameId(_allianceName, allianceId))
        return;
    // Read before the name is replaced, since both hooks are told about the state before the
    // change.
    const bool hadAlliance = HasAlliance();
    BeforeAllianceChanged(hadAlliance);
    _allianceName = std::move(allianceId);

    auto* reference = As<ClientKit::Reference::IReference>(_reference.Get());
    ferrox::Ref<AllianceState> state = AllianceState::New();
    // This new object is what ForThisCache and IsForThisCache compare with, so from here on older
    // requests no longer belong to the cache.
    _allianceRules = AllianceRules::New(state, reference);
    _allianceRules->SetTimeProvider(As<ClientKit::Common::ITimeProvider>(_timeProvider.Get()));
    _allianceRules->SetLogger(As<ClientKit::Orders::IOrderLogger>(_logger.Get()));
    auto seed = Game::Model::Rules::PlayRulesSeedProvider::New(_playRules.Get(), false);
    _allianceRules->SetEffectRules(Game::Model::Effects::EffectRules::New(reference, seed.Get()));

    // Clears the valid flags before any request or event below, so a listener cannot take the
    // empty state for loaded data.
    AfterAllianceChanged(hadAlliance);
    if (!resyncEverythingNow)
        return;
    // With an alliance the answers raise the events later. Without one there is nothing to ask
    // for, so the listeners are told at once, with the full sync last.
    if (HasAlliance()) {
        RequestEverything();
        return;
    }
    RaiseEvent(OnSummarySynced);
    RaiseEvent(OnHistorySynced);
    RaiseEvent(OnRosterSynced);
    RaiseEvent(OnFullSync);
}

void AllianceDigest::BeforeAllianceChanged(bool) {}

void AllianceDigest::AfterAllianceChanged(bool) {
    _hasValidSummary = _hasValidHistory = _hasValidRoster = _hasValidBastion = false;
}

// The same live object that GetRules returns, not a copy. It should be fetched again after
// SetAlliance, which puts another in its place.
ferrox::Ref<AllianceInfo> AllianceDigest::GetInfo() {
    return _allianceRules;
}

ferrox::Ref<AllianceDigest::AllianceRules> AllianceDigest::GetRules() {
    return _allianceRules;
}

ferrox::Ref<AllianceDigest::AllianceState> AllianceDigest::GetState() {
    return _allianceRules ? _allianceRules->GetState() : nullptr;
}

// ---- Summary ----

bool AllianceDigest::HasValidSummary() {
    return GetState() && _hasValidSummary;
}

// Returns the shared operation set, so a second caller waits on the running request instead of
// sending another.
ferrox::Ref<System::Object> AllianceDigest::RequestSummary() {
    ThrowWithoutAlliance("There is no alliance to request summary for");
    if (IsSyncing(_summaryOperation.Get()) && IsForThisCache(m_SummaryRequestedFor))
        return _summaryOperation;
    // After a change of alliance this no longer matches the rules object, so a new request goes
    // out even while the old one is running.
    m_SummaryRequestedFor = _allianceRules.Get();
    // No failure handler is given: a failed request leaves the valid flag and the cached data as
    // they were.
    ferrox::Ref<System::Object> operation = Requests().RequestAllianceStateAttributes(
        _allianceName, AllianceState::SummaryAttributes(),
        ForThisCache<AttributesHandler, &AllianceDigest::HandleSummaryAttributes,
                     ferrox::Ref<AttributeDictionary>>(this),
        nullptr);
    if (operation)
        _summaryOperation->Add(operation);
    return _summaryOperation;
}

void AllianceDigest::HandleSummaryAttributes(ferrox::Ref<AttributeDictionary> attributes) {
    ferrox::Ref<AllianceState> state = GetState();
    if (!state)
        return;
    state->ApplyAttributes(attributes, As<ClientKit::Common::ISerializer>(_serializer.Get()));
    // Effects worked out from the old attributes must be gone before the listeners are told, or
    // they could read stale values.
    _allianceRules->InvalidateEffectsCache();
    HandleSummarySynced();
}

void AllianceDigest::HandleSummarySynced() {
    // Set before the event, because CheckFullSync listens to it and reads the flags.
    _hasValidSummary = true;
    RaiseEvent(OnSummarySynced);
}

// ---- History ----

bool AllianceDigest::HasValidHistory() {
    return GetState() && _hasValidHistory;
}

void AllianceDigest::RequestHistory(std::int32_t pageNumber) {
    RequestHistory(pageNumber, _defaultHistoryPageSize);
}

void AllianceDigest::RequestHistory(std::int32_t pageNumber, std::int32_t pageSize) {
    ThrowWithoutAlliance("There is no alliance to request history for");
    // A history command that ended without a page (refused, failed, dropped) ends the request
    // too; otherwise every later history request would be ignored for good.
    if (_isSyncingHistory && !HasEnded(_historyCommand.Get()) &&
        IsForThisCache(m_HistoryRequestedFor))
        return;
    // Set before sending, because the answer may arrive inside the call below and clears it again.
    _isSyncingHistory = true;
    m_HistoryRequestedFor = _allianceRules.Get();
    // The previous command may have ended already and must not be taken for the state of this
    // request.
    _historyCommand = nullptr;
    ferrox::Ref<System::Object> command;
    try {
        command = GetAllianceHistoryOrder(
            _allianceName, pageNumber, pageSize,
            ForThisCache<AllianceHistoryPage, &AllianceDigest::HandleHistoryPage,
                         ferrox::Ref<Orders::Alliances::AllianceHistoryOrderResponse>>(this),
            System::Action<>::Create<&AllianceDigest::HandleHistoryFailed>(
                ferrox::Ref<AllianceDigest>(this)));
    } catch (...) {
        // Nothing went out (offline emulation, no order factory): a later request may try again.
        _isSyncingHistory = false;
        throw;
    }
    // If the answer or the failure came during the call, the request is already over and its
    // command is not kept.
    if (_isSyncingHistory)
        _historyCommand = command;
}

void AllianceDigest::HandleHistoryPage(
    ferrox::Ref<Orders::Alliances::AllianceHistoryOrderResponse> response) {
    ferrox::Ref<AllianceState> state = GetState();
    // The page replaces the cached history; it is not appended. A null response leaves the old
    // entries, and the history still counts as valid.
    if (state && response)
        state->history = response->history;
    _hasValidHistory = true;
    // The request is closed before the event, so a listener can ask for another page from its
    // handler.
    _isSyncingHistory = false;
    _historyCommand = nullptr;
    RaiseEvent(OnHistorySynced);
}

// Raises no event and leaves the valid flag alone, so a full sync that lacks the history goes on
// waiting until a later request succeeds.
void AllianceDigest::HandleHistoryFailed() {
    _isSyncingHistory = false;
    _historyCommand = nullptr;
}

void AllianceDigest::AddHistoryEntry(ferrox::Ref<AllianceOperationEntry> entry) {
    // Ignored until a page has loaded, since that page would replace the list and the entry with
    // it.
    if (!HasValidHistory() || !entry)
        return;
    _allianceRules->AddHistoryEntry(std::move(entry));
    RaiseEvent(OnHistorySynced);
}

ferrox::Ref<System::Object> AllianceDigest::GetAllianceHistoryOrder(
    ferrox::StringRef allianceId, std::int32_t pageIndex, std::int32_t pageSize,
    ferrox::Ref<AllianceHistoryPage> result, ferrox::Ref<System::Action<>> onFail) {
    auto order = Orders::Alliances::AllianceHistoryOrder::New();
    order->args->allianceId = std::move(allianceId);
    order->args->pageIndex = pageIndex;
    order->args->pageSize = pageSize;
    // The failure handler travels inside the reply here, not as an argument of its own.
    return SendOrder(
        ferrox::Ref<Orders::Alliances::AllianceOrder>(order.Get()),
        Game::Play::AllianceDigestReplies::History(std::move(result), std::move(onFail)));
}

ferrox::Ref<System::Object>
AllianceDigest::ExecuteAllianceOrder(ferrox::Ref<Orders::Alliances::AllianceOrder> order,
                                     ferrox::Ref<AllianceOrderResponded> onResponse,
                                     ferrox::Ref<System::Action<>> onFail) {
    // Without a response handler the order is sent with no reply at all.
    ferrox::Ref<Game::Play::AllianceOrderValidated> reply =
        onResponse ? Game::Play::AllianceDigestReplies::Plain(std::move(onResponse)) : nullptr;
    return SendOrder(std::move(order), std::move(reply), std::move(onFail));
}

ferrox::Ref<System::Object>
AllianceDigest::SendOrder(ferrox::Ref<Orders::Alliances::AllianceOrder> order,
                          ferrox::Ref<Game::Play::AllianceOrderValidated> reply,
                          ferrox::Ref<System::Action<>> onFail) {
    // Checked first, so that in offline emulation the order is refused before anything in it is
    // changed. RequestHistory relies on this throw to open the way for a later attempt.
    if (_useOfflineEmulation)
        ferrox::corlib::ThrowInvalidOperation(
            "You should not execute Alliance orders in offline simulation mode");
    if (!order)
        ferrox::corlib::ThrowArgumentNull("order");
    // Orders of this kind act on the player's own alliance, so the current id is written into them
    // whatever the caller had set. It has to be there before the order is sent.
    if (auto* mine = dynamic_cast<Orders::IMyAllianceOrder*>(order.Get()))
        mine->SetMyAllianceId(_allianceName);
    return Game::Play::SendAllianceOrder(_dispatcher.Get(), _netCmdFactory.Get(),
                                         _useOfflineEmulation, std::move(order), std::move(reply),
                                         std::move(onFail));
}

// ---- Roster ----

bool AllianceDigest::HasValidRoster() {
    return GetState() && _hasValidRoster;
}

ferrox::Ref<System::Object> AllianceDigest::RequestRoster(std::int32_t pageNumber) {
    return RequestRoster(pageNumber, _defaultRosterPageSize);
}

ferrox::Ref<System::Object> AllianceDigest::RequestRoster(std::int32_t pageNumber,
                                                          std::int32_t pageSize) {
    ThrowWithoutAlliance("There is no alliance to request roster for");
    // Unlike the summary and the bastion, a roster request is not held back by one already
    // running, so each call sends a query. A failure is ignored and leaves the flag as it was.
    ferrox::Ref<System::Object> operation = Requests().RequestAllianceRoster(
        _allianceName, pageNumber, pageSize,
        ForThisCache<RosterHandler, &AllianceDigest::HandleRoster, ferrox::Ref<AllianceRosterList>>(
            this),
        QueryFail::Static([] {}));
    if (operation)
        _rosterOperation->Add(operation);
    return _rosterOperation;
}

void AllianceDigest::HandleRoster(ferrox::Ref<AllianceRosterList> roster) {
    ferrox::Ref<AllianceState> state = GetState();
    if (!state)
        return;
    // Replaces the whole roster with the page that arrived. A null roster is stored too and still
    // counts as valid, and GetRoster then gives an empty list.
    state->roster = roster;
    if (roster) {
        for (std::int32_t i = 0; i < roster->Count(); ++i) {
            ferrox::Ref<AllyState> ally = roster->get_Item(i);
            // Marks the local player once, when the answer arrives; GetRoster and GetAllyInfo
            // depend on this mark. The search ends at the first match.
            if (ally && SameId(ally->playerId, _playerId)) {
                ally->isLocalPlayer = true;
                break;
            }
        }
    }
    _hasValidRoster = true;
    RaiseEvent(OnRosterSynced);
}

// Returns a new list, never null, that a caller can reorder or shorten. The allies in it are the
// cached objects, so a change to one of them changes the cache.
ferrox::Ref<AllianceRosterList> AllianceDigest::GetRoster() {
    auto list = AllianceRosterList::New();
    if (!_allianceRules)
        return list;
    ferrox::Ref<AllianceRosterList> roster = _allianceRules->GetRoster();
    if (!roster)
        return list;
    for (std::int32_t i = 0; i < roster->Count(); ++i) {
        ferrox::Ref<AllyState> ally = roster->get_Item(i);
        if (ally && ally->isLocalPlayer) {
            // The player's own rules know the current team leader, so these values replace what
            // the roster answer brought, at each call.
            ally->teamLeaderRefId = _playRules->GetTeamLeaderRefId();
            ally->teamLeaderTrainingLevel = _playRules->GetTeamLeaderTrainingLevel();
        }
        list->Add(ally);
    }
    return list;
}

// Counts the cached roster, which is the last page received; it is 0 both before the first answer
// and for an empty roster.
std::int32_t AllianceDigest::GetRosterCount() {
    if (!_allianceRules)
        return 0;
    ferrox::Ref<AllianceRosterList> roster = _allianceRules->GetRoster();
    return roster ? roster->Count() : 0;
}

// Returns the cached ally itself, with the same team leader refresh as GetRoster, or null when
// there are no rules.
ferrox::Ref<AllianceDigest::AllyState> AllianceDigest::GetAllyInfo(ferrox::StringRef playerId) {
    if (!_allianceRules)
        return nullptr;
    ferrox::Ref<AllyState> ally = _allianceRules->GetAllyState(playerId);
    if (ally && ally->isLocalPlayer) {
        ally->teamLeaderRefId = _playRules->GetTeamLeaderRefId();
        ally->teamLeaderTrainingLevel = _playRules->GetTeamLeaderTrainingLevel();
    }
    return ally;
}

// ---- Everything ----

bool AllianceDigest::HasValidEverything() {
    // The bastion is left out, so a full sync does not wait for it.
    return GetState() && _hasValidSummary && _hasValidHistory && _hasValidRoster;
}

void AllianceDigest::RequestEverything() {
    // One handler is made and kept, so that CheckFullSync can later remove the same one that was
    // added here.
    if (!_checkFullSync)
        _checkFullSync = System::Action<>::Create<&AllianceDigest::CheckFullSync>(
            ferrox::Ref<AllianceDigest>(this));
    // Added before the requests, because an answer that came during one of the calls below would
    // otherwise go unnoticed.
    add_OnSummarySynced(_checkFullSync);
    add_OnHistorySynced(_checkFullSync);
    add_OnRosterSynced(_checkFullSync);
    RequestSummary();
    RequestHistory(0);
    RequestRoster(0);
}

void AllianceDigest::CheckFullSync() {
    // Runs after each part. With the summary and history in and the roster missing, it returns and
    // waits; the roster's event then completes the sync.
    if (!HasValidEverything())
        return;
    RaiseEvent(OnFullSync);
    // Removed so that later updates of a single part do not raise a full sync again. This can
    // happen in the middle of a raise, because RaiseEvent works on the handlers it took at the
    // start.
    remove_OnSummarySynced(_checkFullSync);
    remove_OnHistorySynced(_checkFullSync);
    remove_OnRosterSynced(_checkFullSync);
}

// ---- Bastion ----

bool AllianceDigest::HasValidBastion() {
    return GetState() && _hasValidBastion;
}

ferrox::Ref<System::Object> AllianceDigest::RequestBastion(bool canRequestRoster) {
    ThrowWithoutAlliance("There is no alliance to request bastion for");
    if (IsSyncing(_bastionOperation.Get()) && IsForThisCache(m_BastionRequestedFor))
        return _bastionOperation;
    m_BastionRequestedFor = _allianceRules.Get();
    // The roster request joins the bastion's set, so a caller that waits on the set waits for
    // both. It is skipped when a valid roster is already cached.
    if (canRequestRoster && !HasValidRoster())
        _bastionOperation->Add(RequestRoster(0));
    ferrox::Ref<System::Object> operation = Requests().RequestAllianceStateAttributes(
        _allianceName, AllianceState::BastionAttributes(),
        ForThisCache<AttributesHandler, &AllianceDigest::HandleBastionAttributes,
                     ferrox::Ref<AttributeDictionary>>(this),
        nullptr);
    if (operation)
        _bastionOperation->Add(operation);
    return _bastionOperation;
}

void AllianceDigest::HandleBastionAttributes(ferrox::Ref<AttributeDictionary> attributes) {
    ferrox::Ref<AllianceState> state = GetState();
    if (!state)
        return;
    state->ApplyAttributes(attributes, As<ClientKit::Common::ISerializer>(_serializer.Get()));
    // As with the summary, the cached effects go before the flag is set and the listeners are
    // told.
    _allianceRules->InvalidateEffectsCache();
    _hasValidBastion = true;
    RaiseEvent(OnBastionChanged);
}

void RegisterAllianceDigestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AllianceDigest>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
