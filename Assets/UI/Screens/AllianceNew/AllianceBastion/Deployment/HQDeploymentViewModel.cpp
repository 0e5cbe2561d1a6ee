/*
 * Supplies the headquarters deployment screen with its values and reacts to war and alliance
 * events. New subscribes the view model to the war digest and to the player's alliance digest, and
 * OnDestroyed takes the same subscriptions off again. An event leads either to a signal, with or
 * without a new read of the structure record, or to a navigation callback. The alliance readers
 * ask the digest each time they run, while name and description come from the record that
 * RefreshStructure stores, so that record has to be replaced before the signal goes out.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/HQDeploymentViewModel.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using HQRef = ferrox::Ref<HQDeploymentViewModel>;
using HQListRef = ferrox::Ref<IDeploymentListViewModel>;

namespace {

ferrox::StringRef HQBlank() {
    return ferrox::NewString("");
}

// Disposal callback for the cached upgrade list. The null test is needed because MakeList returns
// null for the Soldiers mode or when there is no factory.
void DestroyHQList(HQListRef list) {
    if (list)
        list->Destroy();
}

} // namespace

HQRef HQDeploymentViewModel::New(
    ferrox::StringRef structureId, ferrox::Ref<System::Object> warfareDigest,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<StructureUpgradesListViewModelFactory> structureUpgradesListViewModelFactory,
    ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Action<>> clickProfile,
    ferrox::Ref<System::Action<>> clickBack, ferrox::Ref<System::Object> exclusions) {
    // The fields are filled before anything is subscribed, because the handlers read
    // `_structureId`, `_warfareDigest` and the callbacks from the view model.
    HQRef vm = ferrox::New<HQDeploymentViewModel>();
    // Starting in Structures lets the first MakeList call build the upgrade list; Soldiers would
    // give null.
    vm->_structureDeploymentMode = DeploymentModeHolder::New(StructureDeploymentMode::Structures);
    vm->_structureId = std::move(structureId);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_structureUpgradesListViewModelFactory = std::move(structureUpgradesListViewModelFactory);
    vm->_showBastionScreen = std::move(showBastionScreen);
    vm->_clickProfile = std::move(clickProfile);
    vm->_clickBack = std::move(clickBack);
    vm->_exclusions = std::move(exclusions);
    // Goes through the field because the parameter of the same meaning was moved from above and no
    // longer holds the digest.
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    vm->_playerAllianceDigest = digest.GetPlayerAllianceDigest();
    // When the alliance digest is null or of another type the cast gives null and these three
    // subscriptions are skipped. OnDestroyed makes the same test, so adding and removing stay
    // paired.
    if (auto* own =
            dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerAllianceDigest.Get())) {
        own->add_OnAllianceChanged(
            System::Action<>::Create<&HQDeploymentViewModel::HandleAllianceChanged>(vm));
        own->add_OnStructureUpgradeStatusChanged(Services::StructureUpgradeStatusChanged::Create<
                                                 &HQDeploymentViewModel::HandleStatusChanged>(vm));
        // A summary sync needs only a signal: the alliance readers fetch their values through
        // OwnSide when they run, so there is no stored copy to replace.
        own->add_OnSummarySynced(
            System::Action<>::Create<&HQDeploymentViewModel::HandleChanged>(vm));
    }
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&HQDeploymentViewModel::RefreshStructure>(vm));
    digest.add_OnWarStateChanged(
        WarDigestEvent::Create<&HQDeploymentViewModel::HandleWarStateChanged>(vm));
    // Reports the screen's creation to a tutorial exclusion that waits for this screen. Each link
    // may be missing (no rules, no matching entry, no callback), and then nothing is invoked. The
    // call comes before the first RefreshStructure below.
    if (auto* rules = PlayRulesOf(vm->_exclusions.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) {
                    return e.screen == UIScreen::AllianceStructure;
                }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AllianceStructure);
    // The subscriptions cover only later changes, so the first structure record has to be loaded
    // here.
    vm->RefreshStructure();
    return vm;
}

void HQDeploymentViewModel::OnDestroyed() {
    // Holds a reference for the whole teardown and serves as the target of the delegates below.
    // Each one is built from the same method and target as in New, so a subscription added there
    // needs its counterpart here.
    HQRef keep(this);
    if (auto* own =
            dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerAllianceDigest.Get())) {
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&HQDeploymentViewModel::HandleAllianceChanged>(keep));
        own->remove_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &HQDeploymentViewModel::HandleStatusChanged>(keep));
        own->remove_OnSummarySynced(
            System::Action<>::Create<&HQDeploymentViewModel::HandleChanged>(keep));
    }
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    digest.remove_OnBastionChanged(
        WarDigestEvent::Create<&HQDeploymentViewModel::RefreshStructure>(keep));
    digest.remove_OnWarStateChanged(
        WarDigestEvent::Create<&HQDeploymentViewModel::HandleWarStateChanged>(keep));
    // The base teardown comes last, since the unsubscribing above still reads both digest fields.
    BaseViewModel::OnDestroyed();
}

void HQDeploymentViewModel::RefreshStructure() {
    auto* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // Without warfare info the old record is dropped rather than kept, so name and description
    // become null references instead of showing stale text.
    _structureInfo = info ? info->GetStructureInfo(false, _structureId) : nullptr;
    SignalStuffThatChanged();
}

void HQDeploymentViewModel::HandleStatusChanged(ferrox::StringRef structureId, bool started) {
    // Reacts only to the end of an upgrade on this structure. With own id "a", the call ("a",
    // false) refreshes, while ("a", true) and ("b", false) return. Ids are compared by their text,
    // and the null tests come first because View() is called through the references.
    if (started || !structureId || !_structureId || structureId->View() != _structureId->View())
        return;
    RefreshStructure();
}
void HQDeploymentViewModel::HandleAllianceChanged() {
    // Only navigates: the structure record and the cached values are left as they are.
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}
void HQDeploymentViewModel::HandleWarStateChanged() {
    // The event says that the war state changed, not what it became, so the state is asked for
    // again. A change that leaves the alliance out of war does nothing here.
    if (IsInWar(WarDigestOf(_warfareDigest.Get())) && _showBastionScreen)
        _showBastionScreen->Invoke();
}

ferrox::StringRef HQDeploymentViewModel::ReadAllianceName() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    // `own.info` is used only after `own.valid` has been tested, as in all the alliance readers
    // below. Without a valid side, rank and level read 1, and experience and funds read 0.
    return own.valid ? PlayerText(own.info->GetDisplayName()) : HQBlank();
}
std::int32_t HQDeploymentViewModel::ReadBattleRank() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBattleRank() : 1;
}
std::int32_t HQDeploymentViewModel::ReadXp() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetXP() : 0;
}
std::int32_t HQDeploymentViewModel::ReadXpMax() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    // The fallback equals the one in ReadXp, so without a valid side the pair reads 0 of 0; code
    // that forms a ratio must expect a zero maximum.
    return own.valid ? own.info->GetMaxXP() : 0;
}
std::int32_t HQDeploymentViewModel::ReadLevel() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetLevel() : 1;
}
std::int32_t HQDeploymentViewModel::ReadFunds() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetFunds() : 0;
}
bool HQDeploymentViewModel::ReadIsEnabled() {
    auto* rules = PlayRulesOf(_exclusions.Get());
    // Enabled unless a matching exclusion exists. Missing rules make the inner expression false,
    // so the result is then true.
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::AllianceStructureButtons;
             }));
}
ferrox::StringRef HQDeploymentViewModel::ReadStructureName() {
    // Gives a null reference when there is no record, unlike ReadAllianceName, which gives a blank
    // string.
    return _structureInfo ? _structureInfo->name : ferrox::StringRef();
}
ferrox::StringRef HQDeploymentViewModel::ReadDescription() {
    return _structureInfo ? _structureInfo->description : ferrox::StringRef();
}

// Each accessor passes Cache a delegate bound to this view model, not a finished value. Type_ has
// to match the return type of the reader named beside it.
#define VORN_HQ_VALUE(Member_, Type_, Reader_)                                                     \
    Readable<Type_> HQDeploymentViewModel::Member_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&HQDeploymentViewModel::Reader_>(HQRef(this)));            \
    }
VORN_HQ_VALUE(allianceName, ferrox::StringRef, ReadAllianceName)
VORN_HQ_VALUE(battleRank, std::int32_t, ReadBattleRank)
VORN_HQ_VALUE(xp, std::int32_t, ReadXp)
VORN_HQ_VALUE(xpMax, std::int32_t, ReadXpMax)
VORN_HQ_VALUE(level, std::int32_t, ReadLevel)
VORN_HQ_VALUE(funds, std::int32_t, ReadFunds)
VORN_HQ_VALUE(isEnabled, bool, ReadIsEnabled)
VORN_HQ_VALUE(structureName, ferrox::StringRef, ReadStructureName)
VORN_HQ_VALUE(description, ferrox::StringRef, ReadDescription)
#undef VORN_HQ_VALUE

HQListRef HQDeploymentViewModel::MakeList(StructureDeploymentMode mode) {
    if (mode == StructureDeploymentMode::Soldiers || !_structureUpgradesListViewModelFactory)
        return nullptr; // the headquarters has no soldier places
    // The factory gets only the structure id; a list made here is later handed to DestroyHQList by
    // the cache in structureDeploymentViewModel.
    return HQListRef(_structureUpgradesListViewModelFactory->Invoke(_structureId));
}

Readable<HQListRef> HQDeploymentViewModel::structureDeploymentViewModel() {
    // A cache in two stages: ReadMode supplies the key, MakeList turns it into a list, and
    // DestroyHQList disposes of a list. For Structures the factory is invoked with `_structureId`;
    // for Soldiers the value is null, which DestroyHQList accepts.
    return Cache<StructureDeploymentMode, HQListRef>(
        System::Func<StructureDeploymentMode>::Create<&HQDeploymentViewModel::ReadMode>(
            HQRef(this)),
        System::Func<HQListRef, StructureDeploymentMode>::Create<&HQDeploymentViewModel::MakeList>(
            HQRef(this)),
        System::Action<HQListRef>::Static(&DestroyHQList));
}

void HQDeploymentViewModel::ClickBack() {
    // A missing callback turns the click into a no-op, here and in ClickProfile.
    if (_clickBack)
        _clickBack->Invoke();
}
void HQDeploymentViewModel::ClickProfile() {
    if (_clickProfile)
        _clickProfile->Invoke();
}

FERROX_DESCRIBE(IHQDeploymentViewModel) {
    // The interface has only pure virtual accessors, so the runtime is told that it is abstract as
    // well.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(HQDeploymentViewModel) {
    // Uses the same field list that declares the members in the header, so a field added to the
    // macro is both declared and recorded.
    VORN_HQDEPLOYMENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickBack);
    FERROX_METHOD(builder, ClickProfile);
}

void RegisterHQDeploymentClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IHQDeploymentViewModel>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<HQDeploymentViewModel>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
