// The offer family: bundle offers shown by payer segment and level for a time from their first
// listing, the in-app products shown by payer type, and granting a validated purchase.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Limits/PlexaString.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Items::IAPRef;
using R::Items::StoreItemBundleRef;
using R::Items::StoreItemRef;
using R::Prizes::MysteryBoxRef;

namespace {
// A bundle's segment, level and duration come from its first row; a bundle without rows is a
// data error, reported with the item's id.
ferrox::Ref<StoreItemBundleRef> FirstRow(PlayRules& rules, const ferrox::Ref<StoreItemRef>& item,
                                         const char* operation) {
    if (!item)
        ferrox::RaiseNullReference();
    const auto rows = rules.GetBundleContent(item);
    // This throw is why GetBundlesOnSale tests GetBundleContent for emptiness before it calls
    // isOfferBundleVisible; a new caller that walks many items needs the same test, or one bad
    // bundle ends the whole walk.
    if (rows.empty())
        Plexa::Exceptions::ThrowRuntime(std::string("PlayRules.") + operation + ": bundle " +
                                        (item->id ? ferrox::ToUtf8(item->id.Get()) : "") +
                                        " has no content rows");
    return rows.front();
}
} // namespace

// ---- Sales and boxes ----

std::vector<ferrox::Ref<MysteryBoxRef>> PlayRules::GetAllMysteryBoxesInStore() {
    std::vector<ferrox::Ref<MysteryBoxRef>> boxes;
    for (const auto& box : AllOf<MysteryBoxRef>())
        if (box->inStore)
            boxes.push_back(box);
    return boxes;
}

// Being on sale here means the same as being in the store. Boxes above the player's level are
// included, so a caller must ask IsMysteryBoxLockedForPurchase to tell them apart.
std::vector<ferrox::Ref<MysteryBoxRef>> PlayRules::GetMysteryBoxesOnSale() {
    return GetAllMysteryBoxesInStore();
}

bool PlayRules::IsMysteryBoxLockedForPurchase(MysteryBoxRef* mysteryBox) {
    if (!mysteryBox)
        ferrox::RaiseNullReference();
    // The required level itself is enough: with levelReq 10, a level 9 player is locked out and a
    // level 10 player is not.
    return GetPlayerLevel() < mysteryBox->levelReq;
}

// ---- Offers ----

ferrox::Ref<State::Store::StoreOfferRecord> PlayRules::GetOfferRecord(StoreItemRef* itemRef) {
    // Records are matched by object pointer, not by id, and the first match in list order wins.
    for (const auto& record : *S().buyingTimeStart)
        if (record->itemRef.Get() == itemRef)
            return record;
    // Null means no timer was started. isOfferBundleVisible takes that as not expired,
    // GetOfferRemainingSeconds as 0 seconds.
    return nullptr;
}

// Three tests must all pass: the timer, the payer segment and the level range. An item without a
// record passes the timer test, since its time has not begun to run.
bool PlayRules::isOfferBundleVisible(const ferrox::Ref<StoreItemRef>& itemRef) {
    ferrox::Ref<StoreItemBundleRef> row = FirstRow(*this, itemRef, "isOfferBundleVisible");
    PlayState& s = S();
    if (ferrox::Ref<State::Store::StoreOfferRecord> record = GetOfferRecord(itemRef.Get())) {
        // The end is derived on each call from the saved start, so a changed offerDuration also
        // moves offers already running. A start at 10:00 with 24 hours ends at 10:00 the next day,
        // and at that exact moment the offer still shows because the comparison is strict.
        const System::DateTime end = State::Dates::AddHours(record->startTime, row->offerDuration);
        if (end < DateTimeUtcNow())
            return false;
    }
    switch (GetPayerType()) {
    case PayerType::NonPayer:
        if (!row->sgmt_isNonSpender)
            return false;
        break;
    case PayerType::Payer:
        // The lower spend bound is inclusive: with sgmt_SpendMin 5, a player who spent 4 is
        // refused and one who spent 5 goes on to the next test.
        if (!row->sgmt_isSpender || s.iapRealMoneySpent < static_cast<float>(row->sgmt_SpendMin))
            return false;
        if (s.iapRealMoneySpent > static_cast<float>(row->sgmt_SpendMax) && row->sgmt_LvlMax > 0)
            return false;
        break;
    // The row's spender flags and spend bounds are not read for whales; only the timer and the
    // level range can hide a bundle from them.
    case PayerType::Whale:
        break;
    }
    const std::int32_t level = GetPlayerLevel();
    // Both ends count: a range of 5 to 10 admits levels 5 and 10 and refuses 4 and 11.
    return row->sgmt_LvlMin <= level && level <= row->sgmt_LvlMax;
}

// An item with any entry in buyingCount is left out, whatever count is stored there. The order of
// the tests matters: the content check must stand before isOfferBundleVisible, which throws for a
// bundle without rows.
std::vector<ferrox::Ref<StoreItemRef>> PlayRules::GetBundlesOnSale() {
    std::vector<ferrox::Ref<StoreItemRef>> offers;
    // A bundle without content rows has no segment to show it to: it is left out, so one bad
    // record does not take the whole list (and the screens reading it) down.
    for (const auto& item : GetStoreItems())
        if (item->type == Enums::StoreItemType::Bundle && !S().buyingCount->ContainsKey(item) &&
            !GetBundleContent(item).empty() && isOfferBundleVisible(item))
            offers.push_back(item);
    return offers;
}

PayerType PlayRules::GetPayerType() {
    const float spent = S().iapRealMoneySpent;
    if (spent == 0)
        return PayerType::NonPayer;
    // The threshold itself still counts as Payer. With iap_whale_factor 100, a spend of 0 gives
    // NonPayer, 100 gives Payer and 101 gives Whale.
    return spent > Cfg().iap_whale_factor ? PayerType::Whale : PayerType::Payer;
}

// The lookup ignores time, so this stays true for a record whose offer has already run out.
bool PlayRules::IsOfferTimerSaved(StoreItemRef* itemRef) {
    return GetOfferRecord(itemRef) != nullptr;
}

// No check is made for an existing record. Ask IsOfferTimerSaved first: a second record for the
// same item would sit behind the first, which GetOfferRecord keeps returning, so the start time
// would not change.
void PlayRules::AddOfferTimer(const ferrox::Ref<StoreItemRef>& itemRef) {
    ferrox::Ref<State::Store::StoreOfferRecord> record =
        ferrox::New<State::Store::StoreOfferRecord>();
    record->itemRef = itemRef;
    record->startTime = DateTimeUtcNow();
    S().buyingTimeStart->Add(record);
}

std::int32_t PlayRules::GetOfferRemainingSeconds(const ferrox::Ref<StoreItemRef>& storeItem) {
    // The row is fetched before the record, so a bundle without rows throws even when no timer was
    // started.
    ferrox::Ref<StoreItemBundleRef> row = FirstRow(*this, storeItem, "GetOfferRemainingSeconds");
    ferrox::Ref<State::Store::StoreOfferRecord> record = GetOfferRecord(storeItem.Get());
    if (!record)
        return 0;
    return State::Dates::SecondsBetween(
        DateTimeUtcNow(), State::Dates::AddHours(record->startTime, row->offerDuration));
}

// ---- In-app products ----

bool PlayRules::IsIAPVisible(IAPRef* iap) {
    switch (GetPayerType()) {
    case PayerType::NonPayer:
        return iap->isVisible;
    case PayerType::Payer:
        return iap->isVisibleForPayers;
    case PayerType::Whale:
        return iap->isVisibleForWhales;
    }
    // Reached only by a value outside the three cases above; such a payer type sees no products.
    return false;
}

std::vector<ferrox::Ref<IAPRef>> PlayRules::GetIAPs() {
    const PayerType payer = GetPayerType();
    std::vector<ferrox::Ref<IAPRef>> products;
    for (const auto& iap : AllOf<IAPRef>())
        if (IsIAPVisible(iap.Get()))
            products.push_back(iap);
    // The sort key comes from the column that belongs to the payer type, matching the flag
    // IsIAPVisible reads, so each type has its own order as well as its own selection.
    const auto key = [payer](const ferrox::Ref<IAPRef>& iap) {
        return payer == PayerType::NonPayer ? iap->order
               : payer == PayerType::Payer  ? iap->orderForPayers
                                            : iap->orderForWhales;
    };
    // Products with equal keys keep their table order; an unstable sort could shuffle them between
    // calls.
    std::stable_sort(products.begin(), products.end(),
                     [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    return products;
}

namespace {

// The entities of a class as the store holds them now: a table parsed again replaces its
// entities by new objects.
std::uint64_t StoreEntitiesPrint(ClientKit::Reference::IReference* reference,
                                 const ferrox::Class* cls) {
    const auto* entities = reference ? reference->TrySortedEntities(cls) : nullptr;
    if (!entities)
        return 0;
    std::uint64_t print = entities->size();
    // Multiplying before adding makes the order count: two entities a and b give (2 * m + a) * m +
    // b, which differs from the swapped pair. The sum wraps as unsigned arithmetic does. It is
    // built from addresses, so it means something only within the running process.
    for (const ClientKit::Reference::EntityRef* entity : *entities)
        print = print * 1099511628211ull + reinterpret_cast<std::uintptr_t>(entity);
    return print;
}

} // namespace

std::uint64_t PlayRules::GetStoreOffersRevision() {
    const StoreOffersKey key{reference,
                             cfg.Get(),
                             StoreEntitiesPrint(reference, ferrox::ClassOf<MysteryBoxRef>()),
                             StoreEntitiesPrint(reference, ferrox::ClassOf<IAPRef>()),
                             GetPlayerLevel(),
                             GetPayerType()};
    // Revision 0 stands for no key stored yet, so the first call always stores one and returns at
    // least 1. Later calls raise the number only when a part of the key differs, for example after
    // a level gain, and callers can compare it with one they kept.
    if (_storeOffersRevision == 0 || !(key == _storeOffersKey)) {
        _storeOffersKey = key;
        ++_storeOffersRevision;
    }
    return _storeOffersRevision;
}

ferrox::StringRef PlayRules::GetIAPPriceString(IAPRef* iapRef) {
    if (!iapRef)
        ferrox::RaiseNullReference();
    // A validated product shows its priceStr unchanged. Otherwise the text is the sign followed
    // directly by the price, with a null sign counting as empty.
    if (iapRef->validated)
        return iapRef->priceStr;
    const std::string sign = iapRef->currencySign ? ferrox::ToUtf8(iapRef->currencySign.Get()) : "";
    return ferrox::NewString(
        (sign + ferrox::ToUtf8(Plexa::Limits::PlexaString::ValueOf(iapRef->price).Get())).c_str());
}

void PlayRules::PurchaseIAP(const ferrox::StringRef& productId) {
    ferrox::Ref<IAPRef> product;
    for (const auto& iap : AllOf<IAPRef>())
        if (Text::Same(iap->productId, productId)) {
            product = iap;
            break;
        }
    if (!product) {
        // An unknown product id grants nothing and does not throw; only the general event goes
        // out.
        ThrowEvent();
        return;
    }
    // The attached store item is looked up before anything is granted: a product naming none
    // that exists is refused whole.
    ferrox::Ref<StoreItemRef> attached;
    // A null or empty storeItem is valid and means that the product gives currency alone.
    if (product->storeItem && product->storeItem->GetLength() > 0) {
        attached = reference->Get<StoreItemRef>(product->storeItem);
        if (!attached)
            Plexa::Exceptions::ThrowRuntime(
                "PlayRules.PurchaseIAP: product " + ferrox::ToUtf8(product->id.Get()) +
                " names no store item " + ferrox::ToUtf8(product->storeItem.Get()));
    }
    // Rounding is needed because a price such as 4.99 has no exact float form, and the product may
    // fall just below 499, which truncation would turn into 498. The cents go only into the
    // analytics records.
    const std::int32_t cents = Math::RoundToInt(product->defaultPrice * 100.0f);
    // The sale amount replaces the normal one and is not added to it: gainHC 100 and saleGainHC
    // 150 give 150 on sale. A saleGainHC below 1 falls back to 100.
    const std::int32_t hc =
        product->onSale && product->saleGainHC >= 1 ? product->saleGainHC : product->gainHC;
    const ferrox::StringRef productEntity = product->id;
    GrantHC(hc, [productEntity, cents]() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = productEntity;
        info->itemCurrency = Enums::ItemCurrency::USD;
        info->currencyAmount = cents;
        info->sourceType = Text::Code(Enums::ItemSourceType::IAP);
        return info;
    });
    PlayState& s = S();
    s.iapPurchaseCount = Plexa::WrapAdd(s.iapPurchaseCount, 1);
    // The spend is raised after GrantHC, so code run inside that call still sees the old payer
    // type. From here on GetPayerType may answer differently: with iap_whale_factor 100, a spend
    // of 98 plus a price of 5 turns a Payer into a Whale.
    s.iapRealMoneySpent += product->defaultPrice;
    if (attached) {
        const ferrox::StringRef itemId = attached->id;
        const SourceFn source = [itemId, cents]() {
            ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
            info->source = itemId;
            info->currencyAmount = cents;
            info->itemCurrency = Enums::ItemCurrency::USD;
            info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
            return info;
        };
        // A bundle is used up at once through UseStoreItem, so its acquisition is reported
        // separately first; other items go through AcquireItem, which takes the source itself.
        if (attached->type == Enums::StoreItemType::Bundle) {
            AnalyticsGameItemAcquired(attached.Get(), 1, source);
            UseStoreItem(attached, false, 1, []() { return AnalyticSinkInfo::New(); });
        } else {
            AcquireItem(ferrox::Ref<R::Items::ItemRef>(attached.Get()), 1, source);
        }
    }
    // Raised after all grants and counters, so handlers see the finished purchase.
    Raise(m_OnIAPPurchased, product);
    ThrowEvent();
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
