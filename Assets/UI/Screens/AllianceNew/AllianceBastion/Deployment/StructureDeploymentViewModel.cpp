/*
 * Feeds the deployment screen from live digests plus one held record, _structureInfo. New attaches
 * the view model to the digests, the timer, the mode holder and the tutorial exclusions and then
 * loads the record; OnDestroyed detaches it from the same sources. Handlers refetch the record,
 * signal changed values, or call a navigation callback that was passed to New. The Read methods
 * hold the fallbacks for missing data, and the property methods after them wrap these readers in
 * Cache. The last part binds the upgrade screen's delegates in the container and describes the
 * classes to the runtime.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"

#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentStates.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionRegistrations.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using DeployRef = ferrox::Ref<StructureDeploymentViewModel>;
using ListRef = ferrox::Ref<IDeploymentListViewModel>;
using ValueChangedHandler = UIIoC::Common::ViewModels::ValueChangedHandler;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// The text readers return this string object instead of a null reference when their source has
// nothing to show.
ferrox::StringRef DeployBlank() {
    return ferrox::NewString("");
}

// Looks the exclusions up from the play rules at each call. The result is null when there are no
// play rules or they hold no exclusions, so callers test it and then behave as if the tutorial set
// no limits.
Ex::IExclusionInfo* DeployExclusions(const ObjectRef& exclusions) {
    auto* rules = PlayRulesOf(exclusions.Get());
    return rules ? rules->GetExclusions() : nullptr;
}

// True only if a UI_DisableElement for exactly this element is present; without exclusions nothing
// counts as disabled.
bool DeployElementDisabled(const ObjectRef& exclusions, UIElement element) {
    auto* ex = DeployExclusions(exclusions);
    return ex && ex->Has<Ex::UI_DisableElement>(
                     [element](const Ex::UI_DisableElement& e) { return e.element == element; });
}

} // namespace

// Both operands are cast before dividing, since an integer division would cut 150 / 200 down to 0
// where this gives 0.75. The result is not clamped: 250 of 200 gives 1.25, and a negative value
// gives a negative fraction.
float HealthFraction(std::int32_t value, std::int32_t maximum) {
    return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
}

// Creates the view model, stores the arguments, subscribes and does the first load, in that order,
// because the handlers and the load read the stored fields. The digest is required, as WarDigestOf
// yields a reference. The callbacks and list factories may be null, since each is tested where it
// is invoked.
DeployRef StructureDeploymentViewModel::New(
    ferrox::StringRef structureId, ferrox::Ref<System::Object> warfareDigest,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<StructureSlotsListViewModelFactory> slots,
    ferrox::Ref<StructureUpgradesListViewModelFactory> upgrades,
    ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Action<>> clickProfile,
    ferrox::Ref<System::Action<>> clickBack, ferrox::Ref<System::Object> exclusions,
    ferrox::Ref<System::Object> timer) {
    DeployRef vm = ferrox::New<StructureDeploymentViewModel>();
    // The holder gets its starting mode before the change handler is attached below, so opening on
    // the soldiers tab does not run HandleStructureDeploymentModeChanged.
    vm->_structureDeploymentMode = DeploymentModeHolder::New(StructureDeploymentMode::Soldiers);
    vm->_structureId = std::move(structureId);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_structureSlotsListViewModelFactory = std::move(slots);
    vm->_structureUpgradesListViewModelFactory = std::move(upgrades);
    vm->_showBastionScreen = std::move(showBastionScreen);
    vm->_clickProfile = std::move(clickProfile);
    vm->_clickBack = std::move(clickBack);
    vm->_exclusions = std::move(exclusions);
    vm->_deploymentTimer = std::move(timer);
    // The own alliance digest is taken from the war digest once and kept, so that OnDestroyed
    // unsubscribes from the same object that is subscribed to here.
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    vm->_playerAllianceDigest = digest.GetPlayerAllianceDigest();
    // The timer is held as a plain object and cast to its interface. A null or foreign object
    // gives a null cast, and then there are no ticks and thus no delayed close.
    if (auto* timerFace = dynamic_cast<ClientKit::Common::ITimer*>(vm->_deploymentTimer.Get()))
        timerFace->add_OnTick(
            ClientKit::Common::TickHandler::Create<&StructureDeploymentViewModel::HandleOnTick>(
                vm));
    // The three alliance events need different answers: a changed alliance leaves the screen, a
    // finished upgrade refetches the structure record, and a synced summary only signals, because
    // the header readers ask the digest anew.
    if (auto* own =
            dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerAllianceDigest.Get())) {
        own->add_OnAllianceChanged(
            System::Action<>::Create<&StructureDeploymentViewModel::HandleAllianceChanged>(vm));
        own->add_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureDeploymentViewModel::HandleOnStructureUpgradeStatusChanged>(vm));
        own->add_OnSummarySynced(
            System::Action<>::Create<&StructureDeploymentViewModel::HandleChanged>(vm));
    }
    // Each subscription made here needs its counterpart in OnDestroyed; when adding one, add the
    // removal too.
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&StructureDeploymentViewModel::HandleBastionChanged>(vm));
    vm->_structureDeploymentMode->add_onValueChanged(
        ValueChangedHandler::Create<
            &StructureDeploymentViewModel::HandleStructureDeploymentModeChanged>(vm));
    digest.add_OnWarStateChanged(
        WarDigestEvent::Create<&StructureDeploymentViewModel::HandleWarStateChanged>(vm));
    // Only additions are listened to; removed exclusions do not reach this view model through this
    // event.
    if (auto* ex = DeployExclusions(vm->_exclusions))
        ex->add_OnExclusionAdded(
            Ex::ExclusionHandler::Create<&StructureDeploymentViewModel::HandleExclusionAdded>(vm));
    // Called directly for the first load, as no event may come before the screen is shown. It
    // needs _structureId and _warfareDigest, both set above.
    vm->HandleBastionChanged();
    // The tutorial hears of the new screen last, once the record is loaded and the handlers are
    // attached, so an exclusion added by this callback already reaches HandleExclusionAdded.
    if (auto* ex = DeployExclusions(vm->_exclusions))
        if (auto created = ex->Get<Ex::UI_OnScreenCreated>([](const Ex::UI_OnScreenCreated& e) {
                return e.screen == UIScreen::AllianceStructure;
            }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AllianceStructure);
    return vm;
}

// Mirrors New: the sources are cast and tested in the same way, so whatever was subscribed there
// is removed here. The removals pass newly created delegates with the same method and target, and
// so rely on delegates being matched by those two and not by identity.
void StructureDeploymentViewModel::OnDestroyed() {
    // Holds a reference for the whole method, because the delegates being removed carry references
    // to this object as well. It also serves as the target of the delegates below.
    DeployRef keep(this);
    if (auto* timerFace = dynamic_cast<ClientKit::Common::ITimer*>(_deploymentTimer.Get()))
        timerFace->remove_OnTick(
            ClientKit::Common::TickHandler::Create<&StructureDeploymentViewModel::HandleOnTick>(
                keep));
    if (auto* own =
            dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerAllianceDigest.Get())) {
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&StructureDeploymentViewModel::HandleAllianceChanged>(keep));
        own->remove_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureDeploymentViewModel::HandleOnStructureUpgradeStatusChanged>(keep));
        own->remove_OnSummarySynced(
            System::Action<>::Create<&StructureDeploymentViewModel::HandleChanged>(keep));
    }
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    digest.remove_OnBastionChanged(
        WarDigestEvent::Create<&StructureDeploymentViewModel::HandleBastionChanged>(keep));
    // The mode holder is tied off too, since structureDeploymentMode() hands it out and others may
    // keep it longer than this object.
    _structureDeploymentMode->remove_onValueChanged(
        ValueChangedHandler::Create<
            &StructureDeploymentViewModel::HandleStructureDeploymentModeChanged>(keep));
    digest.remove_OnWarStateChanged(
        WarDigestEvent::Create<&StructureDeploymentViewModel::HandleWarStateChanged>(keep));
    if (auto* ex = DeployExclusions(_exclusions)) {
        ex->remove_OnExclusionAdded(
            Ex::ExclusionHandler::Create<&StructureDeploymentViewModel::HandleExclusionAdded>(
                keep));
        // The tutorial is told after the exclusion handler is gone, so an exclusion added by this
        // callback no longer sets off a delayed close here.
        if (auto gone = ex->Get<Ex::UI_OnScreenDestroyed>([](const Ex::UI_OnScreenDestroyed& e) {
                return e.screen == UIScreen::AllianceStructure;
            }))
            if (gone->onDestroyed)
                gone->onDestroyed->Invoke(UIScreen::AllianceStructure);
    }
    // The base teardown comes last, after the fields have served to unsubscribe.
    BaseViewModel::OnDestroyed();
}

// OwnSide is evaluated at each read and its info is touched only when valid is set. The name goes
// through PlayerText, unlike the banner, which is returned as it is.
ferrox::StringRef StructureDeploymentViewModel::ReadAllianceName() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? PlayerText(own.info->GetDisplayName()) : DeployBlank();
}
// Falls back to 1, not 0, without a valid own side; ReadAllianceRankIcon passes the same number
// on.
std::int32_t StructureDeploymentViewModel::ReadBattleRank() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBattleRank() : 1;
}
std::int32_t StructureDeploymentViewModel::ReadXp() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetXP() : 0;
}
// Without a valid own side both xp and its maximum are 0, so whoever divides the two must allow
// for a zero maximum.
std::int32_t StructureDeploymentViewModel::ReadXpMax() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetMaxXP() : 0;
}
// Like the battle rank, the level falls back to 1.
std::int32_t StructureDeploymentViewModel::ReadLevel() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetLevel() : 1;
}
std::int32_t StructureDeploymentViewModel::ReadFunds() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetFunds() : 0;
}
// Without a record of the structure the values read empty and zero.
ferrox::StringRef StructureDeploymentViewModel::ReadStructureName() {
    return _structureInfo && _structureInfo->name ? _structureInfo->name : DeployBlank();
}
// The count and the cap come from the same held record, so they change together when
// HandleBastionChanged replaces it.
std::int32_t StructureDeploymentViewModel::ReadPlayerSlots() {
    return _structureInfo ? _structureInfo->soldiersCount : 0;
}
std::int32_t StructureDeploymentViewModel::ReadPlayerSlotsMax() {
    return _structureInfo ? _structureInfo->soldiersCap : 0;
}
// Without a record both health values are 0, and HealthFraction(0, 0) then gives 0.
std::int32_t StructureDeploymentViewModel::ReadHealth() {
    return _structureInfo ? _structureInfo->currentHp : 0;
}
std::int32_t StructureDeploymentViewModel::ReadMaxHealth() {
    return _structureInfo ? _structureInfo->maxHp : 0;
}
ferrox::StringRef StructureDeploymentViewModel::ReadDescription() {
    return _structureInfo && _structureInfo->description ? _structureInfo->description
                                                         : DeployBlank();
}
// One tutorial element, AllianceStructureButtons, governs the screen's buttons as a group.
bool StructureDeploymentViewModel::ReadIsEnabled() {
    return !DeployElementDisabled(_exclusions, UIElement::AllianceStructureButtons);
}
// The upgrades button follows the group but can be let through alone. If the tutorial disables
// AllianceStructureButtons and adds UI_EnableElement for AllianceUpgradesButton, ReadIsEnabled
// gives false and this gives true.
bool StructureDeploymentViewModel::ReadIsUpgragesButtonEnabled() {
    if (ReadIsEnabled())
        return true;
    // Reached only while the group is disabled, so the enabling exclusion matters just in that
    // case.
    auto* ex = DeployExclusions(_exclusions);
    return ex && ex->Has<Ex::UI_EnableElement>([](const Ex::UI_EnableElement& e) {
        return e.element == UIElement::AllianceUpgradesButton;
    });
}
// Scrolling has an element of its own and does not depend on the state of the buttons.
bool StructureDeploymentViewModel::ReadIsScrollEnabled() {
    return !DeployElementDisabled(_exclusions, UIElement::StructureDeployScroll);
}
ferrox::StringRef StructureDeploymentViewModel::ReadAllianceBanner() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBanner() : DeployBlank();
}
ferrox::StringRef StructureDeploymentViewModel::ReadAllianceRankIcon() {
    // The side is passed on even when it is not valid, together with the fallback rank of 1, so
    // LeagueIcon has to cope with such a side.
    return LeagueIcon(OwnSide(_playerAllianceDigest.Get()), ReadBattleRank());
}

// Generates one property method per value: it wraps the named reader in a delegate bound to this
// instance and hands that to Cache. The macro is undefined after the list to keep it local.
#define VORN_DEPLOY_VALUE(Member_, Type_, Reader_)                                                 \
    Readable<Type_> StructureDeploymentViewModel::Member_() {                                      \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StructureDeploymentViewModel::Reader_>(DeployRef(this))); \
    }
// The type in each row must match both the reader's return type and the Readable declared in the
// header. A new value needs a reader, a row here and both header declarations.
VORN_DEPLOY_VALUE(allianceName, ferrox::StringRef, ReadAllianceName)
VORN_DEPLOY_VALUE(battleRank, std::int32_t, ReadBattleRank)
VORN_DEPLOY_VALUE(xp, std::int32_t, ReadXp)
VORN_DEPLOY_VALUE(xpMax, std::int32_t, ReadXpMax)
VORN_DEPLOY_VALUE(level, std::int32_t, ReadLevel)
VORN_DEPLOY_VALUE(funds, std::int32_t, ReadFunds)
VORN_DEPLOY_VALUE(structureName, ferrox::StringRef, ReadStructureName)
VORN_DEPLOY_VALUE(playerSlots, std::int32_t, ReadPlayerSlots)
VORN_DEPLOY_VALUE(playerSlotsMax, std::int32_t, ReadPlayerSlotsMax)
VORN_DEPLOY_VALUE(health, std::int32_t, ReadHealth)
VORN_DEPLOY_VALUE(maxHealth, std::int32_t, ReadMaxHealth)
VORN_DEPLOY_VALUE(description, ferrox::StringRef, ReadDescription)
VORN_DEPLOY_VALUE(isEnabled, bool, ReadIsEnabled)
VORN_DEPLOY_VALUE(isUpgragesButtonEnabled, bool, ReadIsUpgragesButtonEnabled)
VORN_DEPLOY_VALUE(isScrollEnabled, bool, ReadIsScrollEnabled)
VORN_DEPLOY_VALUE(allianceBanner, ferrox::StringRef, ReadAllianceBanner)
VORN_DEPLOY_VALUE(allianceRankIcon, ferrox::StringRef, ReadAllianceRankIcon)
#undef VORN_DEPLOY_VALUE

ListRef StructureDeploymentViewModel::MakeList(StructureDeploymentMode mode) {
    // The mode picks the factory and both factories receive the same structure id. A missing
    // factory yields a null list, which DestroyList accepts.
    if (mode == StructureDeploymentMode::Structures)
        return _structureUpgradesListViewModelFactory
                   ? ListRef(_structureUpgradesListViewModelFactory->Invoke(_structureId))
                   : ListRef();
    // Any mode other than Structures ends up here, so soldier slots are the default content.
    return _structureSlotsListViewModelFactory
               ? ListRef(_structureSlotsListViewModelFactory->Invoke(_structureId))
               : ListRef();
}

// Null is expected, because MakeList returns it when there is no factory.
void StructureDeploymentViewModel::DestroyList(ListRef list) {
    if (list)
        list->Destroy();
}

// Hands Cache three parts: ReadMode supplies the key, MakeList builds the list for that key, and
// DestroyList disposes of a list that is given up. The last is static, as it needs nothing from
// the view model.
Readable<ListRef> StructureDeploymentViewModel::structureDeploymentViewModel() {
    return Cache<StructureDeploymentMode, ListRef>(
        System::Func<StructureDeploymentMode>::Create<&StructureDeploymentViewModel::ReadMode>(
            DeployRef(this)),
        System::Func<ListRef, StructureDeploymentMode>::Create<
            &StructureDeploymentViewModel::MakeList>(DeployRef(this)),
        System::Action<ListRef>::Static(&StructureDeploymentViewModel::DestroyList));
}

// Refetches the record and signals. It serves as the bastion event's handler, as the first load in
// New and as the reload after an upgrade.
void StructureDeploymentViewModel::HandleBastionChanged() {
    auto* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // Without war info the old record is dropped, not kept, so the readers go to their fallbacks
    // and show no outdated numbers.
    _structureInfo = info ? info->GetStructureInfo(false, _structureId) : nullptr;
    SignalStuffThatChanged();
}

void StructureDeploymentViewModel::HandleOnStructureUpgradeStatusChanged(
    ferrox::StringRef structureId, bool started) {
    // Ids are compared by their text through View(), as two string objects may hold the same id.
    // The null tests come first because View() is called on both. A start event, or an event for
    // another structure, changes nothing here.
    if (started || !structureId || !_structureId || structureId->View() != _structureId->View())
        return;
    HandleBastionChanged();
}

// The structure shown belongs to the former alliance, so the screen is left instead of refreshed.
void StructureDeploymentViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// The event covers any change of war state; only a state that IsInWar accepts leads to the bastion
// screen.
void StructureDeploymentViewModel::HandleWarStateChanged() {
    if (IsInWar(WarDigestOf(_warfareDigest.Get())) && _showBastionScreen)
        _showBastionScreen->Invoke();
}

void StructureDeploymentViewModel::HandleExclusionAdded(
    ferrox::Ref<Tarnwick::Game::Model::Tutorial::Exclusions::Exclusion>) {
    // The added exclusion itself is ignored and the whole set is searched, so a UI_CloseScreen
    // that was already present is also noticed at the next addition.
    auto* ex = DeployExclusions(_exclusions);
    if (ex && ex->Has<Ex::UI_CloseScreen>([](const Ex::UI_CloseScreen& e) {
            return e.screen == UIScreen::AllianceStructure;
        }))
        _isDelayClose = true;
}

// Runs on every timer tick but does nothing until HandleExclusionAdded has set _isDelayClose.
void StructureDeploymentViewModel::HandleOnTick(float deltaTime) {
    if (!_isDelayClose)
        return;
    _closingTime += deltaTime;
    // The limit is strict and checked per tick, so the real delay depends on the tick length: with
    // ticks of 0.15 the sum is 0.15, then 0.30, and the second tick closes.
    if (_closingTime > 0.2f) {
        // Cleared before ClickBack so that later ticks, or a tick raised during the callback, do
        // not go back a second time.
        _isDelayClose = false;
        ClickBack();
    }
}

// Lets the tutorial override the chosen tab, reports a press of the upgrades tab to it, and then
// signals the change. The local reference keeps this object alive while callbacks run.
void StructureDeploymentViewModel::HandleStructureDeploymentModeChanged() {
    DeployRef keep(this);
    if (auto* ex = DeployExclusions(_exclusions)) {
        // A forced tab wins over the player's choice: if Soldiers is picked while Structures is
        // forced, the holder is set to Structures again.
        if (auto forced = ex->Get<Ex::UI_ForceStructureDeployTab>())
            _structureDeploymentMode->set_value(static_cast<StructureDeploymentMode>(forced->mode));
        // The mode is read again after the possible override, so a forced Structures tab counts as
        // a press of the upgrades button too.
        if (_structureDeploymentMode->get_value() == StructureDeploymentMode::Structures)
            if (auto pressed =
                    ex->Get<Ex::UI_OnElementPressed>([](const Ex::UI_OnElementPressed& e) {
                        return e.element == UIElement::AllianceUpgradesButton;
                    }))
                if (pressed->onPressed)
                    pressed->onPressed->Invoke(UIElement::AllianceUpgradesButton);
    }
    SignalStuffThatChanged();
}

// Used by the view and by the delayed close. The callback may lead to the screen's teardown, so a
// reference is held until it returns.
void StructureDeploymentViewModel::ClickBack() {
    DeployRef keep(this);
    if (_clickBack)
        _clickBack->Invoke();
}
void StructureDeploymentViewModel::ClickProfile() {
    if (_clickProfile)
        _clickProfile->Invoke();
}

// ---- the registration -----------------------------------------------------------------------

void StructureDeploymentRegistration::Register(DI::Container* container) {
    // The predicate is bound to the container and resolves its services when it is evaluated, so
    // it judges the state at that moment and not at registration.
    container->Register<Common::AllianceStructureDeploymentValidityPredicate>([](CRef c) {
        return Common::AllianceStructureDeploymentValidityPredicate::Bind(c, [](DI::Container* c) {
            // The temporary references live until the end of the return expression, so the raw
            // pointers stay valid while PreparingFor runs.
            return PreparingFor(ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()).Get(),
                                ObjectRef(c->Resolve<IWarfareDigest>()).Get());
        });
    });
    // Callers invoke a plain delegate with three arguments; the lambda packs them into an event
    // and dispatches it through the container, so callers need not know the event class.
    container->Register<ShowStructureUpgrade>([](CRef c) {
        return ShowStructureUpgrade::Bind(c, [](DI::Container* c, ferrox::StringRef structureId,
                                                UpgradeRankRef upgrade, StructureRefRef spec) {
            auto evt = ferrox::New<EvtShowStructureUpgrade>();
            evt->structureId = std::move(structureId);
            evt->upgrade = std::move(upgrade);
            evt->specializedStructureRef = std::move(spec);
            Common::Dispatch(CRef(c), std::move(evt));
        });
    });
    // Leaving needs no data, so an event without fields is dispatched.
    container->Register<ExitStructureUpgrade>([](CRef c) {
        return ExitStructureUpgrade::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitStructureUpgrade>());
        });
    });
    // Registers the states of this flow along with the delegates, so one Register call covers
    // both.
    RegisterDeploymentStates(container);
}

// The abstract flag mirrors the pure virtual items() of the C++ class.
FERROX_DESCRIBE(IStructureSlotsListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStructureUpgradesListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Uses the same field list as the class declaration, so the described fields cannot drift from the
// declared ones.
FERROX_DESCRIBE(EvtShowStructureUpgrade){VORN_EVTSHOWSTRUCTUREUPGRADE_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitStructureUpgrade) {}
FERROX_DESCRIBE(IStructureDeploymentViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Besides the fields, only the two click methods are described; a further method that the runtime
// should know needs its own FERROX_METHOD line.
FERROX_DESCRIBE(StructureDeploymentViewModel) {
    VORN_STRUCTUREDEPLOYMENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickBack);
    FERROX_METHOD(builder, ClickProfile);
}
// FERROX_CLASS names only System::Object as the base, so the IRegistrator interface is added to
// the description here.
FERROX_DESCRIBE(StructureDeploymentRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(StructureSlotsListViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StructureUpgradesListViewModelFactory)

void RegisterStructureDeploymentClasses(ferrox::Image& image) {
    // Every class and delegate described above has a line below; a new one needs both its
    // description and its registration. Interfaces are listed ahead of the class that derives from
    // them.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IStructureSlotsListViewModel>(image, ns);
    ferrox::RegisterClass<IStructureUpgradesListViewModel>(image, ns);
    ferrox::RegisterClass<EvtShowStructureUpgrade>(image, ns);
    ferrox::RegisterClass<EvtExitStructureUpgrade>(image, ns);
    ferrox::RegisterClass<IStructureDeploymentViewModel>(image, ns);
    ferrox::RegisterClass<StructureDeploymentViewModel>(image, ns);
    ferrox::RegisterClass<StructureDeploymentRegistration>(image, ns);
    ferrox::RegisterClass<StructureSlotsListViewModelFactory>(image, ns);
    ferrox::RegisterClass<StructureUpgradesListViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
