/*
 * Builds the boss creation dialog's model and its required-item rows from the play rules. Single
 * values take one path: a Read method computes the value, and a macro-made getter hands that
 * method to Cache as a delegate. The required items take another: a query lists entries, a
 * comparer tells whether two are the same, and a factory and a remover make and destroy the rows.
 * Create sends the order before it reads the player's state, because the fight opens only on a
 * state found there. The readers use the boss and item unchecked, so the New functions reject null
 * ones.
 */
#include "UI/Screens/Boss/BossCreation.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using CreationRef = ferrox::Ref<BossCreationViewModel>;
using RequiredRef = ferrox::Ref<BossCreateRequiredItemViewModel>;
// Swaps a null text for a newly made string object, so the text readers below do not return null
// when the boss, mission or item has no text.
ferrox::StringRef CreationText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// Runs an optional callback; a null action is skipped, so the dialog also works without a close or
// help handler.
void Call(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}
} // namespace

FERROX_DESCRIBE(BossInventoryItem){VORN_BOSSINVENTORYITEM_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IBossCreateRequiredItemViewModel) {}
FERROX_DESCRIBE(IBossCreationViewModel) {}
FERROX_DESCRIBE(BossCreationViewModel) {
    // Expands the same field list that declares the members in the header, so the recorded fields
    // cannot drift from the declared ones.
    VORN_BOSSCREATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
}
FERROX_DESCRIBE(BossCreateRequiredItemViewModel){VORN_BOSSCREATEREQUIREDITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(BossCreateRequiredItemViewModelFactory)

    CreationRef BossCreationViewModel::New(
        ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> orders, ferrox::Ref<System::Object> lobby,
        ferrox::Ref<BossCreateRequiredItemViewModelFactory> reqFactory,
        ferrox::Ref<BossDigestFactory> digestFactory, BossInfusionRef boss,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<BossGoToFight> goToBossFight,
        ferrox::Ref<System::Action<>> showHelp) {
    // Only the rules and the boss are mandatory, because the readers dereference them without a
    // check. The services, factories and callbacks may be null: the methods test them and leave
    // out the step that needs them.
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!boss)
        ferrox::corlib::ThrowArgumentNull("boss");
    CreationRef vm = ferrox::New<BossCreationViewModel>();
    vm->_vornOnPort = std::move(vornOnPort);
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_lobby = std::move(lobby);
    vm->_reqFactory = std::move(reqFactory);
    vm->_digestFactory = std::move(digestFactory);
    vm->_boss = std::move(boss);
    vm->_onClose = std::move(onClose);
    vm->_goToBossFight = std::move(goToBossFight);
    vm->_showHelp = std::move(showHelp);
    return vm;
}

ferrox::StringRef BossCreationViewModel::ReadName() {
    return CreationText(_boss->get_name());
}
ferrox::StringRef BossCreationViewModel::ReadIcon() {
    return CreationText(_boss->icon);
}
ferrox::StringRef BossCreationViewModel::ReadBack() {
    return CreationText(_boss->background);
}
std::int32_t BossCreationViewModel::ReadReqLevel() {
    return _boss->reqLevel;
}
bool BossCreationViewModel::ReadReqLevelReached() {
    // The required level itself is enough: for a boss of level 10, a player of level 10 gives true
    // and one of level 9 gives false.
    return _info->GetPlayerLevel() >= _boss->reqLevel;
}
ferrox::StringRef BossCreationViewModel::ReadReqMission() {
    return CreationText(_boss->reqMission ? _boss->reqMission->get_name() : nullptr);
}
bool BossCreationViewModel::ReadReqMissionCompleted() {
    // A boss without a required mission counts as fulfilled. The test for null comes first, so the
    // rules are not asked about a missing mission.
    return !_boss->reqMission || _info->IsMissionCompletedAtLeastOnce(_boss->reqMission.Get());
}
bool BossCreationViewModel::ReadIsLocked() {
    // The rules decide the lock from the boss as a whole; it is not combined here from the level
    // and mission readers above.
    return _info->IsInfusionCreationLockedByRequirements(_boss.Get());
}

// Turns the boss's item-to-count map into a list in the order of its keys, for example A needing 3
// and B needing 1 into (A, 3), (B, 1). A boss without a map gives an empty list, not null.
ferrox::Ref<BossCreationViewModel::ItemList> BossCreationViewModel::GetRequiredItems() {
    auto list = ItemList::New();
    auto required = _boss->reqItems;
    auto keys = required ? required->get_Keys() : nullptr;
    for (std::int32_t i = 0; keys && i < keys->Count(); ++i) {
        // Entries are new objects on every call, so two reads never share one; that is why
        // SameEntry compares their contents.
        auto entry = ferrox::New<BossInventoryItem>();
        entry->item = keys->get_Item(i);
        entry->count = required->get_Item(entry->item);
        list->Add(entry);
    }
    return list;
}

bool BossCreationViewModel::SameEntry(ferrox::Ref<BossInventoryItem> a,
                                      ferrox::Ref<BossInventoryItem> b) {
    // Items match by object identity, not by name. (A, 3) equals another (A, 3) but not (A, 4),
    // and a null entry equals nothing, not even another null.
    return a && b && a->item.Get() == b->item.Get() && a->count == b->count;
}

ferrox::Ref<IBossCreateRequiredItemViewModel>
BossCreationViewModel::MakeItem(ferrox::Ref<BossInventoryItem> entry) {
    // Gives null when there is no factory or no entry. The factory gets only the item and the
    // count, so the rules a row needs must come from whoever made the factory.
    return _reqFactory && entry ? _reqFactory->Invoke(entry->item, entry->count) : nullptr;
}

void BossCreationViewModel::DestroyItem(ferrox::Ref<IBossCreateRequiredItemViewModel> item) {
    // The check is needed because MakeItem can return null.
    if (item)
        item->Destroy();
}

ferrox::Ref<BossRequiredItemCollection> BossCreationViewModel::reqItems() {
    using Collection = BossRequiredItemCollection;
    // The query and the factory are bound to this model through a counted or managed reference
    // rather than a bare pointer; the comparer and remover are static and need no target.
    const CreationRef self(this);
    return CacheCollection<ferrox::Ref<BossInventoryItem>,
                           ferrox::Ref<IBossCreateRequiredItemViewModel>>(
        Collection::Query::Create<&BossCreationViewModel::GetRequiredItems>(self),
        Collection::Comparer::Static(&BossCreationViewModel::SameEntry),
        Collection::Factory::Create<&BossCreationViewModel::MakeItem>(self),
        Collection::Remover::Static(&BossCreationViewModel::DestroyItem));
}

// Makes one getter per use. For name it passes a delegate on ReadName, bound to this model, to
// Cache; the reader's return type has to fit Type_.
#define VORN_BOSSCREATION_CACHED(Type_, Getter_, Reader_)                                          \
    Readable<Type_> BossCreationViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossCreationViewModel::Reader_>(CreationRef(this)));      \
    }
VORN_BOSSCREATION_CACHED(ferrox::StringRef, name, ReadName)
VORN_BOSSCREATION_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_BOSSCREATION_CACHED(ferrox::StringRef, back, ReadBack)
VORN_BOSSCREATION_CACHED(std::int32_t, reqLevel, ReadReqLevel)
VORN_BOSSCREATION_CACHED(bool, reqLevelReached, ReadReqLevelReached)
VORN_BOSSCREATION_CACHED(ferrox::StringRef, reqMission, ReadReqMission)
VORN_BOSSCREATION_CACHED(bool, reqMissionCompleted, ReadReqMissionCompleted)
VORN_BOSSCREATION_CACHED(bool, isLocked, ReadIsLocked)
#undef VORN_BOSSCREATION_CACHED

void BossCreationViewModel::Create() {
    // Holds the model for the whole call, since the callbacks invoked below may make their owner
    // drop it.
    const CreationRef keep(this);
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get());
    auto player = port ? port->PlayerInfo() : nullptr;
    // Without a port or a player the order goes out with a null player id; without an orders
    // service no order is sent and the method carries on.
    if (auto* orders = dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(_orders.Get()))
        orders->CreatePersonalInfusion(_boss, player ? player->PlayerId : nullptr);
    // Read after the order on purpose: if the state does not hold the new boss at this moment, no
    // fight is opened and the dialog just closes.
    auto state = _info->GetPersonalActiveInfusionByRef(_boss.Get());
    auto dynamics = _info->GetPersonalInfusionDynamics(_boss.Get());
    if (state && _digestFactory && _goToBossFight) {
        auto created = ferrox::New<SI::InfusionInfo>();
        created->state = state;
        // Missing dynamics are marked with -1 in both times, which keeps them apart from a real
        // time of 0.
        created->timeStartedMS = dynamics ? dynamics->GetTimeStartedMS() : -1;
        created->timeBeatenMS = dynamics ? dynamics->GetTimeBeatenMS() : -1;
        // A factory that returns no digest also means no fight.
        if (auto digest = _digestFactory->Invoke(created))
            _goToBossFight->Invoke(digest);
    }
    // Reached on every normal path, after the fight has been opened if there was one.
    Call(_onClose);
}

void BossCreationViewModel::Close() {
    const CreationRef keep(this);
    // The reload is requested before the close callback runs; without a lobby the dialog still
    // closes.
    if (auto* lobby = dynamic_cast<Services::IInfusionLobby*>(_lobby.Get()))
        lobby->RequestActiveInfusions();
    Call(_onClose);
}

void BossCreationViewModel::ShowHelp() {
    Call(_showHelp);
}

// --- a required item

RequiredRef BossCreateRequiredItemViewModel::New(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info, BossItemRef item,
    std::int32_t count) {
    // The name and icon readers dereference the item, so it must exist. The rules may be null,
    // which ReadCurCount handles.
    if (!item)
        ferrox::corlib::ThrowArgumentNull("item");
    RequiredRef vm = ferrox::New<BossCreateRequiredItemViewModel>();
    vm->_info = std::move(info);
    vm->_item = std::move(item);
    vm->_count = count;
    return vm;
}

ferrox::StringRef BossCreateRequiredItemViewModel::ReadName() {
    return CreationText(_item->get_name());
}
ferrox::StringRef BossCreateRequiredItemViewModel::ReadIcon() {
    return CreationText(_item->icon);
}
std::int32_t BossCreateRequiredItemViewModel::ReadCurCount() {
    // Asks the rules anew on each run and does not cap the answer at the required count: 7 held
    // with 3 required gives 7. Without rules the stock is 0.
    return _info ? _info->GetInventoryItemCount(_item.Get()) : 0;
}

// The same getter pattern as for the dialog, with the delegate bound to the row instead.
#define VORN_BOSSREQUIRED_CACHED(Type_, Getter_, Reader_)                                          \
    Readable<Type_> BossCreateRequiredItemViewModel::Getter_() {                                   \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossCreateRequiredItemViewModel::Reader_>(                \
                RequiredRef(this)));                                                               \
    }
VORN_BOSSREQUIRED_CACHED(ferrox::StringRef, name, ReadName)
VORN_BOSSREQUIRED_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_BOSSREQUIRED_CACHED(BossRarity, rarity, ReadRarity)
VORN_BOSSREQUIRED_CACHED(std::int32_t, reqCount, ReadReqCount)
VORN_BOSSREQUIRED_CACHED(std::int32_t, curCount, ReadCurCount)
#undef VORN_BOSSREQUIRED_CACHED

void RegisterBossCreationClasses(ferrox::Image& image) {
    // The record is declared at namespace scope in C++, so its nested name has to be given
    // explicitly here.
    ferrox::RegisterClass<BossInventoryItem>(image, kBossNamespace,
                                             "BossCreationViewModel/InventoryItem");
    ferrox::RegisterClass<IBossCreateRequiredItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossCreationViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossCreationViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossCreateRequiredItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossCreateRequiredItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
