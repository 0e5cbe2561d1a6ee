/*
 * Computes what the alliance base screen shows while a war is being prepared and while one runs,
 * with one view model for each. New stores the services, makes the map view model through a
 * factory and subscribes HandleChanged to the services' events; OnDestroyed takes the
 * subscriptions back and destroys the map. Most public values come from macros that wrap a Read
 * method. Those methods ask the services afresh and keep no copy, and where an alliance or the war
 * information is missing they fall back to a neutral default.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using PrepRef = ferrox::Ref<BastionPreparationViewModel>;
using WarRef = ferrox::Ref<BastionWarViewModel>;

namespace {

ferrox::StringRef BlankText() {
    return ferrox::NewString("");
}

// If PlayRulesOf finds no rules, nothing counts as disabled and the buttons stay enabled.
// Otherwise a single exclusion that names the element is enough.
bool ElementDisabled(const ferrox::Ref<System::Object>& rules, UIElement element) {
    auto* play = PlayRulesOf(rules.Get());
    return play && play->GetExclusions()->Has<Ex::UI_DisableElement>(
                       [element](const Ex::UI_DisableElement& e) { return e.element == element; });
}

// The holder is cleared before the map is destroyed, so whoever reads it from then on finds null
// and not a destroyed map. The local reference keeps the map alive across the clearing. An empty
// holder is left alone, so a second call does nothing.
void DestroyHeldMap(MapHolder& holder) {
    if (ferrox::Ref<IBastionMapViewModel> map = holder.get_value()) {
        holder.set_value(nullptr);
        map->Destroy();
    }
}

} // namespace

// Gives minutes and seconds with the fraction cut off, not rounded: 125.9 becomes 125 and then
// 02:05. Minutes do not roll over into hours, so 3725 gives 62:05. Negative input gives 00:00, and
// so does NaN, because its comparison with 0 fails.
ferrox::StringRef FormatTokenTimer(float seconds) {
    const double whole = std::trunc(static_cast<double>(seconds));
    const auto total = static_cast<std::int64_t>(whole > 0 ? whole : 0);
    return ferrox::NewString(Plexa::CompositeFormat("{0:00}:{1:00}", {total / 60, total % 60}));
}

// ---- preparation ----------------------------------------------------------------------------

PrepRef BastionPreparationViewModel::New(ferrox::Ref<System::Object> warfareDigest,
                                         ferrox::Ref<BastionMapViewModelFactory> maps,
                                         ferrox::Ref<System::Action<>> showSchedule,
                                         ferrox::Ref<System::Action<>> showMysteryBox,
                                         ferrox::Ref<System::Object> exclusions) {
    // Checked before anything is created or subscribed, since the factory is invoked further down.
    if (!maps)
        ferrox::corlib::ThrowArgumentNull("bastionMapViewModelFactory");
    PrepRef vm = ferrox::New<BastionPreparationViewModel>();
    vm->_bastionMapViewModel = MapHolder::New();
    // The digest is taken before the argument is moved into its field; the reference stays good
    // afterwards because the field then holds the same object.
    IWarfareDigest& digest = WarDigestOf(warfareDigest.Get());
    vm->_playerAllianceDigest = digest.GetPlayerAllianceDigest();
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_showSchedule = std::move(showSchedule);
    vm->_showMysteryBox = std::move(showMysteryBox);
    vm->_exclusions = std::move(exclusions);
    vm->_bastionMapViewModel->set_value(maps->Invoke());
    // A player alliance digest that is null or lacks this interface leaves the model without
    // subscriptions. OnDestroyed makes the same cast, so it removes just what was added here.
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(vm->_playerAllianceDigest.Get())) {
        own->add_OnSummarySynced(
            System::Action<>::Create<&BastionPreparationViewModel::HandleChanged>(vm));
        own->add_OnBastionChanged(
            System::Action<>::Create<&BastionPreparationViewModel::HandleChanged>(vm));
        // Asked for last, with both handlers in place, so that an answer raised during the call is
        // not missed.
        own->RequestBastion(true);
    }
    return vm;
}

void BastionPreparationViewModel::OnDestroyed() {
    // Holds the model for the whole teardown, since the delegates removed below refer to it. It is
    // also their target: with the same target and method as in New, each removal names the
    // subscription it undoes.
    PrepRef keep(this);
    DestroyHeldMap(*_bastionMapViewModel);
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(_playerAllianceDigest.Get())) {
        own->remove_OnBastionChanged(
            System::Action<>::Create<&BastionPreparationViewModel::HandleChanged>(keep));
        own->remove_OnSummarySynced(
            System::Action<>::Create<&BastionPreparationViewModel::HandleChanged>(keep));
    }
    BaseViewModel::OnDestroyed();
}

// The alliance readers from here to ReadFunds share one pattern: the side's info is used only when
// the side is valid. Otherwise the name is empty, battle rank and level are 1, and XP, its maximum
// and the funds are 0.
ferrox::StringRef BastionPreparationViewModel::ReadAllianceName() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? PlayerText(own.info->GetDisplayName()) : BlankText();
}
std::int32_t BastionPreparationViewModel::ReadBattleRank() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBattleRank() : 1;
}
std::int32_t BastionPreparationViewModel::ReadXp() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetXP() : 0;
}
std::int32_t BastionPreparationViewModel::ReadXpMax() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetMaxXP() : 0;
}
std::int32_t BastionPreparationViewModel::ReadLevel() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetLevel() : 1;
}
std::int32_t BastionPreparationViewModel::ReadFunds() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetFunds() : 0;
}
ferrox::StringRef BastionPreparationViewModel::ReadRemainingTime() {
    return FormatRemainingTime(WarDigestOf(_warfareDigest.Get()).GetTimeTillNextWarStateCheck());
}
bool BastionPreparationViewModel::ReadIsEnabled() {
    return !ElementDisabled(_exclusions, UIElement::ScheduleWarButton);
}
bool BastionPreparationViewModel::ReadIsMboxButtonEnabled() {
    return !ElementDisabled(_exclusions, UIElement::AllianceBaseMboxButton);
}
ferrox::StringRef BastionPreparationViewModel::ReadAllianceBanner() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBanner() : BlankText();
}
ferrox::StringRef BastionPreparationViewModel::ReadAllianceRankIcon() {
    return LeagueIcon(OwnSide(_playerAllianceDigest.Get()), ReadBattleRank());
}

// Each use defines one public accessor, which binds the reader to a reference to this model and
// gives it to Cache. VORN_PREP_VALUE(level, std::int32_t, ReadLevel), for example, defines level()
// on top of ReadLevel.
#define VORN_PREP_VALUE(Member_, Type_, Reader_)                                                   \
    Readable<Type_> BastionPreparationViewModel::Member_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BastionPreparationViewModel::Reader_>(PrepRef(this)));    \
    }
VORN_PREP_VALUE(allianceName, ferrox::StringRef, ReadAllianceName)
VORN_PREP_VALUE(battleRank, std::int32_t, ReadBattleRank)
VORN_PREP_VALUE(xp, std::int32_t, ReadXp)
VORN_PREP_VALUE(xpMax, std::int32_t, ReadXpMax)
VORN_PREP_VALUE(level, std::int32_t, ReadLevel)
VORN_PREP_VALUE(funds, std::int32_t, ReadFunds)
VORN_PREP_VALUE(isEnabled, bool, ReadIsEnabled)
VORN_PREP_VALUE(isMboxButtonEnabled, bool, ReadIsMboxButtonEnabled)
VORN_PREP_VALUE(allianceBanner, ferrox::StringRef, ReadAllianceBanner)
VORN_PREP_VALUE(allianceRankIcon, ferrox::StringRef, ReadAllianceRankIcon)
#undef VORN_PREP_VALUE

Readable<ferrox::StringRef> BastionPreparationViewModel::remainingTime() {
    // The remaining time moves on without any digest event, so it goes through CacheVolatile, with
    // Always as its condition, and not through Cache like the values above.
    return CacheVolatile<ferrox::StringRef>(
        System::Func<bool>::Create<&BastionPreparationViewModel::Always>(PrepRef(this)),
        System::Func<ferrox::StringRef>::Create<&BastionPreparationViewModel::ReadRemainingTime>(
            PrepRef(this)));
}

void BastionPreparationViewModel::ShowSchedule() {
    if (_showSchedule)
        _showSchedule->Invoke();
}
void BastionPreparationViewModel::ShowMysteryBox() {
    if (_showMysteryBox)
        _showMysteryBox->Invoke();
}

// ---- war ------------------------------------------------------------------------------------

WarRef
BastionWarViewModel::New(ferrox::Ref<System::Object> playInfo,
                         ferrox::Ref<System::Object> warfareDigest,
                         ferrox::Ref<BastionMapViewModelFactory> maps,
                         ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> showLeaderboard) {
    // The energy readers use the play rules without a null check; this test at creation is what
    // allows that.
    if (!PlayRulesOf(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!maps)
        ferrox::corlib::ThrowArgumentNull("bastionMapViewModelFactory");
    WarRef vm = ferrox::New<BastionWarViewModel>();
    vm->_bastionMapViewModel = MapHolder::New();
    vm->_playInfo = std::move(playInfo);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_showLeaderboard = std::move(showLeaderboard);
    // Read through the field, because the argument has already been moved out.
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    vm->_playerAllianceDigest = digest.GetPlayerAllianceDigest();
    vm->_bastionMapViewModel->set_value(maps->Invoke());
    // Three events can change what this model shows: one from the play rules, which supply the
    // energy, and two from the war digest, for the bastion and for the opponent. A handler added
    // here needs its counterpart in OnDestroyed.
    PlayRulesOf(vm->_playInfo.Get())
        ->add_OnSomeStateChanged(System::Action<>::Create<&BastionWarViewModel::HandleChanged>(vm));
    digest.add_OnBastionChanged(WarDigestEvent::Create<&BastionWarViewModel::HandleChanged>(vm));
    digest.add_OnOpponentDigestSynced(
        WarDigestEvent::Create<&BastionWarViewModel::HandleChanged>(vm));
    return vm;
}

void BastionWarViewModel::OnDestroyed() {
    WarRef keep(this);
    // The same three subscriptions as in New, taken back before the map is destroyed, so that
    // these events no longer reach the model while its map goes away. No null check is needed on
    // the rules, as New refuses to build a model without them.
    PlayRulesOf(_playInfo.Get())
        ->remove_OnSomeStateChanged(
            System::Action<>::Create<&BastionWarViewModel::HandleChanged>(keep));
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    digest.remove_OnBastionChanged(
        WarDigestEvent::Create<&BastionWarViewModel::HandleChanged>(keep));
    digest.remove_OnOpponentDigestSynced(
        WarDigestEvent::Create<&BastionWarViewModel::HandleChanged>(keep));
    DestroyHeldMap(*_bastionMapViewModel);
    BaseViewModel::OnDestroyed();
}

ferrox::StringRef BastionWarViewModel::ReadAllianceName() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? PlayerText(own.info->GetDisplayName()) : BlankText();
}
std::int32_t BastionWarViewModel::ReadBattleRank() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBattleRank() : 1;
}
std::int32_t BastionWarViewModel::ReadLevel() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetLevel() : 1;
}
// The war information may be gone for a moment when the war ends before the screen switches.
std::int32_t BastionWarViewModel::ReadPoints() {
    // The flag on the war information's calls picks the side: false is the player's own alliance,
    // true the opponent. Without war information the points are 0.
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    return info ? info->GetAWPoints(false) : 0;
}
std::int32_t BastionWarViewModel::ReadOpponentPoints() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    return info ? info->GetAWPoints(true) : 0;
}
std::int32_t BastionWarViewModel::ReadEnergy() {
    return PlayRulesOf(_playInfo.Get())->GetEffectiveCoreCurStat(CoreStat::EAW);
}
std::int32_t BastionWarViewModel::ReadEnergyMax() {
    return PlayRulesOf(_playInfo.Get())->GetEffectiveCoreMaxStat(CoreStat::EAW);
}
float BastionWarViewModel::ReadEnergyTimer() {
    return PlayRulesOf(_playInfo.Get())->GetCurrentEAWRefillRemainingSeconds();
}
std::int32_t BastionWarViewModel::ReadHealth() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    SoldierInfoRef soldier = info && player ? info->GetSoldier(false, player) : SoldierInfoRef();
    // Health is not reported below zero: a currentHp of -20 gives 0. The soldier is looked up only
    // with both war information and a player id, and if any of the three is missing the result is
    // 0 as well.
    return soldier && soldier->currentHp > 0 ? soldier->currentHp : 0;
}
std::int32_t BastionWarViewModel::ReadHealthMax() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    SoldierInfoRef soldier = info && player ? info->GetSoldier(false, player) : SoldierInfoRef();
    // Without a soldier both health values are 0, so code that divides by the maximum has to
    // expect that.
    return soldier ? soldier->maxHp : 0;
}
std::int32_t BastionWarViewModel::ReadKeycardsMax() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    // Taken from the war information's own alliance entry, not from the player's alliance digest
    // that supplies the name, rank and level.
    auto own = info ? info->GetAllianceInfo() : nullptr;
    return own ? own->GetKeycardCount() : 0;
}
std::int32_t BastionWarViewModel::ReadKeycardsKilled() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    auto own = info ? info->GetAllianceInfo() : nullptr;
    // The war information tells how many keycards are left, so the killed ones are the difference:
    // 10 in all with 3 left gives 7.
    return own ? own->GetKeycardCount() - info->GetKeycardsLeft(false) : 0;
}
ferrox::StringRef BastionWarViewModel::ReadAllianceBanner() {
    AllianceSide own = OwnSide(_playerAllianceDigest.Get());
    return own.valid ? own.info->GetBanner() : BlankText();
}
ferrox::StringRef BastionWarViewModel::ReadAllianceRankIcon() {
    return LeagueIcon(OwnSide(_playerAllianceDigest.Get()), ReadBattleRank());
}
ferrox::StringRef BastionWarViewModel::ReadOpponentAllianceBanner() {
    AllianceSide opp = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    return opp.valid ? opp.info->GetBanner() : BlankText();
}
ferrox::StringRef BastionWarViewModel::ReadOpponentAllianceRankIcon() {
    return LeagueIcon(OpponentSide(WarDigestOf(_warfareDigest.Get())), ReadOpponentBattleRank());
}
ferrox::StringRef BastionWarViewModel::ReadOpponentName() {
    AllianceSide opp = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    // A missing opponent gives a null reference here, not the empty string that the player's own
    // alliance name falls back to, so a reader of this value has to cope with null.
    return opp.valid ? PlayerText(opp.info->GetDisplayName()) : ferrox::StringRef();
}
std::int32_t BastionWarViewModel::ReadOpponentBattleRank() {
    AllianceSide opp = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    return opp.valid ? opp.info->GetBattleRank() : 1;
}
std::int32_t BastionWarViewModel::ReadOpponentLevel() {
    AllianceSide opp = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    return opp.valid ? opp.info->GetLevel() : 1;
}
std::int32_t BastionWarViewModel::ReadKeycardsKilledOpponent() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    AllianceSide opp = OpponentSide(digest);
    // Needs the war information for the keycards left and a valid opponent side for the total; if
    // either is missing the result is 0. A total of 12 with 12 left gives 0 too, so 0 alone does
    // not tell whether there is an opponent.
    return info && opp.valid ? opp.info->GetKeycardCount() - info->GetKeycardsLeft(true) : 0;
}
std::int32_t BastionWarViewModel::ReadKeycardsMaxOpponent() {
    AllianceSide opp = OpponentSide(WarDigestOf(_warfareDigest.Get()));
    return opp.valid ? opp.info->GetKeycardCount() : 0;
}
ferrox::StringRef BastionWarViewModel::ReadRemainingTime() {
    return FormatRemainingTime(WarDigestOf(_warfareDigest.Get()).GetTimeTillNextWarStateCheck());
}

// The counterpart of the preparation model's macro, bound to the war model. The given type is also
// the type of the bound Func, so it has to fit what the reader returns.
#define VORN_WAR_VALUE(Member_, Type_, Reader_)                                                    \
    Readable<Type_> BastionWarViewModel::Member_() {                                               \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BastionWarViewModel::Reader_>(WarRef(this)));             \
    }
VORN_WAR_VALUE(allianceName, ferrox::StringRef, ReadAllianceName)
VORN_WAR_VALUE(battleRank, std::int32_t, ReadBattleRank)
VORN_WAR_VALUE(level, std::int32_t, ReadLevel)
VORN_WAR_VALUE(points, std::int32_t, ReadPoints)
VORN_WAR_VALUE(energy, std::int32_t, ReadEnergy)
VORN_WAR_VALUE(energyMax, std::int32_t, ReadEnergyMax)
VORN_WAR_VALUE(energyTimerActive, bool, ReadEnergyTimerActive)
VORN_WAR_VALUE(health, std::int32_t, ReadHealth)
VORN_WAR_VALUE(healthMax, std::int32_t, ReadHealthMax)
VORN_WAR_VALUE(keycardsKilled, std::int32_t, ReadKeycardsKilled)
VORN_WAR_VALUE(keycardsMax, std::int32_t, ReadKeycardsMax)
VORN_WAR_VALUE(allianceBanner, ferrox::StringRef, ReadAllianceBanner)
VORN_WAR_VALUE(allianceRankIcon, ferrox::StringRef, ReadAllianceRankIcon)
VORN_WAR_VALUE(opponentAllianceBanner, ferrox::StringRef, ReadOpponentAllianceBanner)
VORN_WAR_VALUE(opponentAllianceRankIcon, ferrox::StringRef, ReadOpponentAllianceRankIcon)
VORN_WAR_VALUE(opponentName, ferrox::StringRef, ReadOpponentName)
VORN_WAR_VALUE(opponentBattleRank, std::int32_t, ReadOpponentBattleRank)
VORN_WAR_VALUE(opponentLevel, std::int32_t, ReadOpponentLevel)
VORN_WAR_VALUE(opponentPoints, std::int32_t, ReadOpponentPoints)
VORN_WAR_VALUE(keycardsKilledOpponent, std::int32_t, ReadKeycardsKilledOpponent)
VORN_WAR_VALUE(keycardsMaxOpponent, std::int32_t, ReadKeycardsMaxOpponent)
#undef VORN_WAR_VALUE

Readable<float> BastionWarViewModel::energyTimer() {
    // The reader behind energyTimerActive is also the condition here, so the flag and the timer
    // value follow the same rule.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&BastionWarViewModel::ReadEnergyTimerActive>(WarRef(this)),
        System::Func<float>::Create<&BastionWarViewModel::ReadEnergyTimer>(WarRef(this)));
}
Readable<ferrox::StringRef> BastionWarViewModel::getRemainingTime() {
    return CacheVolatile<ferrox::StringRef>(
        System::Func<bool>::Create<&BastionWarViewModel::Always>(WarRef(this)),
        System::Func<ferrox::StringRef>::Create<&BastionWarViewModel::ReadRemainingTime>(
            WarRef(this)));
}

void BastionWarViewModel::ShowLeaderboards() {
    // The leaderboard opens with the player's own alliance digest as its argument; if no action
    // was supplied, the call does nothing.
    if (_showLeaderboard)
        _showLeaderboard->Invoke(_playerAllianceDigest);
}

// The three interface classes are only marked abstract in the type data and record no fields; the
// two concrete models below record theirs.
FERROX_DESCRIBE(IBastionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBastionPreparationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBastionWarViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(BastionPreparationViewModel) {
    // Fields come from a macro list but methods are named by hand, so a new click method needs its
    // own entry here to appear in the type data.
    VORN_BASTIONPREPARATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowSchedule);
    FERROX_METHOD(builder, ShowMysteryBox);
}
FERROX_DESCRIBE(BastionWarViewModel) {
    VORN_BASTIONWARVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowLeaderboards);
}
VORN_DESCRIBE_SHELL_DELEGATE(BastionPreparationViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BastionWarViewModelFactory)

void RegisterBastionSubViewModelClasses(ferrox::Image& image) {
    // The interfaces come before the concrete models, and each class described above has its entry
    // here; a new class needs both.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IBastionViewModel>(image, ns);
    ferrox::RegisterClass<IBastionPreparationViewModel>(image, ns);
    ferrox::RegisterClass<IBastionWarViewModel>(image, ns);
    ferrox::RegisterClass<BastionPreparationViewModel>(image, ns);
    ferrox::RegisterClass<BastionWarViewModel>(image, ns);
    ferrox::RegisterClass<BastionPreparationViewModelFactory>(image, ns);
    ferrox::RegisterClass<BastionWarViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
