/*
 * Builds the More menu's view models: the menu turns a fixed array of types into MoreItem records,
 * and a collection turns each record into a tile view model through the factory given to New. Both
 * view models subscribe to the play rules' state event in New and unsubscribe in OnDestroyed, so
 * they keep listening until they are destroyed. When the event fires they signal their cached
 * values, which are then read again. Clicks run the other way, from a view through Click or
 * ClickClose into an action supplied by the creator.
 */
#include "UI/Screens/Common/More/MoreViewModels.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::More {

namespace {
using Tarnwick::Game::Model::Rules::PlayRules;
constexpr const char* kMenuMusic = "MenuTheme";
} // namespace

FERROX_DESCRIBE(MoreItem){VORN_MOREITEM_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<MoreItem> MoreItem::New(Type type) {
    ferrox::Ref<MoreItem> item = ferrox::New<MoreItem>();
    item->type = type;
    return item;
}

// Flagged abstract because the readables and Click are pure virtual: only a derived class can be
// instantiated.
FERROX_DESCRIBE(IMoreItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMoreViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
VORN_DESCRIBE_SHELL_DELEGATE(MoreItemViewModelFactory)

// --- a tile

FERROX_DESCRIBE(MoreItemViewModel) {
    // Expands the same field list that the class body declares, so a field added to the macro is
    // recorded here without a further edit.
    VORN_MOREITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
    FERROX_METHOD(builder, ReadType);
    FERROX_METHOD(builder, ReadNotificationsCount);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<MoreItemViewModel>
MoreItemViewModel::New(ferrox::Ref<System::Object> playInfo, MoreItemType type,
                       ferrox::Ref<Services::HelpShiftService> helpShift,
                       ferrox::Ref<System::Action<>> onClick) {
    // The rules arrive as a plain Object. The cast gives null for a null argument and for an
    // object of another class, so both end in the same exception naming playInfo.
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<MoreItemViewModel> vm = ferrox::New<MoreItemViewModel>();
    vm->_playInfo = ferrox::Ref<PlayRules>(rules);
    // OnDestroyed removes this handler by building an equal delegate, so both places must name the
    // same method on the same object.
    vm->_playInfo->add_OnSomeStateChanged(
        System::Action<>::Create<&MoreItemViewModel::HandleStateChanged>(vm));
    vm->_type = type;
    vm->_helpShift = std::move(helpShift);
    vm->_onClick = std::move(onClick);
    return vm;
}

std::int32_t MoreItemViewModel::ReadNotificationsCount() {
    // The type is tested first: with 3 unread messages at the desk, a Help tile still gives 0 even
    // if it holds the service. A customer-care tile without a service gives 0 too.
    if (_type != MoreItemType::CustomerCare || !_helpShift)
        return 0;
    return _helpShift->NotificationsCount();
}

Readable<MoreItemType> MoreItemViewModel::type() {
    return Cache<MoreItemType>(System::Func<MoreItemType>::Create<&MoreItemViewModel::ReadType>(
        ferrox::Ref<MoreItemViewModel>(this)));
}

// The count is fetched when the cache evaluates, not on each get. If the desk goes from 0 to 3,
// readers keep seeing 0 until the rules' state event makes HandleStateChanged signal.
Readable<std::int32_t> MoreItemViewModel::helpshiftNotificationsCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&MoreItemViewModel::ReadNotificationsCount>(
            ferrox::Ref<MoreItemViewModel>(this)));
}

void MoreItemViewModel::Click() {
    // The local reference keeps the tested action and the invoked one the same object, even if the
    // field changes during the call.
    if (ferrox::Ref<System::Action<>> click = _onClick)
        click->Invoke();
}

void MoreItemViewModel::OnDestroyed() {
    // An object made by the default constructor alone has no rules and nothing to unsubscribe
    // from.
    if (_playInfo)
        _playInfo->remove_OnSomeStateChanged(
            System::Action<>::Create<&MoreItemViewModel::HandleStateChanged>(
                ferrox::Ref<MoreItemViewModel>(this)));
    IMoreItemViewModel::OnDestroyed();
}

// --- the menu

FERROX_DESCRIBE(MoreViewModel) {
    VORN_MOREVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, EnableNotifications);
    FERROX_METHOD(builder, QueryItems);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, HandleStateChanged);
}

ferrox::Ref<MoreViewModel>
MoreViewModel::New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> audioManager,
                   ferrox::Ref<System::Action<>> onClose,
                   ferrox::Ref<MoreItemViewModelFactory> itemViewModelFactory,
                   ferrox::Ref<Common::EnableNotifications> enableNotifications) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    // Both required arguments are checked before the view model exists, so a refused call leaves
    // no subscription behind and starts no music.
    if (!itemViewModelFactory)
        ferrox::corlib::ThrowArgumentNull("itemViewModelFactory");
    ferrox::Ref<MoreViewModel> vm = ferrox::New<MoreViewModel>();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_onClose = std::move(onClose);
    vm->_itemViewModelFactory = std::move(itemViewModelFactory);
    vm->_enableNotifications = std::move(enableNotifications);
    vm->_info->add_OnSomeStateChanged(
        System::Action<>::Create<&MoreViewModel::HandleStateChanged>(vm));
    vm->_audioManager = std::move(audioManager);
    // A missing manager, or an object that is not an IAudioManager, casts to null, and the menu
    // then opens without starting music.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString(kMenuMusic));
    return vm;
}

// Makes new MoreItem objects on each call, so identity cannot tell whether a tile is already
// there. That is why the collection is given SameItem, which compares types.
ferrox::Ref<MoreItemList> MoreViewModel::QueryItems() {
    ferrox::Ref<MoreItemList> list = MoreItemList::New();
    for (MoreItemType type : kListed)
        list->Add(MoreItem::New(type));
    return list;
}

// Four callbacks drive the collection: the query lists the records, the comparer tells whether two
// records stand for the same tile, the factory makes a tile and the remover destroys one. As the
// listed types are fixed, a query after a state change gives records equal by type to the earlier
// ones.
ferrox::Ref<MoreItems> MoreViewModel::items() {
    const ferrox::Ref<MoreViewModel> self(this);
    return CacheCollection<ferrox::Ref<MoreItem>, ferrox::Ref<IMoreItemViewModel>>(
        MoreItems::Query::Create<&MoreViewModel::QueryItems>(self),
        MoreItems::Comparer::Static(&MoreViewModel::SameItem),
        MoreItems::Factory::Create<&MoreViewModel::MakeItem>(self),
        MoreItems::Remover::Static(&MoreViewModel::DestroyItem));
}

void MoreViewModel::ClickClose() {
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

void MoreViewModel::EnableNotifications() {
    // Passes true in every case; the menu has no request for switching notifications off.
    if (ferrox::Ref<Common::EnableNotifications> enable = _enableNotifications)
        enable->Invoke(true);
}

void MoreViewModel::OnDestroyed() {
    // Takes off the menu's own subscription only. Each tile removes its own when DestroyItem
    // destroys it.
    if (_info)
        _info->remove_OnSomeStateChanged(
            System::Action<>::Create<&MoreViewModel::HandleStateChanged>(
                ferrox::Ref<MoreViewModel>(this)));
    IMoreViewModel::OnDestroyed();
}

void RegisterMoreViewModelClasses(ferrox::Image& image) {
    // The slash marks a type nested in MoreItem, which the C++ alias MoreItem::Type mirrors.
    ferrox::RegisterEnum<MoreItemType>(image, kMoreNamespace, "MoreItem/Type");
    ferrox::RegisterClass<MoreItem>(image, kMoreNamespace);
    ferrox::RegisterClass<IMoreItemViewModel>(image, kMoreNamespace);
    ferrox::RegisterClass<IMoreViewModel>(image, kMoreNamespace);
    ferrox::RegisterClass<MoreItemViewModelFactory>(image, kMoreNamespace);
    ferrox::RegisterClass<MoreItemViewModel>(image, kMoreNamespace);
    ferrox::RegisterClass<MoreViewModel>(image, kMoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::More
