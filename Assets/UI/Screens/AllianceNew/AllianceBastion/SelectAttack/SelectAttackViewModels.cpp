/*
 * Builds the list of powers a player can use on a chosen war target and passes the pick to the
 * caller. The dialog's view model reads the player's class and purchased abilities from the war
 * digest and the play rules, and makes one entry per power, with a null power as the first entry
 * against an opponent. A pick travels from the entry's Perform to the dialog's Choose, which
 * closes the dialog and then invokes the caller's delegate. Both view models subscribe to digest
 * events in New and unsubscribe in OnDestroyed. The registration at the end supplies the container
 * with the factories and the show and close commands, which work by dispatching events.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"

#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"

#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace PC = Tarnwick::Game::Model::Reference::PlayerClasses;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using ItemVmRef = ferrox::Ref<AttackItemViewModel>;
using SelectRef = ferrox::Ref<SelectAttackViewModel>;
using PowerList = System::Collections::Generic::List<ClassPowerRef>;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Stands in for a name, description or icon that cannot be read, so those readers do not return
// null.
ferrox::StringRef Placeholder() {
    return ferrox::NewString("_");
}

// Gives null for a missing ability as well as for an object of another type, so callers need a
// single check.
PC::PlayerClassAbilityRef* AbilityOf(const ferrox::Ref<System::Object>& ability) {
    return dynamic_cast<PC::PlayerClassAbilityRef*>(ability.Get());
}

// Compares by identity. Two null powers count as the same, so the entry without a power matches
// itself when the list is queried again, while another power object, such as a different upgrade,
// does not match the old one.
bool SamePower(ClassPowerRef a, ClassPowerRef b) {
    return a.Get() == b.Get();
}

void DestroyAttackItem(ferrox::Ref<IAttackItemViewModel> item) {
    if (item)
        item->Destroy();
}

// Null when the digest has no war information or the own player id is missing; callers must check.
ferrox::Ref<PC::PlayerClassRef> OwnClass(IWarfareDigest& digest) {
    auto* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    return info && player ? info->GetOurSoldierPlayerClass(player) : nullptr;
}

} // namespace

// ---- one entry ------------------------------------------------------------------------------

ItemVmRef AttackItemViewModel::New(SoldierInfoRef target, ClassPowerRef classPower,
                                   ferrox::Ref<OnAttackDelegate> onAttack,
                                   ferrox::Ref<System::Object> playInfo,
                                   ferrox::Ref<System::Object> warfareDigest) {
    ItemVmRef vm = ferrox::New<AttackItemViewModel>();
    vm->_targetSoldierInfo = std::move(target);
    vm->_classPower = std::move(classPower);
    // An entry with a null power keeps a null ability too, which is why its name, description and
    // icon fall back to the placeholder.
    if (vm->_classPower)
        vm->_ability = vm->_classPower->abilityRef;
    vm->_onAttack = std::move(onAttack);
    vm->_playInfo = std::move(playInfo);
    vm->_warfareDigest = std::move(warfareDigest);
    // Subscribes only once the fields are filled, so a change event cannot reach a half-built
    // entry. OnDestroyed must remove the same handler.
    WarDigestOf(vm->_warfareDigest.Get())
        .add_OnBastionChanged(WarDigestEvent::Create<&AttackItemViewModel::HandleChanged>(vm));
    return vm;
}

// The local reference keeps the entry alive while its handler is removed, and the delegate is
// rebuilt from the same method and object as in New so that it matches the one added there.
void AttackItemViewModel::OnDestroyed() {
    ItemVmRef keep(this);
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(WarDigestEvent::Create<&AttackItemViewModel::HandleChanged>(keep));
    BaseViewModel::OnDestroyed();
}

ferrox::StringRef AttackItemViewModel::ReadName() {
    auto* ability = AbilityOf(_ability);
    auto name = ability ? ability->get_name() : nullptr;
    return ability && name ? name : Placeholder();
}
// The text depends on the level as well as the ability: the rules combine the ability's
// description and effects with the power's level. Without a power, an ability or the rules there
// is nothing to fill in.
ferrox::StringRef AttackItemViewModel::ReadDescription() {
    auto* ability = AbilityOf(_ability);
    auto* rules = PlayRulesOf(_playInfo.Get());
    if (!_classPower || !ability || !rules)
        return Placeholder();
    return rules->GetEffectsDescription(ability->get_description(), ability->effects,
                                        _classPower->abilityLevel);
}
ferrox::StringRef AttackItemViewModel::ReadIcon() {
    auto* ability = AbilityOf(_ability);
    return ability && ability->icon ? ability->icon : Placeholder();
}

// Defines a public getter that wraps its reader in a cached value. A new entry property needs a
// reader of the matching type and one line below.
#define VORN_ATTACK_ITEM_VALUE(Member_, Type_, Reader_)                                            \
    Readable<Type_> AttackItemViewModel::Member_() {                                               \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AttackItemViewModel::Reader_>(ItemVmRef(this)));          \
    }
VORN_ATTACK_ITEM_VALUE(isDefault, bool, ReadIsDefault)
VORN_ATTACK_ITEM_VALUE(eawCost, std::int32_t, ReadEawCost)
VORN_ATTACK_ITEM_VALUE(name, ferrox::StringRef, ReadName)
VORN_ATTACK_ITEM_VALUE(description, ferrox::StringRef, ReadDescription)
VORN_ATTACK_ITEM_VALUE(icon, ferrox::StringRef, ReadIcon)
#undef VORN_ATTACK_ITEM_VALUE

void AttackItemViewModel::Perform() {
    // The delegate that MakeItem supplies closes the dialog before it does anything else, and that
    // may release this entry. The local reference keeps it alive until the call returns.
    ItemVmRef keep(this);
    if (_onAttack)
        _onAttack->Invoke(_targetSoldierInfo, _classPower);
}

// ---- the dialog -----------------------------------------------------------------------------

SelectRef SelectAttackViewModel::New(SoldierInfoRef target, ferrox::Ref<OnAttackDelegate> onAttack,
                                     ferrox::Ref<System::Object> playInfo,
                                     ferrox::Ref<System::Object> warfareDigest,
                                     ferrox::Ref<AttackItemViewModelFactory> items,
                                     ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
                                     ferrox::Ref<System::Action<>> close) {
    // Refused here because MakeItem later invokes the factory without a check.
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    SelectRef vm = ferrox::New<SelectAttackViewModel>();
    vm->_targetSoldierInfo = std::move(target);
    vm->_onAttack = std::move(onAttack);
    vm->_playInfo = std::move(playInfo);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_itemsFactory = std::move(items);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_close = std::move(close);
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    // The alliance digest is stored, not fetched again later, so OnDestroyed unsubscribes from the
    // very object subscribed to here.
    vm->_playerDigest = digest.GetPlayerAllianceDigest();
    // If the digest is null or of another type, the alliance events are skipped, and OnDestroyed
    // makes the same test.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get())) {
        own->add_OnAllianceChanged(
            System::Action<>::Create<&SelectAttackViewModel::HandleAllianceChanged>(vm));
        own->add_OnBastionChanged(
            System::Action<>::Create<&SelectAttackViewModel::HandleChanged>(vm));
    }
    digest.add_OnWarStateChanged(
        WarDigestEvent::Create<&SelectAttackViewModel::HandleWarStateChanged>(vm));
    // Runs last, when the view model is filled and subscribed. A tutorial exclusion waiting for
    // this screen is told that it has been created; without rules, a match or a callback nothing
    // happens.
    if (auto* rules = PlayRulesOf(vm->_playInfo.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::SelectAttack; }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::SelectAttack);
    return vm;
}

// Mirrors New: a handler added there must be removed here with the same method and object, under
// the same cast test.
void SelectAttackViewModel::OnDestroyed() {
    SelectRef keep(this);
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get())) {
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&SelectAttackViewModel::HandleAllianceChanged>(keep));
        own->remove_OnBastionChanged(
            System::Action<>::Create<&SelectAttackViewModel::HandleChanged>(keep));
    }
    WarDigestOf(_warfareDigest.Get())
        .remove_OnWarStateChanged(
            WarDigestEvent::Create<&SelectAttackViewModel::HandleWarStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// A missing target reads as not an attack.
bool SelectAttackViewModel::ReadIsAttack() {
    return _targetSoldierInfo && _targetSoldierInfo->isOpponent;
}
// The button stays enabled unless a tutorial exclusion disables this very element; without play
// rules it is enabled.
bool SelectAttackViewModel::ReadIsCloseButtonEnabled() {
    auto* rules = PlayRulesOf(_playInfo.Get());
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::SelectAttackCloseButton;
             }));
}
// Falls back to an empty text, not the placeholder the entries use.
ferrox::StringRef SelectAttackViewModel::ReadPlayerClassName() {
    auto own = OwnClass(WarDigestOf(_warfareDigest.Get()));
    auto name = own ? own->get_name() : nullptr;
    return name ? name : ferrox::NewString("");
}

// Runs as the query behind items(). With an opponent as target and three attack abilities of which
// two are purchased, the list is null plus two powers, so three entries; with an ally and two
// purchased buff abilities it is just those two.
ferrox::Ref<PowerList> SelectAttackViewModel::GetItems() {
    auto list = ferrox::New<PowerList>();
    if (!_targetSoldierInfo)
        return list;
    const bool attack = _targetSoldierInfo->isOpponent;
    // The null power goes in before the class is looked up, so an opponent can still be attacked
    // when the player has no class or the rules are missing.
    if (attack)
        list->Add(nullptr);
    auto own = OwnClass(WarDigestOf(_warfareDigest.Get()));
    auto* rules = PlayRulesOf(_playInfo.Get());
    if (!own || !rules)
        return list;
    // Opponents are offered the class's attack abilities and allies its buffs.
    const auto& abilities = attack ? own->attackAbilityRefs : own->buffAbilityRefs;
    // A missing ability list ends the loop at once.
    for (std::int32_t i = 0; abilities && i < abilities->Count(); ++i) {
        PC::PlayerClassAbilityRef* ability = (*abilities)[i].Get();
        // Unpurchased abilities are left out. A purchased one is listed as its current upgrade, or
        // the first one if it has no current upgrade.
        if (rules->IsPlayerClassAbilityPurchased(ability))
            list->Add(rules->GetPlayerClassAbilityCurrentOrFirstUpgrade(ability));
    }
    return list;
}

// Closes first and reports second, so the caller's handler runs after the close request. The local
// reference keeps this object and its delegate alive if closing releases the dialog, and the
// arguments are held by value, so they do not depend on the entry that sent them.
void SelectAttackViewModel::Choose(SoldierInfoRef target, ClassPowerRef classPower) {
    SelectRef keep(this);
    if (_close)
        _close->Invoke();
    if (_onAttack)
        _onAttack->Invoke(std::move(target), std::move(classPower));
}

// The entry is given Choose and not the caller's delegate; otherwise a pick would leave the dialog
// open.
ferrox::Ref<IAttackItemViewModel> SelectAttackViewModel::MakeItem(ClassPowerRef classPower) {
    return _itemsFactory->Invoke(
        _targetSoldierInfo, std::move(classPower),
        OnAttackDelegate::Create<&SelectAttackViewModel::Choose>(SelectRef(this)));
}

Readable<bool> SelectAttackViewModel::isAttack() {
    return Cache<bool>(
        System::Func<bool>::Create<&SelectAttackViewModel::ReadIsAttack>(SelectRef(this)));
}
Readable<bool> SelectAttackViewModel::isCloseButtonEnabled() {
    return Cache<bool>(System::Func<bool>::Create<&SelectAttackViewModel::ReadIsCloseButtonEnabled>(
        SelectRef(this)));
}
Readable<ferrox::StringRef> SelectAttackViewModel::playerClassName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&SelectAttackViewModel::ReadPlayerClassName>(
            SelectRef(this)));
}
// Four parts work together here: GetItems lists the powers, SamePower matches them with those
// already shown, MakeItem builds an entry for a power and DestroyAttackItem destroys an entry that
// is dropped, which also ends its digest subscription.
ferrox::Ref<AttackItemCollection> SelectAttackViewModel::items() {
    return CacheCollection<ClassPowerRef, ferrox::Ref<IAttackItemViewModel>>(
        AttackItemCollection::Query::Create<&SelectAttackViewModel::GetItems>(SelectRef(this)),
        AttackItemCollection::Comparer::Static(&SamePower),
        AttackItemCollection::Factory::Create<&SelectAttackViewModel::MakeItem>(SelectRef(this)),
        AttackItemCollection::Remover::Static(&DestroyAttackItem));
}

void SelectAttackViewModel::Close() {
    if (_close)
        _close->Invoke();
}
// Leaves for the alliance landing page and does not invoke the close action itself.
void SelectAttackViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}
// A war state change closes the dialog only if the player is no longer in a war; other changes
// leave it open.
void SelectAttackViewModel::HandleWarStateChanged() {
    if (!IsInWar(WarDigestOf(_warfareDigest.Get())))
        Close();
}

// ---- the registration -----------------------------------------------------------------------

namespace {

ferrox::Ref<ISelectAttackViewModel> MakeSelectAttack(DI::Container* c, SoldierInfoRef target,
                                                     ferrox::Ref<OnAttackDelegate> onAttack) {
    // The two actions below are bound to this reference. They resolve their commands when invoked,
    // not while the view model is being built.
    const CRef container(c);
    return SelectAttackViewModel::New(
        std::move(target), std::move(onAttack),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), c->Resolve<IWarfareDigest>(),
        c->Resolve<AttackItemViewModelFactory>(),
        System::Action<>::Bind(container,
                               [](DI::Container* c) {
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<CloseSelectAttack>()->Invoke(); }));
}

// The target, power and delegate come from the dialog for each entry, while the play information
// and war digest come from the container.
ferrox::Ref<IAttackItemViewModel> MakeAttackItem(DI::Container* c, SoldierInfoRef target,
                                                 ClassPowerRef classPower,
                                                 ferrox::Ref<OnAttackDelegate> onAttack) {
    return AttackItemViewModel::New(std::move(target), std::move(classPower), std::move(onAttack),
                                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                    c->Resolve<IWarfareDigest>());
}

} // namespace

void SelectAttackRegistration::Register(DI::Container* container) {
    // Showing the dialog only packs the target and delegate into an event and dispatches it, so
    // this command builds no view model itself.
    container->Register<ShowSelectAttack>([](CRef c) {
        return ShowSelectAttack::Bind(
            c, [](DI::Container* c, SoldierInfoRef target, ferrox::Ref<OnAttackDelegate> onAttack) {
                auto evt = ferrox::New<EvtShowSelectAttack>();
                evt->targetSoldierInfo = std::move(target);
                evt->onAttack = std::move(onAttack);
                Common::Dispatch(CRef(c), std::move(evt));
            });
    });
    // The close action given to the view model ends up here, and it too only dispatches an event.
    container->Register<CloseSelectAttack>([](CRef c) {
        return CloseSelectAttack::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtCloseSelectAttack>());
        });
    });
    // These factories bind the container as the first argument of the maker functions, so callers
    // pass just the remaining ones.
    container->Register<SelectAttackViewModelFactory>(
        [](CRef c) { return SelectAttackViewModelFactory::Bind(c, &MakeSelectAttack); });
    container->Register<AttackItemViewModelFactory>(
        [](CRef c) { return AttackItemViewModelFactory::Bind(c, &MakeAttackItem); });
    RegisterSelectAttackDialog(container);
}

// Marked abstract, since the concrete entry class is the one that New creates.
FERROX_DESCRIBE(IAttackItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ISelectAttackViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(EvtShowSelectAttack){
    VORN_EVTSHOWSELECTATTACK_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtCloseSelectAttack) {}
FERROX_DESCRIBE(AttackItemViewModel) {
    VORN_ATTACKITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Perform);
}
FERROX_DESCRIBE(SelectAttackViewModel) {
    VORN_SELECTATTACKVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
// The runtime description has to name the registrator interface and attribute explicitly, as the
// field macros used for the other classes do not cover them.
FERROX_DESCRIBE(SelectAttackRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(SelectAttackViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AttackItemViewModelFactory)

void RegisterSelectAttackClasses(ferrox::Image& image) {
    // The abstract bases are registered ahead of the view models that derive from them. A class
    // added to this screen needs its own line here as well as its description above.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IAttackItemViewModel>(image, ns);
    ferrox::RegisterClass<ISelectAttackViewModel>(image, ns);
    ferrox::RegisterClass<EvtShowSelectAttack>(image, ns);
    ferrox::RegisterClass<EvtCloseSelectAttack>(image, ns);
    ferrox::RegisterClass<AttackItemViewModel>(image, ns);
    ferrox::RegisterClass<SelectAttackViewModel>(image, ns);
    ferrox::RegisterClass<SelectAttackRegistration>(image, ns);
    ferrox::RegisterClass<SelectAttackViewModelFactory>(image, ns);
    ferrox::RegisterClass<AttackItemViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
