// The tracker's economy, purchase and alliance-war handlers: item and currency records passed to
// the source and sink events (soft currency the game grants during a mission is summed into the
// mission), the purchase record from click to outcome, and the war record from start to end.
#include "Services/Analytics/Tracker/AnalyticsTracker.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/Tracker/TrackerText.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace W = Game::Model::Warfare;
using Game::Model::Enums::AnalyticItemInfo;
using Game::Model::Enums::AnalyticSourceInfo;
using Game::Model::Enums::ItemCategory;
using Game::Model::Enums::ItemCurrency;
using Game::Model::Enums::ItemSource;
using Game::Model::Enums::ItemSourceType;

// The effects whose upgrade ranks a structure record reports, in report order.
constexpr const char* kUpgradeEffects[] = {
    "eff_astr_hq_cap",  "eff_astr_hq_cfunds", "eff_astr_hq_income",  "eff_astr_hq_xp",
    "eff_astr_dmg_dmg", "eff_astr_dmg_slots", "eff_astr_dmg_health", "eff_astr_dmg_mitigation",
    "eff_astr_def_def", "eff_astr_off_off",   "eff_astr_hp_hp",      "eff_astr_nrg_nrg"};

// Returns one rank per entry of kUpgradeEffects, in that order, so the position tells which effect
// a rank belongs to. An effect with no matching upgrade stays 0: a structure whose single upgrade
// lists eff_astr_hq_xp at rank 2 gives 0, 0, 0, 2 and then eight zeros. Reordering the table would
// change the meaning of the positions.
ferrox::Ref<IntList> GetUpgradeLevels(const W::StructureState& structure) {
    auto levels = IntList::New();
    for (const char* effect : kUpgradeEffects) {
        std::int32_t rank = 0;
        // The null test sits in the loop condition, so a structure without upgradeRanks still adds
        // its zeros instead of giving a shorter list.
        for (std::int32_t i = 0; structure.upgradeRanks && i < structure.upgradeRanks->get_Count();
             ++i) {
            ferrox::Ref<W::StructureUpgradeRankRef> upgrade = (*structure.upgradeRanks)[i];
            if (!upgrade || !upgrade->grade || !upgrade->grade->effectIds)
                continue;
            bool listed = false;
            for (std::int32_t k = 0; k < upgrade->grade->effectIds->get_Count(); ++k) {
                const ferrox::StringRef id = (*upgrade->grade->effectIds)[k];
                if (id && id->View() == ferrox::NewString(effect)->View()) {
                    listed = true;
                    break;
                }
            }
            if (listed) {
                rank = upgrade->rank;
                // The first upgrade that lists the effect decides the rank; later ones that list
                // it too are not compared.
                break;
            }
        }
        levels->Add(rank);
    }
    return levels;
}

} // namespace

// ---- Items and currencies ----

void AnalyticsTracker::HandleOnGameItemAcquired(TrackerTypes::ItemInfo info) {
    Sender().ECO__ITEM_SOURCE(info.Get());
}

void AnalyticsTracker::HandleSpeedUp(TrackerTypes::ItemInfo info) {
    Sender().ECO__ITEM_SOURCE(info.Get());
}

void AnalyticsTracker::HandleGameItemLost(TrackerTypes::ItemInfo info) {
    Sender().ECO__ITEM_SINK(info.Get());
}

void AnalyticsTracker::HandleHCAcquired(TrackerTypes::ItemInfo info) {
    Sender().ECO__HC_SOURCE(info.Get());
}

void AnalyticsTracker::HandleHCLost(TrackerTypes::ItemInfo info) {
    Sender().ECO__HC_SINK(info.Get());
}

void AnalyticsTracker::HandleTCAcquired(TrackerTypes::ItemInfo info) {
    if (info && info->itemCurrency == ItemCurrency::SC) {
        MissionContext* mission = _context->currentMission.Get();
        if (mission &&
            TrackerText::Same(info->sourceType, TrackerText::Text(ItemSourceType::GAME))) {
            // GAME grants are summed only while a mission can hold them. Returning right after
            // keeps the same amount from also being sent as a separate source event.
            mission->scSum += info->currencyAmount;
            return;
        }
        Sender().ECO__SC_SOURCE(info.Get());
        return;
    }
    Sender().ECO__TC_SOURCE(info.Get());
}

void AnalyticsTracker::HandleTCLost(TrackerTypes::ItemInfo info) {
    if (info && info->itemCurrency == ItemCurrency::SC)
        Sender().ECO__SC_SINK(info.Get());
    else
        Sender().ECO__TC_SINK(info.Get());
}

// ---- Purchases ----

void AnalyticsTracker::HandleAddCurrencyClicked(IAPOrigin origin) {
    _context->iapOrigin = origin;
    Sender().IAP__IAP_ADD_CURRENCY_CLICKED();
}

void AnalyticsTracker::HandleIAPPurchaseClicked(
    ferrox::Ref<Game::Model::Reference::Items::IAPRef> product) {
    auto record = IAPContext::New();
    if (product) {
        record->iapPack = product->productId;
        // Rounding matters because a price such as 4.99 may be held as 4.98999977: times 100 that
        // is 498.999977, which a bare cast would cut to 498, while rounding gives 499 cents.
        record->priceCents = static_cast<std::int32_t>(
            std::round(static_cast<double>(product->defaultPrice) * 100.0));
    }
    record->iapType = IAPType::HC;
    _context->iapContext = record;
    Sender().IAP__IAP_PURCHASE_CLICKED();
}

// Guarantees that _context->iapContext is not null on return, which the outcome handlers rely on
// when they write transactionId. A record whose pack equals productId is kept with its price and
// type. Otherwise, for example when an outcome arrives with no earlier click, a new record takes
// its place and only its pack name is filled in here.
void AnalyticsTracker::TakeIAPContext(ferrox::StringRef productId) {
    ferrox::Ref<IAPContext> record = _context->iapContext;
    if (record && TrackerText::Same(record->iapPack, productId))
        return;
    record = IAPContext::New();
    record->iapPack = std::move(productId);
    _context->iapContext = record;
}

void AnalyticsTracker::HandleIAPCancelClicked(ferrox::StringRef productId,
                                              ferrox::StringRef transactionId) {
    TakeIAPContext(std::move(productId));
    _context->iapContext->transactionId = std::move(transactionId);
    Sender().IAP__IAP_CANCEL_CLICKED();
    // Cleared only after the event: the call takes no arguments, so clearing earlier would leave
    // it without the pack and transaction. Clearing at all keeps the next outcome from picking up
    // this purchase's data.
    _context->iapContext = nullptr;
}

void AnalyticsTracker::HandleIAPFail(ferrox::StringRef productId, ferrox::StringRef transactionId,
                                     std::int32_t code, ::Vorn::Vornon::ErrorType errorType) {
    TakeIAPContext(std::move(productId));
    _context->iapContext->transactionId = std::move(transactionId);
    // With NO_ERROR and a code of 7 the text is "7"; with another errorType it is that value's
    // enum name, and code is ignored.
    _context->iapContext->failCode = errorType == ::Vorn::Vornon::ErrorType::NO_ERROR
                                         ? ferrox::NewString(std::to_string(code))
                                         : ferrox::NewString(ferrox::corlib::EnumName(errorType));
    Sender().IAP__IAP_FAIL();
    _context->iapContext = nullptr;
}

void AnalyticsTracker::HandleIAPSuccess(ferrox::StringRef productId,
                                        ferrox::StringRef transactionId) {
    TakeIAPContext(std::move(productId));
    _context->iapContext->transactionId = std::move(transactionId);
    Sender().IAP__IAP_SUCCESS(GetHardCurrencyBalance(), GetSoftCurrencyBalance(),
                              GetTimeInGameSeconds());
    // The amount is in cents and comes from the record filled at the click, so this has to run
    // before the record is cleared. The null test covers a record that was dropped while the
    // success event ran.
    Sender().RevenueTracking(_context->iapContext ? _context->iapContext->priceCents : 0);
    _context->iapContext = nullptr;
}

// ---- The alliance war ----

void AnalyticsTracker::HandleAWWarStarted(bool) {
    auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get());
    if (!wars)
        return;
    W::IWarfareInfo* info = wars->GetInfo();
    if (!info || !info->InWar())
        return;
    auto* opponent = dynamic_cast<IWarAllianceDigest*>(wars->GetOpponentAllianceDigest().Get());
    if (!opponent || !opponent->HasValidSummary())
        return;
    auto record = AWContext::New();
    ferrox::Ref<W::WarState> state = info->GetWarState();
    ferrox::Ref<W::TimeSlotState> slot = state ? state->launchedWar : nullptr;
    // A missing slot does not stop the report; the war id, start and finish are then not filled
    // in.
    if (slot) {
        std::string id = slot->timeSlotRef && slot->timeSlotRef->id
                             ? ferrox::ToUtf8(slot->timeSlotRef->id.Get())
                             : std::to_string(slot->timeSlotIndex);
        // The slot's id or index alone would not tell two wars in the same slot apart, so the
        // start time is appended. Index 3 with a start at 18:30:00 gives text that begins with 3
        // and ends in 183000.
        id += slot->starting.Format("yyyyMMddHHmmss");
        record->warId = ferrox::NewString(id);
        record->warStart = slot->starting;
        std::int32_t duration = 0;
        if (auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(_reference.Get()))
            if (auto game = reference->Get<Game::Model::Reference::Game::GameRef>(
                    ferrox::NewString("default")))
                duration = game->aw_timeslot_duration;
        // The duration is counted in seconds: 3600 puts the finish one hour after the start. If
        // the game reference cannot be read it stays 0 and the finish equals the start.
        record->warFinish = slot->starting.AddSeconds(duration);
    }
    if (ferrox::Ref<AllianceInfo> alliance = info->GetOpponentAllianceInfo()) {
        // GetName serves as the alliance's identifier here, and HandleAWWarEnded uses it the same
        // way for winnerId; the display name is a separate field.
        record->opAllianceId = alliance->GetName();
        record->opDisplayName = alliance->GetDisplayName();
        record->opAllianceXP = alliance->GetXP();
        record->opAllianceLevel = alliance->GetLevel();
        record->opAllianceBattlePoints = alliance->GetBattlePoints();
        record->opWarsWon = alliance->GetWarsWon();
        record->opWarsFailed = alliance->GetWarsFailed();
    }
    // An empty optional means that the result is not known yet, which false would not express.
    record->drawFlag = std::nullopt;
    _context->awContext = record;
    Sender().AW__WAR_STARTED();
}

void AnalyticsTracker::HandleAWWarEnded(ferrox::Ref<W::PreviousWarResult> result) {
    ferrox::Ref<AWContext> record = _context->awContext;
    if (!record || !result)
        return;
    record->drawFlag = result->drawFlag;
    if (result->victory) {
        ferrox::StringRef own;
        if (auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get()))
            if (W::IWarfareInfo* info = wars->GetInfo())
                if (ferrox::Ref<AllianceInfo> alliance = info->GetAllianceInfo())
                    own = alliance->GetName();
        record->winnerId = own;
    } else {
        // A lost war names the opponent, while a draw leaves winnerId null. In a victory the
        // identifier is the player's own alliance name, or null if the war info cannot supply it.
        record->winnerId = result->drawFlag ? ferrox::StringRef() : result->opponentId;
    }
    // killAll counts only together with victory. Victory with killAll gives KILL_ALL, victory
    // without it gives SCORE, and a result without victory gives TIMER even if killAll is set.
    const char* reason = !result->victory ? "TIMER" : result->killAll ? "KILL_ALL" : "SCORE";
    Sender().AW__WAR_ENDED(TrackerText::Text(reason));
    auto funds = AnalyticItemInfo::New();
    // For a currency the amount and the quantity are the same number. The record is sent for a
    // reward of 0 too, as nothing tests the value.
    funds->currencyAmount = result->rewardAFunds;
    funds->quantity = result->rewardAFunds;
    funds->itemCurrency = ItemCurrency::AF;
    funds->source = TrackerText::Text(ItemSource::AW);
    funds->sourceType = TrackerText::Text(ItemSourceType::GAME);
    // Goes straight to the sender, since an AF record would not take the SC branch of
    // HandleTCAcquired anyway, and is sent while awContext is still set.
    Sender().ECO__TC_SOURCE(funds.Get());
    _context->awContext = nullptr;
}

void AnalyticsTracker::HandleAWWarparticipatedChanged(std::int32_t count) {
    _context->awTotalCount = count;
}

ferrox::Ref<AWStructureContext>
AnalyticsTracker::GetStructureContext(ferrox::StringRef structureId) {
    auto* digest = dynamic_cast<IAllianceDigest*>(_playerDigest.Get());
    ferrox::Ref<AllianceInfo> alliance = digest ? digest->GetInfo() : nullptr;
    if (!alliance)
        return nullptr;
    // Two sources are combined: the alliance holds the structure's type and upgrades, the war info
    // its health and soldiers. Both must know the structure, or no record is made.
    ferrox::Ref<W::StructureState> structure = alliance->GetStructure(structureId);
    if (!structure)
        return nullptr;
    auto* wars = dynamic_cast<Game::Operators::IWarfareDigest*>(_warfareDigest.Get());
    W::IWarfareInfo* info = wars ? wars->GetInfo() : nullptr;
    ferrox::Ref<W::StructureInfo> facts =
        info ? info->GetStructureInfo(false, structureId) : nullptr;
    if (!facts)
        return nullptr;
    auto record = AWStructureContext::New();
    record->structureId = facts->structureId;
    record->structureNum = facts->structureNumber;
    record->structureHealthCap = facts->maxHp;
    record->structureHealth = facts->currentHp;
    record->structureCapacityCap = facts->soldiersCap;
    record->structureSoldiersCount = facts->soldiersCount;
    record->structureType = structure->structureRef ? structure->structureRef->id : nullptr;
    record->structureLevels = GetUpgradeLevels(*structure);
    return record;
}

// Order matters in the body: the record is set, the event is sent, and the record is cleared so
// that a later event does not carry this structure. When GetStructureContext returns null the
// event is still sent.
#define VORN_TRACKER_STRUCTURE_EVENT(Handler_, Event_)                                             \
    void AnalyticsTracker::Handler_(ferrox::StringRef structureId) {                               \
        _context->awStructureContext = GetStructureContext(std::move(structureId));                \
        Sender().Event_();                                                                         \
        _context->awStructureContext = nullptr;                                                    \
    }
VORN_TRACKER_STRUCTURE_EVENT(HandleSlotOccupied, AW__SLOT_OCCUPIED)
VORN_TRACKER_STRUCTURE_EVENT(HandleSlotCleared, AW__SLOT_CLEAR)
VORN_TRACKER_STRUCTURE_EVENT(HandleKeycardPlaced, AW__CARD_PLACED)
VORN_TRACKER_STRUCTURE_EVENT(HandleKeycardRemoved, AW__CARD_REMOVED)
#undef VORN_TRACKER_STRUCTURE_EVENT

void AnalyticsTracker::StructureFundsSpent(ferrox::StringRef structureId, std::int32_t cost) {
    // Built before structureId is moved away further down. An id of hq gives hq_up, and a null id
    // gives just _up.
    const std::string name =
        (structureId ? ferrox::ToUtf8(structureId.Get()) : std::string()) + "_up";
    auto sink = AnalyticItemInfo::New();
    sink->currencyAmount = cost;
    sink->quantity = cost;
    sink->itemCurrency = ItemCurrency::AF;
    sink->itemName = ferrox::NewString(name);
    sink->itemCategory = TrackerText::Text(ItemCategory::BASE_UPGRADE);
    Sender().ECO__TC_SINK(sink.Get());

    auto paid = AnalyticSourceInfo::New();
    paid->source = TrackerText::Text(ItemSource::FACILITY);
    paid->sourceType = TrackerText::Text(ItemSourceType::STORE);
    paid->itemCurrency = ItemCurrency::AF;
    paid->currencyAmount = cost;
    auto item = AnalyticItemInfo::New(paid);
    item->itemName = ferrox::NewString(name);
    item->itemCategory = TrackerText::Text(ItemCategory::BASE_UPGRADE);
    // The source counts one upgrade and carries its price in paid, whereas the sink counts the
    // funds themselves: a cost of 500 gives a sink of quantity 500 and a source of quantity 1
    // priced at 500.
    item->quantity = 1;
    _context->awStructureContext = GetStructureContext(std::move(structureId));
    HandleOnGameItemAcquired(item);
    _context->awStructureContext = nullptr;
}

void AnalyticsTracker::HandleBastionStructureSpecializationStarted(
    ferrox::StringRef structureId, ferrox::Ref<W::StructureRef> structure) {
    // A missing reference counts as a cost of 0, and the sink and source events are still sent;
    // the upgrade handler below treats a missing rank the same way.
    StructureFundsSpent(std::move(structureId), structure ? structure->costFunds : 0);
}

void AnalyticsTracker::HandleBastionStructureUpgradeStarted(
    ferrox::StringRef structureId, ferrox::Ref<W::StructureUpgradeRankRef> rank) {
    StructureFundsSpent(std::move(structureId), rank ? rank->costFunds : 0);
}

} // namespace Vorn::Tarnwick::Services::Analytics
