// The bundle offer panel: a compact view of a store bundle with its price block, a buy button
// and two rows of entries (the bundle's agents, then its other items) drawn with the mystery box
// tiles. Like the dialog it buys the bundle, or uses it when the player already holds one.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxTiles.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>
#include <string>

namespace ferrox {
// Declared without its header, because this file only takes a reference to it in
// RegisterBundleOfferPanelClasses.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

// The interfaces return this reading type, while the classes behind them keep a ValueHolder in
// their fields, so a caller of the interface gets the value without being handed the holder
// itself.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using IPricedViewModel = Store::MysteryBoxStore::IPricedViewModel;
using BundleRecordRef = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemBundleRef>;
using BundleRecordList = System::Collections::Generic::List<BundleRecordRef>;

// --- entries: an agent tile and an item tile of the mystery box dialog

class IBundleAgentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleAgentItemViewModel() = default;
    // The tile sits one step down, inside an observable value: a reader goes agent()->get_value()
    // to the mystery box tile and takes the name or the owned count from there.
    virtual Readable<ferrox::Ref<MysteryBoxDialog::IMysteryBoxAgentItemViewModel>> agent() = 0;
};

// A field list in macro form: F is applied to type, name and access flag, and the class expands it
// below with FERROX_DECLARE_FIELD. The type is spelled from the global namespace, so it names the
// same class wherever the list is expanded. A new field belongs in this list rather than in the
// class body.
#define VORN_BUNDLEAGENTITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                    \
                          IMysteryBoxAgentItemViewModel>>>,                                        \
      _agent, ferrox::kFieldPrivate)

class BundleAgentItemViewModel final : public IBundleAgentItemViewModel {
    FERROX_CLASS(BundleAgentItemViewModel, IBundleAgentItemViewModel)
public:
    VORN_BUNDLEAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleAgentItemViewModel() = default;
    // The entry owns the tile: destroying the entry destroys the tile.
    static ferrox::Ref<BundleAgentItemViewModel>
    New(ferrox::Ref<MysteryBoxDialog::IMysteryBoxAgentItemViewModel> tile);
    Readable<ferrox::Ref<MysteryBoxDialog::IMysteryBoxAgentItemViewModel>> agent() override;

protected:
    // Passes the entry's destruction on to the tile it was made with. For a panel with two agents
    // and three other items this accounts for five tiles destroyed along with their five entries.
    void OnDestroyed() override;
};

class IBundleCommonItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleCommonItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleCommonItemViewModel() = default;
    // Unlike an agent tile, which shows how many copies the player owns, this tile shows the
    // quantity from the bundle's content record: a record with quantity 3 gives a tile with count
    // 3.
    virtual Readable<ferrox::Ref<MysteryBoxDialog::IMysteryBoxCommonItemViewModel>> item() = 0;
};

// The same list form as for the agent entry, with a holder for the other kind of tile. The two
// entries share no common base beyond BaseViewModel, so a change to one has to be made in the
// other too.
#define VORN_BUNDLECOMMONITEMVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                    \
                          IMysteryBoxCommonItemViewModel>>>,                                       \
      _item, ferrox::kFieldPrivate)

class BundleCommonItemViewModel final : public IBundleCommonItemViewModel {
    FERROX_CLASS(BundleCommonItemViewModel, IBundleCommonItemViewModel)
public:
    VORN_BUNDLECOMMONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleCommonItemViewModel() = default;
    // The entry owns the tile: destroying the entry destroys the tile.
    static ferrox::Ref<BundleCommonItemViewModel>
    New(ferrox::Ref<MysteryBoxDialog::IMysteryBoxCommonItemViewModel> tile);
    Readable<ferrox::Ref<MysteryBoxDialog::IMysteryBoxCommonItemViewModel>> item() override;

protected:
    // Destroys the tile with the entry, as the agent entry does.
    void OnDestroyed() override;
};

// --- the panel

using BundleAgentItems =
    UIIoC::Common::ViewModels::DelegateCollection<BundleRecordRef,
                                                  ferrox::Ref<IBundleAgentItemViewModel>>;
using BundleCommonItems =
    UIIoC::Common::ViewModels::DelegateCollection<BundleRecordRef,
                                                  ferrox::Ref<IBundleCommonItemViewModel>>;

// What BundleView binds to. The held count is not part of this interface: a view cannot tell
// whether a click will buy or use the bundle, and the choice stays inside ClickPurchase.
class IBundleViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleViewModel() = default;
    virtual Readable<ferrox::StringRef> bundleName() = 0;
    virtual Readable<ferrox::StringRef> bundleDescription() = 0;
    // The price block carries the sale flag, the current price and the regular price. A bundle
    // with a regular price of 90 and an active sale price of 60 reports 60 as current and 90 as
    // common.
    virtual Readable<ferrox::Ref<IPricedViewModel>> price() = 0;
    // Built from content records of type BundleRecordRef, one entry per agent record, in the order
    // of the records. A bundle without content records gives an empty collection, not a null one.
    virtual ferrox::Ref<BundleAgentItems> bundleAgentItems() = 0;
    // The counterpart for the records that name something other than an agent, such as gear, a
    // recombinator or a refill, again in record order.
    virtual ferrox::Ref<BundleCommonItems> bundleCommonItems() = 0;
    virtual void ClickPurchase() = 0;
    virtual void Close() = 0;
};

// _playInfo, _orders and _spendDialog are held as plain System::Object, so the compiler does not
// check what New is given for them; the comment at New names the expected classes.
// _resourcesChanged keeps the subscribed delegate in a field, so the same object is at hand when
// listening ends.
#define VORN_BUNDLEVIEWMODEL_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IPricedViewModel>>>,  \
      _price, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, _bundleRef,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _spendDialog, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleAgentItemViewModelFactory>,   \
      _agentItemFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleCommonItemViewModelFactory>,  \
      _commonItemFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<System::Action<>>, _resourcesChanged, ferrox::kFieldPrivate)

class BundleViewModel final : public IBundleViewModel {
    FERROX_CLASS(BundleViewModel, IBundleViewModel)
public:
    VORN_BUNDLEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleViewModel() = default;
    // playInfo: the PlayRules; orders: the IPlayOrders; spendDialog: the SpendGoldDialogCommand;
    // bundle and both factories required (ArgumentNullException otherwise); onClose may be
    // null. Listens to the player's resources until destroyed.
    static ferrox::Ref<BundleViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
        ferrox::Ref<BundleAgentItemViewModelFactory> agentItemFactory,
        ferrox::Ref<BundleCommonItemViewModelFactory> commonItemFactory,
        ferrox::Ref<System::Object> spendDialog,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef> bundle,
        ferrox::Ref<System::Action<>> onClose);

    Readable<ferrox::StringRef> bundleName() override;
    Readable<ferrox::StringRef> bundleDescription() override;
    Readable<ferrox::Ref<IPricedViewModel>> price() override;
    ferrox::Ref<BundleAgentItems> bundleAgentItems() override;
    // Together with bundleAgentItems this covers the content records without overlap: five records
    // naming two agents and three other items give rows of two and three.
    ferrox::Ref<BundleCommonItems> bundleCommonItems() override;
    // Held: uses the bundle. Else the price check at the current price; once paid: buys, then
    // closes.
    void ClickPurchase() override;
    // Runs the onClose action given to New, the same one that runs after a purchase. Using a held
    // bundle does not come through here, so the panel stays open then.
    void Close() override;
    // How many of the bundle item the player holds (re-read after each resource change).
    Readable<std::int32_t> amount();

    ferrox::StringRef ReadBundleName();
    ferrox::StringRef ReadBundleDescription();
    // The count behind amount(). It decides the branch in ClickPurchase: from 1 upwards the bundle
    // is used, at 0 the price check is asked.
    std::int32_t ReadAmount();
    // Picks the content records whose item is an agent. Its result type matches the source type of
    // BundleAgentItems, and MakeAgentItem turns a record from this list into an entry.
    ferrox::Ref<BundleRecordList> ReadAgentRecords();
    // Takes the records that ReadAgentRecords leaves out, for MakeCommonItem. A new kind of item
    // in a bundle therefore lands in this row.
    ferrox::Ref<BundleRecordList> ReadCommonRecords();
    // Wraps a mystery box agent tile in an entry. The record's quantity does not reach the tile,
    // which shows the copies owned.
    ferrox::Ref<IBundleAgentItemViewModel> MakeAgentItem(BundleRecordRef record);
    // Wraps a common item tile made with the record's quantity.
    ferrox::Ref<IBundleCommonItemViewModel> MakeCommonItem(BundleRecordRef record);
    // Makes the held count fresh again. A bundle put into the inventory while the panel is open is
    // noticed when the resource signal arrives; until then a click still goes by the old count.
    void HandleResourcesChanged();
    // The accept action of the price check.
    void Buy();

protected:
    // Stops listening to the resources and destroys the price block and both rows of entries.
    // Without the first step a later gain of money would call into a destroyed view model.
    void OnDestroyed() override;
};

// --- a sprite-and-text entry (no factory here makes one)

class IBundleItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleItemViewModel() = default;
    virtual Readable<ferrox::StringRef> spriteName() = 0;
    virtual Readable<ferrox::StringRef> text() = 0;
};

// Both values are plain strings: one sprite name and one text, which the view below puts on its
// icon and its label.
#define VORN_BUNDLEITEMVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>>,    \
      _spriteName, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>>,    \
      _text, ferrox::kFieldPrivate)

class BundleItemViewModel final : public IBundleItemViewModel {
    FERROX_CLASS(BundleItemViewModel, IBundleItemViewModel)
public:
    VORN_BUNDLEITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleItemViewModel() = default;
    // Needs no bundle, rules or factories, in contrast to the other view models here: the two
    // strings are the whole content.
    static ferrox::Ref<BundleItemViewModel> New(ferrox::StringRef spriteName,
                                                ferrox::StringRef text);
    Readable<ferrox::StringRef> spriteName() override;
    Readable<ferrox::StringRef> text() override;
};

#define VORN_BUNDLEITEMVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, Text,         \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UISprite>, Icon, ferrox::kFieldPublic)

class BundleItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleItemViewModel> {
    FERROX_CLASS(BundleItemView, UIIoC::Common::Views::FerroxBehaviourView<IBundleItemViewModel>)
public:
    VORN_BUNDLEITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleItemView() = default;
    // Takes the value type of spriteName(), as ShowText takes that of text(), so either can
    // receive its value directly.
    void ShowSprite(ferrox::StringRef spriteName);
    void ShowText(ferrox::StringRef text);

protected:
    void Wire() override;
};

// --- views

#define VORN_BUNDLEAGENTITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxAgentItemView>,       \
      AgentView, ferrox::kFieldPublic)

// The component of the "BundleAgentItem" prefab.
class BundleAgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleAgentItemViewModel> {
    FERROX_CLASS(BundleAgentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleAgentItemViewModel>)
public:
    VORN_BUNDLEAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleAgentItemView() = default;
    // Makes the tile the view model of AgentView. The nested mystery box view then draws the
    // agent, and this component draws nothing of it itself.
    void ShowAgent(ferrox::Ref<MysteryBoxDialog::IMysteryBoxAgentItemViewModel> tile);

protected:
    void Wire() override;
    void Unwire() override;
};

// ItemView is the nested mystery box view on the prefab. It has to be assigned before an entry is
// bound, because it is what receives the tile.
#define VORN_BUNDLECOMMONITEMVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxCommonItemView>,      \
      ItemView, ferrox::kFieldPublic)

// The component of the "BundleCommonItem" prefab.
class BundleCommonItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleCommonItemViewModel> {
    FERROX_CLASS(BundleCommonItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleCommonItemViewModel>)
public:
    VORN_BUNDLECOMMONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleCommonItemView() = default;
    // Hands the tile to ItemView, as ShowAgent does for an agent.
    void ShowItem(ferrox::Ref<MysteryBoxDialog::IMysteryBoxCommonItemViewModel> tile);

protected:
    void Wire() override;
    void Unwire() override;
};

// The public fields are the prefab's parts; the two private factories come from Setup. PricePart
// may be left out, and a view with only BuyButton, ItemsGrid and the factories can still be bound
// to a panel with rows.
#define VORN_BUNDLEVIEW_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, BundleName,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      BundleDescription, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::PricedView>, PricePart,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, BuyButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIScrollView>, ItemsScrollView, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIGrid>, ItemsGrid, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleAgentItemViewFactory>,        \
      _agentItemViewFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleCommonItemViewFactory>,       \
      _commonItemViewFactory, ferrox::kFieldPrivate)

// The offer panel; the bundle dialog binds its `bundle` value to this view's view model.
class BundleView final : public UIIoC::Common::Views::FerroxBehaviourView<IBundleViewModel> {
    FERROX_CLASS(BundleView, UIIoC::Common::Views::FerroxBehaviourView<IBundleViewModel>)
public:
    VORN_BUNDLEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleView() = default;
    // Call this before binding a panel that has rows. Making the first entry view needs the
    // factories, and raises without them.
    void Setup(ferrox::Ref<BundleAgentItemViewFactory> agentItems,
               ferrox::Ref<BundleCommonItemViewFactory> commonItems);
    // Binds the price block to PricePart, passing on the very object the view model holds. On
    // unbinding the part is given back an empty view model, and a prefab without the part skips
    // this.
    void ShowPrice(ferrox::Ref<IPricedViewModel> price);
    void RepositionItems();
    void ResetScroll();
    // Makes one entry view with the factory from Setup and places it under ItemsGrid with a name
    // such as a00.
    ferrox::Ref<BundleAgentItemView> MakeAgentItem(ferrox::Ref<IBundleAgentItemViewModel> vm);
    // The same for the other items, counted from 0 again: i00, i01. Sorted by name, the letter
    // puts the agents before the other items, and the padding keeps a02 before a10.
    ferrox::Ref<BundleCommonItemView> MakeCommonItem(ferrox::Ref<IBundleCommonItemViewModel> vm);

protected:
    void Wire() override;
    // Removes the entries together with their game objects, not just their bindings, and releases
    // the price block from PricePart.
    void Unwire() override;
};

// The name of a placed entry's object: `prefix` ("a" agents, "i" other items) and the index
// written with at least two digits: a00, i12, a100.
std::string PlacedEntryName(const char* prefix, std::int32_t index);

// Registrations 4 to 8 of the bundle dialog: the panel's view model, its two entry view models
// (over the mystery box dialog's tile factories) and the two entry views ("BundleAgentItem",
// "BundleCommonItem" under "UI2D").
namespace BundleOfferPanelRegistrationSteps {
// The entry view models resolve the mystery box tile factories from the same container, so that
// dialog's registrations must be present before a panel is resolved. They may be added after
// these.
void Register(const ferrox::Ref<DI::Container>& container);
}

// Takes the image that holds the runtime's class descriptions. It has to run before objects of
// these classes are made or added as components.
void RegisterBundleOfferPanelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
