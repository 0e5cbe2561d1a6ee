/*
 * Drives the energy refill dialog from registration to order. Two registered factories differ only
 * in the kind they pass to BuildState, which puts container, close action and kind in a context
 * whose MakeViewModel creates the view model. The view binds its Show methods to the view model's
 * readable values and sends button clicks back to it; the view model reads the pool, item count
 * and price from the play rules and sends use or buy orders. Closing can start from a button, a
 * finished order or a state change of the rules, and the shared _closed flag lets only the first
 * one act.
 */
#include "UI/Screens/RefillEnergy/RefillEnergy.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VMRef = ferrox::Ref<RefillEnergyViewModel>;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Enums::StoreItemType;
using Tarnwick::Game::Model::Reference::Items::StoreItemRef;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace Strings = Localization;

constexpr const char* kPrefab = "RefillEnergyDialog";

// The view model stores the rules as a plain Object, so its reads go through this cast. Null and
// an object of another type both end in the null reference error.
PlayRules& Rules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// This and RefillTypeOf must agree on the kind: one picks the pool that is measured, the other the
// item that fills it. Both treat every value other than Pvp as PvE.
CoreStat StatOf(EnergyKind kind) {
    return kind == EnergyKind::Pvp ? CoreStat::EPvP : CoreStat::EPvE;
}

StoreItemType RefillTypeOf(EnergyKind kind) {
    return kind == EnergyKind::Pvp ? StoreItemType::PvpEnergyRefill
                                   : StoreItemType::PveEnergyRefill;
}

// Does nothing for a null action, which matters for the optional goElsewhere action.
void Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

// The text arrives already localized, so it is set as non-localized text instead of as a key. A
// label that is not assigned is skipped.
void SetText(const ferrox::Ref<VORN_REFILLENERGYVIEW_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

std::string Localized(const char* key) {
    return ferrox::ToUtf8(Localization::Strings::GetString(key).Get());
}

// The pool's word: "stamina" for PvP energy, "energy" for PvE energy.
std::string Word(EnergyKind kind, bool lower) {
    if (kind == EnergyKind::Pvp)
        return Localized(lower ? "IDS_STAMINA_LOWER" : "IDS_STAMINA");
    return Localized(lower ? "IDS_ENERGY_LOWER" : "IDS_ENERGY");
}

// The click is held as a binding of the view, added through AddBinding like the value bindings in
// Wire. A missing button gets no binding.
void Click(RefillEnergyView& view, const ferrox::Ref<::UIButton>& button,
           ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

} // namespace

FERROX_DESCRIBE(IRefillEnergyViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(RefillEnergyViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The same field list is expanded in the header to declare the fields and here to record them,
    // so a field added to the macro reaches both places.
    VORN_REFILLENERGYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Refill);
    FERROX_METHOD(builder, GoElsewhere);
    FERROX_METHOD(builder, ReadIsFull);
    FERROX_METHOD(builder, ReadEnergyKind);
    FERROX_METHOD(builder, ReadInventoryItemName);
    FERROX_METHOD(builder, ReadInventoryItemCount);
    FERROX_METHOD(builder, ReadHasInventoryItem);
    FERROX_METHOD(builder, ReadHcCost);
    FERROX_METHOD(builder, HandleStateChanged);
    FERROX_METHOD(builder, BuyConfirmed);
    FERROX_METHOD(builder, CloseOnce);
}

// The arguments are checked before anything is allocated. The cast yields null for a null
// reference as well as for a wrong type, so both cases of info and orders are reported as a null
// argument.
VMRef RefillEnergyViewModel::New(
    ferrox::Ref<Common::SpendGoldDialogCommandWithNoGoldAction> spendDialog, ObjectRef info,
    ObjectRef orders, EnergyKind energyKind, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<System::Action<>> goElsewhere, ObjectRef audioManager) {
    if (!spendDialog)
        ferrox::corlib::ThrowArgumentNull("spendDialog");
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    VMRef vm = ferrox::New<RefillEnergyViewModel>();
    vm->_spendDialog = std::move(spendDialog);
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_energyKind = energyKind;
    vm->_close = std::move(close);
    vm->_goElsewhere = std::move(goElsewhere);
    vm->_audioManager = std::move(audioManager);
    // Needs _info and _energyKind to be set already, and is taken before the subscription so that
    // the first state change finds it valid. HandleStateChanged relies on it to keep a dialog open
    // that was opened on a full pool.
    vm->_wasFullAtStart = vm->ReadIsFull();
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&RefillEnergyViewModel::HandleStateChanged>(vm));
    return vm;
}

// Removes the subscription made in New by passing a delegate for the same method and target, so
// none has to be stored. The cast is used here instead of Rules() so that an instance without
// rules does not raise during teardown.
void RefillEnergyViewModel::OnDestroyed() {
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&RefillEnergyViewModel::HandleStateChanged>(VMRef(this)));
    IRefillEnergyViewModel::OnDestroyed();
}

// Searches the reference data anew on each call and keeps no result. Missing reference data, a
// missing list and null entries all lead to the empty result instead of an error, so callers must
// check for null.
ferrox::Ref<StoreItemRef> RefillEnergyViewModel::RefillItem() {
    const StoreItemType type = RefillTypeOf(_energyKind);
    if (auto* reference = Rules(_info).GetReference())
        if (auto all = reference->GetAll<StoreItemRef>())
            for (std::int32_t i = 0; i < all->Count(); ++i)
                if (const ferrox::Ref<StoreItemRef>& item = (*all)[i]; item && item->type == type)
                    return item;
    return {};
}

bool RefillEnergyViewModel::ReadIsFull() {
    PlayRules& rules = Rules(_info);
    const CoreStat stat = StatOf(_energyKind);
    // The comparison is "at least", because the current value may lie above the maximum: 12 of 10
    // counts as full just like 10 of 10, while 9 of 10 does not.
    return rules.GetEffectiveCoreCurStat(stat) >= rules.GetEffectiveCoreMaxStat(stat);
}

EnergyKind RefillEnergyViewModel::ReadEnergyKind() {
    return _energyKind;
}

// A missing item and an item without a name both give an empty string, so a reader never receives
// null from here.
ferrox::StringRef RefillEnergyViewModel::ReadInventoryItemName() {
    if (ferrox::Ref<StoreItemRef> item = RefillItem())
        if (ferrox::StringRef name = item->get_name())
            return name;
    return ferrox::NewString("");
}

// Without a refill item in the reference data the count is 0, the same as owning none. Refill
// tells the two cases apart by looking for the item first.
std::int32_t RefillEnergyViewModel::ReadInventoryItemCount() {
    ferrox::Ref<StoreItemRef> item = RefillItem();
    return item ? Rules(_info).GetInventoryItemCount(item.Get()) : 0;
}

bool RefillEnergyViewModel::ReadHasInventoryItem() {
    return ReadInventoryItemCount() > 0;
}

// The configured cost is only the fallback for when no item is found. With an item priced 50 and a
// configured cost of 40, the result is 50 and a warning is logged, again on each read while the
// two differ.
std::int32_t RefillEnergyViewModel::ReadHcCost() {
    PlayRules& rules = Rules(_info);
    const std::int32_t configured = _energyKind == EnergyKind::Pvp ? rules.GetPvpEnergyRefillCost()
                                                                   : rules.GetPvEEnergyRefillCost();
    ferrox::Ref<StoreItemRef> item = RefillItem();
    if (!item)
        return configured;
    // The buy order charges the item's own price: that is the price shown and checked.
    if (item->price_HC != configured)
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("RefillEnergy: the refill '" + ferrox::ToUtf8(item->id.Get()) +
                              "' costs " + std::to_string(item->price_HC) +
                              " gold, the game configuration says " + std::to_string(configured))
                .Get());
    return item->price_HC;
}

// Each generated getter wraps its Read method in a function and hands it to Cache, which gives the
// view something to bind to. The view model's own decisions call the Read methods directly and so
// work on values computed at that moment.
#define VORN_REFILL_CACHED(Type_, Getter_, Reader_)                                                \
    Readable<Type_> RefillEnergyViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&RefillEnergyViewModel::Reader_>(VMRef(this)));            \
    }
VORN_REFILL_CACHED(bool, isFull, ReadIsFull)
VORN_REFILL_CACHED(EnergyKind, energyKind, ReadEnergyKind)
VORN_REFILL_CACHED(ferrox::StringRef, inventoryItemName, ReadInventoryItemName)
VORN_REFILL_CACHED(std::int32_t, inventoryItemCount, ReadInventoryItemCount)
VORN_REFILL_CACHED(bool, hasInventoryItem, ReadHasInventoryItem)
VORN_REFILL_CACHED(std::int32_t, hcCost, ReadHcCost)
#undef VORN_REFILL_CACHED

void RefillEnergyViewModel::CloseOnce() {
    if (_closed)
        return;
    // Set before the action runs, so that a call arriving back here while the dialog is closing
    // returns at the check above.
    _closed = true;
    Invoke(_close);
}

void RefillEnergyViewModel::Close() {
    CloseOnce();
}

// Takes the same flag as CloseOnce but does not run _close, because the action supplied by
// MakeViewModel closes the dialog itself before navigating. After either path has run, the other
// does nothing.
void RefillEnergyViewModel::GoElsewhere() {
    if (_closed)
        return;
    _closed = true;
    Invoke(_goElsewhere);
}

void RefillEnergyViewModel::Refill() {
    // Holds a reference for the length of the call, since the order or the close action may
    // release the dialog's own references while this method is still using its fields.
    const VMRef keep(this);
    ferrox::Ref<StoreItemRef> item = RefillItem();
    // With no item there is no id to use or buy, so the dialog logs the error and closes.
    if (!item) {
        OndraEngine::Debug::LogError(
            ferrox::NewString("RefillEnergy: the reference data holds no refill item of this kind")
                .Get());
        CloseOnce();
        return;
    }
    // The count is read again at the click, so the choice between using and buying does not depend
    // on which button was visible. The buy branch returns without closing: the spend dialog's
    // callbacks do that later, through BuyConfirmed or CloseOnce.
    if (ReadInventoryItemCount() < 1) {
        _spendDialog->Invoke(ReadHcCost(),
                             System::Action<>::Create<&RefillEnergyViewModel::BuyConfirmed>(keep),
                             System::Action<>::Create<&RefillEnergyViewModel::CloseOnce>(keep));
        return;
    }
    // New has already checked the type of _orders, so the reference cast holds. If the order fills
    // the pool and the state change closes the dialog first, the CloseOnce below has no effect.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).UseStoreItem(item->id);
    CloseOnce();
}

// Runs as a callback of the spend dialog, possibly well after the click, so the item is looked up
// again instead of being carried over from Refill.
void RefillEnergyViewModel::BuyConfirmed() {
    const VMRef keep(this);
    // Audio is optional: a null manager fails the cast and the purchase goes on without sound.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
        audio->PlaySound(ferrox::NewString("EnergyRefill"));
    if (ferrox::Ref<StoreItemRef> item = RefillItem())
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).BuyStoreItem(item->id, 1, true);
    CloseOnce();
}

// A dialog opened at 3 of 10 closes once a change brings the pool to 10. One opened at 10 of 10
// ignores state changes for its whole life, even if the pool drops and fills again, and closes
// only through a button or an order.
void RefillEnergyViewModel::HandleStateChanged() {
    if (_wasFullAtStart)
        return;
    if (ReadIsFull())
        CloseOnce();
}

// --- the view

FERROX_DESCRIBE(RefillEnergyView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_REFILLENERGYVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTitle);
    FERROX_METHOD(builder, ShowKind);
    FERROX_METHOD(builder, ShowGroups);
    FERROX_METHOD(builder, ShowItemName);
    FERROX_METHOD(builder, ShowItemCount);
    FERROX_METHOD(builder, ShowCost);
}

// Kind and fullness choose separately: the fullness picks the sentence and the kind the word put
// into it. A full PvP pool gives "IDS_X_FULL" filled with the text of "IDS_STAMINA".
void RefillEnergyView::ShowTitle(EnergyKind kind, bool full) {
    SetText(TitleLabel, Localization::Strings::GetStringFormat(full ? "IDS_X_FULL" : "IDS_REFILL_X",
                                                               {Word(kind, false)}));
}

// Holds the texts and icons that depend on the kind alone. The kind is fixed when the view model
// is created, so nothing here has to follow the pool or the inventory.
void RefillEnergyView::ShowKind(EnergyKind kind) {
    SetText(FullLabel, Localization::Strings::GetStringFormat("IDS_YOUR_X_IS_FULLY_CHARGED",
                                                              {Word(kind, true)}));
    SetText(GoElsewhereLabel,
            Localization::Strings::GetString(kind == EnergyKind::Pvp ? "IDS_GO_TO_TARNWICK"
                                                                     : "IDS_GO_TO_MISSIONS"));
    SetActive(PveItem, kind == EnergyKind::Pve);
    SetActive(PvpItem, kind == EnergyKind::Pvp);
    SetText(HCActionLebel,
            Localization::Strings::GetStringFormat("IDS_MAXIMIZE_X_AMOUNT", {Word(kind, true)}));
}

// Exactly one group is active for each combination, and a full pool outranks an owned item: with
// hasItem and full both true, only FullGroup shows.
void RefillEnergyView::ShowGroups(bool hasItem, bool full) {
    SetActive(ItemGroup, hasItem && !full);
    SetActive(HCGroup, !hasItem && !full);
    SetActive(FullGroup, full);
}

void RefillEnergyView::ShowItemName(ferrox::StringRef name) {
    SetText(ItemActionLabel,
            Localization::Strings::GetStringFormat(
                "IDS_USE_ONE_X", {name ? ferrox::ToUtf8(name.Get()) : std::string()}));
}

// A count of 3 gives the owned text, a green background and the number 3. A count of 0 gives the
// not-owned text, a red background and a hidden number.
void RefillEnergyView::ShowItemCount(std::int32_t count) {
    SetText(OwnedItemsLabel,
            Localization::Strings::GetString(count != 0 ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    if (OwnedItemsBackground)
        OwnedItemsBackground->set_color(
            count != 0 ? OndraEngine::Color(0.0f, 178.0f / 255.0f, 110.0f / 255.0f, 1.0f)
                       : OndraEngine::Color(1.0f, 66.0f / 255.0f, 60.0f / 255.0f, 1.0f));
    if (OwnedItemsValueLabel) {
        OwnedItemsValueLabel->get_gameObject()->SetActive(count > 0);
        SetText(OwnedItemsValueLabel, ferrox::NewString(std::to_string(count).c_str()));
    }
}

void RefillEnergyView::ShowCost(std::int32_t cost) {
    SetText(HCCostLabel, ferrox::NewString(std::to_string(cost).c_str()));
}

void RefillEnergyView::Wire() {
    const ferrox::Ref<RefillEnergyView> self(this);
    const ferrox::Ref<IRefillEnergyViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<EnergyKind, bool>::New(
        System::Action<EnergyKind, bool>::Create<&RefillEnergyView::ShowTitle>(self),
        vm->energyKind(), vm->isFull()));
    AddBinding(Bindings::ReadableBinding<EnergyKind>::New(
        System::Action<EnergyKind>::Create<&RefillEnergyView::ShowKind>(self), vm->energyKind()));
    // The readables must stand in the parameter order of ShowGroups. Both are bool, so swapping
    // them would still compile but show the wrong group.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&RefillEnergyView::ShowGroups>(self),
        vm->hasInventoryItem(), vm->isFull()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RefillEnergyView::ShowItemName>(self),
        vm->inventoryItemName()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&RefillEnergyView::ShowItemCount>(self),
        vm->inventoryItemCount()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&RefillEnergyView::ShowCost>(self), vm->hcCost()));
    // Both action buttons call the same Refill, which decides by itself whether to use an item or
    // buy one.
    Click(*this, BuyRefillButton, System::Action<>::Create<&IRefillEnergyViewModel::Refill>(vm));
    Click(*this, UseItemButton, System::Action<>::Create<&IRefillEnergyViewModel::Refill>(vm));
    Click(*this, CloseButton, System::Action<>::Create<&IRefillEnergyViewModel::Close>(vm));
    Click(*this, GoElsewhereButton,
          System::Action<>::Create<&IRefillEnergyViewModel::GoElsewhere>(vm));
}

// --- the registration

FERROX_DESCRIBE(RefillEnergyStateContext) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_REFILLENERGYSTATECONTEXT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MakeViewModel);
    FERROX_METHOD(builder, GoElsewhere);
}

// The spend dialog, rules and orders are resolved as required services, while audio uses
// TryResolve because the view model works without it. The go-elsewhere delegate is bound to this
// context, which knows the kind and the container.
ferrox::Ref<IRefillEnergyViewModel> RefillEnergyStateContext::MakeViewModel() {
    const ferrox::Ref<RefillEnergyStateContext> self(this);
    DI::Container& c = *container;
    return RefillEnergyViewModel::New(
        c.Resolve<Common::SpendGoldDialogCommandWithNoGoldAction>(),
        ObjectRef(c.Resolve<PlayRules>()), c.Resolve<Tarnwick::Game::Play::IPlayOrders>(), kind,
        close, System::Action<>::Create<&RefillEnergyStateContext::GoElsewhere>(self),
        c.TryResolve<Audio::IAudioManager>());
}

void RefillEnergyStateContext::GoElsewhere() {
    // Closing may release the state that owns this context, and container and kind are still
    // needed afterwards, so a reference is held until navigation has been started.
    const ferrox::Ref<RefillEnergyStateContext> keep(this);
    Invoke(close);
    if (kind == EnergyKind::Pvp)
        container->Resolve<Common::NavigateToPvpMatchmaking>()->Invoke();
    else
        container->Resolve<Common::NavigateToGlobeCommand>()->Invoke();
}

ferrox::Ref<System::Object>
RefillEnergyRegistration::BuildState(const CRef& container, EnergyKind kind,
                                     ferrox::Ref<System::Action<>> close) {
    // Each state gets a context of its own, so two states never share a close action or a kind.
    // MakeViewModel is only handed over as a factory here, not called, and the fields it reads are
    // filled in first.
    ferrox::Ref<RefillEnergyStateContext> context = ferrox::New<RefillEnergyStateContext>();
    context->container = container;
    context->close = std::move(close);
    context->kind = kind;
    return Tools::CreateDialogUIState<IRefillEnergyViewModel, RefillEnergyView>(
        container, ferrox::NewString(kPrefab),
        Tools::Factory<IRefillEnergyViewModel>::Create<&RefillEnergyStateContext::MakeViewModel>(
            context));
}

// The two factories have separate types so that callers can resolve the one they need. The lambdas
// capture nothing: container and close action come in as arguments each time a state is built.
void RefillEnergyRegistration::Register(DI::Container* container) {
    container->Register<PveEnergyRefillUIStateFactory>([](CRef c) {
        return PveEnergyRefillUIStateFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<System::Action<>> close) {
                return BuildState(CRef(from), EnergyKind::Pve, std::move(close));
            });
    });
    container->Register<PvpEnergyRefillUIStateFactory>([](CRef c) {
        return PvpEnergyRefillUIStateFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<System::Action<>> close) {
                return BuildState(CRef(from), EnergyKind::Pvp, std::move(close));
            });
    });
}

FERROX_DESCRIBE(RefillEnergyRegistration) {
    // Records the registrator interface and the attribute in the class description; the C++ base
    // class alone does not add them to it.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Each class with a describe block above has its line here, with the enum first and the abstract
// view model ahead of its implementation. A new class of this dialog needs both the block and a
// line.
void RegisterRefillEnergyClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<EnergyKind>(image, kRefillEnergyNamespace);
    ferrox::RegisterClass<IRefillEnergyViewModel>(image, kRefillEnergyNamespace);
    ferrox::RegisterClass<RefillEnergyViewModel>(image, kRefillEnergyNamespace);
    ferrox::RegisterClass<RefillEnergyView>(image, kRefillEnergyNamespace);
    ferrox::RegisterClass<RefillEnergyStateContext>(image, kRefillEnergyNamespace);
    ferrox::RegisterClass<RefillEnergyRegistration>(image, kRefillEnergyNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy
