// The bank, the store's gold tab: one row per gold pack the player may buy with real money (its
// gold, store price, sale and bonus, badges and the bundle it carries), bought through the
// purchase service. The screen is blocked only while a purchase the service started runs, and
// every way the purchase ends releases that block.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
// Named here just in refs and in PackGold's parameter, so a declaration is enough. A file that
// reads a member of one of these types must include its definition itself.
class IAPRef;
class ItemRef;
class StoreItemRef;
class StoreItemBundleRef;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Items

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

// The enclosing C++ namespace written with dots. RegisterBankViewClasses registers the view
// classes under it, so renaming the namespace means changing this text too.
inline constexpr const char* kBankNamespace = "Vorn.Tarnwick.UIIoC.Game.Bank";

// The read side of a value, which a view binds to. A ref to a Holder converts to it, as quantity()
// and isExpanded() do in the implementations.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
// Stores a value itself, unlike a value worked out by one of the Read methods. Handing out the
// Holder and not a Readable, as isFocused() does, lets the caller write it too.
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;
using IAPRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::IAPRef>;
using ItemRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::ItemRef>;
using StoreItemRefPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemRef>;
using BundleEntryPtr = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemBundleRef>;

// --- interfaces

class IBankItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBankItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBankItemViewModel() = default;
    // Two-way; false at first.
    virtual ferrox::Ref<Holder<bool>> isFocused() = 0;
    // After a validation (true: it succeeded): the row reads its values again.
    virtual void HandleIAPsValidated(bool succeeded) = 0;
};

// One line of a bundle's content. BankIAPBundleItemView shows name and quantity together in one
// label, and the row's collapsed summary builds the same text, so both come from here.
class IBankIAPBundleItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBankIAPBundleItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBankIAPBundleItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    // The texture name with its folder, because the entry view binds it with an empty prefix.
    virtual Readable<ferrox::StringRef> iconTexture() = 0;
    virtual Readable<std::int32_t> quantity() = 0;
};

using BundleItemViewModelRef = ferrox::Ref<IBankIAPBundleItemViewModel>;
using BundleItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<BundleEntryPtr, BundleItemViewModelRef>;

// What a pack brings besides its gold, as a list of entries. A row has one or none, settled when
// the view wires itself, because bundle() is a plain ref and not a bindable value.
class IBankIAPBundleViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBankIAPBundleViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBankIAPBundleViewModel() = default;
    // Must not be null: the row view asks for its count and binds to it without a check. The count
    // also sets the height of the expanded row.
    virtual ferrox::Ref<BundleItemCollection> bundleItems() = 0;
    virtual Readable<std::int32_t> totalHCPrice() = 0;
};

// The row as BankIAPItemView binds it. BankView::CreateItemView casts each item of the list to
// this type and raises a null reference when the cast fails, so a BankItemViewModelFactory whose
// rows reach that view must return this type, not just an IBankItemViewModel.
class IBankIAPItemViewModel : public IBankItemViewModel {
    FERROX_CLASS(IBankIAPItemViewModel, IBankItemViewModel)
public:
    IBankIAPItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<std::int32_t> goldAmount() = 0;
    virtual Readable<std::int32_t> oldGoldAmount() = 0;
    // A whole percentage: 20 is shown as "+20%", while 0 or less hides the group around it.
    virtual Readable<std::int32_t> percentFree() = 0;
    virtual Readable<ferrox::StringRef> priceString() = 0;
    virtual Readable<bool> isOnSale() = 0;
    virtual Readable<ferrox::StringRef> saleText() = 0;
    virtual Readable<bool> hasBadge() = 0;
    virtual Readable<ferrox::StringRef> badgeText() = 0;
    // While false, the row shows its loading group and hides its content and button groups, so the
    // row's values stay out of sight until validation.
    virtual Readable<bool> isValidated() = 0;
    // Null when the pack carries no bundle.
    virtual ferrox::Ref<IBankIAPBundleViewModel> bundle() = 0;
    // Followed by the row view just for a pack with a bundle; a plain row has one fixed height.
    virtual Readable<bool> isExpanded() = 0;
    // The name without its folder: the view passes "Store/" as the prefix when it binds the
    // texture.
    virtual Readable<ferrox::StringRef> barsTextureName() = 0;
    virtual Readable<bool> hasUpperBadge() = 0;
    virtual Readable<ferrox::StringRef> upperBadgeText() = 0;
    // Chooses the badge's colour: true shows the red widget, false the purple one.
    virtual Readable<bool> upperBadgeIsSale() = 0;
    virtual Readable<bool> hasLowerBadge() = 0;
    virtual Readable<ferrox::StringRef> lowerBadgeText() = 0;
    virtual Readable<bool> lowerBadgeIsSale() = 0;
    // Bound straight to the buy button, with no check in the view, so the tests for whether a
    // purchase may start belong in the implementation.
    virtual void ClickPurchase() = 0;
    virtual void ToggleExpand() = 0;
};

using BankItemViewModelRef = ferrox::Ref<IBankItemViewModel>;
using BankItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<IAPRefPtr, BankItemViewModelRef>;

// The screen behind BankView. The view takes goldAmount() and items() once while wiring itself and
// then follows their changes, so an implementation has to change what they hold and not swap them
// for new ones.
class IBankViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBankViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBankViewModel() = default;
    virtual Readable<std::int32_t> goldAmount() = 0;
    // One row view model per pack. BankView makes a widget row for each item and looks at the
    // item's isFocused() at that moment to choose where to scroll.
    virtual ferrox::Ref<BankItemCollection> items() = 0;
    virtual void HandleIAPsValidationSuccess() = 0;
    virtual void HandleIAPsValidationFailed() = 0;
    virtual void ClickVideo() = 0;
    virtual void ClickGetMore() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// The row view model of one pack.
VORN_SHELL_DELEGATE(BankItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Bank::BankItemViewModelRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Bank::IAPRefPtr)

// --- implementations

#define VORN_BANKIAPBUNDLEITEMVIEWMODEL_FIELDS(F)                                                  \
    F(::Vorn::Tarnwick::UIIoC::Game::Bank::ItemRefPtr, _item, ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::Holder<std::int32_t>>, _quantity,           \
      ferrox::kFieldPrivate)

class BankIAPBundleItemViewModel final : public IBankIAPBundleItemViewModel {
    FERROX_CLASS(BankIAPBundleItemViewModel, IBankIAPBundleItemViewModel)
public:
    VORN_BANKIAPBUNDLEITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BankIAPBundleItemViewModel() = default;
    // The quantity goes into a Holder as the entry's own value, while the name, description and
    // icon come from the item.
    static ferrox::Ref<BankIAPBundleItemViewModel> New(ItemRefPtr item, std::int32_t quantity);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> iconTexture() override;
    Readable<std::int32_t> quantity() override { return _quantity; }

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    // "Gear/" and the icon for a gear, else empty.
    ferrox::StringRef ReadIconTexture();
};

#define VORN_BANKIAPBUNDLEVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Bank::StoreItemRefPtr, _bundleRef, ferrox::kFieldPrivate)

class BankIAPBundleViewModel final : public IBankIAPBundleViewModel {
    FERROX_CLASS(BankIAPBundleViewModel, IBankIAPBundleViewModel)
public:
    VORN_BANKIAPBUNDLEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BankIAPBundleViewModel() = default;
    static ferrox::Ref<BankIAPBundleViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                   StoreItemRefPtr bundleRef);

    ferrox::Ref<BundleItemCollection> bundleItems() override;
    Readable<std::int32_t> totalHCPrice() override;

    // The source of bundleItems(): MakeEntry, DestroyEntry and SameEntry have the shapes a
    // DelegateCollection needs to turn this list into view models and to match old entries with
    // new ones.
    ferrox::Ref<System::Collections::Generic::List<BundleEntryPtr>> ReadEntries();
    // Static, since an entry carries what its view model needs; a callback to it therefore holds
    // no ref back to this bundle.
    static BundleItemViewModelRef MakeEntry(BundleEntryPtr entry);
    static void DestroyEntry(BundleItemViewModelRef entry);
    // Compares the two refs, not the items or quantities behind them: an entry replaced by another
    // object with the same content counts as a different one.
    static bool SameEntry(BundleEntryPtr a, BundleEntryPtr b) { return a == b; }
    static std::int32_t ReadZero() { return 0; }
};

// A null _bundle marks a plain row, which CanBeKept relies on. Blocking the screen and running a
// purchase are tracked by two flags, so code that changes one must consider the other. The
// services are held as plain objects, so their own members are reached through a cast.
#define VORN_BANKIAPITEMVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::IBankIAPBundleViewModel>, _bundle,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::Holder<bool>>, _isExpanded,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::Holder<bool>>, _isFocused,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Bank::IAPRefPtr, _iapRef, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<System::Object>, _iapService, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(bool, _screenBlocked, ferrox::kFieldPrivate)                                                 \
    F(bool, _purchaseRunning, ferrox::kFieldPrivate)

// One pack's row and the purchase started from it. ClickPurchase starts it and OnComplete,
// OnCancelled or OnFailed answers; in between CanBeKept is false, so the row is not put away for
// reuse with an answer still to come.
class BankIAPItemViewModel final : public IBankIAPItemViewModel {
    FERROX_CLASS(BankIAPItemViewModel, IBankIAPItemViewModel)
public:
    VORN_BANKIAPITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BankIAPItemViewModel() = default;
    // playInfo: the play rules; iapRef required; iapService: the purchase service (null: no
    // purchase starts); audioManager: an IAudioManager; gameEvents may be null.
    static ferrox::Ref<BankIAPItemViewModel>
    New(ferrox::Ref<System::Object> playInfo, IAPRefPtr iapRef,
        ferrox::Ref<System::Object> iapService,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> gameEvents);

    ferrox::Ref<Holder<bool>> isFocused() override { return _isFocused; }
    void HandleIAPsValidated(bool succeeded) override;
    Readable<ferrox::StringRef> name() override;
    Readable<std::int32_t> goldAmount() override;
    Readable<std::int32_t> oldGoldAmount() override;
    Readable<std::int32_t> percentFree() override;
    Readable<ferrox::StringRef> priceString() override;
    Readable<bool> isOnSale() override;
    Readable<ferrox::StringRef> saleText() override;
    Readable<bool> hasBadge() override;
    Readable<ferrox::StringRef> badgeText() override;
    Readable<bool> isValidated() override;
    ferrox::Ref<IBankIAPBundleViewModel> bundle() override { return _bundle; }
    // Handed out as a Readable: outside code changes it through ToggleExpand.
    Readable<bool> isExpanded() override { return _isExpanded; }
    Readable<ferrox::StringRef> barsTextureName() override;
    Readable<bool> hasUpperBadge() override;
    Readable<ferrox::StringRef> upperBadgeText() override;
    Readable<bool> upperBadgeIsSale() override;
    Readable<bool> hasLowerBadge() override;
    Readable<ferrox::StringRef> lowerBadgeText() override;
    Readable<bool> lowerBadgeIsSale() override;
    // Blocks the screen and starts the purchase, only when the service can start it (opened,
    // the pack names a product); otherwise logs and sends nothing.
    void ClickPurchase() override;
    void ToggleExpand() override;

    // The purchase service's answers.
    void OnComplete();
    void OnCancelled();
    void OnFailed(std::int32_t code, ferrox::StringRef message);

    ferrox::StringRef ReadName();
    std::int32_t ReadGoldAmount();
    std::int32_t ReadOldGoldAmount();
    std::int32_t ReadPercentFree();
    ferrox::StringRef ReadPriceString();
    bool ReadIsOnSale();
    ferrox::StringRef ReadDescription();
    bool ReadHasBadge();
    bool ReadIsValidated();
    ferrox::StringRef ReadBarsTextureName();
    bool ReadHasUpperBadge();
    static ferrox::StringRef ReadSaleText();
    static bool ReadTrue() { return true; }
    bool ReadHasLowerBadge();
    ferrox::StringRef ReadLowerBadgeText();
    bool ReadLowerBadgeIsSale();

    // Whether the row may be kept between the bank's openings: a plain pack (no bundle) with no
    // purchase running.
    bool CanBeKept() const { return !_bundle && !_purchaseRunning; }
    // Taken again: collapsed and unfocused, as a new row starts, and what changed signalled.
    void Resume() override;

protected:
    void OnDestroyed() override;

private:
    void ReleaseScreen();
};

// _goldRequired decides the focus as the rows are made: with 300 required and packs of 100, 250
// and 600 in that order, the 600 row is focused; with 900 required none brings more, so the last
// row is.
#define VORN_BANKVIEWMODEL_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Bank::BankItemViewModelRef, _lastViewModel,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::BankItemViewModelFactory>,                  \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ::Vorn::Tarnwick::UIIoC::Game::Bank::BankItemViewModelRef>>,                             \
      _onIAPsValidated, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _goldRequired, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::KeptViewModels>, _keptRows,         \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _closing, ferrox::kFieldPrivate)                                                       \
    F(bool, _keptTaken, ferrox::kFieldPrivate)

// Order matters: KeepRowsIn has to be called before the rows are first made, since MakeRow can
// take rows just from a keeper it already has. A row that leaves the list while the bank stays
// open is destroyed even with a keeper set, because DestroyRow keeps rows just for a closing bank.
class BankViewModel final : public IBankViewModel {
    FERROX_CLASS(BankViewModel, IBankViewModel)
public:
    VORN_BANKVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BankViewModel() = default;
    // playInfo: the play rules; factory required; goldRequired above 0 focuses the first pack
    // that brings more gold (else the last); gameEvents may be null.
    static ferrox::Ref<BankViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Action<>> onClose,
        ferrox::Ref<BankItemViewModelFactory> factory, std::int32_t goldRequired,
        ferrox::Ref<System::Action<>> showHelp, ferrox::Ref<System::Object> gameEvents);

    Readable<std::int32_t> goldAmount() override;
    ferrox::Ref<BankItemCollection> items() override;
    void HandleIAPsValidationSuccess() override;
    void HandleIAPsValidationFailed() override;
    void ClickVideo() override {}
    void ClickGetMore() override {}
    void Close() override;
    void ShowHelp() override;

    void HandleSomeStateChanged();
    std::int32_t ReadGold();
    ferrox::Ref<System::Collections::Generic::List<IAPRefPtr>> ReadPacks();
    // The plain packs' rows shown when the bank closes are kept in `keeper` and taken again by
    // the next bank for the same packs (null: rows are made and destroyed).
    void KeepRowsIn(ferrox::Ref<UIIoC::Common::ViewModels::KeptViewModels> keeper) {
        // Stores the keeper and does nothing else: rows already made stay as they are. Passing
        // null turns keeping off from then on.
        _keptRows = std::move(keeper);
    }
    // The kept row of the pack, or a new one; focused by the gold required.
    BankItemViewModelRef MakeRow(IAPRefPtr pack);
    // A row leaving the list: kept when the bank closes, has a keeper and the row may be kept,
    // else destroyed.
    void DestroyRow(BankItemViewModelRef row);
    // Compares refs, so the same pack object in a refreshed list still counts as the same pack,
    // while an equal pack that arrives as a new object counts as another.
    static bool SamePack(IAPRefPtr a, IAPRefPtr b) { return a == b; }

protected:
    void OnDestroying() override;
    void OnDestroyed() override;

private:
    void RaiseValidated(bool succeeded);
};

// The gold a pack brings: its sale gold when on sale with some, else its gold.
std::int32_t PackGold(const Tarnwick::Game::Model::Reference::Items::IAPRef& pack);

void RegisterBankViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
