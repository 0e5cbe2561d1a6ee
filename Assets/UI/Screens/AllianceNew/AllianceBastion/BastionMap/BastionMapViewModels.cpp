/*
 * Turns the war digest into the readable values and tap behaviour of the bastion map.
 * BastionMapViewModel lists structure records for each side and has its factory make one marker
 * view model per record. Each marker keeps its structure's record in _structureInfo, and its Read
 * methods derive values from that field, the digest and the player id. Both kinds of view model
 * subscribe to OnBastionChanged in New and must unsubscribe in OnDestroyed. On a change a marker
 * first fetches its record again and then signals, so that readers see the new record.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using ItemRef = ferrox::Ref<BastionMapItemViewModel>;
using MapRef = ferrox::Ref<BastionMapViewModel>;
using InfoList = System::Collections::Generic::List<StructureInfoRef>;

namespace {

// Raises a null reference for a missing digest as well as for an object of another type, so
// callers can use the result without a check.
IWarfareDigest& DigestOf(const ferrox::Ref<System::Object>& digest) {
    auto* d = dynamic_cast<IWarfareDigest*>(digest.Get());
    if (!d)
        ferrox::RaiseNullReference();
    return *d;
}

// Accepts either the play rules, which are asked for their exclusions, or an exclusion object
// passed directly. Anything else, null included, gives null, which the callers treat as no
// tutorial restriction.
Ex::IExclusionInfo* ExclusionsOf(const ferrox::Ref<System::Object>& exclusions) {
    if (auto* rules = dynamic_cast<PlayRules*>(exclusions.Get()))
        return rules->GetExclusions();
    return dynamic_cast<Ex::IExclusionInfo*>(exclusions.Get());
}

// Missing war info counts as no war. A true result therefore also proves that GetInfo returned an
// object, which GetAliveSoldiers relies on.
bool InWar(IWarfareDigest& digest) {
    W::IWarfareInfo* info = digest.GetInfo();
    return info && info->InWar();
}

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

// Compares object identity, not contents: a new record object for the same structure counts as a
// different item, even if every field is equal.
bool SameRecord(StructureInfoRef a, StructureInfoRef b) {
    return a.Get() == b.Get();
}

// A marker is subscribed to the digest, so one that leaves the collection has to be destroyed and
// not merely dropped.
void DestroyItem(ferrox::Ref<IBastionMapItemViewModel> item) {
    if (item)
        item->Destroy();
}

// Never returns null: an invalid bastion, missing war info or a missing id list each give an empty
// list. An id without a record is skipped, so five ids of which one is unknown give four records,
// and the factories below never receive a null record.
ferrox::Ref<InfoList> Records(IWarfareDigest& digest, bool isOpponent, bool includeHQ) {
    auto list = ferrox::New<InfoList>();
    if (!digest.HasValidBastion(isOpponent))
        return list;
    W::IWarfareInfo* info = digest.GetInfo();
    if (!info)
        return list;
    auto ids = info->GetStructureIds(isOpponent, includeHQ);
    if (!ids)
        return list;
    for (std::int32_t i = 0; i < ids->Count(); ++i)
        if (auto record = info->GetStructureInfo(isOpponent, (*ids)[i]))
            list->Add(record);
    return list;
}

} // namespace

// There is no separator between prefix and number: structure 3 gives "3" on the own side and
// "opponent3" on the other. Click compares this text exactly with the entries of the except list.
std::string BastionMapItemKey(bool isOpponent, std::int32_t structureNumber) {
    return (isOpponent ? std::string("opponent") : std::string()) + std::to_string(structureNumber);
}

// ---- a marker -------------------------------------------------------------------------------

ItemRef BastionMapItemViewModel::New(ferrox::Ref<System::Object> warfareDigest,
                                     ferrox::StringRef structureId, bool isOpponent,
                                     ferrox::Ref<System::Action<>> showStructure,
                                     ferrox::Ref<System::Object> exclusions,
                                     ferrox::StringRef playerId) {
    // The digest is held as a plain object, so its type is checked here, before anything is
    // created. The exclusions and the player id may be null; Click and ReadIsPlayerInside handle
    // that.
    if (!dynamic_cast<IWarfareDigest*>(warfareDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("warfareDigest");
    if (!showStructure)
        ferrox::corlib::ThrowArgumentNull("showStructure");
    ItemRef vm = ferrox::New<BastionMapItemViewModel>();
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_structureId = std::move(structureId);
    vm->_isOpponent = isOpponent;
    vm->_showStructure = std::move(showStructure);
    vm->_exclusions = std::move(exclusions);
    vm->_playerId = std::move(playerId);
    DigestOf(vm->_warfareDigest)
        .add_OnBastionChanged(
            WarDigestEvent::Create<&BastionMapItemViewModel::HandleBastionChanged>(vm));
    // Subscribing only covers later changes, so the handler is called once by hand to load the
    // first record. The fields it uses, _warfareDigest, _structureId and _isOpponent, must be set
    // by now.
    vm->HandleBastionChanged();
    return vm;
}

void BastionMapItemViewModel::OnDestroyed() {
    // Holds a reference to this object through the whole teardown, including the base call.
    ItemRef keep(this);
    // Uses a plain cast instead of DigestOf, so that teardown without a digest is skipped rather
    // than raising. The delegate is built anew from the same method and target as in New; both
    // must stay the same for the removal to match.
    if (auto* digest = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get()))
        digest->remove_OnBastionChanged(
            WarDigestEvent::Create<&BastionMapItemViewModel::HandleBastionChanged>(keep));
    BaseViewModel::OnDestroyed();
}

void BastionMapItemViewModel::HandleBastionChanged() {
    W::IWarfareInfo* info = DigestOf(_warfareDigest).GetInfo();
    // The record is replaced before the signal, because the readers work from _structureInfo. If
    // the war info is gone the record becomes null, and the readers fall back to their defaults.
    _structureInfo = info ? info->GetStructureInfo(_isOpponent, _structureId) : StructureInfoRef();
    SignalStuffThatChanged();
}

std::int32_t BastionMapItemViewModel::GetAliveSoldiers() {
    // The value -1 means that there is no count to show, which differs from 0, a structure whose
    // soldiers are all dead. ShowCount turns it into an empty label.
    if (!_structureInfo || _structureInfo->structureCategory == W::StructureCategory::HQ)
        return -1;
    IWarfareDigest& digest = DigestOf(_warfareDigest);
    if (!InWar(digest))
        return _structureInfo->soldiersCount;
    W::IWarfareInfo* info = digest.GetInfo();
    // Counts soldiers one by one, since the record's soldiersCount does not tell who is still
    // alive. With three ids, one soldier at 40 hp, one at 0 and one without a record, the result
    // is 1. A missing id list gives 0.
    auto ids = info->GetSoldierIds(_isOpponent, _structureId);
    std::int32_t alive = 0;
    if (ids)
        for (std::int32_t i = 0; i < ids->Count(); ++i)
            if (auto soldier = info->GetSoldier(_isOpponent, (*ids)[i]))
                if (soldier->currentHp > 0)
                    ++alive;
    return alive;
}

// Without a record the number is 0, which is also a possible index into the view's anchor arrays.
std::int32_t BastionMapItemViewModel::ReadStructureNumber() {
    return _structureInfo ? _structureInfo->structureNumber : 0;
}
// A missing record or a null name both become an empty string, so a binding never gets a null
// name.
ferrox::StringRef BastionMapItemViewModel::ReadName() {
    return _structureInfo && _structureInfo->name ? _structureInfo->name : Empty();
}
std::int32_t BastionMapItemViewModel::ReadCategory() {
    return _structureInfo ? static_cast<std::int32_t>(_structureInfo->structureCategory) : 0;
}
// Outside a war every structure is active. During one the test is above 0, so the -1 of a
// headquarters or a missing record counts as inactive, just like 0.
bool BastionMapItemViewModel::ReadIsActive() {
    return !InWar(DigestOf(_warfareDigest)) || GetAliveSoldiers() > 0;
}
// Answers false at once for opponent structures, because the lookup goes through the alliance
// info. A missing player id, war info, alliance or record also means false.
bool BastionMapItemViewModel::ReadIsPlayerInside() {
    if (_isOpponent || !_playerId)
        return false;
    W::IWarfareInfo* info = DigestOf(_warfareDigest).GetInfo();
    auto alliance = info ? info->GetAllianceInfo() : nullptr;
    if (!alliance || !_structureInfo)
        return false;
    return alliance->DoesStructureContainSoldier(_structureInfo->structureId, _playerId);
}
ferrox::StringRef BastionMapItemViewModel::ReadIconId() {
    return _structureInfo && _structureInfo->icon ? _structureInfo->icon : Empty();
}
// The frame's id is derived from the icon's by a suffix: an icon "tower" has the frame
// "tower_frame".
ferrox::StringRef BastionMapItemViewModel::ReadIconFrameId() {
    const std::string icon =
        _structureInfo && _structureInfo->icon ? _structureInfo->icon->ToUtf8() : std::string();
    return ferrox::NewString(icon + "_frame");
}

// Defines one property getter, which hands its reader, bound to this marker, to Cache. Readers
// take no arguments, so whatever they depend on has to be reachable from the marker's fields.
#define VORN_MAP_ITEM_VALUE(Member_, Type_, Reader_)                                               \
    Readable<Type_> BastionMapItemViewModel::Member_() {                                           \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BastionMapItemViewModel::Reader_>(ItemRef(this)));        \
    }
// agentCount uses GetAliveSoldiers directly, so the number on the marker and the war check in
// Click come from the same calculation.
VORN_MAP_ITEM_VALUE(structureNumber, std::int32_t, ReadStructureNumber)
VORN_MAP_ITEM_VALUE(name, ferrox::StringRef, ReadName)
VORN_MAP_ITEM_VALUE(id, ferrox::StringRef, ReadId)
VORN_MAP_ITEM_VALUE(agentCount, std::int32_t, GetAliveSoldiers)
VORN_MAP_ITEM_VALUE(structureCategory, std::int32_t, ReadCategory)
VORN_MAP_ITEM_VALUE(isActive, bool, ReadIsActive)
VORN_MAP_ITEM_VALUE(isOpponent, bool, ReadIsOpponent)
VORN_MAP_ITEM_VALUE(isPlayerInside, bool, ReadIsPlayerInside)
VORN_MAP_ITEM_VALUE(iconId, ferrox::StringRef, ReadIconId)
VORN_MAP_ITEM_VALUE(iconFrameId, ferrox::StringRef, ReadIconFrameId)
#undef VORN_MAP_ITEM_VALUE

void BastionMapItemViewModel::Click() {
    // Keeps the marker referenced while the interceptor and the tap action run, as these call into
    // other code.
    ItemRef keep(this);
    if (Ex::IExclusionInfo* exclusions = ExclusionsOf(_exclusions)) {
        // The interceptor is looked up by the one element WarehouseItem, which stands for every
        // marker; which structure was tapped is told only by the record passed to it. An
        // interceptor without a callback lets the tap through.
        if (auto interceptor = exclusions->Get<Ex::UI_OnElementPressedInterceptor>(
                [](const Ex::UI_OnElementPressedInterceptor& e) {
                    return e.element == UIElement::WarehouseItem;
                }))
            if (interceptor->isCanBePressed && !interceptor->isCanBePressed->Invoke(_structureInfo))
                return;
        // While this lock exists it refuses all markers except those listed. A missing or empty
        // except list therefore refuses every tap, and null entries in the list are skipped.
        if (auto locked = exclusions->Get<Ex::UI_DisableBastionMapItems>()) {
            const std::string key = BastionMapItemKey(_isOpponent, ReadStructureNumber());
            bool excepted = false;
            if (locked->except)
                for (std::int32_t i = 0; i < locked->except->Count(); ++i)
                    if ((*locked->except)[i] && (*locked->except)[i]->ToUtf8() == key)
                        excepted = true;
            if (!excepted)
                return;
        }
    }
    // Below 1 covers both 0 and -1, so during a war a marker with no living soldiers or no record
    // does not respond. This comes after the tutorial checks, so the interceptor is asked even
    // about such a structure.
    if (InWar(DigestOf(_warfareDigest)) && GetAliveSoldiers() < 1)
        return;
    _showStructure->Invoke();
}

// ---- the map --------------------------------------------------------------------------------

MapRef BastionMapViewModel::New(ferrox::Ref<System::Object> warfareDigest,
                                ferrox::Ref<BastionMapItemViewModelFactory> factory,
                                ferrox::Ref<System::Object> exclusions) {
    if (!dynamic_cast<IWarfareDigest*>(warfareDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("warfareDigest");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    MapRef vm = ferrox::New<BastionMapViewModel>();
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_factory = std::move(factory);
    vm->_exclusions = std::move(exclusions);
    // Unlike a marker, the map reads nothing here: its lists are produced by the queries given to
    // CacheCollection in mapItems and opponentMapItems.
    DigestOf(vm->_warfareDigest)
        .add_OnBastionChanged(
            WarDigestEvent::Create<&BastionMapViewModel::HandleBastionChanged>(vm));
    return vm;
}

// Mirrors the marker's teardown: the same method and target as in New, and no error if there is no
// digest.
void BastionMapViewModel::OnDestroyed() {
    MapRef keep(this);
    if (auto* digest = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get()))
        digest->remove_OnBastionChanged(
            WarDigestEvent::Create<&BastionMapViewModel::HandleBastionChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// The headquarters is included exactly when there is no war, so the own list can gain or lose an
// entry when the war state changes.
ferrox::Ref<InfoList> BastionMapViewModel::GetItems() {
    IWarfareDigest& digest = DigestOf(_warfareDigest);
    return Records(digest, false, !InWar(digest));
}
// Does not test for a war itself; the list is empty whenever the digest reports no valid opponent
// bastion.
ferrox::Ref<InfoList> BastionMapViewModel::GetOpponentItems() {
    return Records(DigestOf(_warfareDigest), true, false);
}
// The war state is read when the marker is made and passed on, where it settles the marker's tap
// target. The last argument is the side, false for own.
ferrox::Ref<IBastionMapItemViewModel> BastionMapViewModel::MakeItem(StructureInfoRef info) {
    return _factory->Invoke(info->structureId, InWar(DigestOf(_warfareDigest)), false);
}
ferrox::Ref<IBastionMapItemViewModel> BastionMapViewModel::MakeOpponentItem(StructureInfoRef info) {
    return _factory->Invoke(info->structureId, InWar(DigestOf(_warfareDigest)), true);
}
// BastionMapView::Update reads this value each frame and passes it to the motion as pinTop.
// Without exclusions it is false.
bool BastionMapViewModel::ReadScrollToTop() {
    Ex::IExclusionInfo* exclusions = ExclusionsOf(_exclusions);
    return exclusions && exclusions->Has<Ex::UI_ScrollBastionMapToTop>();
}

// The four delegates form one cycle: the query lists the records, the comparer tells which are the
// same object, the factory makes a marker for a record and the remover destroys one that is no
// longer needed.
ferrox::Ref<BastionMapItemCollection> BastionMapViewModel::mapItems() {
    return CacheCollection<StructureInfoRef, ferrox::Ref<IBastionMapItemViewModel>>(
        BastionMapItemCollection::Query::Create<&BastionMapViewModel::GetItems>(MapRef(this)),
        BastionMapItemCollection::Comparer::Static(&SameRecord),
        BastionMapItemCollection::Factory::Create<&BastionMapViewModel::MakeItem>(MapRef(this)),
        BastionMapItemCollection::Remover::Static(&DestroyItem));
}
// Differs from mapItems only in its query and factory, which fix the opponent's side.
ferrox::Ref<BastionMapItemCollection> BastionMapViewModel::opponentMapItems() {
    return CacheCollection<StructureInfoRef, ferrox::Ref<IBastionMapItemViewModel>>(
        BastionMapItemCollection::Query::Create<&BastionMapViewModel::GetOpponentItems>(
            MapRef(this)),
        BastionMapItemCollection::Comparer::Static(&SameRecord),
        BastionMapItemCollection::Factory::Create<&BastionMapViewModel::MakeOpponentItem>(
            MapRef(this)),
        BastionMapItemCollection::Remover::Static(&DestroyItem));
}
Readable<bool> BastionMapViewModel::scrollToTop() {
    return Cache<bool>(
        System::Func<bool>::Create<&BastionMapViewModel::ReadScrollToTop>(MapRef(this)));
}

// Both interfaces have pure virtual members, so they are described as abstract; instances come
// from the two final classes.
FERROX_DESCRIBE(IBastionMapItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IBastionMapViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(BastionMapItemViewModel) {
    // The field list macro that declares the members in the class is expanded again here to record
    // them, so a field added to the list reaches both places.
    VORN_BASTIONMAPITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
FERROX_DESCRIBE(BastionMapViewModel){VORN_BASTIONMAPVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(BastionMapItemViewModelFactory)
    VORN_DESCRIBE_SHELL_DELEGATE(BastionMapViewModelFactory)

        void RegisterBastionMapViewModelClasses(ferrox::Image& image) {
    // The two abstract bases are listed ahead of the classes that derive from them, with the
    // factory delegates last.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IBastionMapItemViewModel>(image, ns);
    ferrox::RegisterClass<IBastionMapViewModel>(image, ns);
    ferrox::RegisterClass<BastionMapItemViewModel>(image, ns);
    ferrox::RegisterClass<BastionMapViewModel>(image, ns);
    ferrox::RegisterClass<BastionMapItemViewModelFactory>(image, ns);
    ferrox::RegisterClass<BastionMapViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
