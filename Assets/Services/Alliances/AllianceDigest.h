// Vorn.Tarnwick.Services.AllianceDigest: the client's cache of one alliance as the backend knows
// it. It holds the alliance's id and alliance rules over a state it fills piece by piece (summary
// attributes, one history page, one roster page, bastion attributes); each piece has a validity
// flag and an event. Screens ask for a piece, request it when missing and refresh on its event.
// Everything is dropped on a change of alliance. The player's own digest derives from it.
#pragma once

#include "ClientKit/Operations/OperationSet.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <utility>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Services {

using AllianceRosterList = ::Vorn::Plexa::Collections::Generic::LinqList<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState>>;
using AllianceOrderResponded =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderResponse>>;
using AllianceHistoryPage = System::Action<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceHistoryOrderResponse>>;

#define VORN_ALLIANCEDIGEST_FIELDS(F)                                                              \
    F(ferrox::StringRef, _playerId, ferrox::kFieldFamily)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playRules,                    \
      ferrox::kFieldFamily)                                                                        \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldFamily)                          \
    F(ferrox::Ref<System::Object>, _chatService, ferrox::kFieldFamily)                             \
    F(ferrox::StringRef, _allianceName, ferrox::kFieldFamily)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules>, _allianceRules, \
      ferrox::kFieldFamily)                                                                        \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldFamily)                              \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldFamily)                           \
    F(std::int32_t, _defaultHistoryPageSize, ferrox::kFieldFamily)                                 \
    F(std::int32_t, _defaultRosterPageSize, ferrox::kFieldFamily)                                  \
    F(bool, _useOfflineEmulation, ferrox::kFieldFamily)                                            \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldFamily)                              \
    F(ferrox::Ref<System::Object>, _logger, ferrox::kFieldFamily)                                  \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldFamily)                               \
    F(ferrox::Ref<System::Object>, _timeProvider, ferrox::kFieldFamily)                            \
    F(bool, _hasValidSummary, ferrox::kFieldPrivate)                                               \
    F(bool, _hasValidHistory, ferrox::kFieldPrivate)                                               \
    F(bool, _hasValidRoster, ferrox::kFieldPrivate)                                                \
    F(bool, _hasValidBastion, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _summaryOperation,                 \
      ferrox::kFieldFamily)                                                                        \
    F(bool, _isSyncingHistory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _rosterOperation,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, _bastionOperation,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, OnFullSync, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, OnSummarySynced, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, OnHistorySynced, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, OnRosterSynced, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, OnBastionChanged, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Action<>>, _checkFullSync, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Object>, _historyCommand, ferrox::kFieldPrivate)

class AllianceDigest : public System::Object,
                       public virtual IAllianceDigest,
                       public virtual IWarAllianceDigest {
    FERROX_CLASS(AllianceDigest, System::Object)
public:
    using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
    using AllianceState = ::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceState;
    using AllyState = ::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState;
    using AllianceOperationEntry =
        ::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceOperationEntry;
    using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;

    VORN_ALLIANCEDIGEST_FIELDS(FERROX_DECLARE_FIELD)
    AllianceDigest() = default;
    // vornOnRequests: the IVornOnRequests; chatService: the IChatService (may be null);
    // dispatcher: the IOperationsQueue; netCmdFactory: the IFactoryFactory; serializer: the
    // ISerializer; logger: the IOrderLogger (may be null); reference: the IReference;
    // timeProvider: the ITimeProvider. allianceName null or empty: no alliance.
    static ferrox::Ref<AllianceDigest>
    New(ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> chatService,
        ferrox::StringRef allianceName, std::int32_t defaultHistoryPageSize,
        ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> netCmdFactory,
        bool useOfflineEmulation, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> logger, ferrox::Ref<System::Object> reference,
        ferrox::Ref<System::Object> timeProvider);
    // Runs SetAlliance(allianceName, false) through the virtual overrides, so a derived digest
    // sees its Before/AfterAllianceChanged before its own set-up.
    void Ctor(ferrox::StringRef playerId, ferrox::Ref<PlayRules> playRules,
              ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> chatService,
              ferrox::StringRef allianceName, std::int32_t defaultHistoryPageSize,
              ferrox::Ref<System::Object> dispatcher, ferrox::Ref<System::Object> netCmdFactory,
              bool useOfflineEmulation, ferrox::Ref<System::Object> serializer,
              ferrox::Ref<System::Object> logger, ferrox::Ref<System::Object> reference,
              ferrox::Ref<System::Object> timeProvider);

    virtual void add_OnFullSync(ferrox::Ref<System::Action<>> handler);
    virtual void remove_OnFullSync(ferrox::Ref<System::Action<>> handler);
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> handler) override;
    virtual void add_OnHistorySynced(ferrox::Ref<System::Action<>> handler);
    virtual void remove_OnHistorySynced(ferrox::Ref<System::Action<>> handler);
    void add_OnRosterSynced(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> handler) override;
    void add_OnBastionChanged(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnBastionChanged(ferrox::Ref<System::Action<>> handler) override;

    // The alliance id (the backend group name).
    ferrox::StringRef GetName() override;
    bool HasAlliance() override;
    // Same id (non-empty): nothing. Otherwise a fresh empty cache; with resyncEverythingNow
    // everything is requested, or, without an alliance, the four events are raised.
    virtual void SetAlliance(ferrox::StringRef allianceId, bool resyncEverythingNow);
    ferrox::Ref<AllianceInfo> GetInfo() override;
    ferrox::Ref<AllianceRules> GetRules() override;
    // The cached roster; the local player's entry carries the player's current team leader.
    virtual ferrox::Ref<AllianceRosterList> GetRoster();
    std::int32_t GetRosterCount() override;
    virtual ferrox::Ref<AllyState> GetAllyInfo(ferrox::StringRef playerId);
    bool HasValidSummary() override;
    // The summary's operation set; one request while one is out.
    ferrox::Ref<System::Object> RequestSummary() override;
    virtual bool HasValidHistory();
    virtual void RequestHistory(std::int32_t pageNumber);
    virtual void RequestHistory(std::int32_t pageNumber, std::int32_t pageSize);
    bool HasValidRoster() override;
    // Every call sends; the answer that arrives last is the cached roster.
    ferrox::Ref<System::Object> RequestRoster(std::int32_t pageNumber) override;
    virtual ferrox::Ref<System::Object> RequestRoster(std::int32_t pageNumber,
                                                      std::int32_t pageSize);
    // Summary, history and roster (not the bastion).
    virtual bool HasValidEverything();
    // Summary, history page 0, roster page 0; OnFullSync once all three are valid.
    virtual void RequestEverything();
    ferrox::Ref<System::Object> RequestBastion(bool canRequestRoster) override;
    bool HasValidBastion() override;

    // The answers' handlers (bound as callbacks of the backend queries).
    void HandleSummaryAttributes(
        ferrox::Ref<::Vorn::Tarnwick::Game::Operators::AttributeDictionary> attributes);
    void HandleBastionAttributes(
        ferrox::Ref<::Vorn::Tarnwick::Game::Operators::AttributeDictionary> attributes);
    void HandleRoster(ferrox::Ref<AllianceRosterList> roster);
    void HandleHistoryPage(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceHistoryOrderResponse>
            response);
    void HandleHistoryFailed();
    void CheckFullSync();
    // Appends to the cached history (what pushes and order answers report), only once a history
    // page has arrived; earlier entries are dropped.
    void AddHistoryEntry(ferrox::Ref<AllianceOperationEntry> entry);
    // Raises OnSummarySynced without touching the summary's validity (the cached summary was
    // changed in place by a push or an order's answer).
    void RaiseSummarySyncedEvent();

protected:
    virtual void HandleSummarySynced();
    virtual void BeforeAllianceChanged(bool hadAlliance);
    virtual void AfterAllianceChanged(bool hadAlliance);

    ferrox::Ref<AllianceState> GetState();
    static void RaiseEvent(const ferrox::Ref<System::Action<>>& event);
    // An event with arguments: the handlers registered when the raise began, when there are any.
    template <class Event, class... Args>
    static void RaiseEvent(const ferrox::Ref<Event>& event, Args&&... args) {
        if (ferrox::Ref<Event> handlers = event)
            handlers->Invoke(std::forward<Args>(args)...);
    }
    // Sends the order as an order command through the queue; returns the enqueued command.
    // Offline emulation: InvalidOperationException, nothing enqueued.
    // onFail (may be null) runs when the command ends without an answer.
    ferrox::Ref<System::Object> ExecuteAllianceOrder(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceOrder> order,
        ferrox::Ref<AllianceOrderResponded> onResponse,
        ferrox::Ref<System::Action<>> onFail = nullptr);
    ferrox::Ref<System::Object> GetAllianceHistoryOrder(ferrox::StringRef allianceId,
                                                        std::int32_t pageIndex,
                                                        std::int32_t pageSize,
                                                        ferrox::Ref<AllianceHistoryPage> result,
                                                        ferrox::Ref<System::Action<>> onFail);
    // The IVornOnRequests (InvalidCastException when none was given).
    ::Vorn::Tarnwick::Game::Operators::IVornOnRequests& Requests();

private:
    ferrox::Ref<System::Object>
    SendOrder(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceOrder> order,
              ferrox::Ref<::Vorn::Tarnwick::Game::Play::AllianceOrderValidated> reply,
              ferrox::Ref<System::Action<>> onFail = nullptr);
    static bool IsSyncing(::Vorn::ClientKit::Operations::OperationSet* set);
    static bool HasEnded(System::Object* command);
    void ThrowWithoutAlliance(const char* message);
    // Whether the request out was made for the current cache; an earlier alliance's answer is
    // dropped, so a request out for it must not stand in for the current alliance's own.
    bool IsForThisCache(const System::Object* requestedFor) const;

    // The cache (alliance rules) each piece's latest request was made for; compared only, never
    // followed: a request still out holds its cache through its answer's handler.
    const System::Object* m_SummaryRequestedFor = nullptr;
    const System::Object* m_HistoryRequestedFor = nullptr;
    const System::Object* m_BastionRequestedFor = nullptr;
};

void RegisterAllianceDigestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
