/*
 * The choose-action and settings view models both work on one boss digest, held as a plain object
 * and cast back to its interface on use. A power step goes into the digest at once, and the shown
 * power is read back from there. Sharing choices instead wait in two local flags, kept consistent
 * by their change handlers, until Close compares them with the digest's scope. Leaving a dialog
 * runs a callback given to New. Instances must come from New, which checks the digest and fills
 * the fields that other methods use unchecked.
 */
#include "UI/Screens/Boss/BossFightDialogs.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
using ChooseRef = ferrox::Ref<BossChooseActionViewModel>;
using ActionRef = ferrox::Ref<BossChooseActionItemViewModel>;
using SettingsRef = ferrox::Ref<BossSettingsViewModel>;
using Scope = Services::BossTypes::InfusionScope;
using AbilityList = System::Collections::Generic::List<AbilityRef>;
// The reference cast throws std::bad_cast when the object is no IBossDigest, and a null boss must
// not get this far. Both dialogs' New methods refuse such a boss, so the callers here need no
// check of their own.
Services::IBossDigest& DigestOf(const ferrox::Ref<System::Object>& boss) {
    return dynamic_cast<Services::IBossDigest&>(*boss);
}
// Callbacks are optional: a null one is skipped.
void Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}
} // namespace

FERROX_DESCRIBE(IBossChooseActionItemViewModel) {}
FERROX_DESCRIBE(IBossChooseActionViewModel) {}
FERROX_DESCRIBE(IBossSettingsViewModel) {}
FERROX_DESCRIBE(BossChooseActionViewModel) {
    // The same field list declares the members in the header, so a field added to it is recorded
    // here too.
    VORN_BOSSCHOOSEACTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, NextPower);
    FERROX_METHOD(builder, PrevPower);
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(BossChooseActionItemViewModel) {
    VORN_BOSSCHOOSEACTIONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Perform);
}
FERROX_DESCRIBE(BossSettingsViewModel) {
    VORN_BOSSSETTINGSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
VORN_DESCRIBE_SHELL_DELEGATE(BossChooseActionItemViewModelFactory)

// --- choose action

ChooseRef BossChooseActionViewModel::New(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> boss, ferrox::Ref<BossChooseActionItemViewModelFactory> factory,
    ferrox::Ref<System::Action<>> onPerform, ferrox::Ref<System::Action<>> onClose) {
    // The pointer cast gives null both for a null boss and for an object that is no IBossDigest,
    // so one test refuses both.
    if (!dynamic_cast<Services::IBossDigest*>(boss.Get()))
        ferrox::corlib::ThrowArgumentNull("boss");
    ChooseRef vm = ferrox::New<BossChooseActionViewModel>();
    vm->_info = std::move(info);
    vm->_boss = std::move(boss);
    vm->_factory = std::move(factory);
    vm->_onPerform = std::move(onPerform);
    vm->_onClose = std::move(onClose);
    const std::int32_t power = DigestOf(vm->_boss).get_powerCount();
    // kSteps stands for "no step matched" and stays when the loop finds nothing. Power 5 gives
    // _step 1. Power 3 leaves _step at 3, from where NextPower wraps to 0 (power 1) and PrevPower
    // goes to 2 (power 10). The digest's power is not changed here.
    vm->_step = kSteps;
    for (std::int32_t i = 0; i < kSteps; ++i)
        if (POWER_STEP[i] == power) {
            vm->_step = i;
            break;
        }
    return vm;
}

void BossChooseActionViewModel::NextPower() {
    _step = _step + 1 >= kSteps ? 0 : _step + 1;
    ApplyStep();
}

void BossChooseActionViewModel::PrevPower() {
    _step = _step <= 0 ? kSteps - 1 : _step - 1;
    ApplyStep();
}

void BossChooseActionViewModel::ApplyStep() {
    // The digest is written before the signal, so that whoever reads powerCount again because of
    // it gets the new value.
    DigestOf(_boss).SetPowerCount(POWER_STEP[_step]);
    SignalStuffThatChanged();
}

void BossChooseActionViewModel::Close() {
    Invoke(_onClose);
}

std::int32_t BossChooseActionViewModel::ReadPowerCount() {
    // Asks the digest rather than POWER_STEP[_step], which would be read past its end while _step
    // is still 3.
    return DigestOf(_boss).get_powerCount();
}

Readable<std::int32_t> BossChooseActionViewModel::powerCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&BossChooseActionViewModel::ReadPowerCount>(
            ChooseRef(this)));
}

// Null is a real entry here, not a gap: MakeItem passes it on, and the entry's ReadName and
// ReadDesc turn it into the regular attack's texts.
ferrox::Ref<AbilityList> BossChooseActionViewModel::QueryActions() {
    auto list = AbilityList::New();
    list->Add(nullptr); // the regular attack
    return list;
}

ferrox::Ref<IBossChooseActionItemViewModel>
BossChooseActionViewModel::MakeItem(AbilityRef ability) {
    // Without a factory the entry is null, which DestroyItem accepts.
    return _factory ? _factory->Invoke(std::move(ability), _onPerform, _onClose) : nullptr;
}

void BossChooseActionViewModel::DestroyItem(ferrox::Ref<IBossChooseActionItemViewModel> item) {
    if (item)
        item->Destroy();
}

ferrox::Ref<BossChooseActionItemCollection> BossChooseActionViewModel::items() {
    using Collection = BossChooseActionItemCollection;
    const ChooseRef self(this);
    // The query and the factory are bound to this dialog because they use its members; the
    // comparer and the remover are static and need none.
    return CacheCollection<AbilityRef, ferrox::Ref<IBossChooseActionItemViewModel>>(
        Collection::Query::Create<&BossChooseActionViewModel::QueryActions>(self),
        Collection::Comparer::Static(&BossChooseActionViewModel::SameAbility),
        Collection::Factory::Create<&BossChooseActionViewModel::MakeItem>(self),
        Collection::Remover::Static(&BossChooseActionViewModel::DestroyItem));
}

ActionRef BossChooseActionItemViewModel::New(AbilityRef ability,
                                             ferrox::Ref<System::Action<>> onPerform,
                                             ferrox::Ref<System::Action<>> onClose) {
    ActionRef vm = ferrox::New<BossChooseActionItemViewModel>();
    vm->_ability = std::move(ability);
    vm->_onPerform = std::move(onPerform);
    vm->_onClose = std::move(onClose);
    return vm;
}

ferrox::StringRef BossChooseActionItemViewModel::ReadName() {
    return _ability ? _ability->get_name() : Localization::Strings::GetString("IDS_REGULAR_ATTACK");
}
ferrox::StringRef BossChooseActionItemViewModel::ReadDesc() {
    return _ability ? _ability->get_description()
                    : Localization::Strings::GetString("IDS_UNLEASH_SOMETHING_FILTHY");
}
Readable<ferrox::StringRef> BossChooseActionItemViewModel::actionName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BossChooseActionItemViewModel::ReadName>(
            ActionRef(this)));
}
Readable<ferrox::StringRef> BossChooseActionItemViewModel::actionDesc() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BossChooseActionItemViewModel::ReadDesc>(
            ActionRef(this)));
}

void BossChooseActionItemViewModel::Perform() {
    // Closing may drop the last outside reference to this entry, so keep holds it until both
    // callbacks have run.
    const ActionRef keep(this);
    // Copied before closing, so the attack still runs if closing changes the field.
    auto perform = _onPerform;
    Invoke(_onClose);
    Invoke(perform);
}

// --- settings

SettingsRef BossSettingsViewModel::New(ferrox::Ref<System::Object> boss,
                                       ferrox::Ref<System::Object> allianceDigest,
                                       ferrox::Ref<System::Action<>> close) {
    if (!dynamic_cast<Services::IBossDigest*>(boss.Get()))
        ferrox::corlib::ThrowArgumentNull("boss");
    SettingsRef vm = ferrox::New<BossSettingsViewModel>();
    vm->_isAlliance = BoolHolder::New(false);
    vm->_isPublic = BoolHolder::New(false);
    vm->_boss = std::move(boss);
    vm->_allianceDigest = std::move(allianceDigest);
    vm->_close = std::move(close);
    // A personal boss takes the default branch and starts with both flags false. The cases read
    // _boss and _allianceDigest, so both are stored before the switch.
    switch (DigestOf(vm->_boss).get_scope()) {
    case Scope::Public:
        vm->_isPublic->set_value(true);
        vm->_isAlliance->set_value(vm->ReadCanShareWithAlliance());
        break;
    case Scope::Alliance:
        vm->_isAlliance->set_value(true);
        break;
    default:
        break;
    }
    // The handlers are attached only after the flags have their starting values. Attached earlier,
    // OnAllianceChanged would clear the flag of a boss already shared with the alliance, since it
    // resets the flag whenever the scope is not Personal.
    vm->_isAlliance->add_onValueChanged(
        System::Action<>::Create<&BossSettingsViewModel::OnAllianceChanged>(vm));
    vm->_isPublic->add_onValueChanged(
        System::Action<>::Create<&BossSettingsViewModel::OnPublicChanged>(vm));
    return vm;
}

bool BossSettingsViewModel::ReadCanShareWithAlliance() {
    auto* alliance = dynamic_cast<Services::IPlayerAllianceDigest*>(_allianceDigest.Get());
    // A null _allianceDigest casts to null and so counts as having no alliance.
    return ReadCanShareWithPublic() && alliance && alliance->get_HasAlliance();
}
bool BossSettingsViewModel::ReadCanShareWithPublic() {
    return DigestOf(_boss).get_scope() == Scope::Personal;
}
Readable<bool> BossSettingsViewModel::canBeSharedWithAlliance() {
    return Cache<bool>(System::Func<bool>::Create<&BossSettingsViewModel::ReadCanShareWithAlliance>(
        SettingsRef(this)));
}
Readable<bool> BossSettingsViewModel::canBeSharedWithPublic() {
    return Cache<bool>(System::Func<bool>::Create<&BossSettingsViewModel::ReadCanShareWithPublic>(
        SettingsRef(this)));
}

// With a personal boss and a player in an alliance, the two handlers settle quickly: turning
// public on turns alliance on, which this handler accepts; turning alliance off turns public off,
// which OnPublicChanged ignores. When sharing with the alliance is not possible, the flag is
// forced back to false and public is left alone.
void BossSettingsViewModel::OnAllianceChanged() {
    if (!ReadCanShareWithAlliance())
        _isAlliance->set_value(false);
    else if (!_isAlliance->get_value() && _isPublic->get_value())
        _isPublic->set_value(false); // public sharing needs the alliance too
}

void BossSettingsViewModel::OnPublicChanged() {
    // A player without an alliance can have public on by itself.
    if (_isPublic->get_value() && ReadCanShareWithAlliance())
        _isAlliance->set_value(true);
}

void BossSettingsViewModel::Share() {
    // Public is tested first because both flags are on after OnPublicChanged has added the
    // alliance.
    const Scope chosen = _isPublic->get_value()     ? Scope::Public
                         : _isAlliance->get_value() ? Scope::Alliance
                                                    : Scope::Personal;
    const Scope now = DigestOf(_boss).get_scope();
    // Three moves are passed on: Personal to Alliance, Personal to Public and Alliance to Public.
    // Clearing the flag of a boss shared with the alliance makes chosen Personal, and nothing is
    // sent.
    if ((now == Scope::Personal && chosen != Scope::Personal) ||
        (now == Scope::Alliance && chosen == Scope::Public))
        DigestOf(_boss).Share(chosen);
}

void BossSettingsViewModel::Close() {
    // The close callback may release the dialog, so keep holds it to the end. Share comes first
    // because it still needs the flags and the digest.
    const SettingsRef keep(this);
    Share();
    Invoke(_close);
}

void BossSettingsViewModel::OnDestroyed() {
    const SettingsRef keep(this);
    // These are new delegates, matched to the ones New added by having the same method and target.
    // A change to the handlers in New has to be made here as well.
    _isAlliance->remove_onValueChanged(
        System::Action<>::Create<&BossSettingsViewModel::OnAllianceChanged>(keep));
    _isPublic->remove_onValueChanged(
        System::Action<>::Create<&BossSettingsViewModel::OnPublicChanged>(keep));
    IBossSettingsViewModel::OnDestroyed();
}

void RegisterBossFightDialogClasses(ferrox::Image& image) {
    // Covers the seven types described above, with each interface registered before the class that
    // derives from it.
    ferrox::RegisterClass<IBossChooseActionItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossChooseActionViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossSettingsViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossChooseActionViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossChooseActionItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossSettingsViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossChooseActionItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
