/*
 * Connects the inventory view models to their widgets: Wire reads the view model and adds bindings
 * that call the view's Show methods or pass a button tap back. The top inventory fills its rows
 * through collection bindings, whose delegates make an item view, move it under the slot root of
 * its index and later remove it. A TopInventoryRow object holds what those delegates share within
 * one row. Setup only stores factories that Wire and the item makers read later, so it has to run
 * before them.
 */
#include "UI/Screens/APDistribution/TopInventoryViews.h"

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Asset = UIIoC::Game::Common::Asset;

namespace {

// A missing label is skipped, and null text becomes an empty string, so the label does not keep an
// earlier value.
void SetItemText(const ferrox::Ref<VORN_TIV_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

bool HasText(const ferrox::StringRef& text) {
    return text && text->GetLength() > 0;
}

void ShowObject(const ferrox::Ref<OndraEngine::Component>& part, bool shown) {
    if (part)
        part->get_gameObject()->SetActive(shown);
}

} // namespace

// The field macros are expanded once here for the class description and once in the class for the
// members, so a field added to the macro reaches both places.
FERROX_DESCRIBE(AgentItemView){
    VORN_PROFILEAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GearItemView){
    VORN_GEARITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TopInventoryView){
    VORN_TOPINVENTORYVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(RechargersView){
    VORN_RECHARGERSVIEW_FIELDS(
        FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(AgentItemViewFactory)

    // ---- agent item

    ferrox::Ref<AgentItemView> AgentItemView::Setup(
        ferrox::Ref<System::Object> iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
    return ferrox::Ref<AgentItemView>(this);
}

// Switches the view's own game object, so portrait and level disappear together. An id with text
// arriving later shows the slot again.
void AgentItemView::ShowIcon(ferrox::StringRef icon) {
    get_gameObject()->SetActive(HasText(icon));
}

void AgentItemView::ShowLevel(std::int32_t level) {
    SetItemText(TrainingLevel, ferrox::NewString(std::to_string(level).c_str()));
}

void AgentItemView::Wire() {
    const ferrox::Ref<AgentItemView> self(this);
    const ferrox::Ref<IAgentItemViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AgentItemView::ShowIcon>(self), vm->iconId()));
    // A null factory or an object of another type gives a null cast, and a null result from the
    // factory is dropped too. In these cases only the portrait is lost: visibility and level are
    // still bound.
    if (auto* portraits = dynamic_cast<Asset::AgentIconBindingFactory*>(_iconBindingFactory.Get()))
        if (ferrox::Ref<System::Object> binding =
                portraits->Invoke(vm->iconId().Object(), Icon, ferrox::NewString("head")))
            AddBinding(std::move(binding));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AgentItemView::ShowLevel>(self),
        vm->trainingLevel()));
}

// ---- gear item

ferrox::Ref<GearItemView> GearItemView::Setup(ferrox::Ref<System::Object> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
    return ferrox::Ref<GearItemView>(this);
}

void GearItemView::ShowIcon(ferrox::StringRef icon) {
    get_gameObject()->SetActive(HasText(icon));
}

void GearItemView::ShowRarityColor(OndraEngine::Color color) {
    if (Frame)
        Frame->set_color(color);
}

void GearItemView::Wire() {
    const ferrox::Ref<GearItemView> self(this);
    const ferrox::Ref<IGearItemViewModel> vm = get_viewModel();
    // The icon id feeds two bindings: the factory's own for the Icon texture, left out without a
    // usable factory, and the one below that shows or hides the slot.
    if (auto* textures = dynamic_cast<Asset::TextureBindingFactory*>(_textureBindingFactory.Get()))
        if (ferrox::Ref<System::Object> binding =
                textures->Invoke(vm->iconId().Object(), Icon, ferrox::NewString("Gear/")))
            AddBinding(std::move(binding));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&GearItemView::ShowIcon>(self), vm->iconId()));
    AddBinding(Bindings::ReadableBinding<OndraEngine::Color>::New(
        System::Action<OndraEngine::Color>::Create<&GearItemView::ShowRarityColor>(self),
        vm->rarityColor()));
}

// ---- top inventory

ferrox::Ref<TopInventoryView>
TopInventoryView::Setup(ferrox::Ref<System::Object> textureBindingFactory,
                        ferrox::Ref<AgentItemViewFactory> agentItemViewFactory) {
    // The texture factory is handed to new gear items by SetupGear and may be null. The agent
    // factory is required as soon as CreateAgent has an item to make.
    _textureBindingFactory = std::move(textureBindingFactory);
    _agentItemViewFactory = std::move(agentItemViewFactory);
    return ferrox::Ref<TopInventoryView>(this);
}

// Static, with the roots passed in, so TopInventoryRow can use it for agents and gear alike. With
// seven roots, index 6 gets the last one, while index 7 is logged and hidden.
void TopInventoryView::PlaceIn(const SlotRoots& roots, OndraEngine::GameObject* item,
                               std::int32_t index) {
    if (!item)
        return;
    // The order matters: the array must exist before its length is read, and the index must be in
    // range before the element is tested. An empty element counts as no slot.
    if (!roots || index < 0 || index >= roots.Length() || !roots[index]) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(("APDistribution: the top inventory has no slot " +
                               std::to_string(index) + " for an item")
                                  .c_str())
                .Get());
        // Hidden, not destroyed: the collection binding has already received this view from its
        // factory and may still pass it to Remove.
        item->SetActive(false);
        return;
    }
    OndraEngine::GameObject* root = roots[index].Get();
    ferrox::Ref<OndraEngine::Transform> place = item->get_transform();
    // The parent is set before the position, rotation and scale because those are local to it.
    // Resetting them puts the item exactly on its root, whatever the prefab carried.
    place->SetParent(root->get_transform().Get(), false);
    item->set_layer(root->get_layer());
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
}

// Hides and detaches the item before asking for its destruction, so the slot is empty at once even
// if the object goes away later.
void TopInventoryView::RemoveItem(OndraEngine::GameObject* item) {
    if (!item)
        return;
    item->SetActive(false);
    item->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(item);
}

// Factory step of the agent row. The view starts under this view's object and the placer moves it
// to its slot afterwards. A missing factory or view raises a null reference.
ferrox::Ref<AgentItemView> TopInventoryView::CreateAgent(AgentSlotRef item) {
    if (!_agentItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<AgentItemView> view = _agentItemViewFactory->Invoke(get_gameObject(), AgentPrefab);
    if (!view)
        ferrox::RaiseNullReference();
    view->set_viewModel(std::move(item));
    return view;
}

void TopInventoryView::SetupGear(ferrox::Ref<GearItemView> view) {
    if (view)
        view->Setup(_textureBindingFactory);
}

// One row's making, placement and removal over its slot roots (captured by the binding's
// delegates): items are instances of `prefab` added under `parent`, handed to `setup` (an
// action on the new view, or none) before they get their view model.
#define VORN_TOPINVENTORYROW_FIELDS(F)                                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, roots, ferrox::kFieldPublic)       \
    F(ferrox::Ref<OndraEngine::GameObject>, parent, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, prefab, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<System::Object>, setup, ferrox::kFieldPublic)

// One object is the target of a row's delegates, which is how they share its roots. The agent row
// fills in only the roots because its items come from CreateAgent, so Create cannot be used on
// that row.
class TopInventoryRow final : public System::Object {
    FERROX_CLASS(TopInventoryRow, System::Object)
public:
    VORN_TOPINVENTORYROW_FIELDS(FERROX_DECLARE_FIELD)
    TopInventoryRow() = default;
    // A failed instance leaves the view null as well, so one check covers both a missing object
    // and a prefab without the V component.
    template <class VM, class V> ferrox::Ref<V> Create(VM item) {
        ferrox::Ref<OndraEngine::GameObject> go = NGUITools::AddChild(parent.Get(), prefab.Get());
        ferrox::Ref<V> view = go ? go->GetComponent<V>() : nullptr;
        if (!view)
            ferrox::RaiseNullReference();
        // The field is a plain object because this class is not a template; the cast recovers the
        // action for V, and null skips the step. It runs before the view model is set, so a gear
        // item has its texture factory when it is wired.
        if (auto* run = dynamic_cast<System::Action<ferrox::Ref<V>>*>(setup.Get()))
            run->Invoke(view);
        view->set_viewModel(std::move(item));
        return view;
    }
    template <class V> void Place(ferrox::Ref<V> view, std::int32_t index) {
        if (view)
            TopInventoryView::PlaceIn(roots, view->get_gameObject().Get(), index);
    }
    // Tests for a live object, not just a non-null reference, since the engine object may already
    // be gone. The index is not needed to find the item.
    template <class V> void Remove(ferrox::Ref<V> view, std::int32_t) {
        if (OndraEngine::IsAlive(view))
            TopInventoryView::RemoveItem(view->get_gameObject().Get());
    }
};
FERROX_DESCRIBE(TopInventoryRow) {
    VORN_TOPINVENTORYROW_FIELDS(FERROX_RECORD_FIELD)
}

// A gear-class button's tap: the class handed to ClickGear.
#define VORN_TOPINVENTORYGEARCLICK_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::ITopInventoryViewModel>,          \
      viewModel, ferrox::kFieldPublic)                                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::GearClass, gearClass, ferrox::kFieldPublic)

// A button action takes no arguments, so the gear class is kept on an object whose Run method is
// the action.
class TopInventoryGearClick final : public System::Object {
    FERROX_CLASS(TopInventoryGearClick, System::Object)
public:
    VORN_TOPINVENTORYGEARCLICK_FIELDS(FERROX_DECLARE_FIELD)
    TopInventoryGearClick() = default;
    void Run() {
        if (viewModel)
            viewModel->ClickGear(gearClass);
    }
};
FERROX_DESCRIBE(TopInventoryGearClick) {
    VORN_TOPINVENTORYGEARCLICK_FIELDS(FERROX_RECORD_FIELD)
}

// Makes a row object and uses its methods as factory, placer and remover of one collection. The
// caller names VM and V, while C is deduced from the collection.
template <class VM, class V, class C>
void TopInventoryView::AddCollection(const ferrox::Ref<C>& collection, SlotRoots roots,
                                     ferrox::Ref<OndraEngine::GameObject> prefab,
                                     ferrox::Ref<System::Action<ferrox::Ref<V>>> setup) {
    using Binding = Bindings::ObservableCollectionBinding<VM, ferrox::Ref<V>>;
    ferrox::Ref<TopInventoryRow> row = ferrox::New<TopInventoryRow>();
    row->roots = std::move(roots);
    row->parent = get_gameObject();
    row->prefab = std::move(prefab);
    row->setup = std::move(setup);
    // The template keyword is needed because Binding depends on VM and V. The last argument is an
    // action that does nothing.
    AddBinding(Binding::Create(
        collection, Binding::Factory::template Create<&TopInventoryRow::Create<VM, V>>(row),
        Binding::Placer::template Create<&TopInventoryRow::Place<V>>(row),
        Binding::Remover::template Create<&TopInventoryRow::Remove<V>>(row),
        System::Action<>::Static([] {})));
}

void TopInventoryView::Wire() {
    const ferrox::Ref<TopInventoryView> self(this);
    const ferrox::Ref<ITopInventoryViewModel> vm = get_viewModel();
    if (agentsButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            agentsButton, System::Action<>::Create<&ITopInventoryViewModel::ClickAgents>(vm)));
    using Agents = Bindings::ObservableCollectionBinding<AgentSlotRef, ferrox::Ref<AgentItemView>>;
    // This row bypasses AddCollection because its items come from the agent factory; only placing
    // and removing are shared with the gear rows.
    ferrox::Ref<TopInventoryRow> agentRow = ferrox::New<TopInventoryRow>();
    agentRow->roots = agentsRoots;
    AddBinding(
        Agents::Create(vm->agents(), Agents::Factory::Create<&TopInventoryView::CreateAgent>(self),
                       Agents::Placer::Create<&TopInventoryRow::Place<AgentItemView>>(agentRow),
                       Agents::Remover::Create<&TopInventoryRow::Remove<AgentItemView>>(agentRow),
                       System::Action<>::Static([] {})));
    const auto setupGear =
        System::Action<ferrox::Ref<GearItemView>>::Create<&TopInventoryView::SetupGear>(self);
    AddCollection<GearSlotRef, GearItemView>(vm->gearGadgets(), gearGadgets, GearPrefab, setupGear);
    AddCollection<GearSlotRef, GearItemView>(vm->gearOutfits(), gearOutfits, GearPrefab, setupGear);
    AddCollection<GearSlotRef, GearItemView>(vm->gearVehicles(), gearVehicles, GearPrefab,
                                             setupGear);
    AddCollection<GearSlotRef, GearItemView>(vm->gearMelee(), gearMelee, GearPrefab, setupGear);
    AddCollection<GearSlotRef, GearItemView>(vm->gearHandguns(), gearHandguns, GearPrefab,
                                             setupGear);
    AddCollection<GearSlotRef, GearItemView>(vm->gearSpecial(), gearSpecial, GearPrefab, setupGear);
    // The table points at the view's button fields instead of copying them. Note that the outfits
    // button goes with GearClass::Clothes.
    const struct {
        const ferrox::Ref<UIButton>* button;
        GearClass gearClass;
    } buttons[] = {
        {&gearGadgetsButton, GearClass::Gadgets},   {&gearOutfitsButton, GearClass::Clothes},
        {&gearVehiclesButton, GearClass::Vehicles}, {&gearMeleeButton, GearClass::Melee},
        {&gearHandgunsButton, GearClass::Handguns}, {&gearSpecialButton, GearClass::Special}};
    for (const auto& b : buttons)
        if (*b.button) {
            // Each button needs its own click object. With a shared one, the last pass would leave
            // GearClass::Special in it, and earlier buttons would send that class too.
            ferrox::Ref<TopInventoryGearClick> click = ferrox::New<TopInventoryGearClick>();
            click->viewModel = vm;
            click->gearClass = b.gearClass;
            AddBinding(Bindings::UIButtonBinding::Create(
                *b.button, System::Action<>::Create<&TopInventoryGearClick::Run>(click)));
        }
}

// ---- rechargers

void RechargersView::ShowEnergy(std::int32_t count) {
    SetItemText(EnergyOwned, CaptionedValue("IDS_OWNED", count));
}
void RechargersView::ShowStamina(std::int32_t count) {
    SetItemText(StaminaOwned, CaptionedValue("IDS_OWNED", count));
}
// Changes only the enabled state; visibility belongs to ShowHasEnergy, so a button can be shown
// and still be disabled.
void RechargersView::ShowCanEnergy(bool can) {
    if (UseEnergyButton)
        UseEnergyButton->set_isEnabled(can);
}
void RechargersView::ShowCanStamina(bool can) {
    if (UseStaminaButton)
        UseStaminaButton->set_isEnabled(can);
}
// Count and button are hidden as a pair. Their text and enabled state are left alone, as other
// bindings set those.
void RechargersView::ShowHasEnergy(bool has) {
    ShowObject(EnergyOwned, has);
    ShowObject(UseEnergyButton, has);
}
void RechargersView::ShowHasStamina(bool has) {
    ShowObject(StaminaOwned, has);
    ShowObject(UseStaminaButton, has);
}

void RechargersView::Wire() {
    const ferrox::Ref<RechargersView> self(this);
    const ferrox::Ref<IRechargersViewModel> vm = get_viewModel();
// Type_ must match the parameter of the Show method. The macro also relies on the local names self
// and vm.
#define VORN_RECHARGERS_BIND(Type_, Show_, Value_)                                                 \
    AddBinding(Bindings::ReadableBinding<Type_>::New(                                              \
        System::Action<Type_>::Create<&RechargersView::Show_>(self), vm->Value_()))
    VORN_RECHARGERS_BIND(std::int32_t, ShowEnergy, energyOwned);
    VORN_RECHARGERS_BIND(std::int32_t, ShowStamina, staminaOwned);
    VORN_RECHARGERS_BIND(bool, ShowCanEnergy, canUseEnergy);
    VORN_RECHARGERS_BIND(bool, ShowCanStamina, canUseStamina);
    // A refill the store does not have: its line is hidden.
    VORN_RECHARGERS_BIND(bool, ShowHasEnergy, hasEnergyRefill);
    VORN_RECHARGERS_BIND(bool, ShowHasStamina, hasStaminaRefill);
#undef VORN_RECHARGERS_BIND
    // The tap goes straight to the view model; the view changes no count itself and relies on the
    // bound values.
    if (UseEnergyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            UseEnergyButton, System::Action<>::Create<&IRechargersViewModel::ClickUseEnergy>(vm)));
    if (UseStaminaButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            UseStaminaButton,
            System::Action<>::Create<&IRechargersViewModel::ClickUseStamina>(vm)));
}

// The row and click helpers are listed with the views because they are runtime classes too,
// created with ferrox::New.
void RegisterTopInventoryViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentItemView>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GearItemView>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<TopInventoryView>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<RechargersView>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<TopInventoryRow>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<TopInventoryGearClick>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<AgentItemViewFactory>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
