/*
 * Drives the screen for the soldiers of one bastion structure, on either side of the war. Readers
 * compute values from the war digest, the play rules and _structureInfo, while handlers react to
 * events by refreshing that state, signalling or navigating. A click takes the selected slot's
 * soldier, gets a class power from the attack command or reuses the last one, and ends in Attack,
 * which stores the digest's predicted result. Packet events then block the screen until the answer
 * replaces that result. Prediction and answer both go to the selected slot and, as text lines, to
 * the sidebars. New attaches the handlers that OnDestroyed removes.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/Orders/Warfare/PacketHitSoldierOrder.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace OW = Tarnwick::Game::Model::Orders::Warfare;
using Localization::Strings;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::PacketHitsResponseReceived;
using Tarnwick::Game::Operators::WarDigestEvent;
using VmRef = ferrox::Ref<StructureAttackViewModel>;
using IdList = System::Collections::Generic::List<ferrox::StringRef>;
using AllianceRulesRef = ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>;
using ValueChangedHandler = UIIoC::Common::ViewModels::ValueChangedHandler;

namespace {

ferrox::StringRef NoText() {
    return ferrox::NewString("");
}

// Null both for an empty reference and for an object of another type, so callers need one test.
Services::IWarAllianceDigest* AllianceDigestOf(const ferrox::Ref<System::Object>& digest) {
    return dynamic_cast<Services::IWarAllianceDigest*>(digest.Get());
}

// Compares the text and not the references, because equal ids can sit in different string objects.
// Two null ids count as the same; a null and "a" do not.
bool SameId(ferrox::StringRef a, ferrox::StringRef b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

// Destroying a slot makes it drop its event subscriptions. Letting go of the reference alone would
// leave the digest holding its handlers.
void DestroySlot(ferrox::Ref<IStructureAttackSlotViewModel> slot) {
    if (slot)
        slot->Destroy();
}

void DestroySidebar(ferrox::Ref<IAttackResultSidebarViewModel> sidebar) {
    if (sidebar)
        sidebar->Destroy();
}

// The addition is done unsigned because signed overflow is undefined: after 2147483647 comes
// -2147483648. The id only has to differ from the one before it.
std::int32_t NextHitId(std::int32_t id) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
}

// Maps an information value to its text key. Null means that the value has no line of its own, and
// ResultLines then skips it.
const char* AdditionalInfoKey(W::HitSoldierAdditionalInfo info) {
    switch (info) {
    case W::HitSoldierAdditionalInfo::AttackerIsEliminated:
        return "IDS_ATTAKER_IS_ELEMINATED";
    case W::HitSoldierAdditionalInfo::DefenderIsEliminated:
        return "IDS_DEFENDER_IS_ELEMINATED";
    case W::HitSoldierAdditionalInfo::KeycardFound:
        return "IDS_KEYCARD_FOUND";
    case W::HitSoldierAdditionalInfo::StructureIsDown:
        return "IDS_STRUCTURE_IS_DOWN";
    case W::HitSoldierAdditionalInfo::AllOpponentSoldiersKilled:
        return "IDS_ALL_OPPONENT_SOLDERS_WERE_KILLED";
    case W::HitSoldierAdditionalInfo::AllAllySoldiersKilled:
        return "IDS_ALL_ALLY_SOLDIERS_WERE_KILLED";
    case W::HitSoldierAdditionalInfo::HealPerformed:
        return "IDS_HEAL_PERFORMED";
    default:
        return nullptr;
    }
}

} // namespace

// ---- result lines ---------------------------------------------------------------------------

ferrox::Ref<AttackResultSidebarViewModel>
AttackResultSidebarViewModel::New(ferrox::StringRef text) {
    auto vm = ferrox::New<AttackResultSidebarViewModel>();
    vm->_text = std::move(text);
    return vm;
}

Readable<ferrox::StringRef> AttackResultSidebarViewModel::text() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AttackResultSidebarViewModel::ReadText>(
            ferrox::Ref<AttackResultSidebarViewModel>(this)));
}

// Lines keep the order of additionalInfo, followed by structure damage and then the critical hit.
// For example, HealPerformed and StructureIsDown with 40 structure damage, no critical damage and
// withHeal false give just the structure-is-down line. A null result gives an empty list.
std::vector<ferrox::StringRef> ResultLines(W::HitSoldierResult* result, bool withHeal) {
    std::vector<ferrox::StringRef> lines;
    if (!result)
        return lines;
    // Remembered across the loop because the damage line below depends on it, wherever
    // StructureIsDown stands in the list.
    bool structureDown = false;
    if (result->additionalInfo)
        for (std::int32_t i = 0; i < result->additionalInfo->Count(); ++i) {
            const W::HitSoldierAdditionalInfo info = (*result->additionalInfo)[i];
            if (info == W::HitSoldierAdditionalInfo::StructureIsDown)
                structureDown = true;
            // Skips only the text of the heal; the entries after it are still handled.
            if (info == W::HitSoldierAdditionalInfo::HealPerformed && !withHeal)
                continue;
            if (const char* key = AdditionalInfoKey(info))
                lines.push_back(Strings::GetString(key));
        }
    // A destroyed structure already has its own line, so the amount of damage is left out then.
    if (result->structureDamageDealt != 0 && !structureDown)
        lines.push_back(Strings::GetStringFormat("IDS_STRUCTURE_TOOK_X_DAMAGE",
                                                 {result->structureDamageDealt}));
    if (result->criticalHitDamage >= 1)
        lines.push_back(Strings::GetString("IDS_CRITICAL_HIT"));
    return lines;
}

// Null in, null out: no known time shows no text. Days are folded into the hours, so 1 day, 2
// hours, 3 minutes and 4 seconds give "26H 03M 04S".
ferrox::StringRef FormatRemainingTime(const std::optional<System::TimeSpan>& time) {
    if (!time)
        return nullptr;
    // Truncated and not rounded, since the minutes are printed separately: 1 hour 45 minutes is
    // 1.75 hours and must start with 01H, not 02H.
    const auto hours = static_cast<std::int64_t>(std::trunc(time->TotalHours()));
    return ferrox::NewString(Plexa::CompositeFormat("{0:00}H {1:00}M {2:00}S",
                                                    {hours, time->Minutes(), time->Seconds()}));
}

// ---- construction and destruction -----------------------------------------------------------

VmRef StructureAttackViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::StringRef structureId, bool isOpponent,
    ferrox::Ref<System::Object> warfareDigest,
    ferrox::Ref<StructureAttackSlotViewModelFactory> itemsFactory,
    ferrox::Ref<Common::MessageDialogCommand> messageDialogCommand,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<System::Action<>> navigateBack, ferrox::Ref<AttackCommand> attackCommand,
    ferrox::Ref<System::Action<>> showBastionScreen,
    ferrox::Ref<Common::EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<ferrox::Ref<System::Object>>> showLeaderboard) {
    // These four inputs are used later without a null test, so they are checked before anything is
    // created or subscribed. The other commands may be null and are tested where they are invoked.
    if (!PlayRulesOf(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<IWarfareDigest*>(warfareDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("warfareDigest");
    if (!itemsFactory)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    VmRef vm = ferrox::New<StructureAttackViewModel>();
    // Both holders exist before any handler is attached, since the handlers and SelectedSlot
    // dereference them.
    vm->_hitSoldierResult = HitResultHolder::New();
    vm->_selectedIndex = IndexHolder::New(0);
    vm->_playInfo = std::move(playInfo);
    vm->_structureId = std::move(structureId);
    vm->_isOpponent = isOpponent;
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_itemsFactory = std::move(itemsFactory);
    vm->_messageDialogCommand = std::move(messageDialogCommand);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_navigateBack = std::move(navigateBack);
    vm->_attackCommand = std::move(attackCommand);
    vm->_showBastionScreen = std::move(showBastionScreen);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_showLeaderboard = std::move(showLeaderboard);
    // Reads the field, as the parameter has been moved from.
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    // Kept in a field so that OnDestroyed unsubscribes from this very object, even if the digest
    // were to hand out another one later.
    vm->_playerAllianceDigest = digest.GetPlayerAllianceDigest();
    // Starts as closed; otherwise HandleWarStateChanged would return early and never leave the
    // screen when the war ends.
    vm->_dialogIsClosed = true;

    // The cast may fail, and the screen then runs without reacting to alliance changes.
    // OnDestroyed makes the same cast.
    if (auto* own =
            dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerAllianceDigest.Get()))
        own->add_OnAllianceChanged(
            System::Action<>::Create<&StructureAttackViewModel::HandleAllianceChanged>(vm));
    digest.add_OnBastionChanged(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleBastionChanged>(vm));
    digest.add_OnWarStateChanged(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleWarStateChanged>(vm));
    digest.add_OnPacketHitsStarted(
        WarDigestEvent::Create<&StructureAttackViewModel::HandlePacketHitsStarted>(vm));
    digest.add_OnPacketHitsResponseReceived(
        PacketHitsResponseReceived::Create<&StructureAttackViewModel::HandlePacketResponse>(vm));
    digest.add_OnOpponentDigestSynced(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleChanged>(vm));
    PlayRulesOf(vm->_playInfo.Get())
        ->add_OnSomeStateChanged(
            System::Action<>::Create<&StructureAttackViewModel::HandleChanged>(vm));
    // A new selection changes what SelectedSlot returns and with it canAttack, so the index needs
    // a handler like the outer events do.
    vm->_selectedIndex->add_onValueChanged(
        ValueChangedHandler::Create<&StructureAttackViewModel::HandleChanged>(vm));

    // Loads the structure directly and not through HandleBastionChanged, which would also check
    // for living enemies and could open a dialog during construction.
    vm->RefreshStructure();
    // Last step, when the view model is complete: an exclusion registered for this very screen,
    // such as a tutorial step, is told that the screen exists.
    if (auto created = PlayRulesOf(vm->_playInfo.Get())
                           ->GetExclusions()
                           ->Get<Ex::UI_OnScreenCreated>([](const Ex::UI_OnScreenCreated& e) {
                               return e.screen == UIScreen::StructureAttack;
                           }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::StructureAttack);
    return vm;
}

// Mirrors New: each subscription made there is removed here with the same method and target. Keep
// the two lists in step.
void StructureAttackViewModel::OnDestroyed() {
    VmRef keep(this);
    // A block still held must be released now, because the answer that would normally release it
    // no longer reaches this object once its handler is gone.
    if (_disabledScreen) {
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    _selectedIndex->remove_onValueChanged(
        ValueChangedHandler::Create<&StructureAttackViewModel::HandleChanged>(keep));
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerAllianceDigest.Get()))
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&StructureAttackViewModel::HandleAllianceChanged>(keep));
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    digest.remove_OnBastionChanged(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleBastionChanged>(keep));
    digest.remove_OnWarStateChanged(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleWarStateChanged>(keep));
    digest.remove_OnPacketHitsStarted(
        WarDigestEvent::Create<&StructureAttackViewModel::HandlePacketHitsStarted>(keep));
    digest.remove_OnPacketHitsResponseReceived(
        PacketHitsResponseReceived::Create<&StructureAttackViewModel::HandlePacketResponse>(keep));
    digest.remove_OnOpponentDigestSynced(
        WarDigestEvent::Create<&StructureAttackViewModel::HandleChanged>(keep));
    PlayRulesOf(_playInfo.Get())
        ->remove_OnSomeStateChanged(
            System::Action<>::Create<&StructureAttackViewModel::HandleChanged>(keep));
    // The base part goes last, after this class has finished using its fields.
    BaseViewModel::OnDestroyed();
}

// Keeps the previous record when the bastion is not valid, the war information is missing or the
// structure is not found. The screen then shows the last known numbers instead of dropping to
// defaults; the slots do the opposite and clear their soldier.
void StructureAttackViewModel::RefreshStructure() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    if (!digest.HasValidBastion(_isOpponent))
        return;
    W::IWarfareInfo* info = digest.GetInfo();
    if (!info)
        return;
    if (auto record = info->GetStructureInfo(_isOpponent, _structureId))
        _structureInfo = record;
}

// ---- the values -----------------------------------------------------------------------------

namespace {

// What is known about both alliances at one moment. A valid flag promises that the matching info
// reference is non-null, so readers test the flag alone. own is a plain pointer into the digest
// passed to ReadSides and must not outlive it.
struct Sides {
    Services::IWarAllianceDigest* own = nullptr;
    AllianceRulesRef ownInfo;
    bool ownValid = false;
    AllianceRulesRef opponentInfo;
    bool opponentValid = false;
};

// Built anew on each read, so no reader works with an outdated alliance.
Sides ReadSides(IWarfareDigest& digest, const ferrox::Ref<System::Object>& ownDigest) {
    Sides s;
    s.own = AllianceDigestOf(ownDigest);
    // Validity is settled in two steps: the summary must be valid before the rules are fetched,
    // and the rules must then turn out to be non-null.
    s.ownValid = s.own && s.own->HasValidSummary();
    if (s.ownValid)
        s.ownInfo = s.own->GetRules();
    s.ownValid = s.ownValid && s.ownInfo;
    // This local reference holds the opponent's digest while opp points into it. opp is not
    // returned, so nothing dangles afterwards.
    ferrox::Ref<System::Object> opponent = digest.GetOpponentAllianceDigest();
    auto* opp = AllianceDigestOf(opponent);
    W::IWarfareInfo* info = digest.GetInfo();
    // The opponent's alliance data comes from the war information and not from its digest, so both
    // must be present.
    s.opponentValid = opp && opp->HasValidSummary() && info;
    if (s.opponentValid)
        s.opponentInfo = info->GetOpponentAllianceInfo();
    s.opponentValid = s.opponentValid && s.opponentInfo;
    return s;
}

} // namespace

// An unknown own alliance gives an empty string, whereas ReadOpponentName gives null for an
// unknown opponent.
ferrox::StringRef StructureAttackViewModel::ReadAllianceName() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.ownValid ? PlayerText(s.ownInfo->GetDisplayName()) : NoText();
}
// Rank 1 is the fallback, and ReadAllianceRankIcon uses this value for its league lookup.
std::int32_t StructureAttackViewModel::ReadBattleRank() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.ownValid ? s.ownInfo->GetBattleRank() : 1;
}
std::int32_t StructureAttackViewModel::ReadLevel() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.ownValid ? s.ownInfo->GetLevel() : 1;
}
// The argument names the side: false is the own alliance, true the opponent, as in GetSoldier and
// GetKeycardsLeft.
std::int32_t StructureAttackViewModel::ReadPoints() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    return info ? info->GetAWPoints(false) : 0;
}

// Null when there is no war information, no own player id or no own soldier. Both health readers
// go through here, so they agree on which soldier they describe.
SoldierInfoRef StructureAttackViewModel::OwnSoldier() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    ferrox::StringRef player = OwnPlayerId(digest);
    return info && player ? info->GetSoldier(false, player) : SoldierInfoRef();
}
// Health below zero is shown as 0, so -5 of 100 reads 0 of 100.
std::int32_t StructureAttackViewModel::ReadHealth() {
    SoldierInfoRef soldier = OwnSoldier();
    return soldier && soldier->currentHp > 0 ? soldier->currentHp : 0;
}
// 1 and not 0 without a soldier, which keeps a ratio with ReadHealth defined.
std::int32_t StructureAttackViewModel::ReadHealthMax() {
    SoldierInfoRef soldier = OwnSoldier();
    return soldier ? soldier->maxHp : 1;
}
// The same effective stat that Attack tests before a hit, so what is shown as energy is what
// decides whether a hit goes out.
std::int32_t StructureAttackViewModel::ReadEnergy() {
    return PlayRulesOf(_playInfo.Get())->GetEffectiveCoreCurStat(CoreStat::EAW);
}
std::int32_t StructureAttackViewModel::ReadEnergyMax() {
    return PlayRulesOf(_playInfo.Get())->GetEffectiveCoreMaxStat(CoreStat::EAW);
}
float StructureAttackViewModel::ReadEnergyTimer() {
    return PlayRulesOf(_playInfo.Get())->GetCurrentEAWRefillRemainingSeconds();
}
// A null reference, not an empty string, when the opponent is not known yet.
ferrox::StringRef StructureAttackViewModel::ReadOpponentName() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.opponentValid ? PlayerText(s.opponentInfo->GetDisplayName()) : ferrox::StringRef();
}
std::int32_t StructureAttackViewModel::ReadOpponentBattleRank() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.opponentValid ? s.opponentInfo->GetBattleRank() : 1;
}
std::int32_t StructureAttackViewModel::ReadOpponentLevel() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.opponentValid ? s.opponentInfo->GetLevel() : 1;
}
std::int32_t StructureAttackViewModel::ReadOpponentPoints() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    return info ? info->GetAWPoints(true) : 0;
}
// Enabled by default: only an exclusion that names the attack buttons turns this false.
bool StructureAttackViewModel::ReadIsButtonsEnabled() {
    return !PlayRulesOf(_playInfo.Get())
                ->GetExclusions()
                ->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                    return e.element == UIElement::StructureAttackButtons;
                });
}
// Counts what is gone and not what is left: with 5 keycards in total and 2 left the result is 3.
std::int32_t StructureAttackViewModel::ReadKeycardsKilled() {
    W::IWarfareInfo* info = WarDigestOf(_warfareDigest.Get()).GetInfo();
    if (!info)
        return 0;
    // Takes the alliance from the war information, so this works without a valid summary in the
    // own digest.
    AllianceRulesRef own = info->GetAllianceInfo();
    return own ? own->GetKeycardCount() - info->GetKeycardsLeft(false) : 0;
}
// Same subtraction for the other side, but it also needs the opponent to be valid, which ReadSides
// decides.
std::int32_t StructureAttackViewModel::ReadKeycardsKilledOpponent() {
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    W::IWarfareInfo* info = digest.GetInfo();
    Sides s = ReadSides(digest, _playerAllianceDigest);
    if (!info || !s.opponentValid)
        return 0;
    return s.opponentInfo->GetKeycardCount() - info->GetKeycardsLeft(true);
}
// Null while the digest knows no time for the next war state check.
ferrox::StringRef StructureAttackViewModel::ReadRemainingTime() {
    return FormatRemainingTime(WarDigestOf(_warfareDigest.Get()).GetTimeTillNextWarStateCheck());
}
// Null until RefreshStructure has stored a first record.
ferrox::StringRef StructureAttackViewModel::ReadStructureName() {
    return _structureInfo ? _structureInfo->name : ferrox::StringRef();
}
std::int32_t StructureAttackViewModel::ReadPlayerSlots() {
    return _structureInfo ? _structureInfo->soldiersCount : 0;
}
std::int32_t StructureAttackViewModel::ReadPlayerSlotsMax() {
    return _structureInfo ? _structureInfo->soldiersCap : 0;
}
// Clamped like soldier health, so an overkill on the structure does not show a negative number.
std::int32_t StructureAttackViewModel::ReadHealthStructure() {
    return _structureInfo && _structureInfo->currentHp > 0 ? _structureInfo->currentHp : 0;
}
std::int32_t StructureAttackViewModel::ReadHealthStructureMax() {
    return _structureInfo ? _structureInfo->maxHp : 1;
}
ferrox::StringRef StructureAttackViewModel::ReadDescription() {
    return _structureInfo ? _structureInfo->description : ferrox::StringRef();
}
ferrox::StringRef StructureAttackViewModel::ReadAllianceBanner() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.ownValid ? s.ownInfo->GetBanner() : NoText();
}
// The league is looked up by rank in the alliance's own rules. A missing league and a league
// without an icon both give empty text.
ferrox::StringRef StructureAttackViewModel::ReadAllianceRankIcon() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    if (!s.ownValid)
        return NoText();
    auto league = s.ownInfo->GetLeagueByRank(ReadBattleRank());
    return league && league->icon ? league->icon : NoText();
}
ferrox::StringRef StructureAttackViewModel::ReadOpponentAllianceBanner() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    return s.opponentValid ? s.opponentInfo->GetBanner() : NoText();
}
// Uses the opponent's rules and the opponent's rank together; mixing the sides would look up the
// wrong league.
ferrox::StringRef StructureAttackViewModel::ReadOpponentAllianceRankIcon() {
    Sides s = ReadSides(WarDigestOf(_warfareDigest.Get()), _playerAllianceDigest);
    if (!s.opponentValid)
        return NoText();
    auto league = s.opponentInfo->GetLeagueByRank(ReadOpponentBattleRank());
    return league && league->icon ? league->icon : NoText();
}

// The index is checked on each call because it is set apart from the list: it starts at 0 even
// when the list is empty, and the list can shrink below it. With 3 slots, index 3 gives null.
ferrox::Ref<IStructureAttackSlotViewModel> StructureAttackViewModel::SelectedSlot() {
    ferrox::Ref<StructureAttackSlotCollection> slots = items();
    const std::int32_t i = _selectedIndex->get_value();
    if (i < 0 || i >= slots->get_Count())
        return nullptr;
    return slots->get_Item(i);
}

// Two different questions by side. On the own side it asks whether the player has a purchased buff
// ability, whichever slot is selected; on the opponent's side it asks whether the selected soldier
// is alive.
bool StructureAttackViewModel::ReadCanAttack() {
    if (!_isOpponent) {
        IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
        W::IWarfareInfo* info = digest.GetInfo();
        ferrox::StringRef player = OwnPlayerId(digest);
        auto playerClass = info && player ? info->GetOurSoldierPlayerClass(player) : nullptr;
        if (!playerClass || !playerClass->buffAbilityRefs)
            return false;
        PlayRules* rules = PlayRulesOf(_playInfo.Get());
        // One purchased ability is enough, so the search stops at the first match.
        for (std::int32_t i = 0; i < playerClass->buffAbilityRefs->Count(); ++i)
            if (rules->IsPlayerClassAbilityPurchased((*playerClass->buffAbilityRefs)[i].Get()))
                return true;
        return false;
    }
    ferrox::Ref<IStructureAttackSlotViewModel> slot = SelectedSlot();
    if (!slot)
        return false;
    SoldierInfoRef soldier = slot->soldier()->get_value();
    return soldier && soldier->currentHp > 0;
}

// Wraps a reader in a Func bound to this screen and passes it to Cache. The value type must equal
// the reader's return type; values that change with time use CacheVolatile below instead.
#define VORN_ATTACK_VALUE(Member_, Type_, Reader_)                                                 \
    Readable<Type_> StructureAttackViewModel::Member_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StructureAttackViewModel::Reader_>(VmRef(this)));         \
    }
VORN_ATTACK_VALUE(allianceName, ferrox::StringRef, ReadAllianceName)
VORN_ATTACK_VALUE(battleRank, std::int32_t, ReadBattleRank)
VORN_ATTACK_VALUE(level, std::int32_t, ReadLevel)
VORN_ATTACK_VALUE(points, std::int32_t, ReadPoints)
VORN_ATTACK_VALUE(health, std::int32_t, ReadHealth)
VORN_ATTACK_VALUE(healthMax, std::int32_t, ReadHealthMax)
VORN_ATTACK_VALUE(energy, std::int32_t, ReadEnergy)
VORN_ATTACK_VALUE(energyMax, std::int32_t, ReadEnergyMax)
VORN_ATTACK_VALUE(energyTimerActive, bool, ReadEnergyTimerActive)
VORN_ATTACK_VALUE(opponentName, ferrox::StringRef, ReadOpponentName)
VORN_ATTACK_VALUE(opponentBattleRank, std::int32_t, ReadOpponentBattleRank)
VORN_ATTACK_VALUE(opponentLevel, std::int32_t, ReadOpponentLevel)
VORN_ATTACK_VALUE(opponentPoints, std::int32_t, ReadOpponentPoints)
VORN_ATTACK_VALUE(isButtonsEnabled, bool, ReadIsButtonsEnabled)
VORN_ATTACK_VALUE(keycardsKilled, std::int32_t, ReadKeycardsKilled)
VORN_ATTACK_VALUE(keycardsKilledOpponent, std::int32_t, ReadKeycardsKilledOpponent)
VORN_ATTACK_VALUE(structureName, ferrox::StringRef, ReadStructureName)
VORN_ATTACK_VALUE(playerSlots, std::int32_t, ReadPlayerSlots)
VORN_ATTACK_VALUE(playerSlotsMax, std::int32_t, ReadPlayerSlotsMax)
VORN_ATTACK_VALUE(healthStructure, std::int32_t, ReadHealthStructure)
VORN_ATTACK_VALUE(healthStructureMax, std::int32_t, ReadHealthStructureMax)
VORN_ATTACK_VALUE(description, ferrox::StringRef, ReadDescription)
VORN_ATTACK_VALUE(allianceBanner, ferrox::StringRef, ReadAllianceBanner)
VORN_ATTACK_VALUE(allianceRankIcon, ferrox::StringRef, ReadAllianceRankIcon)
VORN_ATTACK_VALUE(opponentAllianceBanner, ferrox::StringRef, ReadOpponentAllianceBanner)
VORN_ATTACK_VALUE(opponentAllianceRankIcon, ferrox::StringRef, ReadOpponentAllianceRankIcon)
VORN_ATTACK_VALUE(isOpponent, bool, ReadIsOpponent)
VORN_ATTACK_VALUE(canAttack, bool, ReadCanAttack)
#undef VORN_ATTACK_VALUE

Readable<float> StructureAttackViewModel::energyTimer() {
    // Takes two functions: whether the timer is active, and its current value. The remaining
    // seconds move on without any event, so signalling alone would not keep them up to date.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&StructureAttackViewModel::ReadEnergyTimerActive>(VmRef(this)),
        System::Func<float>::Create<&StructureAttackViewModel::ReadEnergyTimer>(VmRef(this)));
}
Readable<ferrox::StringRef> StructureAttackViewModel::remainingTime() {
    // Like the energy timer, but with Always as the condition, since the war clock runs on its
    // own.
    return CacheVolatile<ferrox::StringRef>(
        System::Func<bool>::Create<&StructureAttackViewModel::Always>(VmRef(this)),
        System::Func<ferrox::StringRef>::Create<&StructureAttackViewModel::ReadRemainingTime>(
            VmRef(this)));
}

// ---- the lists ------------------------------------------------------------------------------

ferrox::Ref<IdList> StructureAttackViewModel::ReadSoldierIds() {
    // A fresh list on each call, and an empty list, never null, when the bastion or the war
    // information is missing.
    auto ids = ferrox::New<IdList>();
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    if (!digest.HasValidBastion(_isOpponent))
        return ids;
    W::IWarfareInfo* info = digest.GetInfo();
    auto soldiers = info ? info->GetSoldierIds(_isOpponent, _structureId) : nullptr;
    if (soldiers)
        for (std::int32_t i = 0; i < soldiers->Count(); ++i)
            ids->Add((*soldiers)[i]);
    return ids;
}

ferrox::Ref<IStructureAttackSlotViewModel>
StructureAttackViewModel::MakeSlot(ferrox::StringRef playerId) {
    // Side and structure are those of the screen, so a slot differs from its neighbours only by
    // the player id.
    return _itemsFactory->Invoke(_isOpponent, _structureId, std::move(playerId));
}

ferrox::Ref<SidebarList> StructureAttackViewModel::ReadSidebars() {
    // Each line carries the current _hitId next to its text, so two hits in a row with the same
    // text still yield lines that can be told apart. Lines from one hit share the id.
    auto list = ferrox::New<SidebarList>();
    for (ferrox::StringRef& text : ResultLines(_hitSoldierResult->get_value().Get()))
        list->Add(ResultSidebar::New(std::move(text), _hitId));
    return list;
}

ferrox::Ref<IAttackResultSidebarViewModel>
StructureAttackViewModel::MakeSidebar(ferrox::Ref<ResultSidebar> line) {
    // A null line becomes a view model with null text.
    return AttackResultSidebarViewModel::New(line ? line->Text : ferrox::StringRef());
}

ferrox::Ref<StructureAttackSlotCollection> StructureAttackViewModel::items() {
    // Four parts keep the slots in step with the structure: the query lists the ids, the comparer
    // matches them by text, the factory makes a slot for an id, and the remover destroys a slot
    // that is no longer needed.
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IStructureAttackSlotViewModel>>(
        StructureAttackSlotItems::Query::Create<&StructureAttackViewModel::ReadSoldierIds>(
            VmRef(this)),
        StructureAttackSlotItems::Comparer::Static(&SameId),
        StructureAttackSlotItems::Factory::Create<&StructureAttackViewModel::MakeSlot>(VmRef(this)),
        StructureAttackSlotItems::Remover::Static(&DestroySlot));
}

ferrox::Ref<AttackSidebarCollection> StructureAttackViewModel::attackSidebars() {
    // Same scheme for the result lines, with ResultSidebar::Same deciding whether a line is one
    // already present.
    return CacheCollection<ferrox::Ref<ResultSidebar>, ferrox::Ref<IAttackResultSidebarViewModel>>(
        AttackSidebarItems::Query::Create<&StructureAttackViewModel::ReadSidebars>(VmRef(this)),
        AttackSidebarItems::Comparer::Static(&ResultSidebar::Same),
        AttackSidebarItems::Factory::Create<&StructureAttackViewModel::MakeSidebar>(VmRef(this)),
        AttackSidebarItems::Remover::Static(&DestroySidebar));
}

// ---- the commands ---------------------------------------------------------------------------

void StructureAttackViewModel::ClickSelectAction() {
    // Holds the screen while the attack command runs, as that is outside code.
    VmRef keep(this);
    ferrox::Ref<IStructureAttackSlotViewModel> slot = SelectedSlot();
    if (!slot)
        return;
    SoldierInfoRef soldier = slot->soldier()->get_value();
    // A dead soldier opens no dialog, and neither does a screen built without an attack command.
    if (!soldier || soldier->currentHp <= 0 || !_attackCommand)
        return;
    // Cleared before the call, not after it: if the command answers at once, HandleAttack sets the
    // flag to true inside Invoke, and a later assignment would undo that.
    _dialogIsClosed = false;
    _attackCommand->Invoke(soldier,
                           OnAttackDelegate::Create<&StructureAttackViewModel::HandleAttack>(keep));
}

// The flag must be set before Attack, because Attack calls HandleWarStateChanged, which does
// nothing while the dialog counts as open.
void StructureAttackViewModel::HandleAttack(SoldierInfoRef soldier, ClassPowerRef classPower) {
    VmRef keep(this);
    _dialogIsClosed = true;
    Attack(std::move(soldier), std::move(classPower));
}

// The quick way: it repeats the last class power on the selected soldier and falls back to the
// choice dialog when no power has been chosen yet.
void StructureAttackViewModel::ClickPerformAction() {
    VmRef keep(this);
    ferrox::Ref<IStructureAttackSlotViewModel> slot = SelectedSlot();
    if (!slot)
        return;
    SoldierInfoRef soldier = slot->soldier()->get_value();
    // The separate flag is needed because a null class power can itself be the last choice;
    // testing _lastClassPower would ask again each time.
    if (!soldier || !_lastClassPowerSelected) {
        ClickSelectAction();
        return;
    }
    // With a remembered power and a dead soldier the click has no effect.
    if (soldier->currentHp > 0)
        Attack(soldier, _lastClassPower);
}

void StructureAttackViewModel::Attack(SoldierInfoRef soldier, ClassPowerRef classPower) {
    PlayRules* rules = PlayRulesOf(_playInfo.Get());
    // At least one point of energy is required. This return comes before the power is remembered,
    // so a first attempt without energy still leads to the choice dialog next time.
    if (rules->GetEffectiveCoreCurStat(CoreStat::EAW) < 1) {
        if (_messageDialogCommand)
            _closeOutOfTokensDialog = _messageDialogCommand->Invoke(
                Strings::GetString("IDS_OUT_OF_TOKENS"),
                Strings::GetString("IDS_OUT_OF_TOKENS_EXCLAMATION"),
                System::Action<>::Create<&StructureAttackViewModel::HandleOutOfTokensClosed>(
                    VmRef(this)));
        return;
    }
    // Remembered even if the hit below is skipped, for the next ClickPerformAction.
    _lastClassPower = classPower;
    _lastClassPowerSelected = true;
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    // Tested again although the click already looked at the health: the soldier may have died or
    // the war may have ended while the choice dialog was open.
    if (soldier && soldier->currentHp > 0 && IsInWar(digest)) {
        // The id moves on before the result is set, so lines built in response to the new result
        // already carry the new id.
        _hitId = NextHitId(_hitId);
        // Offline the digest predicts nothing and answers null: no hit to show.
        _hitSoldierResult->set_value(
            digest.HitSoldier(soldier->isOpponent, soldier->playerId, classPower));
    }
    ShowResultOnSelectedSlot();
    // The war may be over by now, in which case this leads back to the bastion screen.
    HandleWarStateChanged();
    CheckEnemiesAlive();
    // Told last, after the result has been passed on, and reached even when the soldier was no
    // longer a valid target.
    if (auto attacked = rules->GetExclusions()->Get<Ex::Game_OnAWOpponentAttacked>())
        if (attacked->onAttacked)
            attacked->onAttacked->Invoke();
}

// Shared by the prediction in Attack and by the later answer. A null result leaves the slot
// untouched, so its animation is not started for nothing.
void StructureAttackViewModel::ShowResultOnSelectedSlot() {
    HitResultRef result = _hitSoldierResult->get_value();
    if (!result)
        return;
    if (ferrox::Ref<IStructureAttackSlotViewModel> slot = SelectedSlot())
        slot->ShowAttackResult(result);
}

// Needs the self-reference: navigating back may destroy this screen, and the code after it still
// reads _playInfo.
void StructureAttackViewModel::ClickExit() {
    VmRef keep(this);
    if (_navigateBack)
        _navigateBack->Invoke();
    // Only an exclusion registered for the back button of this screen is notified, and after the
    // navigation, not before.
    if (auto pressed = PlayRulesOf(_playInfo.Get())
                           ->GetExclusions()
                           ->Get<Ex::UI_OnElementPressed>([](const Ex::UI_OnElementPressed& e) {
                               return e.element == UIElement::StructureAttackBackButton;
                           }))
        if (pressed->onPressed)
            pressed->onPressed->Invoke(UIElement::StructureAttackBackButton);
}

void StructureAttackViewModel::ClickLeaderboards() {
    // The own alliance's digest is passed as a plain object, the one New obtained from the war
    // digest.
    if (_showLeaderboard)
        _showLeaderboard->Invoke(_playerAllianceDigest);
}

// ---- the handlers ---------------------------------------------------------------------------

void StructureAttackViewModel::HandleWarStateChanged() {
    VmRef keep(this);
    if (IsInWar(WarDigestOf(_warfareDigest.Get())) || !_dialogIsClosed)
        return;
    // The field is emptied before the call, so a close that leads back into this screen finds
    // nothing left to close a second time.
    if (auto close = std::exchange(_closeOutOfTokensDialog, nullptr))
        close->Invoke();
    if (_showBastionScreen)
        _showBastionScreen->Invoke();
}

void StructureAttackViewModel::CheckEnemiesAlive() {
    // Once set, the flag stays set, so the message appears at most once for each screen.
    if (_allEnemiesDead)
        return;
    ferrox::Ref<StructureAttackSlotCollection> slots = items();
    for (std::int32_t i = 0; i < slots->get_Count(); ++i) {
        ferrox::Ref<IStructureAttackSlotViewModel> slot = slots->get_Item(i);
        if (!slot)
            continue;
        Readable<std::int32_t> health = slot->playerHealth();
        // A single living soldier ends the check. The slot's health is never negative, so 0 means
        // dead or not found.
        if (health && health->get_value() > 0)
            return;
    }
    // Set before the dialog is invoked, so that a bastion change arriving during that call does
    // not open a second one.
    _allEnemiesDead = true;
    if (_messageDialogCommand)
        _messageDialogCommand->Invoke(
            Strings::GetString("IDS_NO_ENEMY_HERE"),
            Strings::GetString("IDS_ALL_ENEMIES_WERE_ELEMINATED_IN_THIS_STRUCTURE"), _navigateBack);
}

// The structure record is renewed before the signal, because the structure readers take their
// values from it.
void StructureAttackViewModel::HandleBastionChanged() {
    VmRef keep(this);
    RefreshStructure();
    CheckEnemiesAlive();
    SignalStuffThatChanged();
}

// A change of the own alliance makes this screen's data moot, so it leaves for the landing page
// and refreshes nothing.
void StructureAttackViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

void StructureAttackViewModel::HandlePacketHitsStarted() {
    if (_disabledScreen)
        return; // one block while any is held: the answer releases it once
    // Marked before the command runs, so a start event raised during the call meets the guard
    // above and does not block twice.
    _disabledScreen = true;
    _enableScreenCommand->Invoke(false);
}

void StructureAttackViewModel::HandlePacketResponse(
    ferrox::Ref<OW::PacketHitSoldierOrderResponse> response) {
    VmRef keep(this);
    // Only a block this screen took is released.
    if (_disabledScreen) {
        // Cleared first, so the release happens once even if the command leads back here or
        // destroys the screen.
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    // A new id although it is the same hit: the answer's lines must not be mistaken for those of
    // the prediction.
    _hitId = NextHitId(_hitId);
    // The answer overrides the prediction. A null response clears the result, which empties the
    // sidebar lines and leaves the slot as it was.
    _hitSoldierResult->set_value(response ? response->hitSoldierResult : HitResultRef());
    ShowResultOnSelectedSlot();
}

// Both descriptions reuse the field lists from the header, so a field added to a list is recorded
// here without further work.
FERROX_DESCRIBE(AttackResultSidebarViewModel){VORN_ATTACKRESULTSIDEBARVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StructureAttackViewModel) {
    VORN_STRUCTUREATTACKVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickExit);
    // The click methods are recorded next to the fields; a new command that is to be found the
    // same way needs its own entry here.
    FERROX_METHOD(builder, ClickSelectAction);
    FERROX_METHOD(builder, ClickPerformAction);
    FERROX_METHOD(builder, ClickLeaderboards);
}

// Both classes go into the image under the namespace the slot class is registered with too.
void RegisterStructureAttackViewModelClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<AttackResultSidebarViewModel>(image, ns);
    ferrox::RegisterClass<StructureAttackViewModel>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
