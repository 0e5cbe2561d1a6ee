// Resources, currencies, prices, intel, the inventory add and the regeneration of energies and
// hit points.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Economy/UpsellRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/StateDates.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Enums::ItemCategory;
using Plexa::Math;

// Calls the source callback only while analytics is on, so callers pay nothing to build a record
// when it is off. A null result covers three cases alike: analytics off, no callback, or a
// callback that returned null. The callers here take it as "nothing to report".
ferrox::Ref<Enums::AnalyticItemInfo> PlayRules::SourceRecord(const SourceFn& source) {
    if (!analyticsIsOn || !source)
        return nullptr;
    ferrox::Ref<AnalyticSourceInfo> info = source();
    if (!info)
        return nullptr;
    return Enums::AnalyticItemInfo::New(info);
}

ferrox::Ref<Enums::AnalyticItemInfo> PlayRules::SinkRecord(const SinkFn& sink) {
    if (!analyticsIsOn || !sink)
        return nullptr;
    ferrox::Ref<AnalyticSinkInfo> info = sink();
    if (!info)
        return nullptr;
    return Enums::AnalyticItemInfo::New(info);
}

// ---- Resources ----

void PlayRules::GainResource(Resource resource, std::int32_t amount, const SourceFn& source) {
    // HC has its own grant path, so it leaves here before the map update and the two events below.
    if (resource == Resource::HC) {
        GrantHC(amount, source);
        return;
    }
    // Only gains above 0 are reported; a zero or negative amount still changes the map and raises
    // events below.
    if (analyticsIsOn && amount > 0)
        AnalyticsResourceAcquired(resource, amount, source);
    PlayState& s = S();
    const std::int32_t before = s.resources->get_Item(resource);
    // The sum wraps at the 32-bit limits and has no floor at 0, unlike ConsumeResource, which
    // clamps. A negative amount passed here therefore lowers the balance directly.
    s.resources->set_Item(resource, Plexa::WrapAdd(before, amount));
    const std::int32_t after = s.resources->get_Item(resource);
    // The Money event carries the requested amount and is raised even for 0, while the general
    // event below needs a real change in the stored balance.
    if (resource == Resource::Money)
        Raise(m_OnScChanged, amount);
    if (before != after)
        Raise(m_OnResourcesChanged);
}

// Takes an amount away without first checking that it is there; callers who must refuse a purchase
// test with IsEnoughResource or IsEnoughResources beforehand. HC is handed to its own method, as
// in GainResource.
void PlayRules::ConsumeResource(Resource resource, std::int32_t amount, const SinkFn& sink) {
    if (resource == Resource::HC) {
        ConsumeHardCurrency(amount, sink);
        return;
    }
    if (analyticsIsOn && amount > 0)
        AnalyticsResourceLost(resource, amount, sink);
    PlayState& s = S();
    // The subtraction runs in 64 bits so it cannot overflow before the clamp. With 30 owned and 50
    // consumed, left is -20 and 0 is stored; a negative amount can raise the balance up to
    // 2147483647 at most.
    const std::int64_t left = static_cast<std::int64_t>(s.resources->get_Item(resource)) - amount;
    s.resources->set_Item(resource,
                          static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, 2147483647)));
    if (resource == Resource::Money)
        Raise(m_OnScChanged, Plexa::WrapSub(0, amount));
    // Objectives hear of the spend as a negative delta, after the balance is stored, so a
    // completion check that reads the state sees the new value. They get the requested amount, not
    // the part that was left to take.
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IResourceObjective>(s.currentObjectives)) {
        entry->OnResourceChanged(Plexa::WrapSub(0, amount));
        // The loop sees the objective through its resource interface, so a cross-cast is needed to
        // reach the interface the completion check takes.
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    Raise(m_OnResourcesChanged);
    ThrowEvent();
}

// Every pair goes through GainResource whatever its sign, and the source callback may run once per
// pair. Use ApplyResourceChanges for a map that mixes gains and costs.
void PlayRules::GainResources(const ResourceMap& resources, const SourceFn& source) {
    for (const auto& pair : resources->GetKeyValueList())
        GainResource(pair.Key, pair.Value, source);
}

// Splits a signed map into gains and costs so that each side gets its own analytics callback and
// the costs get the clamp at 0. With Money 50 and CF -20, Money goes to GainResource with 50 and
// CF to ConsumeResource with 20. A value of 0 touches nothing and raises no event.
void PlayRules::ApplyResourceChanges(const ResourceMap& changes, const SourceFn& source,
                                     const SinkFn& sink) {
    for (const auto& pair : changes->GetKeyValueList()) {
        if (pair.Value >= 1)
            GainResource(pair.Key, pair.Value, source);
        else if (pair.Value < 0)
            ConsumeResource(pair.Key, Plexa::WrapSub(0, pair.Value), sink);
    }
}

bool PlayRules::IsEnoughResource(Resource resource, std::int32_t amount) {
    return S().resources->get_Item(resource) >= amount;
}

// Checks the whole cost map without spending anything. The optional output lists just the
// resources that fall short, each with the difference: a cost of 100 against 30 owned gives 70.
bool PlayRules::IsEnoughResources(const ResourceMap& cost, ResourceMap* missing) {
    ResourceMap shortfall =
        Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    for (const auto& pair : cost->GetKeyValueList()) {
        const std::int32_t have = S().resources->get_Item(pair.Key);
        // Compared in 64 bits, so a large negative balance or cost cannot wrap into a false
        // result.
        if (static_cast<std::int64_t>(have) - pair.Value < 0)
            shortfall->set_Item(pair.Key, Plexa::WrapSub(pair.Value, have));
    }
    const bool enough = shortfall->Count() == 0;
    // The caller's map is replaced on success too, and is then empty rather than null.
    if (missing)
        *missing = shortfall;
    return enough;
}

// The difference is taken in 64 bits to avoid overflow; owning exactly the amount is enough.
bool PlayRules::IsEnoughHC(std::int32_t amount) {
    return static_cast<std::int64_t>(S().resources->get_Item(Resource::HC)) - amount >= 0;
}

// Hands out the map held by the play state and makes no copy of its entries, so a change made
// through the result changes the player's balances without any event.
ResourceMap PlayRules::GetPlayerResources() {
    return S().resources;
}

void PlayRules::SyncResources(const ResourceMap& resources) {
    // Null means no update, and the current balances stay.
    if (!resources)
        return;
    // The map itself is swapped, not merged: resources absent from the new map are gone, and a
    // holder of the old map no longer sees later changes. Neither the Money event nor the resource
    // event is raised here, just the general one.
    S().resources = resources;
    ThrowEvent();
}

// Adds to the stack of an item, creating it when the player has none. A null item is an error
// here, whereas AcquireItem ignores null before it gets this far.
void PlayRules::AddItemToInventory(ferrox::Ref<R::Items::ItemRef> item, std::int32_t count,
                                   const SourceFn& source) {
    if (!item)
        ferrox::RaiseArgument("PlayRules.AddItemToInventory: no item");
    if (analyticsIsOn)
        AnalyticsGameItemAcquired(item.Get(), count, source);
    PlayState& s = S();
    std::int32_t owned = 0;
    // An existing entry is overwritten with the sum, since Add is kept for keys that are not in
    // the inventory yet.
    if (s.inventory->TryGetValue(item, &owned))
        s.inventory->set_Item(item, Plexa::WrapAdd(owned, count));
    else
        s.inventory->Add(item, count);
    // The objectives are told after the inventory is updated, so a completion check that counts
    // owned items includes the new ones.
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::IInventoryObjective>(s.currentObjectives)) {
        entry->OnItemAddedToInventory(item, count);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    ThrowEvent(EventListType::Inventory);
}

std::int32_t PlayRules::GetAttributePoints() {
    return S().attributePoints;
}

void PlayRules::GainIntel(ferrox::Ref<R::World::LocationRef> location, std::int32_t amount) {
    PlayState& s = S();
    std::int32_t current = 0;
    // A location without an entry leaves current at 0, so the first gain creates the entry.
    s.intel->TryGetValue(location, &current);
    s.intel->set_Item(location, Plexa::WrapAdd(current, amount));
}

// Reading an unknown location gives 0 and does not create an entry for it.
std::int32_t PlayRules::GetIntel(ferrox::Ref<R::World::LocationRef> location) {
    std::int32_t current = 0;
    S().intel->TryGetValue(location, &current);
    return current;
}

// ---- Prices ----

ferrox::Ref<R::Economy::UpsellRef> PlayRules::GetUpsellForAmount(Enums::UpsellType type,
                                                                 std::int32_t amount) {
    // Picks the price bracket for an amount: the brackets of the type are sorted by lower bound,
    // and the first that contains the amount, both ends included, wins. With brackets 1 to 10 and
    // 20 to 30, an amount of 0 gets the first, 31 gets the last, and 15 throws because it falls in
    // the gap.
    std::vector<ferrox::Ref<R::Economy::UpsellRef>> brackets;
    for (const auto& upsell : AllOf<R::Economy::UpsellRef>())
        if (upsell->resource == type)
            brackets.push_back(upsell);
    // Must come before the front() and back() calls below, which need at least one bracket.
    if (brackets.empty())
        Plexa::Exceptions::ThrowRuntime(
            "PlayRules::GetUpsellForAmount() -> No upsells of given type found in reference!");
    // The stable sort keeps the reference order among brackets with the same lower bound, so the
    // choice between overlapping ones is repeatable.
    std::stable_sort(brackets.begin(), brackets.end(),
                     [](const auto& a, const auto& b) { return a->minValue < b->minValue; });
    for (const auto& upsell : brackets)
        if (upsell->minValue <= amount && amount <= upsell->maxValue)
            return upsell;
    if (amount < brackets.front()->minValue)
        return brackets.front();
    if (amount > brackets.back()->maxValue)
        return brackets.back();
    Plexa::Exceptions::ThrowRuntime(
        "PlayRules::GetUpsellForAmount() -> Amount: " + std::to_string(amount) +
        " doesn't fit into any upsell brackets!");
}

// Prices an amount on the straight line through (minValue, minHC) and (maxValue, maxHC). For 100
// to 300 priced 10 to 60 the slope is 0.25 and the offset 60 - 75 = -15, so 150 costs 22.5,
// rounded up to 23. An amount beyond the bracket continues on the same line: 340 costs 70.
std::int32_t PlayRules::CalcHCPrice(R::Economy::UpsellRef* upsell, std::int32_t amount) {
    if (!upsell)
        ferrox::RaiseArgument("PlayRules.CalcHCPrice: no upsell bracket");
    // A bracket of one amount has no slope: its price is its top price.
    if (upsell->minValue == upsell->maxValue)
        return upsell->maxHC;
    // The casts to float come before the division; dividing the integers would drop the fraction
    // of the slope.
    const float slope = static_cast<float>(upsell->maxHC - upsell->minHC) /
                        static_cast<float>(upsell->maxValue - upsell->minValue);
    return Math::CeilToInt(
        static_cast<float>(amount) * slope +
        (static_cast<float>(upsell->maxHC) - static_cast<float>(upsell->maxValue) * slope));
}

std::int32_t PlayRules::GetHCPriceForSpeedup(std::int32_t seconds) {
    return CalcHCPrice(GetUpsellForAmount(Enums::UpsellType::Time, seconds).Get(), seconds);
}

std::int32_t PlayRules::GetHCPriceForSpeedup(State::Durables::Abstracts::TimeDurable* durable) {
    if (!durable)
        ferrox::RaiseArgument("PlayRules.GetHCPriceForSpeedup: no durable");
    // Prices the time between now and the planned finish, so the result depends on the moment of
    // the call and can differ between showing a price and charging it.
    return GetHCPriceForSpeedup(
        State::Dates::SecondsBetween(DateTimeUtcNow(), durable->durableToBeFinished));
}

std::int32_t PlayRules::GetHCPriceForSC(std::int32_t amount) {
    return CalcHCPrice(GetUpsellForAmount(Enums::UpsellType::Money, amount).Get(), amount);
}

// Exchanges hard currency for Money at the bracket price. The price is computed once and used for
// the check, the charge and the spend event, so the three agree.
void PlayRules::PurchaseScForHc(std::int32_t scAmount,
                                ferrox::Ref<AnalyticSinkInfo> purchaseSinkInfo) {
    const std::int32_t hc = GetHCPriceForSC(scAmount);
    // The caller gets no result when the player cannot pay; nothing has been changed or raised by
    // then.
    if (!IsEnoughHC(hc))
        return;
    // Stays null while analytics is off. The callback further down then returns null, which the
    // analytics methods accept as no record.
    ferrox::Ref<AnalyticSourceInfo> sourceInfo;
    if (analyticsIsOn) {
        sourceInfo = AnalyticSourceInfo::New();
        sourceInfo->source = Text::Code(Enums::ItemSource::HC_CONVERSION);
        sourceInfo->sourceType = Text::Code(Enums::ItemSourceType::CONVERSION);
    }
    // The flag and currency name tell AnalyticsHCLost to record the bought currency as the item.
    // The name and category of the purchase that needed the exchange are copied in when the caller
    // gave them; the null test is needed because that argument is optional.
    ConsumeHardCurrency(hc, [purchaseSinkInfo]() {
        ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
        sink->currencyName = ferrox::NewString("SC");
        sink->isCurrencyConversion = true;
        if (purchaseSinkInfo) {
            sink->itemName = purchaseSinkInfo->itemName;
            sink->itemCategory = purchaseSinkInfo->itemCategory;
        }
        return sink;
    });
    const SourceFn source = [sourceInfo]() { return sourceInfo; };
    GainResource(Resource::Money, scAmount, source);
    Raise(m_OnHcSpent, ferrox::NewString("sc_exchange"), hc);
    // An exchange made to afford a required pack is also reported as getting that pack, with the
    // same source record as the Money gain.
    if (analyticsIsOn && purchaseSinkInfo &&
        Text::SameCode(purchaseSinkInfo->itemCategory, ItemCategory::REQ_PACK))
        AnalyticsReqPackAcquired(source);
}

// ---- Analytics records ----

void PlayRules::AnalyticsGameItemAcquired(ClientKit::Reference::EntityRef* item, std::int32_t count,
                                          const SourceFn& source) {
    // Repeats the checks of SourceRecord instead of calling it, because the source info itself is
    // needed below for the free box flag.
    if (!analyticsIsOn || !source)
        return;
    ferrox::Ref<AnalyticSourceInfo> info = source();
    if (!info)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
    record->itemName = item->id;
    // A free box gets its own category, so it can be told apart from a paid box with the same item
    // id.
    record->itemCategory =
        info->isFreeMB ? Text::Code(ItemCategory::MB_FREE) : GetEntityCategory(item);
    record->quantity = count;
    Raise(m_OnGameItemAcquired, record);
}

void PlayRules::AnalyticsHCAcquired(std::int32_t amount, const SourceFn& source) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(source);
    if (!record)
        return;
    record->quantity = amount;
    record->itemCurrency = Enums::ItemCurrency::HC;
    record->currencyAmount = amount;
    Raise(m_OnHCAcquired, record);
}

void PlayRules::AnalyticsHCLost(std::int32_t amount, const SinkFn& sink) {
    if (!analyticsIsOn || !sink)
        return;
    ferrox::Ref<AnalyticSinkInfo> info = sink();
    if (!info)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
    // Two kinds of spend need their item fields set. A purchase already categorised as currency
    // keeps its own name and passes the conversion flag on; any other conversion is recorded under
    // the currency bought. So a REQ_PACK sink with currency name "SC" becomes item "SC" in the
    // CURRENCY category. The order matters, as a sink can meet both conditions.
    if (Text::SameCode(info->itemCategory, ItemCategory::CURRENCY)) {
        record->itemName = info->itemName;
        record->itemCategory = info->itemCategory;
        record->isScConversion = info->isCurrencyConversion;
    } else if (info->isCurrencyConversion) {
        record->itemName = info->currencyName;
        record->itemCategory = Text::Code(ItemCategory::CURRENCY);
    }
    record->quantity = amount;
    record->itemCurrency = Enums::ItemCurrency::HC;
    record->currencyAmount = amount;
    Raise(m_OnHCLost, record);
}

void PlayRules::AnalyticsResourceAcquired(Resource resource, std::int32_t amount,
                                          const SourceFn& source) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(source);
    if (!record)
        return;
    record->quantity = amount;
    // Money is told apart from the rest; all other resources share the CC currency value, so the
    // record does not say which one it was.
    record->itemCurrency =
        resource == Resource::Money ? Enums::ItemCurrency::SC : Enums::ItemCurrency::CC;
    record->currencyAmount = amount;
    Raise(m_OnTCAcquired, record);
}

void PlayRules::AnalyticsResourceLost(Resource resource, std::int32_t amount, const SinkFn& sink) {
    if (!analyticsIsOn || !sink)
        return;
    ferrox::Ref<AnalyticSinkInfo> info = sink();
    if (!info)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
    // For a conversion the currency bought replaces the item name and category that came from the
    // sink info.
    if (info->isCurrencyConversion) {
        record->itemName = info->currencyName;
        record->itemCategory = Text::Code(ItemCategory::CURRENCY);
    }
    record->quantity = amount;
    record->itemCurrency =
        resource == Resource::Money ? Enums::ItemCurrency::SC : Enums::ItemCurrency::CC;
    record->currencyAmount = amount;
    Raise(m_OnTCLost, record);
}

void PlayRules::AnalyticsAPAcquired(std::int32_t amount, const SourceFn& source) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(source);
    if (!record)
        return;
    record->quantity = amount;
    record->itemCurrency = Enums::ItemCurrency::AP;
    record->currencyAmount = amount;
    Raise(m_OnAPAcquired, record);
}

void PlayRules::AnalyticsReqPackAcquired(const SourceFn& source) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(source);
    if (!record)
        return;
    // The pack is reported under a fixed name and a quantity of 1, through the same event as
    // ordinary items.
    record->itemName = ferrox::NewString("pve_required_pack");
    record->itemCategory = Text::Code(ItemCategory::REQ_PACK);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

// ---- Regeneration ----

std::int32_t PlayRules::RegenerationRate(float periodSeconds) {
    // A period of 0, below 0 or not finite regenerates nothing: infinity does not round, and a
    // negative rate would drive the miner's cart below 0, eating the units of later periods.
    const float rate = 3600.0f / periodSeconds;
    // Written as a negated comparison so that a NaN period is caught as well.
    if (!(periodSeconds > 0.0f) || !std::isfinite(rate))
        return 0;
    // The result is in whole units per hour: a period of 240 seconds gives 15, and 250 seconds
    // gives 14.4, which rounds to 14.
    return Math::RoundToInt(rate);
}

// Shared step of the regeneration methods: the miner turns the time up to now into whole units at
// the hourly rate, and those are granted to the stat. Each stat needs its own miner, because the
// miner carries the progress between calls.
void PlayRules::Regenerate(ferrox::Ref<State::Miner>& miner, float periodSeconds, CoreStat stat) {
    const System::DateTime now = DateTimeUtcNow();
    const std::int32_t units = miner->Mine(now, RegenerationRate(periodSeconds));
    if (units > 0)
        GrantStat(stat, units);
}

void PlayRules::RegeneratePveEnergy() {
    Regenerate(S().pveEnergyMiner, static_cast<float>(Cfg().regenPeriod_EPvE), CoreStat::EPvE);
}

void PlayRules::RegeneratePvpEnergy() {
    Regenerate(S().pvpEnergyMiner, static_cast<float>(Cfg().regenPeriod_EPvP), CoreStat::EPvP);
}

void PlayRules::RegenerateHP() {
    Regenerate(S().hpMiner, static_cast<float>(Cfg().regenPeriod_HP), CoreStat::HP);
}

// The period comes from the caller here, since this energy has two configured periods, one for the
// alerted state and one for the normal state.
void PlayRules::RegenerateAWEnergy(float period) {
    Regenerate(S().awEnergyMiner, period, CoreStat::EAW);
}

void PlayRules::SpendHitPointsForBosses() {
    PlayState& s = S();
    float dps = 0;
    // The damage of all active infusions adds up, so two at 0.25 per second cost 0.5 per second,
    // or 1800 hit points per hour.
    for (const auto& active : *s.activeInfusions)
        dps += active->state->eventRef->damagePerSecondAOE;
    // No damage, a NaN sum or a rate too large for a float ends the call before the miner is
    // touched, because such a rate cannot be rounded to an integer.
    if (!(dps > 0) || !std::isfinite(dps * 3600.0f))
        return;
    const std::int32_t units =
        s.bossParticipationHpMiner->Mine(DateTimeUtcNow(), Math::RoundToInt(dps * 3600.0f));
    ConsumeStat(CoreStat::HP, units);
}

// Gives the time until the stat is full: the missing points times the period, less the progress
// already in the miner's cart. With a period of 300 seconds, 4 points missing and a cart of 0.25,
// that is 300 * 3.75 = 1125 seconds.
std::int32_t PlayRules::GetEnergyRefillRemainingSeconds(CoreStat stat) {
    PlayState& s = S();
    float period = 0;
    State::Miner* miner = nullptr;
    switch (stat) {
    case CoreStat::EPvE:
        period = static_cast<float>(Cfg().regenPeriod_EPvE);
        miner = s.pveEnergyMiner.operator->();
        break;
    case CoreStat::EPvP:
        period = static_cast<float>(Cfg().regenPeriod_EPvP);
        miner = s.pvpEnergyMiner.operator->();
        break;
    case CoreStat::EAW:
        period = static_cast<float>(s.alerted ? Cfg().regenPeriod_EAW_alerted
                                              : Cfg().regenPeriod_EAW_nonAlerted);
        miner = s.awEnergyMiner.operator->();
        break;
    // Stats other than the three energies, hit points included, report 0.
    default:
        return 0;
    }
    const float missing =
        static_cast<float>(GetEffectiveCoreMaxStat(stat) - GetEffectiveCoreCurStat(stat));
    return Math::FloorToInt(period * (missing - miner->cart));
}

// Time to the next single unit rather than to a full stat, and not rounded. A cart of 0.25 with a
// period of 300 leaves 225 seconds.
float PlayRules::GetCurrentEAWRefillRemainingSeconds() {
    PlayState& s = S();
    const float period = static_cast<float>(s.alerted ? Cfg().regenPeriod_EAW_alerted
                                                      : Cfg().regenPeriod_EAW_nonAlerted);
    return (1.0f - s.awEnergyMiner->cart) * period;
}

// Both energy kinds read the same configured cost, so changing that setting moves both prices.
std::int32_t PlayRules::GetPvpEnergyRefillCost() {
    return Cfg().energyRefillCost;
}

std::int32_t PlayRules::GetPvEEnergyRefillCost() {
    return Cfg().energyRefillCost;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
