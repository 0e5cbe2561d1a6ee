/*
 * Turns the packs of the play rules into the rows of the bank and runs a purchase from a row. The
 * bank view model queries the packs, makes or reuses a row view model for each, and moves the
 * focus to the row that covers the gold the player needs. Getters hand out cached observables over
 * small read functions, and a state change or validation result signals that their values may
 * differ. A row blocks the screen between the click and the service's answer. When the bank
 * closes, rows that can be kept go into a store for the next opening.
 */
#include "UI/Screens/Store/Bank/BankViewModels.h"

#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "Services/Purchases/IAPService.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using PackList = System::Collections::Generic::List<IAPRefPtr>;
using EntryList = System::Collections::Generic::List<BundleEntryPtr>;
using RowList = System::Collections::Generic::List<BankItemViewModelRef>;
namespace Analytics = Services::Analytics;
namespace Items = Tarnwick::Game::Model::Reference::Items;

// The rules are held as a plain object, so each use casts them back. The New functions of the bank
// and of a row check the type beforehand; the bundle's New does not, so wrong rules given to a
// bundle surface here at its first read.
PlayRules& BankRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Lets the readers below return text that is never null, so a view need not tell a missing text
// from an empty one.
ferrox::StringRef OrEmpty(ferrox::StringRef text) {
    return text ? std::move(text) : ferrox::NewString("");
}

bool Empty(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}

// Exact, case-sensitive comparison; a null text matches nothing. "most popular" is not "Most
// Popular".
bool Is(const ferrox::StringRef& text, const char* literal) {
    return text && ferrox::ToUtf8(text.Get()) == literal;
}

void Warn(const std::string& what) {
    OndraEngine::Debug::LogWarning(ferrox::NewString("Bank: " + what).Get());
}

} // namespace

// The gold a pack gives now. With gainHC 500 and saleGainHC 650 it is 650 on sale and 500 off
// sale; on sale with saleGainHC 0 it stays 500, so a sale that sets no gold of its own does not
// show as zero.
std::int32_t PackGold(const Items::IAPRef& pack) {
    return pack.onSale && pack.saleGainHC > 0 ? pack.saleGainHC : pack.gainHC;
}

// --- interfaces

VORN_DESCRIBE_SHELL_DELEGATE(BankItemViewModelFactory)

FERROX_DESCRIBE(IBankItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBankIAPBundleItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBankIAPBundleViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBankIAPItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBankViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Defines a getter that computes nothing itself: it gives Cache the reader bound to this view
// model. Several getters may share one reader, as saleText and badgeText do with ReadDescription.
// Both macros are undefined again after the last class.
#define VORN_BANK_CACHED(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
// The same for a reader that is a static member: no view model is bound, so its value cannot
// depend on the pack.
#define VORN_BANK_STATIC(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(System::Func<Type_>::Static(&Class_::Reader_));                        \
    }

// --- bundle entries

FERROX_DESCRIBE(BankIAPBundleItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKIAPBUNDLEITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadIconTexture);
}

// A null item is accepted, and the readers answer it with empty text. The quantity goes into a
// Holder, the observable form, instead of a plain number.
ferrox::Ref<BankIAPBundleItemViewModel> BankIAPBundleItemViewModel::New(ItemRefPtr item,
                                                                        std::int32_t quantity) {
    ferrox::Ref<BankIAPBundleItemViewModel> vm = ferrox::New<BankIAPBundleItemViewModel>();
    vm->_item = std::move(item);
    vm->_quantity = Holder<std::int32_t>::New(quantity);
    return vm;
}

VORN_BANK_CACHED(BankIAPBundleItemViewModel, ferrox::StringRef, name, ReadName)
VORN_BANK_CACHED(BankIAPBundleItemViewModel, ferrox::StringRef, description, ReadDescription)
VORN_BANK_CACHED(BankIAPBundleItemViewModel, ferrox::StringRef, iconTexture, ReadIconTexture)

ferrox::StringRef BankIAPBundleItemViewModel::ReadName() {
    return _item ? OrEmpty(_item->get_name()) : ferrox::NewString("");
}

ferrox::StringRef BankIAPBundleItemViewModel::ReadDescription() {
    return _item ? OrEmpty(_item->get_description()) : ferrox::NewString("");
}

// Only gear has an icon here: an icon "sword" gives "Gear/sword", and another kind of item gives
// empty text. A null item fails the cast too, so `_item` can be used freely after the test.
ferrox::StringRef BankIAPBundleItemViewModel::ReadIconTexture() {
    if (!dynamic_cast<Tarnwick::Game::Model::Reference::Gear::GearRef*>(_item.Get()))
        return ferrox::NewString("");
    return ferrox::NewString("Gear/" + ferrox::ToUtf8(OrEmpty(_item->icon).Get()));
}

// --- the bundle of a pack

FERROX_DESCRIBE(BankIAPBundleViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKIAPBUNDLEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadEntries);
    FERROX_METHOD(builder, MakeEntry);
    FERROX_METHOD(builder, DestroyEntry);
    FERROX_METHOD(builder, SameEntry);
    FERROX_METHOD(builder, ReadZero);
}

ferrox::Ref<BankIAPBundleViewModel> BankIAPBundleViewModel::New(ObjectRef playInfo,
                                                                StoreItemRefPtr bundleRef) {
    ferrox::Ref<BankIAPBundleViewModel> vm = ferrox::New<BankIAPBundleViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_bundleRef = std::move(bundleRef);
    return vm;
}

// Null entries are left out because MakeEntry reads the entry's item and quantity without a check.
ferrox::Ref<EntryList> BankIAPBundleViewModel::ReadEntries() {
    ferrox::Ref<EntryList> list = EntryList::New();
    for (const BundleEntryPtr& entry : BankRules(_playInfo).GetBundleContent(_bundleRef))
        if (entry)
            list->Add(entry);
    return list;
}

BundleItemViewModelRef BankIAPBundleViewModel::MakeEntry(BundleEntryPtr entry) {
    return BankIAPBundleItemViewModel::New(entry->item, entry->quantity);
}

// Remover of the entry collection: an entry's view model belongs to the collection and is
// destroyed as it leaves.
void BankIAPBundleViewModel::DestroyEntry(BundleItemViewModelRef entry) {
    if (entry)
        entry->Destroy();
}

ferrox::Ref<BundleItemCollection> BankIAPBundleViewModel::bundleItems() {
    using Self = BankIAPBundleViewModel;
    const ferrox::Ref<Self> self(this);
    // The query needs this bundle's rules and reference, so it is bound to the instance; the other
    // three functions work on their arguments alone and are static.
    return CacheCollection<BundleEntryPtr, BundleItemViewModelRef>(
        BundleItemCollection::Query::Create<&Self::ReadEntries>(self),
        BundleItemCollection::Comparer::Static(&Self::SameEntry),
        BundleItemCollection::Factory::Static(&Self::MakeEntry),
        BundleItemCollection::Remover::Static(&Self::DestroyEntry));
}

VORN_BANK_STATIC(BankIAPBundleViewModel, std::int32_t, totalHCPrice, ReadZero)

// --- a pack's row

FERROX_DESCRIBE(BankIAPItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKIAPITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickPurchase);
    FERROX_METHOD(builder, ToggleExpand);
    FERROX_METHOD(builder, OnComplete);
    FERROX_METHOD(builder, OnCancelled);
    FERROX_METHOD(builder, OnFailed);
    FERROX_METHOD(builder, HandleIAPsValidated);
}

// Makes a row for one pack. The pack and the play rules are required, and an object that is not
// PlayRules is reported the same way as a null one. The remaining arguments may be null, in which
// case the part of a purchase that uses them is skipped or refused.
ferrox::Ref<BankIAPItemViewModel>
BankIAPItemViewModel::New(ObjectRef playInfo, IAPRefPtr iapRef, ObjectRef iapService,
                          ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                          ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                          ObjectRef audioManager, ObjectRef gameEvents) {
    if (!iapRef)
        ferrox::corlib::ThrowArgumentNull("iapRef");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<BankIAPItemViewModel> vm = ferrox::New<BankIAPItemViewModel>();
    // Both holders must exist from the start: ToggleExpand and Resume use them without a null
    // check.
    vm->_isExpanded = Holder<bool>::New(false);
    vm->_isFocused = Holder<bool>::New(false);
    vm->_playInfo = std::move(playInfo);
    vm->_iapRef = std::move(iapRef);
    vm->_iapService = std::move(iapService);
    vm->_messageDialog = std::move(messageDialog);
    vm->_enableScreen = std::move(enableScreen);
    vm->_audioManager = std::move(audioManager);
    vm->_gameEvents = std::move(gameEvents);
    // Reads the view model's own fields because the arguments were moved from above and are empty
    // by now. A pack without a store item has no bundle.
    if (vm->_iapRef->storeItemRef)
        vm->_bundle = BankIAPBundleViewModel::New(vm->_playInfo, vm->_iapRef->storeItemRef);
    return vm;
}

// The outcome itself is ignored. After success or failure the row signals, and its values are read
// again from the pack and the play rules.
void BankIAPItemViewModel::HandleIAPsValidated(bool) {
    SignalStuffThatChanged();
}

VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, name, ReadName)
VORN_BANK_CACHED(BankIAPItemViewModel, std::int32_t, goldAmount, ReadGoldAmount)
VORN_BANK_CACHED(BankIAPItemViewModel, std::int32_t, oldGoldAmount, ReadOldGoldAmount)
VORN_BANK_CACHED(BankIAPItemViewModel, std::int32_t, percentFree, ReadPercentFree)
VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, priceString, ReadPriceString)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, isOnSale, ReadIsOnSale)
VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, saleText, ReadDescription)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, hasBadge, ReadHasBadge)
VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, badgeText, ReadDescription)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, isValidated, ReadIsValidated)
VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, barsTextureName, ReadBarsTextureName)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, hasUpperBadge, ReadHasUpperBadge)
VORN_BANK_STATIC(BankIAPItemViewModel, ferrox::StringRef, upperBadgeText, ReadSaleText)
VORN_BANK_STATIC(BankIAPItemViewModel, bool, upperBadgeIsSale, ReadTrue)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, hasLowerBadge, ReadHasLowerBadge)
VORN_BANK_CACHED(BankIAPItemViewModel, ferrox::StringRef, lowerBadgeText, ReadLowerBadgeText)
VORN_BANK_CACHED(BankIAPItemViewModel, bool, lowerBadgeIsSale, ReadLowerBadgeIsSale)

ferrox::StringRef BankIAPItemViewModel::ReadName() {
    return OrEmpty(_iapRef->get_name());
}
// The amount in force, sale included, while ReadOldGoldAmount gives the regular one: for a sale
// from 500 to 650 the row offers 650 and 500 side by side.
std::int32_t BankIAPItemViewModel::ReadGoldAmount() {
    return PackGold(*_iapRef);
}
std::int32_t BankIAPItemViewModel::ReadOldGoldAmount() {
    return _iapRef->gainHC;
}
// moreFree counts only during a sale: a pack with moreFree 30 reads 30 on sale and 0 off sale.
std::int32_t BankIAPItemViewModel::ReadPercentFree() {
    return _iapRef->onSale ? _iapRef->moreFree : 0;
}
ferrox::StringRef BankIAPItemViewModel::ReadPriceString() {
    return OrEmpty(BankRules(_playInfo).GetIAPPriceString(_iapRef.Get()));
}
bool BankIAPItemViewModel::ReadIsOnSale() {
    return _iapRef->onSale;
}
ferrox::StringRef BankIAPItemViewModel::ReadDescription() {
    return OrEmpty(_iapRef->get_description());
}
bool BankIAPItemViewModel::ReadHasBadge() {
    return !Empty(_iapRef->badge);
}
bool BankIAPItemViewModel::ReadIsValidated() {
    return _iapRef->validated;
}
ferrox::StringRef BankIAPItemViewModel::ReadBarsTextureName() {
    return OrEmpty(_iapRef->icon);
}
// The upper badge appears only when a sale and a badge compete for the lower one. Sale and badge:
// sale above, badge below. Sale alone: sale below. Badge alone: badge below. Neither: no badge at
// all.
bool BankIAPItemViewModel::ReadHasUpperBadge() {
    return _iapRef->onSale && !Empty(_iapRef->badge);
}
ferrox::StringRef BankIAPItemViewModel::ReadSaleText() {
    return OrEmpty(Localization::Strings::GetString("IDS_SALE"));
}
bool BankIAPItemViewModel::ReadHasLowerBadge() {
    return _iapRef->onSale || !Empty(_iapRef->badge);
}
// The sale case comes first because it applies only to an empty badge; from there on the badge
// decides. A badge other than these two gives empty text, so a new badge needs a case here.
ferrox::StringRef BankIAPItemViewModel::ReadLowerBadgeText() {
    if (_iapRef->onSale && Empty(_iapRef->badge))
        return ReadSaleText();
    if (Is(_iapRef->badge, "Most Popular"))
        return OrEmpty(Localization::Strings::GetString("IDS_MOST_POPULAR"));
    if (Is(_iapRef->badge, "Best Value"))
        return OrEmpty(Localization::Strings::GetString("IDS_BEST_VALUE"));
    return ferrox::NewString("");
}
// Same condition as the first branch of ReadLowerBadgeText; change the two together, or the text
// and the style of the badge disagree.
bool BankIAPItemViewModel::ReadLowerBadgeIsSale() {
    return _iapRef->onSale && Empty(_iapRef->badge);
}

void BankIAPItemViewModel::ToggleExpand() {
    _isExpanded->set_value(!_isExpanded->get_value());
}

// Checks everything that would leave the purchase unanswered, then blocks the screen, marks the
// row as running and calls the service. OnComplete, OnCancelled or OnFailed later undoes the block
// and the mark.
void BankIAPItemViewModel::ClickPurchase() {
    auto* service = dynamic_cast<Services::IAPService*>(_iapService.Get());
    // The service starts a purchase, and answers it, only when opened and given a product: a
    // block taken otherwise would have no answer to release it.
    if (!service || service->GetState() != Services::IAPService::State::OPENED) {
        Warn("the store is not open: '" + ferrox::ToUtf8(OrEmpty(_iapRef->id).Get()) +
             "' is not bought");
        return;
    }
    if (Empty(_iapRef->productId)) {
        Warn("the pack '" + ferrox::ToUtf8(OrEmpty(_iapRef->id).Get()) + "' names no product");
        return;
    }
    // The mark belongs to this row, so a second click on the same pack is dropped until the first
    // is answered.
    if (_purchaseRunning) {
        Warn("a purchase of this pack is running");
        return;
    }
    const ferrox::Ref<BankIAPItemViewModel> self(this);
    // `_screenBlocked` records that this row took the block, so that ReleaseScreen gives back only
    // a block taken here.
    if (_enableScreen) {
        _enableScreen->Invoke(false);
        _screenBlocked = true;
    }
    // Set before BuyIAP because the service may answer inside the call. Set afterwards, it would
    // overwrite the reset made by the answer, and the row would refuse further clicks.
    _purchaseRunning = true;
    // The count tells whether BuyIAP started anything. From 1 to 2, a purchase runs and the row
    // waits. Still 1 with the mark set, nothing started, and the block is undone at once. If the
    // answer came during the call, the mark is already off and the count is not consulted.
    const std::int32_t before = service->ActiveTransactionCount();
    service->BuyIAP(_iapRef, System::Action<>::Create<&BankIAPItemViewModel::OnComplete>(self),
                    System::Action<>::Create<&BankIAPItemViewModel::OnCancelled>(self),
                    Services::IAPFailedHandler::Create<&BankIAPItemViewModel::OnFailed>(self));
    // Nothing started (and nothing answered yet): nothing will release the block.
    if (_purchaseRunning && service->ActiveTransactionCount() <= before) {
        Warn("the purchase of '" + ferrox::ToUtf8(OrEmpty(_iapRef->id).Get()) + "' did not start");
        _purchaseRunning = false;
        ReleaseScreen();
        return;
    }
    // Reached only when the purchase started or was answered during the call, so refused clicks
    // are not reported.
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(_gameEvents.Get()))
        Analytics::Raise(events->OnIAPPurchaseClicked, _iapRef);
}

// May be called any number of times: after the first call the flag is off and the rest do nothing.
// The flag is cleared before the command runs, so a call made from within it does not release
// twice.
void BankIAPItemViewModel::ReleaseScreen() {
    if (!_screenBlocked)
        return;
    _screenBlocked = false;
    if (_enableScreen)
        _enableScreen->Invoke(true);
}

void BankIAPItemViewModel::OnComplete() {
    _purchaseRunning = false;
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
        audio->PlaySound(ferrox::NewString("IAPPurchase"));
    ReleaseScreen();
}

// The mark and the block go before the dialog is shown, as the player must be able to dismiss it.
// The empty action means nothing further happens on dismissal.
void BankIAPItemViewModel::OnCancelled() {
    _purchaseRunning = false;
    ReleaseScreen();
    if (_messageDialog)
        _messageDialog->Invoke(Localization::Strings::GetString("IDS_CANCELLED"),
                               Localization::Strings::GetString("IDS_PURCHASE_CANCELLED"),
                               System::Action<>::Static([] {}));
}

// The code goes into the caption: with "Error" as the localized word and code 7 it reads "Error:
// 7". The service's own text is unnamed here and is not shown to the player.
void BankIAPItemViewModel::OnFailed(std::int32_t code, ferrox::StringRef) {
    _purchaseRunning = false;
    ReleaseScreen();
    if (!_messageDialog)
        return;
    const std::string caption =
        ferrox::ToUtf8(OrEmpty(Localization::Strings::GetString("IDS_ERROR")).Get()) + ": " +
        std::to_string(code);
    _messageDialog->Invoke(ferrox::NewString(caption.c_str()),
                           Localization::Strings::GetString("IDS_IAP_FAILED"),
                           System::Action<>::Static([] {}));
}

// Prepares a kept row for another opening: the expansion and focus of the last one are cleared
// before the base class resumes it. A row that is not suspended is left alone, so its state
// survives a stray call.
void BankIAPItemViewModel::Resume() {
    if (!IsSuspended())
        return;
    // Holds the row through the two value changes, in case something reacting to them drops the
    // last other reference.
    ferrox::Ref<BankIAPItemViewModel> keep(this);
    _isExpanded->set_value(false);
    _isFocused->set_value(false);
    IBankIAPItemViewModel::Resume();
}

// An answer that arrives after this finds `_screenBlocked` off, so it does not release a block
// taken by someone else. The bundle belongs to the row and is destroyed with it.
void BankIAPItemViewModel::OnDestroyed() {
    // A purchase still running when the bank closes leaves no block behind.
    ReleaseScreen();
    if (_bundle)
        _bundle->Destroy();
    IBankIAPItemViewModel::OnDestroyed();
}

// --- the bank

FERROX_DESCRIBE(BankViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BANKVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleSomeStateChanged);
    FERROX_METHOD(builder, HandleIAPsValidationSuccess);
    FERROX_METHOD(builder, HandleIAPsValidationFailed);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ReadGold);
    FERROX_METHOD(builder, ReadPacks);
    FERROX_METHOD(builder, MakeRow);
    FERROX_METHOD(builder, DestroyRow);
    FERROX_METHOD(builder, SamePack);
}

// Both checks come before the object is made, so a refused call leaves no subscription and raises
// no analytics event.
ferrox::Ref<BankViewModel>
BankViewModel::New(ObjectRef playInfo, ferrox::Ref<System::Action<>> onClose,
                   ferrox::Ref<BankItemViewModelFactory> factory, std::int32_t goldRequired,
                   ferrox::Ref<System::Action<>> showHelp, ObjectRef gameEvents) {
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<BankViewModel> vm = ferrox::New<BankViewModel>();
    vm->_itemViewModelFactory = std::move(factory);
    vm->_playInfo = std::move(playInfo);
    vm->_onClose = std::move(onClose);
    // Rows that hear the validation result: MakeRow adds to this list, DestroyRow removes from it,
    // and RaiseValidated walks it.
    vm->_onIAPsValidated = RowList::New();
    vm->_goldRequired = goldRequired;
    vm->_showHelp = std::move(showHelp);
    vm->_gameEvents = std::move(gameEvents);
    // Subscribed once the fields are set, since a signal can lead straight to a read of the play
    // rules. OnDestroyed removes the subscription.
    BankRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&BankViewModel::HandleSomeStateChanged>(vm));
    // The feature started here is ended by OnCurrentFeatureEnded in OnDestroyed; keep the two
    // paired.
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(vm->_gameEvents.Get())) {
        Analytics::Raise(events->OnAddCurrencyButtonClicked, Analytics::IAPOrigin::STORE);
        Analytics::Raise(events->OnFeatureStarted, Analytics::GameFeature::IAP_Shop);
    }
    return vm;
}

void BankViewModel::OnDestroying() {
    // The rows leaving from now on leave because the bank closes.
    _closing = true;
    IBankViewModel::OnDestroying();
}

void BankViewModel::OnDestroyed() {
    if (auto* events = dynamic_cast<Analytics::GameEvents*>(_gameEvents.Get()))
        Analytics::Raise(events->OnCurrentFeatureEnded);
    // The action is built anew, not stored, so the removal relies on actions comparing by object
    // and method.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&BankViewModel::HandleSomeStateChanged>(
                ferrox::Ref<BankViewModel>(this)));
    IBankViewModel::OnDestroyed();
}

void BankViewModel::HandleSomeStateChanged() {
    SignalStuffThatChanged();
}

std::int32_t BankViewModel::ReadGold() {
    return BankRules(_playInfo).GetPlayerHC();
}

VORN_BANK_CACHED(BankViewModel, std::int32_t, goldAmount, ReadGold)

ferrox::Ref<PackList> BankViewModel::ReadPacks() {
    // Null packs are left out: MakeRow reads the pack's gold without checking it.
    ferrox::Ref<PackList> list = PackList::New();
    for (const IAPRefPtr& pack : BankRules(_playInfo).GetIAPs())
        if (pack)
            list->Add(pack);
    return list;
}

// Factory of the row collection. It takes a kept row or makes a new one, enters it for validation
// results, and then moves the focus while the needed gold is not yet covered.
BankItemViewModelRef BankViewModel::MakeRow(IAPRefPtr pack) {
    BankItemViewModelRef row;
    // The store is asked for a row of this very pack object, not of an equal one. The lambda
    // captures nothing and is turned into a plain function pointer, so the wanted pack reaches it
    // as an argument.
    if (_keptRows && pack)
        row = _keptRows->TakeAs<BankIAPItemViewModel>(
            ObjectRef(pack.Get()), +[](System::Object* kept, System::Object* wanted) {
                // A pack that has since gained a bundle needs a row made for it.
                return kept == wanted && !static_cast<Items::IAPRef*>(wanted)->storeItemRef;
            });
    // A new row is lent to the store under its pack, but only if it is a BankIAPItemViewModel, the
    // type that TakeAs asks for. A factory that returns null raises an error, as the row is used
    // right below.
    if (!row) {
        row = _itemViewModelFactory->Invoke(pack);
        if (!row)
            ferrox::RaiseNullReference();
        if (_keptRows)
            if (auto* made = dynamic_cast<BankIAPItemViewModel*>(row.Get()))
                _keptRows->Lend(ObjectRef(pack.Get()), ferrox::Ref<BankIAPItemViewModel>(made));
    }
    // Done for reused rows as well and before the early return below, or those rows would miss
    // validation results.
    _onIAPsValidated->Add(row);
    // Zero means no focus is wanted, or that it has been settled. With 600 needed and packs of
    // 100, 500, 1200 and 2500 in that order, the focus moves over the first three, 1200 sets the
    // need to 0, and 2500 returns here. If no pack gives more than 600, the last row keeps the
    // focus.
    if (_goldRequired == 0)
        return row;
    if (_lastViewModel)
        _lastViewModel->isFocused()->set_value(false);
    // The comparison is strict: with 600 needed, a pack of exactly 600 passes the focus on to the
    // next one.
    if (PackGold(*pack) > _goldRequired)
        _goldRequired = 0;
    _lastViewModel = row;
    row->isFocused()->set_value(true);
    return row;
}

// Remover of the row collection. The row is first dropped from the validation list and from the
// focus, so that neither refers to a row that is kept or destroyed.
void BankViewModel::DestroyRow(BankItemViewModelRef row) {
    if (!row)
        return;
    _onIAPsValidated->Remove(row);
    if (_lastViewModel.Get() == row.Get())
        _lastViewModel = nullptr;
    if (_keptRows) {
        if (auto* plain = dynamic_cast<BankIAPItemViewModel*>(row.Get())) {
            const ferrox::Ref<BankIAPItemViewModel> kept(plain);
            // A row is kept only when the bank closes, the row allows it and the store accepts it;
            // Keep is not tried unless the first two hold. A row leaving an open bank is
            // destroyed.
            if (_closing && plain->CanBeKept() && _keptRows->Keep(kept))
                return;
            // Before the row is destroyed the store lets go of it, so it cannot be handed out
            // again later.
            _keptRows->Forget(plain);
        }
    }
    row->Destroy();
}

ferrox::Ref<BankItemCollection> BankViewModel::items() {
    using Self = BankViewModel;
    const ferrox::Ref<Self> self(this);
    // All but the comparer are bound to this view model, since making and removing rows changes
    // its validation list, its focus and the kept rows.
    ferrox::Ref<BankItemCollection> rows = CacheCollection<IAPRefPtr, BankItemViewModelRef>(
        BankItemCollection::Query::Create<&Self::ReadPacks>(self),
        BankItemCollection::Comparer::Static(&Self::SamePack),
        BankItemCollection::Factory::Create<&Self::MakeRow>(self),
        BankItemCollection::Remover::Create<&Self::DestroyRow>(self));
    // The list has taken the kept rows of the packs it shows: the others are of packs gone.
    if (_keptRows && !_keptTaken) {
        // Runs once for each view model. Repeated by a later call of items(), it could drop rows
        // that were put into the store since.
        _keptTaken = true;
        _keptRows->DropKept();
    }
    return rows;
}

void BankViewModel::RaiseValidated(bool succeeded) {
    // A copy: a row may leave the list while it reads its values again.
    std::vector<BankItemViewModelRef> rows;
    for (std::int32_t i = 0; i < _onIAPsValidated->get_Count(); ++i)
        rows.push_back(_onIAPsValidated->get_Item(i));
    // The copied references also keep a row alive if it leaves the list during its own call.
    for (const BankItemViewModelRef& row : rows)
        row->HandleIAPsValidated(succeeded);
}

void BankViewModel::HandleIAPsValidationSuccess() {
    RaiseValidated(true);
}

void BankViewModel::HandleIAPsValidationFailed() {
    RaiseValidated(false);
}

// Only passes the request on; the view model does not destroy itself here. A null action makes
// this a no-op, and the same holds for ShowHelp.
void BankViewModel::Close() {
    if (_onClose)
        _onClose->Invoke();
}

void BankViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

#undef VORN_BANK_CACHED
#undef VORN_BANK_STATIC

// Abstract classes come first, so each concrete view model is registered after the interface it
// implements. A new class needs a line here as well as its description above.
void RegisterBankViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBankItemViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<IBankIAPBundleItemViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<IBankIAPBundleViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<IBankIAPItemViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<IBankViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<BankItemViewModelFactory>(image, kBankNamespace);
    ferrox::RegisterClass<BankIAPBundleItemViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<BankIAPBundleViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<BankIAPItemViewModel>(image, kBankNamespace);
    ferrox::RegisterClass<BankViewModel>(image, kBankNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
