// The mystery box store, a sub-store of the store screen: one entry per box in store with its
// name, description, up to three agent portraits, rarity colour, a mark while never looked
// at, a sale badge and an open button locked below the box's level. Opening shows the shared
// mystery box dialog; the store's own state holds the bundle dialog beside the list.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/EventsStore/BundleStoreItems.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Widgets/UIScrolling.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
// A forward declaration is enough because this header names boxes only inside ferrox::Ref. Code
// that reads a box's members has to include the full definition of MysteryBoxRef.
class MysteryBoxRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

using BoxRef = ferrox::Ref<Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>;
using OpenBox = System::Action<BoxRef>;

// The bundle dialog over the store has closed.
VORN_NAVIGATION_EVENT(EvtHideMysteryBoxStoreItem)
// () → dispatches EvtHideMysteryBoxStoreItem to "UINavigation".
VORN_SHELL_DELEGATE(HideMysteryBoxStoreItem, void)

class IMysteryBoxStoreItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // BoxEntries and the row view know an entry by this interface alone, so whatever a row shows
    // or triggers has to be declared here. The values are Readables rather than plain values, so a
    // row can bind to them and follow later changes. Each member is pure virtual: a new one also
    // needs an override in MysteryBoxStoreItemViewModel.
    FERROX_CLASS(IMysteryBoxStoreItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxStoreItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<bool> isLocked() = 0;
    virtual Readable<std::int32_t> levelReq() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isNew() = 0;
    // The price block is a view model of its own, of the kind that PricedView binds to. This
    // Readable therefore stands for the whole block being replaced, while a change of a price or
    // of the sale flag goes through the block's own readables.
    virtual Readable<ferrox::Ref<IPricedViewModel>> price() = 0;
    virtual Readable<std::int32_t> mysteryBoxFreeCount() = 0;
    virtual Readable<bool> onSale() = 0;
    virtual Readable<ferrox::StringRef> iconLeft() = 0;
    virtual Readable<ferrox::StringRef> iconCenter() = 0;
    virtual Readable<ferrox::StringRef> iconRight() = 0;
    // Takes no box, because the entry already holds one: _mysteryBox is the argument type that the
    // OpenBox action in _doOpen expects. The row view can thus trigger the opening without ever
    // handling a box reference.
    virtual void Open() = 0;
};

using BoxEntryRef = ferrox::Ref<IMysteryBoxStoreItemViewModel>;
using BoxEntries = UIIoC::Common::ViewModels::DelegateCollection<BoxRef, BoxEntryRef>;

// (box) → its entry.
VORN_SHELL_DELEGATE(MysteryBoxStoreItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BoxEntryRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BoxRef)

#define VORN_MYSTERYBOXSTOREITEMVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BoxRef, _mysteryBox,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::OpenBox>, _doOpen,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::ArrayRef<ferrox::StringRef>, _icons, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IPricedViewModel>>>,  \
      _price, ferrox::kFieldPrivate)

class MysteryBoxStoreItemViewModel final : public IMysteryBoxStoreItemViewModel {
    FERROX_CLASS(MysteryBoxStoreItemViewModel, IMysteryBoxStoreItemViewModel)
public:
    // The field list takes the macro F so that one list can serve several expansions, declaring
    // the members here. PricedView.cpp expands its own list a second time with FERROX_RECORD_FIELD
    // to describe the fields to the runtime. Edit fields in the list, not in the class body, or
    // the expansions drift apart.
    VORN_MYSTERYBOXSTOREITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxStoreItemViewModel() = default;
    // playInfo: the play rules; box required; playerPrefs: an IPlayerPrefsWrapper (null: never
    // looked at).
    static ferrox::Ref<MysteryBoxStoreItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                         BoxRef box, ferrox::Ref<OpenBox> open,
                                                         ferrox::Ref<System::Object> playerPrefs);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<bool> isLocked() override;
    Readable<std::int32_t> levelReq() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isNew() override;
    // Hands out the stored holder itself, so whoever binds to the price follows the same
    // ValueHolder that the entry keeps in _price.
    Readable<ferrox::Ref<IPricedViewModel>> price() override { return _price; }
    Readable<std::int32_t> mysteryBoxFreeCount() override;
    Readable<bool> onSale() override;
    Readable<ferrox::StringRef> iconLeft() override;
    Readable<ferrox::StringRef> iconCenter() override;
    Readable<ferrox::StringRef> iconRight() override;
    void Open() override;

    // The readers take no arguments and return the bare value type of the matching property. That
    // is the shape PricedViewModel uses in PricedView.cpp, where a property wraps its reader in a
    // System::Func and the reader works out the value. Keep the return type equal to the
    // property's type when changing either.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadIcon();
    bool ReadIsLocked();
    std::int32_t ReadLevelReq();
    Rarity ReadRarity();
    bool ReadIsNew();
    std::int32_t ReadFreeCount();
    bool ReadOnSale();
    ferrox::StringRef ReadIconLeft();
    ferrox::StringRef ReadIconCenter();
    ferrox::StringRef ReadIconRight();
    // Gets no argument, so the call itself can't tell which value changed.
    void HandleChanged();

    // Kept between the list's openings: the rules and preferences no longer followed, the price
    // block suspended. Taken again: followed again, the portraits read again as a new entry
    // reads them, and what changed signalled.
    void Suspend() override;
    void Resume() override;

protected:
    void OnDestroyed() override;

private:
    void Follow();
    void Unfollow();
    void ReadIcons();
};

class IMysteryBoxStoreViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // MysteryBoxStoreView is built on this interface and never names the concrete list model. The
    // sale flag and free count here belong to the list as a whole; a single box has its own onSale
    // and mysteryBoxFreeCount in its entry, and the two levels must not be mixed up when binding.
    FERROX_CLASS(IMysteryBoxStoreViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxStoreViewModel() = default;
    // The collection pairs each BoxRef with its entry. ReadBoxes, MakeEntry, ReleaseEntry and
    // SameBox of the implementation have the signatures for the source list, the making, the
    // release and the comparison of such pairs.
    virtual ferrox::Ref<BoxEntries> mysteryBoxes() = 0;
    virtual Readable<bool> isOnSale() = 0;
    virtual Readable<std::int32_t> saleTimer() = 0;
    virtual Readable<std::int32_t> mysteryBoxFreeCount() = 0;
    virtual void Close() = 0;
};

// Each F(...) is a macro call, so a type with a comma outside parentheses can't be written in it
// directly: the preprocessor would split it into two arguments. Give such a type an alias first.
// Every line but the last needs its closing backslash, and a line comment inside the list would
// swallow the fields after it.
#define VORN_MYSTERYBOXSTOREVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::                          \
                      MysteryBoxStoreItemViewModelFactory>,                                        \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::KeptViewModels>, _keptEntries,      \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _closing, ferrox::kFieldPrivate)                                                       \
    F(bool, _keptTaken, ferrox::kFieldPrivate)

// Owns the rule for how long entries live: an entry can outlast the list that made it when a
// keeper is set, so nothing in an entry may rely on this particular list still being there.
class MysteryBoxStoreViewModel final : public IMysteryBoxStoreViewModel {
    FERROX_CLASS(MysteryBoxStoreViewModel, IMysteryBoxStoreViewModel)
public:
    // The play rules, the orders and the game events are held as System::Object, which spares this
    // header their declarations. The price is that the compiler can't check them: playInfo and
    // playOrders have the same type in New, so swapping the two would still compile.
    VORN_MYSTERYBOXSTOREVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxStoreViewModel() = default;
    // playInfo: the play rules; factory required; gameEvents may be null.
    static ferrox::Ref<MysteryBoxStoreViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<MysteryBoxStoreItemViewModelFactory> factory,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Object> gameEvents);

    ferrox::Ref<BoxEntries> mysteryBoxes() override;
    Readable<bool> isOnSale() override;
    Readable<std::int32_t> saleTimer() override;
    Readable<std::int32_t> mysteryBoxFreeCount() override;
    void Close() override;

    void HandleSomeStateChanged();
    // Returns box references and not entries. Turning a box into an entry is left to MakeEntry,
    // which can then look for a kept one before it makes another.
    ferrox::Ref<System::Collections::Generic::List<BoxRef>> ReadBoxes();
    // The entries shown when the list closes are kept in `keeper` and taken again by the next
    // list for the same boxes (null: entries are made and destroyed).
    void KeepEntriesIn(ferrox::Ref<UIIoC::Common::ViewModels::KeptViewModels> keeper) {
        // Only the reference is replaced; entries held by a keeper set earlier are not moved over.
        // New doesn't take a keeper, so set it before the first entry is made, or that entry can't
        // come from the kept ones.
        _keptEntries = std::move(keeper);
    }
    // The kept entry of the box, or a new one.
    BoxEntryRef MakeEntry(BoxRef box);
    // An entry leaving the list: kept when the list closes and has a keeper, else destroyed.
    void ReleaseEntry(BoxEntryRef entry);
    // Static, so it works on the entry alone and can be used without a list, for instance for an
    // entry that a keeper gives up after its list has gone.
    static void DestroyEntry(BoxEntryRef entry);
    // Decides when two references count as the same box, and so whether an existing entry can
    // stand for a box that is read again. A looser comparison would show one box's entry for
    // another.
    static bool SameBox(BoxRef a, BoxRef b);
    // This reader and ReadSaleTimer are static: they use no field of the list, so the sale state
    // can't come from _playInfo or _gameEvents here. ReadFreeCount below is an instance method and
    // can use them.
    static bool ReadIsOnSale();
    static std::int32_t ReadSaleTimer();
    std::int32_t ReadFreeCount();

protected:
    void OnDestroying() override;
    void OnDestroyed() override;
};

// A macro and not an alias, so it ignores namespaces and is visible in each file that includes
// this header. The name it stands for starts at the global namespace and therefore resolves
// wherever a field list is expanded.
#define VORN_MYSTERYBOX_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The public entries are the row's objects, labels and textures; those with a leading underscore
// are private state that the view manages itself. The two kinds differ in the last argument of F,
// which has to be kept right when a field is moved.
#define VORN_MYSTERYBOXSTOREITEMVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedUIPart, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::UIButton>, OpenButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, BoxLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, BoxDescriptionLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, RarityLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, LockedLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, FreeBoxPart, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, FreeBoxLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NewGroup, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::PricedView>, PricePart,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UITexture>, IconLeft, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UITexture>, IconRight, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UITexture>, IconCenter, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, SaleBadge, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, ButtonLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::UIWidget>, IconGlowWidget, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Texture>>, _prefabIcons, ferrox::kFieldPrivate)

// Sees its entry only as IMysteryBoxStoreItemViewModel, so the same row can show any
// implementation of it.
class MysteryBoxStoreItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxStoreItemViewModel> {
    FERROX_CLASS(MysteryBoxStoreItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxStoreItemViewModel>)
public:
    VORN_MYSTERYBOXSTOREITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxStoreItemView() = default;
    // An AgentIconBindingFactory and a RarityToColor (each may be null).
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> rarityToColor) {
        // Setup only stores the two references and redoes no binding, so it has to run before Wire
        // if the bindings are to use them. Both parameters are System::Object, so the compiler
        // accepts them in the wrong order.
        _iconBindingFactory = std::move(iconBindingFactory);
        _rarityToColor = std::move(rarityToColor);
    }

protected:
    void Wire() override;
};

// () → a new entry view ("MysteryBoxStoreItem").
VORN_SHELL_DELEGATE(
    MysteryBoxStoreItemViewFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::MysteryBoxStoreItemView>)

#define VORN_MYSTERYBOXSTOREVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UILabel>, saleTimer, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, saleBadge, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::UIScrollView>, ScrollView, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIWidgetTable>, Items, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, FreeBoxPart, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, FreeBoxLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::MysteryBoxStoreItemViewFactory>,  \
      _mysteryBoxItemViewFactory, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BundleStoreItemViewFactory>,      \
      _bundleItemViewFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _index, ferrox::kFieldPrivate)

class MysteryBoxStoreView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxStoreViewModel> {
    FERROX_CLASS(MysteryBoxStoreView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxStoreViewModel>)
public:
    // ItemAnimationDelay gets 0.6 in the constructor. Counting on from there in the 0.07 steps of
    // SlideStoreRowIn, four rows start at 0.60, 0.67, 0.74 and 0.81, and the delay ends at 0.88.
    // That function changes the float it is given, so the starting value survives only in a copy.
    VORN_MYSTERYBOXSTOREVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxStoreView() { ItemAnimationDelay = 0.6f; }
    void Setup(ferrox::Ref<MysteryBoxStoreItemViewFactory> itemFactory,
               ferrox::Ref<BundleStoreItemViewFactory> bundleFactory) {
        // The two factories have different types, so unlike the row's Setup a swapped call doesn't
        // compile. Nothing is created here, and rows that already exist are left as they are.
        _mysteryBoxItemViewFactory = std::move(itemFactory);
        _bundleItemViewFactory = std::move(bundleFactory);
    }
    // Rows taken out of the list are kept in `pool` and taken again before new ones are made
    // (null: rows are made and destroyed).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        // Replaces the reference only; rows waiting in a pool set before stay with that pool.
        _rowPool = std::move(pool);
    }
    void OnEnable();
    // The row is returned as System::Object, the type in which PlaceItem, RemoveItem and the
    // helpers in StoreListRows.h take it. Code that needs the members of MysteryBoxStoreItemView
    // has to cast it back.
    ferrox::Ref<System::Object> CreateMysteryBoxItem(BoxEntryRef entry);
    // Static, so placing a row can depend only on the row and its index, not on _index or the
    // pool.
    static void PlaceItem(ferrox::Ref<System::Object> view, std::int32_t index);
    // Not static like PlaceItem, because the choice between keeping and destroying the row depends
    // on _rowPool. A row meant for the pool must not go through RemoveStoreRow, which destroys its
    // object.
    void RemoveItem(ferrox::Ref<System::Object> view, std::int32_t index);
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
    // The row view above overrides Wire alone, while the list view also has work of its own on
    // unwiring. Anything that Wire sets up and the base class doesn't undo belongs here.
    void Unwire() override;
};

// HideMysteryBoxStoreItem, MysteryBoxStoreUIStateFactory (the list beside its bundle dialog),
// the entry factories and the GameObject "MysteryBoxStore".
class MysteryBoxStoreRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MysteryBoxStoreRegistration, System::Object)
public:
    MysteryBoxStoreRegistration() = default;
    void Register(DI::Container* container) override;
    // The result is typed as the interface, so callers can't come to depend on members of
    // MysteryBoxStoreViewModel such as KeepEntriesIn; those have to be called before the model is
    // returned.
    static ferrox::Ref<IMysteryBoxStoreViewModel>
    MakeViewModel(DI::Container* container, ferrox::Ref<System::Action<>> onClose);
    // Static like MakeViewModel: both get the container as an argument and need no registration
    // object. The container is a raw pointer that carries no ownership, so it must outlive the
    // call.
    static ferrox::Ref<System::Object> BuildState(DI::Container* container,
                                                  ferrox::Ref<System::Action<>> onClose);
};

// Registers classes with the runtime image, a step apart from the container registration above.
// The price block's classes have their own function, RegisterPricedClasses in PricedView.cpp.
void RegisterMysteryBoxStoreClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
