/*
 * Turns the lobby's and the rules' infusion entries into the item list of the current folder. The
 * folder holder is the shared state: the query that lists the entries and the factory that builds
 * their item view models both read it, so the two must run under the same folder value. Changes
 * come in through three subscriptions, to the rules, the folder and the lobby, and end in
 * SignalStuffThatChanged. New makes these subscriptions, and OnDestroyed must undo them with
 * matching delegates.
 */
#include "UI/Screens/Boss/BossScreenViewModel.h"

#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
using ScreenModelRef = ferrox::Ref<BossScreenViewModel>;
using Folder = BossScreenFolder;
} // namespace

FERROX_DESCRIBE(IBossScreenViewModel) {}
// The field list is the macro that also declares the members in the header, so a field added there
// is recorded here without a second edit.
FERROX_DESCRIBE(BossScreenViewModel) {
    VORN_BOSSSCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}
VORN_DESCRIBE_SHELL_DELEGATE(BossScreenViewModelFactory)

ScreenModelRef BossScreenViewModel::New(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> lobby, ferrox::Ref<BossItemViewModelFactory> bosses,
    ferrox::Ref<BossProtoItemViewModelFactory> protos,
    ferrox::Ref<BossJoinItemViewModelFactory> joins, ferrox::Ref<BossDigestFactory> digests,
    ferrox::Ref<System::Action<>> showHelp) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    // The cast yields null both for a null lobby and for an object of another type, so both end in
    // the same argument error. Lobby() relies on this check.
    if (!dynamic_cast<Services::IInfusionLobby*>(lobby.Get()))
        ferrox::corlib::ThrowArgumentNull("lobby");
    ScreenModelRef vm = ferrox::New<BossScreenViewModel>();
    vm->_thisFolder = ScreenFolderHolder::New(Folder::ActiveOperations);
    vm->_info = std::move(info);
    vm->_lobby = std::move(lobby);
    // The factories and the help action are stored unchecked; CreateViewModel and ShowHelp test
    // them before use.
    vm->_bossViewModelFactory = std::move(bosses);
    vm->_protoViewModelFactory = std::move(protos);
    vm->_joinViewModelFactory = std::move(joins);
    vm->_modelFactory = std::move(digests);
    vm->_showHelp = std::move(showHelp);
    vm->_prevFolder = Folder::ActiveOperations;
    // Set before the handler is attached, so the starting folder does not run OnFolderChanged.
    vm->_thisFolder->set_value(vm->_prevFolder);
    vm->_thisFolder->add_onValueChanged(
        System::Action<>::Create<&BossScreenViewModel::OnFolderChanged>(vm));
    vm->_info->add_OnSomeStateChanged(System::Action<>::Create<&BossScreenViewModel::Changed>(vm));
    // Attached before the request below, so an answer that came during the call itself would still
    // reach OnRequestFinished.
    vm->Lobby().add_OnRequestFinished(
        System::Action<>::Create<&BossScreenViewModel::OnRequestFinished>(vm));
    vm->Lobby().RequestActiveInfusions();
    return vm;
}

// A reference cast throws on a mismatch instead of giving null; New has already proved the type,
// and nothing here replaces _lobby afterwards.
Services::IInfusionLobby& BossScreenViewModel::Lobby() {
    return dynamic_cast<Services::IInfusionLobby&>(*_lobby);
}

ferrox::Ref<BossScreenViewModel::InfoList> BossScreenViewModel::GetInfusionInfoForCreation() {
    auto list = InfoList::New();
    for (const auto& state : _info->GetAllBossesForCreation()) {
        // Wraps the bare state in an info record so that creation entries have the same type as
        // the lobby's and can pass through the same comparer and factory.
        auto proto = ferrox::New<SI::InfusionInfo>();
        proto->state = state;
        proto->isProto = true;
        list->Add(proto);
    }
    return list;
}

// Builds a new list on each call. The lobby's lists are copied entry by entry, so adding to the
// result leaves them alone, though the entries themselves are shared.
ferrox::Ref<BossScreenViewModel::InfoList> BossScreenViewModel::GetBossModelList() {
    auto list = InfoList::New();
    auto copy = [&](const ferrox::Ref<Services::LobbyInfoList>& from) {
        // A list the lobby does not have yet is null and gives an empty result.
        for (std::int32_t i = 0; from && i < from->Count(); ++i)
            list->Add(from->get_Item(i));
    };
    switch (_thisFolder->get_value()) {
    case Folder::ActiveOperations:
        copy(Lobby().get_activeInfos());
        break;
    case Folder::CreateOperation:
        list = GetInfusionInfoForCreation();
        break;
    case Folder::JoinOperation:
        copy(Lobby().get_joinInfoList());
        break;
    default:
        ferrox::Throw<System::NotImplementedException>("Unknown state");
    }
    return list;
}

// The folder, not the entry, decides which factory is used. An incomplete entry or a missing
// factory gives null, which DestroyItem accepts.
ferrox::Ref<IBossBaseItemViewModel> BossScreenViewModel::CreateViewModel(InfoRef entry) {
    if (!entry || !entry->state || !entry->state->eventRef)
        return nullptr;
    switch (_thisFolder->get_value()) {
    case Folder::ActiveOperations:
        if (_bossViewModelFactory && _modelFactory)
            return ferrox::Ref<IBossBaseItemViewModel>(
                _bossViewModelFactory->Invoke(_modelFactory->Invoke(entry)).Get());
        break;
    case Folder::CreateOperation:
        // A prototype needs just the boss reference; the other two folders first turn the entry
        // into a digest.
        if (_protoViewModelFactory)
            return ferrox::Ref<IBossBaseItemViewModel>(
                _protoViewModelFactory->Invoke(entry->state->eventRef).Get());
        break;
    case Folder::JoinOperation:
        if (_joinViewModelFactory && _modelFactory)
            return ferrox::Ref<IBossBaseItemViewModel>(
                _joinViewModelFactory->Invoke(_modelFactory->Invoke(entry)).Get());
        break;
    default:
        break;
    }
    return nullptr;
}

// A broken entry does not even equal itself, and the check keeps null pointers away from Equals.
bool BossScreenViewModel::SameEntry(InfoRef a, InfoRef b) {
    const auto valid = [](const InfoRef& e) { return e && e->state && e->state->eventRef; };
    return valid(a) && valid(b) && SI::InfusionInfo::Equals(a.Get(), b.Get());
}

void BossScreenViewModel::DestroyItem(ferrox::Ref<IBossBaseItemViewModel> item) {
    if (item)
        item->Destroy();
}

ferrox::Ref<BossScreenItemCollection> BossScreenViewModel::items() {
    using Collection = BossScreenItemCollection;
    const ScreenModelRef self(this);
    return CacheCollection<InfoRef, ferrox::Ref<IBossBaseItemViewModel>>(
        Collection::Query::Create<&BossScreenViewModel::GetBossModelList>(self),
        Collection::Comparer::Static(&BossScreenViewModel::SameEntry),
        Collection::Factory::Create<&BossScreenViewModel::CreateViewModel>(self),
        Collection::Remover::Static(&BossScreenViewModel::DestroyItem));
}

// The folder is tested first, so no list is built for the other two folders.
bool BossScreenViewModel::ReadActiveAndEmpty() {
    return _thisFolder->get_value() == Folder::ActiveOperations && GetBossModelList()->Count() == 0;
}

Readable<bool> BossScreenViewModel::isActiveFolderActiveAndEmpty() {
    return Cache<bool>(
        System::Func<bool>::Create<&BossScreenViewModel::ReadActiveAndEmpty>(ScreenModelRef(this)));
}

Readable<bool> BossScreenViewModel::helpButtonVisible() {
    return isActiveFolderActiveAndEmpty();
}

void BossScreenViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

void BossScreenViewModel::OnFolderChanged() {
    const ScreenModelRef keep(this);
    const Folder now = _thisFolder->get_value();
    // Comparing with the previous folder limits the request to entering: active to join asks the
    // lobby, join to join does not.
    if (now == Folder::JoinOperation && _prevFolder != Folder::JoinOperation)
        Lobby().RequestJoinInfusions();
    _prevFolder = now;
    SignalStuffThatChanged();
}

// Runs for any finished request, and a null active list counts as empty. With no active boss, a
// player on the active folder is moved to creation, while one already on the join folder stays
// there.
void BossScreenViewModel::OnRequestFinished() {
    const ScreenModelRef keep(this);
    auto active = Lobby().get_activeInfos();
    if ((!active || active->Count() == 0) && _thisFolder->get_value() == Folder::ActiveOperations)
        _thisFolder->set_value(Folder::CreateOperation);
    SignalStuffThatChanged();
}

void BossScreenViewModel::OnDestroyed() {
    const ScreenModelRef keep(this);
    // The delegates are built anew, so removal depends on the same target and method as in New. A
    // subscription added there needs its counterpart here.
    _info->remove_OnSomeStateChanged(System::Action<>::Create<&BossScreenViewModel::Changed>(keep));
    _thisFolder->remove_onValueChanged(
        System::Action<>::Create<&BossScreenViewModel::OnFolderChanged>(keep));
    Lobby().remove_OnRequestFinished(
        System::Action<>::Create<&BossScreenViewModel::OnRequestFinished>(keep));
    IBossScreenViewModel::OnDestroyed();
}

void RegisterBossScreenViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<BossScreenFolder>(image, kBossNamespace);
    ferrox::RegisterClass<IBossScreenViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossScreenViewModel>(image, kBossNamespace);
    // The explicit name places the delegate inside BossScreenRegistration; the other types are
    // registered without one.
    ferrox::RegisterClass<BossScreenViewModelFactory>(
        image, kBossNamespace, "BossScreenRegistration/BossScreenViewModelFactory");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
