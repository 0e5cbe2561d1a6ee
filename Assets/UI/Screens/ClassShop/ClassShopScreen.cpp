/*
 * Builds the class shop screen: a strip of class plates, a details part for the chosen class, and
 * the container registrations that create them. A choice travels from the centred plate in
 * ClassShopView through that plate's Select to ClassShopViewModel::SelectPlayerClass, which
 * updates the details and sends the order for the active class. Both view models listen to the
 * same PlayRules and signal their cached values when its state changes, and both stop listening on
 * destruction. Views must be given their factories through Setup before they get a view model,
 * because Wire and the plate factory use them. ClassShopRegistration::BuildState joins the screen
 * with a small state machine that opens gear or ability details over it and returns to idle on
 * EvtExitToClassShop.
 */
#include "UI/Screens/ClassShop/ClassShopScreen.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Utilities/Random.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using ClassList = System::Collections::Generic::List<ClassRefPtr>;
using TransformAction = System::Action<ferrox::Ref<OndraEngine::Transform>>;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = Common::RegistrationTools;
namespace Ops = Tarnwick::Game::Operators;

constexpr const char* kShopNamespace = "Vorn.Tarnwick.UIIoC.Game.ClassShop";
// This is the container name under which Register stores the screen object and MakeShopAppearance
// looks it up; the prefab has its own name, so the two can change separately.
constexpr const char* kScreenObject = "ClassShop";
constexpr const char* kScreenPrefab = "ClassShopScreen";
constexpr const char* kPlatePrefab = "PlayerClassItem";
// The first class is drawn from this many at the head of the list.
constexpr std::int32_t kFirstClassDraw = 4;

// The view models hold the rules as a plain Object, so the type is checked again on each use. A
// null or an object of another type raises a null reference here instead of passing a bad pointer
// on.
PlayRules& ShopRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Turns a null string into an empty one, so labels, sprites and readers get a real string object.
ferrox::StringRef ShopText(ferrox::StringRef text) {
    return text ? std::move(text) : ferrox::NewString("");
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; they reach the widgets
// through the view pointer given as the first argument.
template <class V, class T> void ShopBind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// A button that is not assigned is skipped, which lets a layout leave it out without failing in
// Wire.
template <class V>
void ShopClick(V& view, const ferrox::Ref<::UIButton>& button,
               ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

} // namespace

FERROX_DESCRIBE(EvtExitToClassShop) {}
VORN_DESCRIBE_SHELL_DELEGATE(SelectablePlayerClassItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SelectablePlayerClassItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ExitToClassShop)

// --- a plate's view model

FERROX_DESCRIBE(ISelectablePlayerClassItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The methods this class binds as delegates, its Read methods and HandleStateChanged, are all
// recorded here by name. The shop's view model and view follow the same pattern.
FERROX_DESCRIBE(SelectablePlayerClassItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SELECTABLEPLAYERCLASSITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Select);
    FERROX_METHOD(builder, ReadArt);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadClassIcon);
    FERROX_METHOD(builder, ReadIsActive);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Makes the model of one plate. The fields are filled before the subscription, so a state change
// cannot reach a half-built object. A playInfo that is null or not a PlayRules is refused up
// front, which keeps ShopRules below from raising.
ferrox::Ref<SelectablePlayerClassItemViewModel>
SelectablePlayerClassItemViewModel::New(ObjectRef playInfo, ClassRefPtr playerClass,
                                        ferrox::Ref<SelectClass> onSelect) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<SelectablePlayerClassItemViewModel> vm =
        ferrox::New<SelectablePlayerClassItemViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_playerClassRef = std::move(playerClass);
    vm->_onSelect = std::move(onSelect);
    ShopRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&SelectablePlayerClassItemViewModel::HandleStateChanged>(vm));
    return vm;
}

// Unsubscribes with a newly built delegate, which works because two delegates with the same target
// and method count as equal. Casting directly instead of calling ShopRules means that teardown
// skips absent rules rather than raising.
void SelectablePlayerClassItemViewModel::OnDestroyed() {
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&SelectablePlayerClassItemViewModel::HandleStateChanged>(
                ferrox::Ref<SelectablePlayerClassItemViewModel>(this)));
    ISelectablePlayerClassItemViewModel::OnDestroyed();
}

void SelectablePlayerClassItemViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

// Each getter wraps its Read method in a cached readable, so views bind to a value that can change
// instead of reading it once. The reader holds a reference to this view model.
#define VORN_PLATE_CACHED(Type_, Getter_, Reader_)                                                 \
    Readable<Type_> SelectablePlayerClassItemViewModel::Getter_() {                                \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&SelectablePlayerClassItemViewModel::Reader_>(             \
                ferrox::Ref<SelectablePlayerClassItemViewModel>(this)));                           \
    }
VORN_PLATE_CACHED(ferrox::StringRef, art, ReadArt)
VORN_PLATE_CACHED(ferrox::StringRef, name, ReadName)
VORN_PLATE_CACHED(ferrox::StringRef, classIcon, ReadClassIcon)
VORN_PLATE_CACHED(bool, isActivePlayerClass, ReadIsActive)
#undef VORN_PLATE_CACHED

ferrox::StringRef SelectablePlayerClassItemViewModel::ReadArt() {
    return _playerClassRef ? ShopText(_playerClassRef->art) : ferrox::NewString("");
}

// Without a class the name is an underscore, while art and icon fall back to empty strings. A
// class whose own name is null still gives an empty string through ShopText.
ferrox::StringRef SelectablePlayerClassItemViewModel::ReadName() {
    return _playerClassRef ? ShopText(_playerClassRef->get_name()) : ferrox::NewString("_");
}

ferrox::StringRef SelectablePlayerClassItemViewModel::ReadClassIcon() {
    return _playerClassRef ? ShopText(_playerClassRef->icon) : ferrox::NewString("");
}

// Compares object identity, not names. The null test comes first because a plate without a class
// would otherwise count as active whenever the rules have no active class: null would equal null.
bool SelectablePlayerClassItemViewModel::ReadIsActive() {
    return _playerClassRef &&
           ShopRules(_playInfo).GetActivePlayerClass().Get() == _playerClassRef.Get();
}

// Hands the plate's own class to the callback given at creation. For plates made by MakeItem that
// is ClassShopViewModel::SelectPlayerClass, so a plate never changes the rules itself.
void SelectablePlayerClassItemViewModel::Select() {
    if (_onSelect)
        _onSelect->Invoke(_playerClassRef);
}

// --- the shop's view model

FERROX_DESCRIBE(IClassShopViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ClassShopViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_CLASSSHOPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SelectNextClass);
    FERROX_METHOD(builder, SelectPrevClass);
    FERROX_METHOD(builder, OpenHelp);
    FERROX_METHOD(builder, SelectPlayerClass);
    FERROX_METHOD(builder, HandleStateChanged);
    FERROX_METHOD(builder, ReadClasses);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, DestroyItem);
    FERROX_METHOD(builder, SameClass);
}

// Checks the two factories and the rules before creating anything. The play orders, bastion orders
// and warfare digest are not checked, because SelectPlayerClass casts each one and skips it when
// the cast gives null.
ferrox::Ref<ClassShopViewModel> ClassShopViewModel::New(
    ObjectRef playInfo, ObjectRef playOrders, ObjectRef bastionOrders, ObjectRef warfareDigest,
    ferrox::Ref<SelectablePlayerClassItemViewModelFactory> itemFactory,
    ferrox::Ref<PlayerClassViewModelFactory> playerClassFactory,
    ferrox::Ref<System::Action<>> openHelp, ferrox::Ref<System::Action<>> onClose) {
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    if (!playerClassFactory)
        ferrox::corlib::ThrowArgumentNull("playerClassFactory");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<ClassShopViewModel> vm = ferrox::New<ClassShopViewModel>();
    // The holder must exist before SelectPlayerClass can run, since that method reads it without a
    // null check.
    vm->_playerClass =
        UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IPlayerClassViewModel>>::New();
    vm->_playInfo = std::move(playInfo);
    vm->_playOrders = std::move(playOrders);
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_itemViewModelFactory = std::move(itemFactory);
    vm->_playerClassViewModelFactory = std::move(playerClassFactory);
    vm->_openHelp = std::move(openHelp);
    vm->_onClose = std::move(onClose);
    // The details model is made once and kept for the life of the shop; later choices change the
    // class inside it rather than replacing it. This view model owns it and destroys it in
    // OnDestroyed.
    vm->_playerClass->set_value(vm->_playerClassViewModelFactory->Invoke());
    PlayRules& rules = ShopRules(vm->_playInfo);
    rules.add_OnSomeStateChanged(
        System::Action<>::Create<&ClassShopViewModel::HandleStateChanged>(vm));
    // Picks a class just when the rules have none active, so opening the shop does not override an
    // earlier choice. It stands last because SelectPlayerClass needs the details holder and the
    // orders stored above.
    if (!rules.GetActivePlayerClass()) {
        const std::vector<ClassRefPtr> classes = rules.GetAllPlayerClasses();
        // Drawn among the first four, and never past the end of a shorter list.
        const std::int32_t bound =
            std::min<std::int32_t>(kFirstClassDraw, static_cast<std::int32_t>(classes.size()));
        // With 7 classes the bound is 4 and the index runs from 0 to 3; with 2 classes it is 0 or
        // 1. An empty list gives a bound of 0 and nothing is selected, which also keeps clamp from
        // getting an upper limit of -1.
        if (bound > 0)
            vm->SelectPlayerClass(classes[static_cast<std::size_t>(
                std::clamp(OndraEngine::Random::RangeInt(0, bound), 0, bound - 1))]);
    }
    return vm;
}

// Stops listening to the rules first, then destroys the details model, so a state change can no
// longer arrive here while the parts are being taken down. The base teardown comes last.
void ClassShopViewModel::OnDestroyed() {
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&ClassShopViewModel::HandleStateChanged>(
                ferrox::Ref<ClassShopViewModel>(this)));
    if (_playerClass)
        if (ferrox::Ref<IPlayerClassViewModel> details = _playerClass->get_value())
            details->Destroy();
    IClassShopViewModel::OnDestroyed();
}

void ClassShopViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

void ClassShopViewModel::OpenHelp() {
    if (_openHelp)
        _openHelp->Invoke();
}

// The single path by which a class is chosen, used by the first draw and by the plates. A null
// class is ignored. The same class may be passed again, as MoveSelection and Update in the view
// can both report one move, so steps added here must tolerate repeats.
void ClassShopViewModel::SelectPlayerClass(ClassRefPtr playerClass) {
    if (!playerClass)
        return;
    // The details part is updated directly and does not wait for the order to be carried out.
    if (ferrox::Ref<IPlayerClassViewModel> details = _playerClass->get_value())
        details->SetClass(playerClass);
    if (auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get()))
        orders->SetActivePlayerClass(playerClass);
    // Both the digest and its information may be absent. Either case ends in the early return
    // below, after the class itself has already been set.
    auto* digest = dynamic_cast<Ops::IWarfareDigest*>(_warfareDigest.Get());
    auto* info = digest ? digest->GetInfo() : nullptr;
    // Without war information, or at war, the bastion slot stays as it is.
    if (!info || info->InWar())
        return;
    // The callback is empty, so the answer to the slot update is dropped and a refusal does not
    // show up here.
    if (auto* bastion = dynamic_cast<Ops::IBastionOrders*>(_bastionOrders.Get()))
        bastion->UpdateSlot(Ops::ValidationAnswer::Static(
            [](ferrox::Ref<Tarnwick::Game::Model::Orders::ValidatedResponse>) {}));
}

// Builds a new list on each call, so the caller may keep or change it without touching the rules'
// own data.
ferrox::Ref<ClassList> ClassShopViewModel::ReadClasses() {
    ferrox::Ref<ClassList> list = ClassList::New();
    for (const ClassRefPtr& playerClass : ShopRules(_playInfo).GetAllPlayerClasses())
        list->Add(playerClass);
    return list;
}

// Each plate model gets a callback that holds a reference to this shop model, which ties the
// plate's Select to SelectPlayerClass.
SelectableItemRef ClassShopViewModel::MakeItem(ClassRefPtr playerClass) {
    return _itemViewModelFactory->Invoke(
        std::move(playerClass), SelectClass::Create<&ClassShopViewModel::SelectPlayerClass>(
                                    ferrox::Ref<ClassShopViewModel>(this)));
}

// Two entries are the same when they are the same object. ReadClasses returns a new list each
// time, so this test, not the list, shows that a class was already there.
bool ClassShopViewModel::SameClass(ClassRefPtr a, ClassRefPtr b) {
    return a.Get() == b.Get();
}

void ClassShopViewModel::DestroyItem(SelectableItemRef item) {
    if (item)
        item->Destroy();
}

// The collection is described by four parts: the query for classes, the comparison, the maker of a
// plate model and its remover. Plate models must be released through DestroyItem, since their
// OnDestroyed is what ends their subscription to the rules.
ferrox::Ref<SelectableItems> ClassShopViewModel::selectablePlayerClassItems() {
    using Self = ClassShopViewModel;
    const ferrox::Ref<Self> self(this);
    return CacheCollection<ClassRefPtr, SelectableItemRef>(
        SelectableItems::Query::Create<&Self::ReadClasses>(self),
        SelectableItems::Comparer::Static(&Self::SameClass),
        SelectableItems::Factory::Create<&Self::MakeItem>(self),
        SelectableItems::Remover::Static(&Self::DestroyItem));
}

// --- a plate's view

FERROX_DESCRIBE(SelectablePlayerClassItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SELECTABLEPLAYERCLASSITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void SelectablePlayerClassItemView::Setup(
    ObjectRef textureBindingFactory, ferrox::Ref<TransformAction> onSelect,
    ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall> delayCall) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _onSelect = std::move(onSelect);
    _delayCall = std::move(delayCall);
}

// Connects one plate to its model. Each widget is tested inside its own handler, so a prefab may
// omit a label, an icon or the active marker and the others still work.
void SelectablePlayerClassItemView::Wire() {
    using V = SelectablePlayerClassItemView;
    const ferrox::Ref<ISelectablePlayerClassItemViewModel> vm = get_viewModel();
    // The art needs both a texture factory and an image widget; if either is missing, or the
    // factory returns nothing, the plate simply has no art binding. The last argument is the
    // folder prefix for the texture name.
    if (auto* textures =
            dynamic_cast<Common::Asset::TextureBindingFactory*>(_textureBindingFactory.Get());
        textures && ArtImage)
        if (ObjectRef binding =
                textures->Invoke(vm->art().Object(), ArtImage, ferrox::NewString("PlayerClass/")))
            AddBinding(std::move(binding));
    // Upper case is made with invariant rules, so the result does not depend on the device's
    // language. The text goes in as non-localized because it is already the final name and not a
    // key.
    ShopBind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            if (v->NameLabel)
                v->NameLabel->set_nonLocalizedText(
                    System::Strings::ToUpperInvariant(ShopText(s).Get()));
        });
    ShopBind<V, ferrox::StringRef>(
        *this, vm->classIcon(), +[](V* v, ferrox::StringRef s) {
            if (v->ClassIcon)
                v->ClassIcon->set_spriteName(ShopText(s));
        });
    ShopBind<V, bool>(
        *this, vm->isActivePlayerClass(), +[](V* v, bool active) {
            if (v->ActivePlayerClassPart)
                v->ActivePlayerClassPart->SetActive(active);
        });
}

// --- the shop's view

FERROX_DESCRIBE(ClassShopView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_CLASSSHOPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateSelectablePlayerClassItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, RepositionItems);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, InitialCentring);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, MoveLeft);
    FERROX_METHOD(builder, MoveRight);
    FERROX_METHOD(builder, CenterPlate);
}

void ClassShopView::Setup(ferrox::Ref<SelectablePlayerClassItemViewFactory> itemViewFactory,
                          ObjectRef textureBindingFactory) {
    _itemViewFactory = std::move(itemViewFactory);
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Makes one plate for the collection binding and parents it to the strip. It raises a null
// reference if Setup was not called or the strip is unassigned, so Setup must precede the view
// model.
ObjectRef ClassShopView::CreateSelectablePlayerClassItem(SelectableItemRef item) {
    if (!_itemViewFactory || !Items)
        ferrox::RaiseNullReference();
    ferrox::Ref<SelectablePlayerClassItemView> view = _itemViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Passing false keeps the plate's local position and scale from its prefab instead of
    // preserving its world placement. The strip's layer is copied as well, so cameras that draw
    // the strip by layer also draw the plate.
    go->get_transform()->SetParent(Items->get_transform().Get(), false);
    ::NGUITools::SetLayer(go.Get(), Items->get_gameObject()->get_layer());
    view->Setup(
        _textureBindingFactory,
        TransformAction::Create<&ClassShopView::CenterPlate>(ferrox::Ref<ClassShopView>(this)),
        DelayCall);
    // Must be read before the next statement, because moving the item into the view leaves this
    // reference empty.
    const bool active = item && item->isActivePlayerClass()->get_value();
    view->set_viewModel(std::move(item));
    // Remembers the plate of the active class for InitialCentring. The flag holds Update back
    // until then, so whatever plate happens to be centred during layout is not taken for the
    // player's choice.
    if (active) {
        _selectedItem = go;
        _initSelectedItem = true;
    }
    return view;
}

// Names the plate by its position with at least two digits: index 3 becomes "03" and 12 stays
// "12". The padding makes name order match number order up to 99, where plain "12" would sort
// before "3". Sixteen characters hold any 32-bit integer.
void ClassShopView::PlaceItem(ObjectRef view, std::int32_t index) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    if (!component)
        return;
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    component->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// A plate the engine has already destroyed is skipped, as its object can outlive the engine side.
void ClassShopView::RemoveItem(ObjectRef view, std::int32_t) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = component->get_gameObject();
    go->SetActive(false);
    // Engine destruction is deferred to the end of the frame, so the plate is detached first.
    // Otherwise it would still count as a child of the strip, and GetChildIndex and MoveSelection
    // would work with a stale number of plates.
    component->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

void ClassShopView::RepositionItems() {
    if (Items)
        Items->Reposition();
}

void ClassShopView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// This is the callback that each plate receives in Setup. It just moves the strip; the class then
// changes through Update, once the new plate is the centred one.
void ClassShopView::CenterPlate(ferrox::Ref<OndraEngine::Transform> plate) {
    if (PlatesCenterOnChild)
        PlatesCenterOnChild->CenterOn(std::move(plate));
}

// Returns 0 both for the first child and when the child is null or not found, so callers treat an
// unknown plate as the first one.
std::int32_t ClassShopView::GetChildIndex(OndraEngine::Transform* parent,
                                          OndraEngine::GameObject* child) {
    if (!parent || !child)
        return 0;
    for (std::int32_t i = 0; i < parent->get_childCount(); ++i)
        if (parent->GetChild(i)->get_gameObject().Get() == child)
            return i;
    return 0;
}

// With 5 dots and index 2, dots 0, 1, 3 and 4 show and the glow moves to dot 2. An index past the
// end leaves all dots visible and the glow where it was. The position is copied in local space, so
// glow and dots line up when they share a parent.
void ClassShopView::SelectScrollSprite(std::int32_t index) {
    if (!ScrollSprites)
        return;
    // Every dot but the selected one shows; the glow takes the selected dot's place.
    for (std::int32_t i = 0; i < ScrollSprites.Length(); ++i)
        if (const ferrox::Ref<::UISprite>& dot = ScrollSprites[i])
            dot->get_gameObject()->SetActive(i != index);
    if (GlowScrollSprite && index >= 0 && index < ScrollSprites.Length())
        if (const ferrox::Ref<::UISprite>& dot = ScrollSprites[index])
            GlowScrollSprite->set_localPosition(dot->get_transform()->get_localPosition());
}

// Takes a child index of the strip and uses it as an index into the view model's items, so the
// plates must stand in the same order as the collection. An index outside the collection is
// ignored.
void ClassShopView::SelectAt(std::int32_t index) {
    ferrox::Ref<IClassShopViewModel> vm = get_viewModel();
    if (!vm)
        return;
    ferrox::Ref<SelectableItems> items = vm->selectablePlayerClassItems();
    if (index >= 0 && index < items->get_Count())
        items->get_Item(index)->Select();
}

// Runs once the plates are laid out. The flag is cleared before any early return, so Update can
// start working even when there was no active plate to centre.
void ClassShopView::InitialCentring() {
    _initSelectedItem = false;
    if (!_selectedItem || !Items)
        return;
    if (ItemsCenter)
        ItemsCenter->CenterOn(_selectedItem->get_transform());
    const std::int32_t index = GetChildIndex(Items->get_transform().Get(), _selectedItem.Get());
    SelectAt(index);
    SelectScrollSprite(index);
}

// Called by the engine each frame. It follows drags, clicks on plates and arrow moves alike by
// watching which plate is centred.
void ClassShopView::Update() {
    if (_initSelectedItem || !ItemsCenter || !Items || !get_viewModel())
        return;
    ferrox::Ref<OndraEngine::GameObject> centred = ItemsCenter->get_centeredObject();
    // Comparing with the last plate handled means a choice is sent once per change, not on each
    // frame. _selectedItem is therefore stored before the selection is passed on.
    if (!centred || centred.Get() == _selectedItem.Get())
        return;
    _selectedItem = centred;
    const std::int32_t index = GetChildIndex(Items->get_transform().Get(), centred.Get());
    SelectAt(index);
    SelectScrollSprite(index);
}

// Moves by step and wraps at both ends. With 5 plates, step -1 from index 0 gives -1, then 4; step
// 1 from index 4 gives 5, then 0. One correction is enough while the step is no larger than the
// number of plates.
void ClassShopView::MoveSelection(std::int32_t step) {
    if (!Items || !ItemsCenter)
        return;
    ferrox::Ref<OndraEngine::Transform> strip = Items->get_transform();
    const std::int32_t count = strip->get_childCount();
    if (count == 0)
        return;
    ferrox::Ref<OndraEngine::GameObject> centred = ItemsCenter->get_centeredObject();
    std::int32_t index = GetChildIndex(strip.Get(), centred.Get()) + step;
    if (index < 0)
        index += count;
    if (index >= count)
        index -= count;
    // The class is selected at once, but the dots and _selectedItem are left to Update, which sees
    // the newly centred plate.
    ItemsCenter->CenterOn(strip->GetChild(index));
    SelectAt(index);
}

void ClassShopView::Wire() {
    using V = ClassShopView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IClassShopViewModel> vm = get_viewModel();
    // A strip laid out without its centring gets one, so the plates can be centred (it listens
    // to the strip's scroll view: a drag ends on the plate nearest the middle).
    if (Items && !ItemsCenter) {
        ItemsCenter = Items->get_gameObject()->GetComponent<UICenterOnChild>();
        if (!ItemsCenter)
            ItemsCenter = Items->get_gameObject()->AddComponent<UICenterOnChild>();
    }
    // Without a centring component of its own, a plate click uses the strip's, so CenterPlate
    // still has something to move.
    if (!PlatesCenterOnChild)
        PlatesCenterOnChild = ItemsCenter;
    ShopClick(*this, HelpButton, System::Action<>::Create<&IClassShopViewModel::OpenHelp>(vm));
    ShopClick(*this, NextClassButton,
              System::Action<>::Create<&IClassShopViewModel::SelectNextClass>(vm));
    ShopClick(*this, PrevClassButton,
              System::Action<>::Create<&IClassShopViewModel::SelectPrevClass>(vm));
    using Binding = Bindings::ObservableCollectionBinding<SelectableItemRef, ObjectRef>;
    // Ties the plates to the model's collection. Creating and repositioning need this view, so
    // they carry a reference to it; placing and removing are static and work from the plate alone.
    AddBinding(Binding::Create(vm->selectablePlayerClassItems(),
                               Binding::Factory::Create<&V::CreateSelectablePlayerClassItem>(self),
                               Binding::Placer::Static(&V::PlaceItem),
                               Binding::Remover::Static(&V::RemoveItem),
                               System::Action<>::Create<&V::RepositionItems>(self)));
    ShopBind<V, ferrox::Ref<IPlayerClassViewModel>>(
        *this, vm->playerClass(), +[](V* v, ferrox::Ref<IPlayerClassViewModel> details) {
            if (!v->PlayerClassPart)
                return;
            // The part is hidden when there are no details. The test must come before the move
            // below, which empties the reference; a null model is still passed on, so the part
            // does not keep the old one.
            v->PlayerClassPart->get_gameObject()->SetActive(static_cast<bool>(details));
            v->PlayerClassPart->set_viewModel(std::move(details));
        });
    // Kept in fields so that Unwire can remove these same delegates. They are added beside the
    // ShopClick bindings, so a click on an arrow runs both the view model's command and the move
    // of the strip.
    _moveLeftDelegate = ::EventDelegate::New(System::Action<>::Create<&V::MoveLeft>(self));
    _moveRightDelegate = ::EventDelegate::New(System::Action<>::Create<&V::MoveRight>(self));
    if (PrevClassButton)
        PrevClassButton->onClick->Add(_moveLeftDelegate);
    if (NextClassButton)
        NextClassButton->onClick->Add(_moveRightDelegate);
    if (DelayCall) {
        // Repositioning gets the lower number because resetting the scroll and centring both
        // depend on where the plates stand. Restart follows once all three calls are queued.
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionItems>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::InitialCentring>(self));
        DelayCall->Restart();
    }
}

// Undoes what Wire added outside AddBinding: the two arrow delegates and the queued calls.
// Clearing the queue keeps InitialCentring from running on a view that has lost its model.
void ClassShopView::Unwire() {
    if (PrevClassButton && _moveLeftDelegate)
        PrevClassButton->onClick->Remove(_moveLeftDelegate);
    if (NextClassButton && _moveRightDelegate)
        NextClassButton->onClick->Remove(_moveRightDelegate);
    if (DelayCall)
        DelayCall->Clear();
    UIIoC::Common::Views::FerroxBehaviourView<IClassShopViewModel>::Unwire();
}

// --- registration

FERROX_DESCRIBE(ClassShopRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Collects what the shop model needs from the container. TryResolve is used for the bastion orders
// and the digest because the model works without them; the other services are required.
ferrox::Ref<IClassShopViewModel>
ClassShopRegistration::MakeViewModel(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    // The help service is looked up when the button is pressed, not when the screen is built. The
    // enum is boxed because the delegate takes its argument as an object.
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* from) {
        from->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::Class));
    });
    return ClassShopViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->TryResolve<Ops::IBastionOrders>(), c->TryResolve<Ops::IWarfareDigest>(),
        c->Resolve<SelectablePlayerClassItemViewModelFactory>(),
        c->Resolve<PlayerClassViewModelFactory>(), help, std::move(onClose));
}

namespace {

// Passes the event that caused a transition on to the state being entered, so the details state
// learns which item to show. The reference cast throws if the target is not an IState.
template <class E> void ForwardToDetails(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// Creates the screen object and gives the view and its details part their factories before the
// model is set. The order matters: wiring the model creates plates, and that fails without the
// plate factory.
ObjectRef MakeShopAppearance(DI::Container* c, ObjectRef vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kScreenObject));
    ferrox::Ref<ClassShopView> view = go->GetComponent<ClassShopView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kScreenPrefab).Get(),
                                                          ferrox::ClassOf<ClassShopView>());
    // Textures are optional, and so are the two item factories for the details part below; each is
    // passed on as null when it is not registered.
    ObjectRef textures = c->TryResolve<Common::Asset::TextureBindingFactory>();
    view->Setup(c->Resolve<SelectablePlayerClassItemViewFactory>(), textures);
    if (view->PlayerClassPart)
        view->PlayerClassPart->Setup(textures, c->TryResolve<ClassShopGearItemViewFactory>(),
                                     c->TryResolve<PlayerClassAbilityItemViewFactory>());
    view->set_viewModel(
        ferrox::Ref<IClassShopViewModel>(dynamic_cast<IClassShopViewModel*>(vm.Get())));
    return ObjectRef(UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go).Get());
}

} // namespace

// Returns one state with two parts that live side by side: the screen itself, and a machine that
// starts idle and holds the details opened from it. The shop thus stays in place while details are
// shown.
ObjectRef ClassShopRegistration::BuildState(DI::Container* c,
                                            ferrox::Ref<System::Action<>> onClose) {
    const CRef container(c);
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    // The captured values are read back by position, container at 0 and close action at 1, so the
    // order in Capture must match the two Get calls.
    auto viewModels = Common::StartedViewModelFactory::Bind(
        Capture(container, onClose), [](Closure* captured, ObjectRef) -> ObjectRef {
            return MakeViewModel(captured->Get<DI::Container>(0),
                                 ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(container, &MakeShopAppearance);
    const ObjectRef screen = Tools::AddTitle(
        container, Localization::Strings::GetString("IDS_MAINBARTITLE_CLASS_SHOP"),
        Common::StartableUIState::New<Common::EvtShowClassShop>(viewModels, appearances));

    // Given to the details states as their way out. It ends in an EvtExitToClassShop event, which
    // the machine answers by going back to idle.
    auto exit = System::Action<>::Bind(
        container, [](DI::Container* from) { from->Resolve<ExitToClassShop>()->Invoke(); });
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    const ObjectRef idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::FsmStateFluidApi> fromIdle = machine->StartsIn(idle);
    // Both kinds of details are optional. Without its factory no transition is added, so the event
    // finds nothing to react to in this machine; for gear a warning is logged, for abilities the
    // block is skipped silently.
    if (auto gearFactory = c->TryResolve<Gear::Details::GearDetailsUIStateFactory>()) {
        const ObjectRef gear = gearFactory->Invoke(exit);
        fromIdle->On<Gear::EvtShowGearDetails>()->TransitTo(gear)->Execute(
            Fsm::Reaction<Gear::EvtShowGearDetails>::Bind(
                gear, &ForwardToDetails<Gear::EvtShowGearDetails>));
        // Opening transitions start from idle alone, so going from one details state to another
        // passes through this exit first.
        machine->In(gear)->On<EvtExitToClassShop>()->TransitTo(idle);
    } else {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("ClassShop: no gear details: a gear opens nothing").Get());
    }
    if (auto abilityFactory = c->TryResolve<PlayerClassAbilityUIStateFactory>()) {
        const ObjectRef ability = abilityFactory->Invoke(exit);
        fromIdle->On<EvtShowPlayerClassAbility>()->TransitTo(ability)->Execute(
            Fsm::Reaction<EvtShowPlayerClassAbility>::Bind(
                ability, &ForwardToDetails<EvtShowPlayerClassAbility>));
        machine->In(ability)->On<EvtExitToClassShop>()->TransitTo(idle);
    }
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Registers factories, not finished objects: nothing here resolves a service until the container
// or a factory is asked for it, so the order of these registrations among themselves does not
// matter.
void ClassShopRegistration::Register(DI::Container* container) {
    container->Register<ExitToClassShop>([](CRef c) {
        return ExitToClassShop::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<EvtExitToClassShop>());
        });
    });
    container->Register<Common::ClassShopUIStateFactory>([](CRef c) {
        return Common::ClassShopUIStateFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                return BuildState(from, std::move(onClose));
            });
    });
    // The caller supplies the class and the callback while the rules come from the container,
    // which lets MakeItem create plates without knowing about that dependency.
    container->Register<SelectablePlayerClassItemViewModelFactory>([](CRef c) {
        return SelectablePlayerClassItemViewModelFactory::Bind(
            c, [](DI::Container* from, ClassRefPtr playerClass, ferrox::Ref<SelectClass> onSelect) {
                return SelectableItemRef(SelectablePlayerClassItemViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()), std::move(playerClass),
                    std::move(onSelect)));
            });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kScreenObject), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kScreenPrefab).Get());
    });
    container->Register<SelectablePlayerClassItemViewFactory>([](CRef c) {
        return SelectablePlayerClassItemViewFactory::Bind(c, [](DI::Container* from) {
            return Tools::Spawn<SelectablePlayerClassItemView>(CRef(from),
                                                               ferrox::NewString(kPlatePrefab));
        });
    });
}

// Enters all the classes described above into the image under one shop namespace. Each interface
// stands before the class that derives from it.
void RegisterClassShopScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtExitToClassShop>(image, kShopNamespace);
    ferrox::RegisterClass<SelectablePlayerClassItemViewModelFactory>(image, kShopNamespace);
    ferrox::RegisterClass<SelectablePlayerClassItemViewFactory>(image, kShopNamespace);
    ferrox::RegisterClass<ExitToClassShop>(image, kShopNamespace);
    ferrox::RegisterClass<ISelectablePlayerClassItemViewModel>(image, kShopNamespace);
    ferrox::RegisterClass<SelectablePlayerClassItemViewModel>(image, kShopNamespace);
    ferrox::RegisterClass<IClassShopViewModel>(image, kShopNamespace);
    ferrox::RegisterClass<ClassShopViewModel>(image, kShopNamespace);
    ferrox::RegisterClass<SelectablePlayerClassItemView>(image, kShopNamespace);
    ferrox::RegisterClass<ClassShopView>(image, kShopNamespace);
    ferrox::RegisterClass<ClassShopRegistration>(image, kShopNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
