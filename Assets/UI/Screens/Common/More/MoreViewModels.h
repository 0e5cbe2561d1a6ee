// The More menu's view models: a fixed list of tiles (profile, forums, healing, settings, help,
// customer care, privacy and terms), each running its action when clicked; the customer-care
// tile carries the support desk's unread-message count.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
// Forward declarations are enough here, as these classes appear only inside references and
// parameters. The code that calls into them includes their full headers.
class Image;
}
namespace Vorn::Tarnwick::Services {
class HelpShiftService;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::More {

// Shared by the view models and the views, so that both register under one namespace.
inline constexpr const char* kMoreNamespace = "Vorn.Tarnwick.UIIoC.Game.More";

// MoreItem.Type.
enum class MoreItemType : std::int32_t {
    // The values run from 0 to 10 without a gap, so 11 is the first one that OnClickAction
    // refuses. RateMe, Leaderboards, AccountManagement and GameCenter are missing from kListed:
    // the menu makes no tile for them, although the tile view and OnClickAction still handle them.
    PlayerProfile = 0,
    PlayerHealing = 1,
    RateMe = 2,
    Leaderboards = 3,
    Help = 4,
    Forums = 5,
    CustomerCare = 6,
    AccountManagement = 7,
    GameSettings = 8,
    GameCenter = 9,
    PrivacyTerms = 10
};
FERROX_ENUM(MoreItemType);

// One list, expanded twice: by FERROX_DECLARE_FIELD in the class body and by FERROX_RECORD_FIELD
// in the description. A new field belongs in this list, so that the members and their recorded
// description stay in step.
#define VORN_MOREITEM_FIELDS(F)                                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::More::MoreItemType, type, ferrox::kFieldPublic)

// The record a tile is made from, carrying nothing but the type. Two records of the same type
// count as the same tile.
class MoreItem final : public System::Object {
    FERROX_CLASS(MoreItem, System::Object)
public:
    using Type = MoreItemType;
    VORN_MOREITEM_FIELDS(FERROX_DECLARE_FIELD)
    MoreItem() = default;
    static ferrox::Ref<MoreItem> New(Type type);
};

// A value that a view can bind to and that is evaluated again after its owner signals a change.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// The side of a tile that its view sees. MoreItemView works against this class alone, so it knows
// nothing of the rules, the support service or the action behind the click.
class IMoreItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMoreItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMoreItemViewModel() = default;
    virtual Readable<MoreItemType> type() = 0;
    // A value of 0 means no badge: the view hides its label then.
    virtual Readable<std::int32_t> helpshiftNotificationsCount() = 0;
    virtual void Click() = 0;
};

using MoreItems = UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<MoreItem>,
                                                                ferrox::Ref<IMoreItemViewModel>>;
using MoreItemList = System::Collections::Generic::List<ferrox::Ref<MoreItem>>;

// The side of the menu that its view sees: the collection of tiles, and two requests passed on to
// delegates that the creator supplied.
class IMoreViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMoreViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMoreViewModel() = default;
    // The collection makes and destroys its elements through its own callbacks, so a caller does
    // not destroy a tile it took from here.
    virtual ferrox::Ref<MoreItems> items() = 0;
    virtual void ClickClose() = 0;
    virtual void EnableNotifications() = 0;
};

// (moreItem) → the tile's view model.
VORN_SHELL_DELEGATE(MoreItemViewModelFactory, ferrox::Ref<IMoreItemViewModel>,
                    ferrox::Ref<MoreItem>)

#define VORN_MOREITEMVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::More::MoreItemType, _type, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::HelpShiftService>, _helpShift,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)

class MoreItemViewModel final : public IMoreItemViewModel {
    FERROX_CLASS(MoreItemViewModel, IMoreItemViewModel)
public:
    VORN_MOREITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MoreItemViewModel() = default;
    // playInfo: the play rules (ArgumentNullException without); helpShift and onClick may be
    // null (no badge; a click does nothing). Re-reads its values when the rules' state changes.
    static ferrox::Ref<MoreItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                              MoreItemType type,
                                              ferrox::Ref<Services::HelpShiftService> helpShift,
                                              ferrox::Ref<System::Action<>> onClick);
    Readable<MoreItemType> type() override;
    Readable<std::int32_t> helpshiftNotificationsCount() override;
    void Click() override;

    // The evaluators behind the two readables. type() and helpshiftNotificationsCount() wrap them
    // in delegates, which the cache calls when it needs the value.
    MoreItemType ReadType() { return _type; }
    std::int32_t ReadNotificationsCount();
    // Runs on the rules' state event. Without this signal the badge would stay at the count it
    // read first.
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    // After this the badge keeps its last value: a desk going from 3 to 5 leaves a destroyed tile
    // at 3.
    void OnDestroyed() override;
};

// The audio manager is kept as a plain Object and cast where it is used, so this header needs no
// audio declarations.
#define VORN_MOREVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableNotifications>,                     \
      _enableNotifications, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::More::MoreItemViewModelFactory>,                  \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)

// The menu keeps no tile list in a field. The tiles live in the collection returned by items(),
// which creates them through MakeItem and removes them through DestroyItem.
class MoreViewModel final : public IMoreViewModel {
    FERROX_CLASS(MoreViewModel, IMoreViewModel)
public:
    VORN_MOREVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MoreViewModel() = default;
    // The tiles of the menu, in order.
    static constexpr MoreItemType kListed[] = {
        MoreItemType::PlayerProfile, MoreItemType::Forums, MoreItemType::PlayerHealing,
        MoreItemType::GameSettings,  MoreItemType::Help,   MoreItemType::CustomerCare,
        MoreItemType::PrivacyTerms};

    // playInfo: the play rules, itemViewModelFactory: required (ArgumentNullException);
    // audioManager (an IAudioManager), onClose and enableNotifications may be null. Plays
    // "MenuTheme".
    static ferrox::Ref<MoreViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> audioManager,
        ferrox::Ref<System::Action<>> onClose,
        ferrox::Ref<MoreItemViewModelFactory> itemViewModelFactory,
        ferrox::Ref<Common::EnableNotifications> enableNotifications);

    ferrox::Ref<MoreItems> items() override;
    void ClickClose() override;
    void EnableNotifications() override;

    // The order of kListed becomes the order of the indexes: CustomerCare, sixth in the array, is
    // the tile at index 5.
    ferrox::Ref<MoreItemList> QueryItems();
    // A null matches nothing, not even another null.
    static bool SameItem(ferrox::Ref<MoreItem> a, ferrox::Ref<MoreItem> b) {
        return a && b && a->type == b->type;
    }
    ferrox::Ref<IMoreItemViewModel> MakeItem(ferrox::Ref<MoreItem> item) {
        // The factory needs no test here, because New refuses to build a menu without one.
        return _itemViewModelFactory->Invoke(std::move(item));
    }
    // Destroy takes the tile's handler off the rules. Just letting go of the reference would leave
    // that handler subscribed.
    static void DestroyItem(ferrox::Ref<IMoreItemViewModel> item) {
        if (item)
            item->Destroy();
    }
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterMoreViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::More
