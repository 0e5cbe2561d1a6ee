/*
 * Collects a boss's reward as the dialog's view model is created and shows what the opened box
 * contained. New subscribes to the play rules' box event and then calls the digest's Reward;
 * OnBoxOpened stores the first package and signals, upon which the cached values read it through
 * the Read methods. Close may refresh the lobby and then runs the caller's action, while the event
 * subscription lasts until OnDestroyed. A second, simpler view model presents a single package.
 */
#include "UI/Screens/Boss/BossResultedReward.h"

#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace RG = ::Vorn::Tarnwick::Game::Model::Reference::Gear;
namespace RItems = ::Vorn::Tarnwick::Game::Model::Reference::Items;
using ResultRef = ferrox::Ref<BossResultedRewardViewModel>;
using PackageEntryRef = ferrox::Ref<BossResultedRewardItemViewModel>;
using Packages = ::Vorn::ClientKit::Reference::EntityList<RItems::PackageItemRef>;
ferrox::StringRef ResultText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// Makes a new delegate on each call. Adding and removing both go through here so that the two
// delegates have the same target and method, which is what delegate equality compares; otherwise
// the removal would find nothing.
ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler>
BoxHandler(BossResultedRewardViewModel* vm) {
    return ::Vorn::Tarnwick::Game::Model::Rules::PlayRulesTypes::PackageItemsHandler::Create<
        &BossResultedRewardViewModel::OnBoxOpened>(ResultRef(vm));
}
} // namespace

FERROX_DESCRIBE(IBossResultedRewardViewModel) {}
FERROX_DESCRIBE(IBossResultedRewardItemViewModel) {}
FERROX_DESCRIBE(BossResultedRewardViewModel) {
    VORN_BOSSRESULTEDREWARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(BossResultedRewardItemViewModel){VORN_BOSSRESULTEDREWARDITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(BossResultedRewardItemViewModelFactory)

    ResultRef BossResultedRewardViewModel::New(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
        ferrox::Ref<System::Object> lobby, ferrox::Ref<System::Object> boss,
        ferrox::Ref<System::Action<>> close, bool isLobbyRefreshReq) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    // A null boss and an object that is no digest are both refused, before anything is subscribed.
    auto* digest = dynamic_cast<Services::IBossDigest*>(boss.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("boss");
    ResultRef vm = ferrox::New<BossResultedRewardViewModel>();
    vm->_info = std::move(info);
    vm->_lobby = std::move(lobby);
    vm->_close = std::move(close);
    vm->_isLobbyRefreshReq = isLobbyRefreshReq;
    // Has to precede Reward: if the box opens during that call, a later subscription would miss
    // the event and the dialog would report no reward.
    vm->_info->add_OnMysteryBoxOpened(BoxHandler(vm.Get()));
    digest->Reward();
    return vm;
}

void BossResultedRewardViewModel::OnBoxOpened(Packages packages) {
    // An empty or missing list leaves the state as it was and sends no signal, so the dialog keeps
    // showing that there is no reward.
    if (!packages || packages->Count() == 0)
        return;
    // Only the first entry is kept. With two packages of quantities 3 and 5, count becomes 3 and
    // the second is not shown.
    _givenItem = packages->get_Item(0);
    SignalStuffThatChanged();
}

ferrox::StringRef BossResultedRewardViewModel::ReadName() {
    return _givenItem && _givenItem->item ? ResultText(_givenItem->item->get_name())
                                          : ResultText(nullptr);
}
ferrox::StringRef BossResultedRewardViewModel::ReadIcon() {
    return _givenItem && _givenItem->item ? ResultText(_givenItem->item->icon)
                                          : ResultText(nullptr);
}
// The item's own rarity wins where it has one, as gear and recombinators do; for other items, or a
// package without an item, the package's rarity is used. Common is the answer while nothing has
// been given.
BossResultedRewardViewModel::Rarity BossResultedRewardViewModel::ReadRarity() {
    if (!_givenItem)
        return Rarity::Common;
    if (auto* gear = dynamic_cast<RG::GearRef*>(_givenItem->item.Get()))
        return gear->rarity;
    if (auto* recombinator = dynamic_cast<RItems::RecombinatorRef*>(_givenItem->item.Get()))
        return recombinator->rarity;
    return _givenItem->rarity;
}
std::int32_t BossResultedRewardViewModel::ReadCount() {
    return _givenItem ? _givenItem->quantity : 0;
}

// These values need no timer: they change only when a box is opened, and OnBoxOpened signals that.
#define VORN_BOSSRESULT_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> BossResultedRewardViewModel::Getter_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&BossResultedRewardViewModel::Reader_>(ResultRef(this)));  \
    }
VORN_BOSSRESULT_CACHED(ferrox::StringRef, name, ReadName)
VORN_BOSSRESULT_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_BOSSRESULT_CACHED(BossResultedRewardViewModel::Rarity, rarity, ReadRarity)
VORN_BOSSRESULT_CACHED(std::int32_t, count, ReadCount)
VORN_BOSSRESULT_CACHED(bool, hasAnyReward, ReadHasAnyReward)
#undef VORN_BOSSRESULT_CACHED

void BossResultedRewardViewModel::Close() {
    // The close action may drop the last outside reference to this view model; keep holds it until
    // the method returns.
    const ResultRef keep(this);
    // The refresh is requested before the close action runs. A missing lobby, or one of another
    // type, skips the request but does not stop the dialog from closing.
    if (_isLobbyRefreshReq)
        if (auto* lobby = dynamic_cast<Services::IInfusionLobby*>(_lobby.Get()))
            lobby->RequestActiveInfusions();
    if (_close)
        _close->Invoke();
}

void BossResultedRewardViewModel::OnDestroyed() {
    // The subscribed delegate refers to this view model, so removing it may release the last
    // reference; keep lets the base call below run on a live object.
    const ResultRef keep(this);
    _info->remove_OnMysteryBoxOpened(BoxHandler(this));
    IBossResultedRewardViewModel::OnDestroyed();
}

// Accepts a null package: the entry then reads as an empty name with a count of 0.
PackageEntryRef BossResultedRewardItemViewModel::New(BossPackageRef package) {
    PackageEntryRef vm = ferrox::New<BossResultedRewardItemViewModel>();
    vm->_package = std::move(package);
    return vm;
}
ferrox::StringRef BossResultedRewardItemViewModel::ReadName() {
    return _package && _package->item ? ResultText(_package->item->get_name())
                                      : ResultText(nullptr);
}
std::int32_t BossResultedRewardItemViewModel::ReadCount() {
    return _package ? _package->quantity : 0;
}
Readable<ferrox::StringRef> BossResultedRewardItemViewModel::itemName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BossResultedRewardItemViewModel::ReadName>(
            PackageEntryRef(this)));
}
Readable<std::int32_t> BossResultedRewardItemViewModel::itemCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&BossResultedRewardItemViewModel::ReadCount>(
            PackageEntryRef(this)));
}

// Registers the interfaces ahead of the classes that derive from them, and the factory delegate
// last.
void RegisterBossResultedRewardClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBossResultedRewardViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossResultedRewardItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossResultedRewardViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossResultedRewardItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossResultedRewardItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
