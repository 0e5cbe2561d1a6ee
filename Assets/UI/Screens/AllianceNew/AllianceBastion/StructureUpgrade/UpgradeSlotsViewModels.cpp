/*
 * Works out what the upgrades list and its slots show by asking the alliance rules, which are
 * reached through the player digest. The list looks up its structure, queries the candidates for
 * it and has a factory make one slot per candidate. A slot holds either an upgrade rank or a
 * specialisation, and its Read methods branch on which one is set. The public accessors wrap those
 * methods in cached readables, and the digest's events make the view models signal a change. Both
 * kinds of view model subscribe in New and must be destroyed to unsubscribe.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Act = Tarnwick::Game::Model::State::Activities;
using UpgradeSlotRef = ferrox::Ref<StructureUpgradeSlotViewModel>;
using UpgradesListRef = ferrox::Ref<StructureUpgradesListViewModel>;
using CandidateList = System::Collections::Generic::List<EntityRefRef>;
using AllianceHandle = ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>;

namespace {

// A null digest and one of another type both give null, since dynamic_cast passes null through.
// Callers treat that as having no alliance and fall back to neutral values.
AllianceHandle SlotAlliance(System::Object* playerDigest) {
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(playerDigest);
    return own ? own->GetRules() : nullptr;
}

ferrox::StringRef SlotBlankText() {
    return ferrox::NewString("");
}

// Builds the name of the small picture by suffix: "tower" becomes "tower_sm". A null icon is taken
// as empty and yields just "_sm".
ferrox::StringRef Small(const ferrox::StringRef& icon) {
    return ferrox::NewString((icon ? icon->ToUtf8() : std::string()) + "_sm");
}

// Compares object identity, not contents. A slot is matched to its candidate only while the query
// returns the very same object; an equal copy would count as a new candidate.
bool SameCandidate(EntityRefRef a, EntityRefRef b) {
    return a.Get() == b.Get();
}

// The upgrade events sit on a different interface from the one that gives the rules, so a digest
// may offer one without the other. A null result means there is nothing to subscribe to.
Services::IWarPlayerAllianceDigest* StatusEvents(System::Object* playerDigest) {
    return dynamic_cast<Services::IWarPlayerAllianceDigest*>(playerDigest);
}

// Given to the collection as its remover, so a slot whose candidate has left the list is destroyed
// and not merely forgotten.
void DestroyUpgradeSlot(ferrox::Ref<IStructureUpgradeSlotViewModel> slot) {
    if (slot)
        slot->Destroy();
}

} // namespace

// ---- a slot ---------------------------------------------------------------------------------

UpgradeSlotRef StructureUpgradeSlotViewModel::New(ferrox::StringRef structureId,
                                                  EntityRefRef candidate,
                                                  ferrox::Ref<System::Object> playerDigest,
                                                  ferrox::Ref<System::Action<>> showUpgrade) {
    // The object is created first and filled afterwards, because the event delegate further down
    // needs a reference to it.
    UpgradeSlotRef vm = ferrox::New<StructureUpgradeSlotViewModel>();
    vm->_structureId = std::move(structureId);
    // At most one of the two references is set. A candidate of neither type leaves both null, and
    // the slot then reads as status None with blank texts and zero numbers.
    if (auto* rank = dynamic_cast<W::StructureUpgradeRankRef*>(candidate.Get()))
        vm->_upgradeRankRef = UpgradeRankRef(rank);
    else if (auto* spec = dynamic_cast<W::StructureRef*>(candidate.Get()))
        vm->_specializedStructureRef = StructureRefRef(spec);
    vm->_playerDigest = std::move(playerDigest);
    vm->_showUpgrade = std::move(showUpgrade);
    // Reads the digest from the field because the parameter has been moved from. The delegate
    // refers to the slot, so the subscription lasts until OnDestroyed removes it.
    if (auto* events = StatusEvents(vm->_playerDigest.Get()))
        events->add_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradeSlotViewModel::HandleStructureUpgradeStatusChanged>(vm));
    return vm;
}

void StructureUpgradeSlotViewModel::OnDestroyed() {
    // Removal needs a delegate with the same target and method as the one added, and building it
    // takes a counted reference to this object. The reference also keeps the object in place until
    // the end of the method.
    UpgradeSlotRef keep(this);
    if (auto* events = StatusEvents(_playerDigest.Get()))
        events->remove_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradeSlotViewModel::HandleStructureUpgradeStatusChanged>(keep));
    IStructureUpgradeSlotViewModel::OnDestroyed();
}

// Any structure's change: a build elsewhere can change what this candidate's lock and status read.
void StructureUpgradeSlotViewModel::HandleStructureUpgradeStatusChanged(ferrox::StringRef, bool) {
    // Neither the structure id nor the flag is looked at, unlike in the list, which filters by id.
    SignalStuffThatChanged();
}

// A rank takes its picture from its grade. A rank without a grade falls through to the last line,
// where the unset specialisation gives blank text.
ferrox::StringRef StructureUpgradeSlotViewModel::ReadIcon() {
    if (_upgradeRankRef && _upgradeRankRef->grade)
        return Small(_upgradeRankRef->grade->listIcon);
    return _specializedStructureRef ? Small(_specializedStructureRef->listIcon) : SlotBlankText();
}
ferrox::StringRef StructureUpgradeSlotViewModel::ReadUpgradeName() {
    ferrox::StringRef name =
        _upgradeRankRef && _upgradeRankRef->grade
            ? _upgradeRankRef->grade->get_name()
            : (_specializedStructureRef ? _specializedStructureRef->get_name() : nullptr);
    // Never returns null, which ReadStatusDescription relies on when it converts the name without
    // a check.
    return name ? name : SlotBlankText();
}
// The cost belongs to the rank itself, not to its grade, so no grade is needed here.
std::int32_t StructureUpgradeSlotViewModel::ReadUpgradeCost() {
    if (_upgradeRankRef)
        return _upgradeRankRef->costFunds;
    return _specializedStructureRef ? _specializedStructureRef->costFunds : 0;
}
// The candidate is normally the next rank to build, so the level held is one below it: candidate
// rank 3 means level 2. Once the grade is complete the candidate is the highest rank, already
// held, and rank 5 reads as level 5. Without an alliance the grade counts as incomplete.
std::int32_t StructureUpgradeSlotViewModel::ReadUpgradeLevel() {
    if (!_upgradeRankRef)
        return 0;
    auto alliance = SlotAlliance(_playerDigest.Get());
    const bool complete =
        alliance && alliance->IsMaxUpgradeReached(_structureId, _upgradeRankRef->grade.Get());
    return complete ? _upgradeRankRef->rank : _upgradeRankRef->rank - 1;
}
// The highest rank of the candidate's grade. A specialisation, a missing alliance or a grade
// without a maximum gives 0, which the slot view takes as having no level to show.
std::int32_t StructureUpgradeSlotViewModel::ReadUpgradeLevelCap() {
    if (!_upgradeRankRef)
        return 0;
    auto alliance = SlotAlliance(_playerDigest.Get());
    auto max = alliance ? alliance->GetMaxUpgrade(_upgradeRankRef->grade.Get()) : nullptr;
    return max ? max->rank : 0;
}
// Takes the short description from the same source as the name, with null turned into blank text.
ferrox::StringRef StructureUpgradeSlotViewModel::ReadUpgradeDescription() {
    ferrox::StringRef text =
        _upgradeRankRef && _upgradeRankRef->grade
            ? _upgradeRankRef->grade->get_shortDescription()
            : (_specializedStructureRef ? _specializedStructureRef->get_shortDescription()
                                        : nullptr);
    return text ? text : SlotBlankText();
}
// The order of the tests decides which lock is reported when several apply. For a rank the
// alliance level comes first, so a completed grade still reports the level requirement if the
// alliance is below it. A specialisation has no level test and can only be locked by its cap.
LockType StructureUpgradeSlotViewModel::ReadLockType() {
    auto alliance = SlotAlliance(_playerDigest.Get());
    if (!alliance)
        return LockType::None;
    if (_upgradeRankRef) {
        // The comparison is strict: with a level lock of 10, an alliance at level 9 is locked and
        // one at level 10 is not.
        if (alliance->GetLevel() < _upgradeRankRef->levelLock)
            return LockType::AllianceLevelRequirement;
        if (alliance->IsMaxUpgradeReached(_structureId, _upgradeRankRef->grade.Get()))
            return LockType::MaxLevelReached;
        return LockType::None;
    }
    if (_specializedStructureRef &&
        alliance->IsSpecializedStructureCapReached(_specializedStructureRef.Get()))
        return LockType::CapReached;
    return LockType::None;
}
// Returned whether or not the requirement is met; ReadLockType decides if it matters. It is 0 for
// a specialisation.
std::int32_t StructureUpgradeSlotViewModel::ReadLockLevel() {
    return _upgradeRankRef ? _upgradeRankRef->levelLock : 0;
}
// Turns the lock and the running activity into one state. A reached cap or level settles it before
// any activity is looked at. The alliance-level lock has no state of its own and falls through, so
// a locked rank still reads as Upgrade or Upgrading and the view must check the lock type too.
StructureItemStatus StructureUpgradeSlotViewModel::ReadStatus() {
    const LockType lock = ReadLockType();
    if (lock == LockType::CapReached)
        return StructureItemStatus::MaxCapReached;
    if (lock == LockType::MaxLevelReached)
        return StructureItemStatus::MaxLevelReached;
    auto alliance = SlotAlliance(_playerDigest.Get());
    // The activity is looked up by structure, so all slots of one structure see the same one. With
    // nothing being built it is null and both casts below fail.
    auto activity = alliance ? alliance->GetUpgradeStructureActivity(_structureId) : nullptr;
    if (auto* rank = dynamic_cast<Act::UpgradeStructureRankActivity*>(activity.Get()))
        if (_upgradeRankRef && rank->upgradeRank.Get() == _upgradeRankRef.Get())
            return StructureItemStatus::Upgrading;
    if (auto* spec = dynamic_cast<Act::SpecializeStructureActivity*>(activity.Get()))
        if (_specializedStructureRef && spec->newStructure.Get() == _specializedStructureRef.Get())
            return StructureItemStatus::Upgrading;
    if (_upgradeRankRef)
        return StructureItemStatus::Upgrade;
    return _specializedStructureRef ? StructureItemStatus::Specialize : StructureItemStatus::None;
}
ferrox::StringRef StructureUpgradeSlotViewModel::ReadStatusDescription() {
    const std::int32_t cap = ReadUpgradeLevelCap();
    // The rank before the candidate, with no test for a completed grade, because the text for
    // MaxLevelReached prints the cap on both sides.
    const std::int32_t current = _upgradeRankRef ? _upgradeRankRef->rank - 1 : 0;
    switch (ReadStatus()) {
    case StructureItemStatus::Specialize:
        return ferrox::NewString("UPGRADE");
    case StructureItemStatus::MaxCapReached:
        return ferrox::NewString("MAXIMUM REACHED");
    case StructureItemStatus::Upgrade:
        // The colour code tints only the slash and the cap. Candidate rank 3 with cap 5 gives
        // "UPGRADE: 2[66ffff]/5[-]".
        return ferrox::NewString(
            Plexa::CompositeFormat("UPGRADE: {0}[66ffff]/{1}[-]", {current, cap}));
    case StructureItemStatus::MaxLevelReached:
        return ferrox::NewString(
            Plexa::CompositeFormat("MAXIMUM LEVEL: {0}[66ffff]/{0}[-]", {cap}));
    case StructureItemStatus::Upgrading:
        // A rank shows its progress in levels; a specialisation has no levels and shows its name
        // instead.
        if (_upgradeRankRef)
            return ferrox::NewString(
                Plexa::CompositeFormat("UPGRADING: {0}[66ffff]/{1}[-]", {current, cap}));
        return ferrox::NewString("UPGRADING: " + ReadUpgradeName()->ToUtf8());
    default:
        return SlotBlankText();
    }
}
// Converts whole seconds into a time span. The value is widened to 64 bits before the
// multiplication: 300 seconds make 3,000,000,000 ticks, more than a signed 32-bit integer holds.
System::TimeSpan StructureUpgradeSlotViewModel::ReadTimeLeft() {
    auto alliance = SlotAlliance(_playerDigest.Get());
    if (!alliance)
        return System::TimeSpan{};
    return System::TimeSpan::FromTicks(
        static_cast<std::int64_t>(alliance->GetStructureUpgradeRemainingTime(_structureId)) *
        System::TimeSpan::TicksPerSecond);
}
// The share of the build time that has passed: with 600 seconds in full and 150 left, 450 / 600
// gives 0.75. It depends on the structure alone, so each slot of that structure reads the same
// value.
float StructureUpgradeSlotViewModel::ReadOperationProgress() {
    auto alliance = SlotAlliance(_playerDigest.Get());
    if (!alliance)
        return 0.0f;
    const std::int32_t full = alliance->GetStructureUpgradeFullTime(_structureId);
    const std::int32_t left = alliance->GetStructureUpgradeRemainingTime(_structureId);
    // Nothing being built (a full time of 0) shows no progress instead of a quotient of zeros.
    return full > 0 ? static_cast<float>(full - left) / static_cast<float>(full) : 0.0f;
}

// Defines a public accessor that caches the result of its Read method. Each use must name a reader
// returning exactly Type_, since the delegate is built for that type.
#define VORN_UPGRADE_SLOT_VALUE(Member_, Type_, Reader_)                                           \
    Readable<Type_> StructureUpgradeSlotViewModel::Member_() {                                     \
        return Cache<Type_>(System::Func<Type_>::Create<&StructureUpgradeSlotViewModel::Reader_>(  \
            UpgradeSlotRef(this)));                                                                \
    }
// These values depend on the candidate and the alliance state, so a signalled change is enough to
// refresh them. The two that run with the clock are written out below.
VORN_UPGRADE_SLOT_VALUE(icon, ferrox::StringRef, ReadIcon)
VORN_UPGRADE_SLOT_VALUE(upgradeName, ferrox::StringRef, ReadUpgradeName)
VORN_UPGRADE_SLOT_VALUE(upgradeCost, std::int32_t, ReadUpgradeCost)
VORN_UPGRADE_SLOT_VALUE(upgradeLevel, std::int32_t, ReadUpgradeLevel)
VORN_UPGRADE_SLOT_VALUE(upgradeLevelCap, std::int32_t, ReadUpgradeLevelCap)
VORN_UPGRADE_SLOT_VALUE(upgradeDescription, ferrox::StringRef, ReadUpgradeDescription)
VORN_UPGRADE_SLOT_VALUE(status, StructureItemStatus, ReadStatus)
VORN_UPGRADE_SLOT_VALUE(statusDescription, ferrox::StringRef, ReadStatusDescription)
VORN_UPGRADE_SLOT_VALUE(lockType, LockType, ReadLockType)
VORN_UPGRADE_SLOT_VALUE(lockLevel, std::int32_t, ReadLockLevel)
#undef VORN_UPGRADE_SLOT_VALUE

Readable<System::TimeSpan> StructureUpgradeSlotViewModel::timeLeft() {
    // The time left shrinks without any event, so signals alone would leave the countdown standing
    // still. The Always condition marks the value as volatile at all times.
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&StructureUpgradeSlotViewModel::Always>(UpgradeSlotRef(this)),
        System::Func<System::TimeSpan>::Create<&StructureUpgradeSlotViewModel::ReadTimeLeft>(
            UpgradeSlotRef(this)));
}
Readable<float> StructureUpgradeSlotViewModel::operationProgress() {
    // Volatile for the same reason as the time left, from which it is derived.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&StructureUpgradeSlotViewModel::Always>(UpgradeSlotRef(this)),
        System::Func<float>::Create<&StructureUpgradeSlotViewModel::ReadOperationProgress>(
            UpgradeSlotRef(this)));
}

// A slot made without a callback ignores the click.
void StructureUpgradeSlotViewModel::ShowUpgrade() {
    if (_showUpgrade)
        _showUpgrade->Invoke();
}

// ---- the list -------------------------------------------------------------------------------

UpgradesListRef
StructureUpgradesListViewModel::New(ferrox::StringRef structureId,
                                    ferrox::Ref<System::Object> playerDigest,
                                    ferrox::Ref<StructureUpgradeSlotViewModelFactory> items) {
    // Checked up front because MakeSlot invokes the factory without a test, which would otherwise
    // fail only when the first slot is made.
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    UpgradesListRef vm = ferrox::New<StructureUpgradesListViewModel>();
    vm->_structureId = std::move(structureId);
    vm->_playerDigest = std::move(playerDigest);
    vm->_itemsFactory = std::move(items);
    // Two events matter here: a changed bastion can replace the structure itself, while an upgrade
    // status change only affects what is offered for it. Each is subscribed only if the digest has
    // the matching interface.
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnBastionChanged(
            System::Action<>::Create<&StructureUpgradesListViewModel::HandleBastionChanged>(vm));
    if (auto* events = StatusEvents(vm->_playerDigest.Get()))
        events->add_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradesListViewModel::HandleStructureUpgradeStatusChanged>(vm));
    // Fetches the structure once by hand. Until this has run _structure is null and ReadCandidates
    // returns an empty list.
    vm->HandleBastionChanged();
    return vm;
}

// Mirrors the two subscriptions made in New; an event added there needs its removal here, or the
// digest would go on referring to a destroyed list.
void StructureUpgradesListViewModel::OnDestroyed() {
    UpgradesListRef keep(this);
    if (auto* own = dynamic_cast<Services::IWarAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnBastionChanged(
            System::Action<>::Create<&StructureUpgradesListViewModel::HandleBastionChanged>(keep));
    if (auto* events = StatusEvents(_playerDigest.Get()))
        events->remove_OnStructureUpgradeStatusChanged(
            Services::StructureUpgradeStatusChanged::Create<
                &StructureUpgradesListViewModel::HandleStructureUpgradeStatusChanged>(keep));
    BaseViewModel::OnDestroyed();
}

void StructureUpgradesListViewModel::HandleStructureUpgradeStatusChanged(
    ferrox::StringRef structureId, bool) {
    // Reacts only to the list's own structure and compares the text of the ids, not the string
    // objects. A null id on either side counts as no match.
    if (structureId && _structureId && structureId->View() == _structureId->View())
        SignalStuffThatChanged();
}

// Looks the structure up again by id instead of keeping the old object. The field is set before
// the signal, so anything that reads the candidates in response already sees the new structure.
void StructureUpgradesListViewModel::HandleBastionChanged() {
    auto alliance = SlotAlliance(_playerDigest.Get());
    _structure = alliance ? alliance->GetStructure(_structureId) : nullptr;
    SignalStuffThatChanged();
}

// Builds a new list on each call, upgrade ranks first and specialisations after them, and this is
// the order the slots are offered in. Without an alliance or a structure the list is empty, not
// null, so the collection simply has no slots.
ferrox::Ref<CandidateList> StructureUpgradesListViewModel::ReadCandidates() {
    auto list = ferrox::New<CandidateList>();
    auto alliance = SlotAlliance(_playerDigest.Get());
    if (!alliance || !_structure)
        return list;
    for (auto& rank : alliance->GetUpgrades(_structure.Get()))
        list->Add(EntityRefRef(rank.Get()));
    for (auto& spec : alliance->GetAvailableSpecializations(_structure.Get()))
        list->Add(EntityRefRef(spec.Get()));
    return list;
}

// Passes the list's structure id along with the candidate, since the slot asks the rules about
// activities and completed grades by that id.
ferrox::Ref<IStructureUpgradeSlotViewModel>
StructureUpgradesListViewModel::MakeSlot(EntityRefRef candidate) {
    return _itemsFactory->Invoke(_structureId, std::move(candidate));
}

// Ties the query, the comparison, the slot factory and the remover into one cached collection. A
// candidate recognised by SameCandidate can keep its slot when the query runs again, so the slot
// need not be rebuilt on every change.
ferrox::Ref<UpgradeSlotCollection> StructureUpgradesListViewModel::items() {
    return CacheCollection<EntityRefRef, ferrox::Ref<IStructureUpgradeSlotViewModel>>(
        UpgradeSlotCollection::Query::Create<&StructureUpgradesListViewModel::ReadCandidates>(
            UpgradesListRef(this)),
        UpgradeSlotCollection::Comparer::Static(&SameCandidate),
        UpgradeSlotCollection::Factory::Create<&StructureUpgradesListViewModel::MakeSlot>(
            UpgradesListRef(this)),
        UpgradeSlotCollection::Remover::Static(&DestroyUpgradeSlot));
}

// Stands for an interface, so it is flagged abstract for the runtime as well as in C++.
FERROX_DESCRIBE(IStructureUpgradeSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Besides the fields, ShowUpgrade is described to the runtime; the Read methods stay plain C++.
FERROX_DESCRIBE(StructureUpgradeSlotViewModel) {
    VORN_STRUCTUREUPGRADESLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowUpgrade);
}
FERROX_DESCRIBE(StructureUpgradesListViewModel){VORN_STRUCTUREUPGRADESLISTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(StructureUpgradeSlotViewModelFactory)

    void RegisterUpgradeSlotsClasses(ferrox::Image& image) {
    // One namespace serves the enum, the view models and the slot factory delegate; the interface
    // is registered ahead of the class that derives from it.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterEnum<StructureItemStatus>(image, ns);
    ferrox::RegisterClass<IStructureUpgradeSlotViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradeSlotViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradesListViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradeSlotViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
