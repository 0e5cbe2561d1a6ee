// The class shop: a strip with one plate per player class above the details of the selected
// class. The class the strip centres is selected and made the active class at once (the
// order is sent on every selection); outside a war the player's bastion slot follows it. With
// no active class the shop picks one of the first four at random. The gear details and the
// ability dialog run as states of the screen's own machine.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/ClassShop/ClassShopScreenClasses.h"
#include "UI/Screens/ClassShop/PlayerClassView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

// Returns the screen's machine from a details state to idle.
VORN_NAVIGATION_EVENT(EvtExitToClassShop)

using SelectClass = System::Action<ClassRefPtr>;

// What a plate needs from its model. The values come as Readables while Select takes no class, so
// a plate view can show and choose a class without handling a ClassRefPtr.
class ISelectablePlayerClassItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISelectablePlayerClassItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISelectablePlayerClassItemViewModel() = default;
    virtual Readable<ferrox::StringRef> art() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> classIcon() = 0;
    // Held per plate, although the active class is one fact for the whole shop: a change of class
    // concerns two plates, the one that loses the mark and the one that gains it.
    virtual Readable<bool> isActivePlayerClass() = 0;
    // Has no argument because the model already holds its class: the implementation below keeps
    // _playerClassRef beside _onSelect, an action that takes just such a ClassRefPtr.
    virtual void Select() = 0;
};

using SelectableItemRef = ferrox::Ref<ISelectablePlayerClassItemViewModel>;
using SelectableItems =
    UIIoC::Common::ViewModels::DelegateCollection<ClassRefPtr, SelectableItemRef>;

// (class, select action) → its plate's view model.
VORN_SHELL_DELEGATE(SelectablePlayerClassItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectableItemRef,
                    ::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassRefPtr,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectClass>)

#define VORN_SELECTABLEPLAYERCLASSITEMVIEWMODEL_FIELDS(F)                                          \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::UIIoC::Game::ClassShop::ClassRefPtr, _playerClassRef,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectClass>, _onSelect,               \
      ferrox::kFieldPrivate)

class SelectablePlayerClassItemViewModel final : public ISelectablePlayerClassItemViewModel {
    FERROX_CLASS(SelectablePlayerClassItemViewModel, ISelectablePlayerClassItemViewModel)
public:
    // Of these three, _playInfo is required by New, while _playerClassRef and _onSelect may be
    // null. Code that reads the class or calls the action has to allow for that.
    VORN_SELECTABLEPLAYERCLASSITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SelectablePlayerClassItemViewModel() = default;
    // playInfo: the play rules (required); the class and the action may be null.
    static ferrox::Ref<SelectablePlayerClassItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                               ClassRefPtr playerClass,
                                                               ferrox::Ref<SelectClass> onSelect);

    // The four accessors hand out Readables. ReadArt, ReadName, ReadClassIcon and ReadIsActive are
    // their plain-valued counterparts, with matching result types.
    Readable<ferrox::StringRef> art() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> classIcon() override;
    Readable<bool> isActivePlayerClass() override;
    void Select() override;

    // The Read methods return a value at the time of the call and take no arguments, so they
    // depend on _playInfo and _playerClassRef alone. The class may be null, which each of them has
    // to survive.
    ferrox::StringRef ReadArt();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadClassIcon();
    bool ReadIsActive();
    // Gets no hint of what changed, so anything that may be out of date has to be read again
    // through the Read methods.
    void HandleStateChanged();

protected:
    void OnDestroyed() override;
};

// The contract between the shop's view and its model: a collection of plates, one details model
// and the help action. Selecting a class is not part of it, since that runs through the Select of
// a plate's own model.
class IClassShopViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IClassShopViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IClassShopViewModel() = default;
    // Maps a ClassRefPtr to its plate model, so the collection is keyed by class and its values
    // are made and released by the implementation.
    virtual ferrox::Ref<SelectableItems> selectablePlayerClassItems() = 0;
    // Always the same details view model.
    virtual Readable<ferrox::Ref<IPlayerClassViewModel>> playerClass() = 0;
    // The view moves the strip itself.
    virtual void SelectNextClass() = 0;
    virtual void SelectPrevClass() = 0;
    virtual void OpenHelp() = 0;
};

// The list is expanded by passing a macro as F. A type with a bare comma between its angle
// brackets would be split into two macro arguments, so such a type needs an alias first, as
// SelectableItems is for its two-parameter collection. The rules, orders and digest are stored as
// System::Object, so they must be cast to their interface before use.
#define VORN_CLASSSHOPVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectablePlayerClassItemViewModelFactory>,    \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::PlayerClassViewModelFactory>,          \
      _playerClassViewModelFactory, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Action<>>, _openHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::IPlayerClassViewModel>>>,          \
      _playerClass, ferrox::kFieldPrivate)

// Holds the shop's state and is where a selection ends: a plate's action leads to
// SelectPlayerClass, which updates the details model in _playerClass and sends the orders. Bastion
// orders and the warfare digest are optional, so the steps that use them must cope with null.
class ClassShopViewModel final : public IClassShopViewModel {
    FERROX_CLASS(ClassShopViewModel, IClassShopViewModel)
public:
    VORN_CLASSSHOPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ClassShopViewModel() = default;
    // playInfo: the play rules; playOrders: an IPlayOrders; the two factories required
    // (ArgumentNullException); bastionOrders (IBastionOrders) and warfareDigest
    // (IWarfareDigest) may be null.
    static ferrox::Ref<ClassShopViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<SelectablePlayerClassItemViewModelFactory> itemFactory,
        ferrox::Ref<PlayerClassViewModelFactory> playerClassFactory,
        ferrox::Ref<System::Action<>> openHelp, ferrox::Ref<System::Action<>> onClose);

    ferrox::Ref<SelectableItems> selectablePlayerClassItems() override;
    // Returns the holder itself, not a copy of its content, so a reader keeps following it. The
    // details model inside stays the same object; a new selection changes what that model shows.
    Readable<ferrox::Ref<IPlayerClassViewModel>> playerClass() override { return _playerClass; }
    // Empty on purpose, as is SelectPrevClass. The arrows go through the view's MoveSelection, and
    // the plate that becomes centred is then selected in Update, so stepping here as well would
    // select twice.
    void SelectNextClass() override {}
    void SelectPrevClass() override {}
    void OpenHelp() override;

    // Shows the class, makes it active and, outside a war, updates the bastion slot.
    void SelectPlayerClass(ClassRefPtr playerClass);
    // Comes without details of the change. The set of classes, the active class and the war state
    // can all matter here, so work from fresh values and not from remembered ones.
    void HandleStateChanged();
    // Supplies the classes in strip order. Plates are later addressed by index in the view, so the
    // order of this list decides which class an index means.
    ferrox::Ref<System::Collections::Generic::List<ClassRefPtr>> ReadClasses();
    // MakeItem and DestroyItem are a pair: the first turns a class into its plate model through
    // _itemViewModelFactory, the second releases that model. What one sets up per item, the other
    // has to undo.
    SelectableItemRef MakeItem(ClassRefPtr playerClass);
    static void DestroyItem(SelectableItemRef item);
    // Compares two class references in one place, so that all callers share one notion of
    // equality. Plate models accept a null class, so null is a possible argument.
    static bool SameClass(ClassRefPtr a, ClassRefPtr b);

protected:
    void OnDestroyed() override;
};

// Shortens the label type in the field list below. It is not undefined at the end of the header,
// so the name stays visible in files that include it; hence the long prefix.
#define VORN_CLASSSHOP_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The public fields are the plate's widgets; the three private ones match the parameters of Setup.
// _onSelect takes a Transform, not a class: the plate reports its own place in the strip.
#define VORN_SELECTABLEPLAYERCLASSITEMVIEW_FIELDS(F)                                               \
    F(ferrox::Ref<::UIButton>, ClickButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, ActivePlayerClassPart, ferrox::kFieldPublic)           \
    F(ferrox::Ref<::UITexture>, ArtImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_CLASSSHOP_LABEL>, NameLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<::UISprite>, ClassIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::Action<ferrox::Ref<OndraEngine::Transform>>>, _onSelect,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, _delayCall,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// One class plate: its art, name, icon and the mark of the active class.
class SelectablePlayerClassItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISelectablePlayerClassItemViewModel> {
    FERROX_CLASS(SelectablePlayerClassItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<ISelectablePlayerClassItemViewModel>)
public:
    VORN_SELECTABLEPLAYERCLASSITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SelectablePlayerClassItemView() = default;
    // Must come before Wire needs the three objects. A click can pass the plate's Transform to
    // onSelect, whose signature fits ClassShopView::CenterPlate; centring then leads to the
    // selection, so clicks, drags and arrows end in the same path.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Action<ferrox::Ref<OndraEngine::Transform>>> onSelect,
               ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall> delayCall);

protected:
    void Wire() override;
};

// () → a new plate view ("PlayerClassItem").
VORN_SHELL_DELEGATE(
    SelectablePlayerClassItemViewFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectablePlayerClassItemView>)

#define VORN_CLASSSHOPVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<::UIButton>, HelpButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIButton>, NextClassButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::UIButton>, PrevClassButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::EventDelegate>, _moveLeftDelegate, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::EventDelegate>, _moveRightDelegate, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::PlayerClassView>, PlayerClassPart,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UIScrollView>, ScrollView, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UICenterOnChild>, ItemsCenter, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::UIGrid>, Items, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UICenterOnChild>, PlatesCenterOnChild, ferrox::kFieldPublic)                   \
    F(ferrox::ArrayRef<ferrox::Ref<::UISprite>>, ScrollSprites, ferrox::kFieldPublic)              \
    F(ferrox::Ref<OndraEngine::Transform>, GlowScrollSprite, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::ClassShop::SelectablePlayerClassItemViewFactory>, \
      _itemViewFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, _selectedItem, ferrox::kFieldPrivate)                  \
    F(bool, _initSelectedItem, ferrox::kFieldPrivate)

class ClassShopView final : public UIIoC::Common::Views::FerroxBehaviourView<IClassShopViewModel> {
    FERROX_CLASS(ClassShopView, UIIoC::Common::Views::FerroxBehaviourView<IClassShopViewModel>)
public:
    // _selectedItem remembers the last plate taken as selected. Update runs every frame and every
    // selection sends an order, so without that memory a resting strip would send orders
    // continuously. _initSelectedItem covers the time before InitialCentring, when Update already
    // runs but no first selection has been made.
    VORN_CLASSSHOPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ClassShopView() = default;
    // Both factories are needed to build plates, so this has to run before the collection is
    // bound.
    void Setup(ferrox::Ref<SelectablePlayerClassItemViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);

    // The view factory takes no arguments, so the item must be attached after the plate is
    // created. The result is a System::Object because PlaceItem and RemoveItem receive their view
    // in that form.
    ferrox::Ref<System::Object> CreateSelectablePlayerClassItem(SelectableItemRef item);
    // Static, so it has no access to the grid or scroll fields: everything must come from the view
    // and the index. The layout of the strip as a whole is left to RepositionItems.
    static void PlaceItem(ferrox::Ref<System::Object> view, std::int32_t index);
    static void RemoveItem(ferrox::Ref<System::Object> view, std::int32_t index);
    void RepositionItems();
    void ResetScroll();
    // Once, two frames after wiring: centres and selects the active class's plate.
    void InitialCentring();
    // Every frame: a plate newly centred (a drag, an arrow) is selected.
    void Update();
    // The step is added to the index of the current plate. From index 2, MoveLeft aims at 1 and
    // MoveRight at 3; from index 0, a step of -1 gives -1, which is no plate.
    void MoveSelection(std::int32_t step);
    void MoveLeft() { MoveSelection(-1); }
    void MoveRight() { MoveSelection(1); }
    void CenterPlate(ferrox::Ref<OndraEngine::Transform> plate);
    // Links the two ways of naming a plate: the centring widget deals in GameObjects, while
    // SelectAt and SelectScrollSprite take an index.
    static std::int32_t GetChildIndex(OndraEngine::Transform* parent,
                                      OndraEngine::GameObject* child);
    // ScrollSprites is an array with its own length, independent of the number of plates, so an
    // index that is valid in Items need not be valid here.
    void SelectScrollSprite(std::int32_t index);

protected:
    // Makes the bindings that Unwire takes back. The arrow delegates are kept in fields so that
    // the same objects can be removed again.
    void Wire() override;
    void Unwire() override;

private:
    void SelectAt(std::int32_t index);
};

// The registration: ExitToClassShop, ClassShopUIStateFactory, the view-model and appearance
// factories, the plate factories and the GameObject "ClassShop".
class ClassShopRegistration final : public System::Object, public DI::IRegistrator {
    // Names System::Object as the base and leaves out DI::IRegistrator, which is inherited as an
    // interface beside it.
    FERROX_CLASS(ClassShopRegistration, System::Object)
public:
    ClassShopRegistration() = default;
    void Register(DI::Container* container) override;
    // Passes onClose on to the new model and takes the rest from the container. The play rules,
    // the play orders and both factories must be registered by then, or ClassShopViewModel::New
    // throws.
    static ferrox::Ref<IClassShopViewModel> MakeViewModel(DI::Container* container,
                                                          ferrox::Ref<System::Action<>> onClose);
    // The screen state with its machine of details states.
    static ferrox::Ref<System::Object> BuildState(DI::Container* container,
                                                  ferrox::Ref<System::Action<>> onClose);
};

// () → dispatches EvtExitToClassShop to "UINavigation".
VORN_SHELL_DELEGATE(ExitToClassShop, void)

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
