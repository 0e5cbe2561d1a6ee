/*
 * Backs the screen for buying one candidate on one structure, either an upgrade rank or a
 * specialisation. New looks the structure up in the alliance rules and subscribes to status,
 * alliance and exclusion events; OnDestroyed undoes those subscriptions. The Read methods compute
 * every displayed value on demand from the alliance rules and the candidate, and the readable
 * properties wrap them. Purchase takes the screen block and sends an order, and HandleAnswer,
 * HandleUnanswered or OnDestroyed lifts it. A passed answer only reports the purchase; the
 * notification and the refresh come later through HandleStatusChanged.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace Act = Tarnwick::Game::Model::State::Activities;
using Localization::Strings;
using Tarnwick::Game::Model::Orders::ValidatedResponse;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IBastionOrders;
using Tarnwick::Game::Operators::ValidationAnswer;
using UpgradeVmRef = ferrox::Ref<StructureUpgradeViewModel>;
using AllianceRulesHandle = ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>;

namespace {

// Yields null both for a null digest and for an object that is not a war alliance digest, so
// callers test the result before reading rules from it.
AllianceRulesHandle UpgradeAlliance(System::Object* playerDigest) {
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(playerDigest);
    return own ? own->GetRules() : nullptr;
}

// Stands in for missing texts, so that the string readers hand a string object to the view instead
// of null.
ferrox::StringRef UpgradeBlank() {
    return ferrox::NewString("");
}

// Replaces in place. The argument to find must not be empty, since an empty string matches at
// every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contained the
    // searched string would not be expanded again.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A null hub and an object of another type both give null, and HandleAnswer then skips the
// analytics.
Tarnwick::Services::Analytics::GameEvents* UpgradeEvents(const ferrox::Ref<System::Object>& e) {
    return dynamic_cast<Tarnwick::Services::Analytics::GameEvents*>(e.Get());
}

} // namespace

// Only the plus has to be added, because to_string already writes the minus; the strict comparison
// leaves zero without a sign.
std::string SignedEffectValue(std::int32_t value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// Fills the placeholders of the grade's effect text and splits it at the bar. For rank 3 with
// ranked values 2 -> 5 and 3 -> 8, "{e1_1}|{e1_2}" becomes "+5" and "+8".
std::pair<std::string, std::string>
UpgradeEffectTexts(Tarnwick::Game::Model::Warfare::StructureUpgradeRankRef* rank) {
    // Without a rank or its grade both parts are empty strings.
    if (!rank || !rank->grade)
        return {};
    auto description = rank->grade->get_effectDescription();
    std::string text = description ? description->ToUtf8() : std::string();
    // This is the rank being bought, so the value in force before the purchase sits under r - 1.
    const std::int32_t r = rank->rank;
    const auto& effects = rank->grade->effects;
    for (std::int32_t i = 0; effects && i < effects->Count(); ++i) {
        // Placeholders count effects from 1 while the list counts from 0, so the effect at index 0
        // fills {e1_1} and {e1_2}.
        const std::string n = std::to_string(i + 1);
        const std::string first = "{e" + n + "_1}";
        const std::string second = "{e" + n + "_2}";
        auto effect = (*effects)[i];
        // Before the first rank there is no effect yet, so the current value reads "0". This has
        // to run before the lookup of r - 1, which then finds no placeholder left to fill, even if
        // the table has an entry for 0.
        if (r == 1)
            ReplaceAll(text, first, "0");
        std::int32_t value = 0;
        // A rank absent from the table leaves its placeholder standing in the text, because the
        // replacement runs only on a successful lookup.
        if (effect && effect->rankedValues && effect->rankedValues->TryGetValue(r - 1, &value))
            ReplaceAll(text, first, SignedEffectValue(value));
        if (effect && effect->rankedValues && effect->rankedValues->TryGetValue(r, &value))
            ReplaceAll(text, second, SignedEffectValue(value));
    }
    // The split comes after the replacements, so both halves are already filled in. A text without
    // a bar is returned whole as the first part.
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos)
        return {text, std::string()};
    // A second bar ends the second part and whatever follows is dropped: "a|b|c" has bars at 1 and
    // 3, so the second part starts at 2 with length 3 - 1 - 1 = 1, giving "b".
    const std::size_t next = text.find('|', bar + 1);
    return {text.substr(0, bar),
            text.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1)};
}

// Builds the view model and hooks it up to its events. The fields must be filled before the lookup
// and the subscriptions below, which read the digest and the rules back from them.
UpgradeVmRef StructureUpgradeViewModel::New(
    ferrox::StringRef structureId, UpgradeRankRef upgrade, StructureRefRef specialized,
    ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> bastionOrders,
    ferrox::Ref<ShowStructureUpgradeNotification> showUpgradeNotification,
    ferrox::Ref<Common::MessageDialogCommand> showMessage,
    ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<System::Object> exclusions, ferrox::Ref<System::Object> gameEvents) {
    // The one dependency that is mandatory: Purchase takes its screen block from this command. It
    // is checked before the object exists, so a failure leaves no subscriptions behind.
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    UpgradeVmRef vm = ferrox::New<StructureUpgradeViewModel>();
    vm->_upgradeRankRef = std::move(upgrade);
    vm->_specializedStructureRef = std::move(specialized);
    vm->_playerDigest = std::move(playerDigest);
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_showUpgradeNotification = std::move(showUpgradeNotification);
    vm->_showMessage = std::move(showMessage);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_close = std::move(close);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_exlcusions = std::move(exclusions);
    vm->_gameEvents = std::move(gameEvents);
    // The structure is looked up once and kept. Without an alliance it stays null, in which case
    // Purchase does nothing and the time readers return zero.
    if (auto alliance = UpgradeAlliance(vm->_playerDigest.Get()))
        vm->_structure = alliance->GetStructure(structureId);
    // Each subscription made here and on the exclusions below needs its counterpart in
    // OnDestroyed.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get())) {
        own->add_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradeViewModel::HandleStatusChanged>(vm));
        own->add_OnAllianceChanged(
            System::Action<>::Create<&StructureUpgradeViewModel::HandleAllianceChanged>(vm));
    }
    if (auto* rules = PlayRulesOf(vm->_exlcusions.Get()))
        rules->GetExclusions()->add_OnExclusionAdded(
            Ex::ExclusionHandler::Create<&StructureUpgradeViewModel::HandleExclusionAdded>(vm));
    return vm;
}

// Tears down in a fixed order: flag, block, subscriptions, then the screen-destroyed callback and
// the base class.
void StructureUpgradeViewModel::OnDestroyed() {
    // Holds a reference for the whole teardown, since removing the handlers may drop others that
    // kept this object alive.
    UpgradeVmRef keep(this);
    // Set before anything else, so that an answer or an exclusion arriving from here on shows no
    // message and closes nothing.
    _destroyed = true;
    // A screen closed while its order is out never leaves the input blocked.
    m_Block.Release();
    // The delegates are built anew from the same method and object as in New, so removal counts on
    // a match by those two and not by delegate instance. A handler changed in one place must be
    // changed in the other.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get())) {
        own->remove_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradeViewModel::HandleStatusChanged>(keep));
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&StructureUpgradeViewModel::HandleAllianceChanged>(keep));
    }
    if (auto* rules = PlayRulesOf(_exlcusions.Get()))
        rules->GetExclusions()->remove_OnExclusionAdded(
            Ex::ExclusionHandler::Create<&StructureUpgradeViewModel::HandleExclusionAdded>(keep));
    // Runs after the unsubscribing, so exclusions added by the callback no longer reach this view
    // model.
    if (auto* rules = PlayRulesOf(_exlcusions.Get()))
        if (auto gone = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
                [](const Ex::UI_OnScreenDestroyed& e) {
                    // The same screen value is tested in HandleExclusionAdded; the two have to
                    // stay equal for the tutorial to address one screen.
                    return e.screen == UIScreen::WarehouseUpgrade;
                }))
            if (gone->onDestroyed)
                gone->onDestroyed->Invoke(UIScreen::WarehouseUpgrade);
    BaseViewModel::OnDestroyed();
}

// The rank's grade supplies the name when there is one, otherwise the specialised structure does,
// and a missing name becomes an empty string. ReadIcon and ReadDescription choose in the same way.
ferrox::StringRef StructureUpgradeViewModel::ReadName() {
    ferrox::StringRef name =
        _upgradeRankRef && _upgradeRankRef->grade
            ? _upgradeRankRef->grade->get_name()
            : (_specializedStructureRef ? _specializedStructureRef->get_name() : nullptr);
    return name ? name : UpgradeBlank();
}
ferrox::StringRef StructureUpgradeViewModel::ReadIcon() {
    ferrox::StringRef icon =
        _upgradeRankRef && _upgradeRankRef->grade
            ? _upgradeRankRef->grade->listIcon
            : (_specializedStructureRef ? _specializedStructureRef->listIcon : nullptr);
    return icon ? icon : UpgradeBlank();
}
ferrox::StringRef StructureUpgradeViewModel::ReadDescription() {
    ferrox::StringRef text =
        _upgradeRankRef && _upgradeRankRef->grade
            ? _upgradeRankRef->grade->get_description()
            : (_specializedStructureRef ? _specializedStructureRef->get_description() : nullptr);
    return text ? text : UpgradeBlank();
}
// The meaning depends on the candidate: for an upgrade it is the rank this structure has reached
// in the grade, for a specialisation the number of such structures the alliance has built. Only
// the former needs the structure.
std::int32_t StructureUpgradeViewModel::ReadLevel() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    if (!alliance)
        return 0;
    if (_upgradeRankRef)
        return _structure
                   ? alliance->GetCurrentUpgradeRank(_structure.Get(), _upgradeRankRef->grade.Get())
                   : 0;
    return _specializedStructureRef
               ? alliance->GetBuiltSpecializedStructuresCount(_specializedStructureRef.Get())
               : 0;
}
// Matches ReadLevel's two meanings: the highest rank of the grade, or the cap on the number of
// specialised structures. The cap comes from the candidate itself and so needs no alliance.
std::int32_t StructureUpgradeViewModel::ReadMaxLevel() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    if (_upgradeRankRef) {
        auto max = alliance ? alliance->GetMaxUpgrade(_upgradeRankRef->grade.Get()) : nullptr;
        return max ? max->rank : 0;
    }
    return _specializedStructureRef ? _specializedStructureRef->countCap : 0;
}
// Reports Upgrading only when the structure's running activity is building this very candidate. If
// another upgrade is running on the same structure, the result is Operating.
StructureMode StructureUpgradeViewModel::ReadState() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    auto activity = alliance && _structure
                        ? alliance->GetUpgradeStructureActivity(_structure->structureId)
                        : nullptr;
    if (!activity)
        return StructureMode::Operating;
    // The comparison is by object identity, so it holds only while the activity and this view
    // model refer to the same reference object.
    if (_specializedStructureRef)
        if (auto* spec = dynamic_cast<Act::SpecializeStructureActivity*>(activity.Get()))
            if (spec->newStructure.Get() == _specializedStructureRef.Get())
                return StructureMode::Upgrading;
    if (_upgradeRankRef)
        if (auto* rank = dynamic_cast<Act::UpgradeStructureRankActivity*>(activity.Get()))
            if (rank->upgradeRank.Get() == _upgradeRankRef.Get())
                return StructureMode::Upgrading;
    return StructureMode::Operating;
}
// When both candidates are set the upgrade rank's cost wins, as it does in the other readers and
// in Purchase.
std::int32_t StructureUpgradeViewModel::ReadFundsCost() {
    if (_upgradeRankRef)
        return _upgradeRankRef->costFunds;
    return _specializedStructureRef ? _specializedStructureRef->costFunds : 0;
}
// Times are asked for by structure id, whichever candidate is being built; ReadState is what ties
// a build to this one. With a full time of 200 and 50 remaining the result is 150 / 200 = 0.75.
float StructureUpgradeViewModel::ReadOperationProgress() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    if (!alliance || !_structure)
        return 0.0f;
    const std::int32_t full = alliance->GetStructureUpgradeFullTime(_structure->structureId);
    const std::int32_t left = alliance->GetStructureUpgradeRemainingTime(_structure->structureId);
    // No running build (a full time of 0) shows no progress rather than a quotient of zeros.
    return full > 0 ? static_cast<float>(full - left) / static_cast<float>(full) : 0.0f;
}
System::TimeSpan StructureUpgradeViewModel::ReadTimeLeft() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    if (!alliance || !_structure)
        return System::TimeSpan{};
    // The seconds are widened to 64 bits before the multiplication: 300 seconds are already
    // 3,000,000,000 ticks, more than a 32-bit integer holds.
    return System::TimeSpan::FromTicks(
        static_cast<std::int64_t>(
            alliance->GetStructureUpgradeRemainingTime(_structure->structureId)) *
        System::TimeSpan::TicksPerSecond);
}
// Gives a single reason even if several apply, so the order of the checks decides which one the
// player sees. Without an alliance nothing counts as locked.
LockType StructureUpgradeViewModel::ReadLockType() {
    auto alliance = UpgradeAlliance(_playerDigest.Get());
    if (!alliance)
        return LockType::None;
    if (_upgradeRankRef) {
        // The level lock is tested before the maximum rank and wins over it. With a lock of 5,
        // alliance level 4 is refused and level 5 passes.
        if (alliance->GetLevel() < _upgradeRankRef->levelLock)
            return LockType::AllianceLevelRequirement;
        if (_structure &&
            alliance->IsMaxUpgradeReached(_structure->structureId, _upgradeRankRef->grade.Get()))
            return LockType::MaxLevelReached;
        return LockType::None;
    }
    if (_specializedStructureRef &&
        alliance->IsSpecializedStructureCapReached(_specializedStructureRef.Get()))
        return LockType::CapReached;
    return LockType::None;
}
// Recomputes the lock instead of storing it, so text and lock type come from the same rule.
ferrox::StringRef StructureUpgradeViewModel::ReadLockDescription() {
    switch (ReadLockType()) {
    case LockType::CapReached:
        return Strings::GetString("IDS_CAP_REACHED_LOWER");
    case LockType::MaxLevelReached:
        return Strings::GetString("IDS_MAX_LEVEL_REACHED_LOWER");
    case LockType::AllianceLevelRequirement:
        // The rank can be dereferenced here without a check, because ReadLockType returns this
        // reason only when an upgrade rank is set.
        return Strings::GetStringFormat("IDS_ALLIANCE_LEVEL_X_REQUIRED",
                                        {_upgradeRankRef->levelLock});
    default:
        return UpgradeBlank();
    }
}
ferrox::StringRef StructureUpgradeViewModel::ReadShortLockDescription() {
    switch (ReadLockType()) {
    case LockType::CapReached:
        return Strings::GetString("IDS_CAP_REACHED");
    case LockType::MaxLevelReached:
        return Strings::GetString("IDS_MAX_LEVEL_REACHED");
    case LockType::AllianceLevelRequirement:
        return Strings::GetString("IDS_LEVEL_REQUIRED");
    default:
        return UpgradeBlank();
    }
}
// Shows the state before the purchase: the first half of the rank's effect text or, for a
// specialisation, the name of the structure's present kind.
ferrox::StringRef StructureUpgradeViewModel::ReadEffect() {
    if (_upgradeRankRef)
        return ferrox::NewString(UpgradeEffectTexts(_upgradeRankRef.Get()).first);
    auto kind = _structure ? _structure->structureRef : nullptr;
    auto name = kind ? kind->get_name() : nullptr;
    return name ? name : UpgradeBlank();
}
// The counterpart after the purchase: the second half of the effect text, or the name of the
// specialised structure.
ferrox::StringRef StructureUpgradeViewModel::ReadNextEffectValue() {
    if (_upgradeRankRef)
        return ferrox::NewString(UpgradeEffectTexts(_upgradeRankRef.Get()).second);
    return ReadName();
}

// Defines a property that passes its reader to Cache as a delegate. The reader must take no
// arguments and return exactly the property's type.
#define VORN_UPGRADE_VALUE(Member_, Type_, Reader_)                                                \
    Readable<Type_> StructureUpgradeViewModel::Member_() {                                         \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StructureUpgradeViewModel::Reader_>(UpgradeVmRef(this))); \
    }
VORN_UPGRADE_VALUE(isUpgrade, bool, ReadIsUpgrade)
VORN_UPGRADE_VALUE(name, ferrox::StringRef, ReadName)
VORN_UPGRADE_VALUE(icon, ferrox::StringRef, ReadIcon)
VORN_UPGRADE_VALUE(description, ferrox::StringRef, ReadDescription)
VORN_UPGRADE_VALUE(level, std::int32_t, ReadLevel)
VORN_UPGRADE_VALUE(maxLevel, std::int32_t, ReadMaxLevel)
VORN_UPGRADE_VALUE(state, StructureMode, ReadState)
VORN_UPGRADE_VALUE(fundsCost, std::int32_t, ReadFundsCost)
VORN_UPGRADE_VALUE(lockType, LockType, ReadLockType)
VORN_UPGRADE_VALUE(lockDescription, ferrox::StringRef, ReadLockDescription)
VORN_UPGRADE_VALUE(shortLockDescription, ferrox::StringRef, ReadShortLockDescription)
VORN_UPGRADE_VALUE(effect, ferrox::StringRef, ReadEffect)
VORN_UPGRADE_VALUE(nextEffectValue, ferrox::StringRef, ReadNextEffectValue)
#undef VORN_UPGRADE_VALUE

Readable<float> StructureUpgradeViewModel::operationProgress() {
    // Progress and time left move with the clock, and no event handled here announces that. They
    // therefore use CacheVolatile with a condition that is always true, unlike the properties
    // above.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&StructureUpgradeViewModel::Always>(UpgradeVmRef(this)),
        System::Func<float>::Create<&StructureUpgradeViewModel::ReadOperationProgress>(
            UpgradeVmRef(this)));
}
Readable<System::TimeSpan> StructureUpgradeViewModel::timeLeft() {
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&StructureUpgradeViewModel::Always>(UpgradeVmRef(this)),
        System::Func<System::TimeSpan>::Create<&StructureUpgradeViewModel::ReadTimeLeft>(
            UpgradeVmRef(this)));
}

// Sends the order for the candidate. Lock and cost are not examined here; a refusal comes back
// through HandleAnswer.
void StructureUpgradeViewModel::Purchase() {
    // The callbacks may run inside the send call and lead to the screen closing, so the object is
    // held until the method ends.
    UpgradeVmRef keep(this);
    if (m_Block.IsHeld() || !_structure)
        return; // one order at a time; nothing to buy for a structure that is not there
    auto* orders = dynamic_cast<IBastionOrders*>(_bastionOrders.Get());
    // Taken before sending, because both callbacks may run during the send and HandleUnanswered
    // acts only while the block is held.
    m_Block = Common::ScreenBlock::Take(_enableScreenCommand);
    ferrox::Ref<System::Object> sent;
    auto answer = ValidationAnswer::Create<&StructureUpgradeViewModel::HandleAnswer>(keep);
    auto unanswered = System::Action<>::Create<&StructureUpgradeViewModel::HandleUnanswered>(keep);
    if (orders && _upgradeRankRef)
        sent = orders->UpgradeStructureOrFail(_structure->structureId, _upgradeRankRef->id, answer,
                                              unanswered);
    else if (orders && _specializedStructureRef)
        sent = orders->SpecializeStructureOrFail(_structure->structureId,
                                                 _specializedStructureRef->id, answer, unanswered);
    // A block no longer held means a callback has already run during the send, so a second error
    // message is avoided even if nothing was returned.
    if (sent || !m_Block.IsHeld())
        return;
    // Nothing went out (offline, or no alliance): no answer will lift the block.
    HandleUnanswered();
}

// The held block marks an order still open. Once an answer or OnDestroyed has released it, a late
// call ends here, so one purchase does not report two failures.
void StructureUpgradeViewModel::HandleUnanswered() {
    UpgradeVmRef keep(this);
    // Also the order's command ending without an answer: none will lift the block.
    if (!m_Block.IsHeld())
        return;
    // Lifted before the dialog opens, so that the message does not appear under blocked input.
    m_Block.Release();
    if (!_destroyed && _showMessage)
        _showMessage->Invoke(Strings::GetString("IDS_ERROR"),
                             Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                 ValidationResult::InvalidArgs),
                             System::Action<>::Static([] {}));
}

// Lifts the block on every path, then reports either the error or the accepted purchase. It does
// not close the screen or refresh the values.
void StructureUpgradeViewModel::HandleAnswer(ferrox::Ref<ValidatedResponse> answer) {
    UpgradeVmRef keep(this);
    m_Block.Release();
    if (_destroyed)
        return;
    // A missing answer is treated as a refusal and shown as InvalidArgs, while a real refusal
    // shows its own validation result.
    if (!answer || !answer->validationPassed) {
        if (_showMessage)
            _showMessage->Invoke(
                Strings::GetString("IDS_ERROR"),
                Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                    answer ? answer->validationResult : ValidationResult::InvalidArgs),
                System::Action<>::Static([] {}));
        return;
    }
    // The purchase is told to analytics once the backend has accepted it.
    if (auto* events = UpgradeEvents(_gameEvents)) {
        // The second branch tests again that no rank is set; otherwise a rank purchase without a
        // listener on its own event would be reported as a specialisation.
        if (_upgradeRankRef && events->OnBastionStructureUpgradeStarted)
            events->OnBastionStructureUpgradeStarted->Invoke(_structure->structureId,
                                                             _upgradeRankRef);
        else if (!_upgradeRankRef && _specializedStructureRef &&
                 events->OnBastionStructureSpecializationStarted)
            events->OnBastionStructureSpecializationStarted->Invoke(_structure->structureId,
                                                                    _specializedStructureRef);
    }
    // The tutorial hook runs only for a passed answer. The structure is present, since Purchase
    // sends nothing without one and it is not reassigned after New.
    if (auto* rules = PlayRulesOf(_exlcusions.Get()))
        if (auto started = rules->GetExclusions()->Get<Ex::Game_OnStructureUpgradeStarted>())
            if (started->onStarted)
                started->onStarted->Invoke(_structure->structureId);
}

// Hears status changes for any structure of the digest and drops those with a different or missing
// id. The ids are compared by content, as equal ids may be separate string objects.
void StructureUpgradeViewModel::HandleStatusChanged(ferrox::StringRef structureId, bool started) {
    UpgradeVmRef keep(this);
    if (!_structure || !structureId || !_structure->structureId ||
        structureId->View() != _structure->structureId->View())
        return;
    // On a start the screen stays open: the notification gets an empty continuation and the change
    // signal makes the displayed values current.
    if (started) {
        if (_showUpgradeNotification)
            _showUpgradeNotification->Invoke(_structure, EventType::Started,
                                             System::Action<>::Static([] {}));
        SignalStuffThatChanged();
        return;
    }
    // On a finish the screen's close action travels with the notification, so the screen closes
    // when the player is done with it and needs no refresh.
    if (_showUpgradeNotification)
        _showUpgradeNotification->Invoke(_structure, EventType::Finished, _close);
}

// The tutorial may ask for this screen to close while it is open.
void StructureUpgradeViewModel::HandleExclusionAdded(ferrox::Ref<Ex::Exclusion>) {
    // The added exclusion itself is ignored; the whole set is searched for a close request naming
    // this screen. The reference keeps the object alive while Close runs.
    UpgradeVmRef keep(this);
    auto* rules = PlayRulesOf(_exlcusions.Get());
    if (!_destroyed && rules &&
        rules->GetExclusions()->Has<Ex::UI_CloseScreen>(
            [](const Ex::UI_CloseScreen& e) { return e.screen == UIScreen::WarehouseUpgrade; }))
        Close();
}

// The structure held here was looked up in the alliance present at creation and is not looked up
// again, so the screen is left instead of refreshed.
void StructureUpgradeViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// Merely runs the close action; the cleanup belongs to OnDestroyed, which also covers a screen
// that goes away by other means.
void StructureUpgradeViewModel::Close() {
    if (_close)
        _close->Invoke();
}

FERROX_DESCRIBE(IStructureUpgradeViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Records the fields and the two commands, Purchase and Close; the readable properties are not
// recorded here.
FERROX_DESCRIBE(StructureUpgradeViewModel) {
    VORN_STRUCTUREUPGRADEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, Close);
}

// Registers the interface before the class derived from it, with both enums ahead of them, all
// under the same namespace name.
void RegisterStructureUpgradeViewModelClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterEnum<StructureMode>(image, ns);
    ferrox::RegisterEnum<LockType>(image, ns);
    ferrox::RegisterClass<IStructureUpgradeViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradeViewModel>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
