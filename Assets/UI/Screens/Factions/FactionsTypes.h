// The factions screen's view-model faces, its navigation events and its delegate types.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

// The managed namespace that the screen's RegisterClass calls pass along; the C++ namespace has no
// influence on it.
inline constexpr const char* kFactionsNamespace = "Vorn.Tarnwick.UIIoC.Game.Factions";

using FactionRef = Tarnwick::Game::Model::Reference::Factions::FactionRef;
using CoreStat = Tarnwick::Game::Model::Enums::CoreStat;
// Shorthand for the reference type that view models hand out and that ReadableBinding accepts, so
// a view can follow the value.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using IndexHolder = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>;

// One faction of the carousel.
class IFactionItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFactionItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionItemViewModel() = default;
    // The model object behind the item; the item itself adds the picture.
    virtual ferrox::Ref<FactionRef> factionRef() = 0;
    // The faction's picture (its icon).
    virtual Readable<ferrox::StringRef> photo() = 0;
};

using FactionItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<FactionRef>,
                                                  ferrox::Ref<IFactionItemViewModel>>;

class IFactionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // Written as a C++ class with pure virtual methods; its describe block in the view's source
    // adds kClassAbstract, so the runtime treats it as abstract too.
    FERROX_CLASS(IFactionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionsViewModel() = default;
    virtual Readable<ferrox::StringRef> handlerName() = 0;
    // The string is a sprite name and not a path or an image: the view passes it straight to
    // set_spriteName. The same holds for factionSmallIcon.
    virtual Readable<ferrox::StringRef> handlerPhoto() = 0;
    virtual ferrox::Ref<FactionItemCollection> factions() = 0;
    // The index of the displayed faction in `factions`.
    virtual ferrox::Ref<IndexHolder> currentFaction() = 0;
    // Decides whether the view shows its handler label for the displayed faction.
    virtual Readable<bool> isHandler() = 0;
    virtual Readable<ferrox::StringRef> factionName() = 0;
    virtual Readable<std::int32_t> factionLoyalty() = 0;
    virtual Readable<ferrox::StringRef> factionSmallIcon() = 0;
    virtual Readable<CoreStat> bonusStat() = 0;
    // Shown in one label together with bonusStatValue, while bonusStat picks which of five objects
    // is visible.
    virtual Readable<ferrox::StringRef> bonusStatName() = 0;
    virtual Readable<std::int32_t> bonusStatValue() = 0;
    virtual Readable<std::int32_t> bonusLoyalty() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    // Switches between two groups of widgets; the countdown label is visible while this is false.
    virtual Readable<bool> canRequestAssistance() = 0;
    // The time left of the running assistance (zero when none runs).
    virtual Readable<System::TimeSpan> cooldownTimer() = 0;
    virtual void RequestAssistance() = 0;
    // Inside this class the method name hides the delegate type ShowRewardsList of the enclosing
    // namespace, so code in a derived class that means the type has to qualify it.
    virtual void ShowRewardsList() = 0;
    // The view passes the position among the grid's children, counted from 0. It may be told the
    // same index more than once, since both the arrows and the per-frame check report a change.
    virtual void SetCurrentFaction(std::int32_t index) = 0;
    virtual void ShowHelp() = 0;
};

// Nested delegate types of FactionsViewModel.
// (faction) → the carousel item of the faction.
VORN_SHELL_DELEGATE(FactionFactory, ferrox::Ref<IFactionItemViewModel>, ferrox::Ref<FactionRef>)
// (faction) → opens its rewards list.
VORN_SHELL_DELEGATE(ShowRewards, void, ferrox::Ref<FactionRef>)
VORN_SHELL_DELEGATE(ShowAssistanceNotification, void)

// The navigation commands of the screen's dialogs: each dispatches its event to "UINavigation".
VORN_SHELL_DELEGATE(ShowAssistanceGranted, void)
VORN_SHELL_DELEGATE(ExitAssistanceGranted, void)
VORN_SHELL_DELEGATE(ShowRewardsList, void, ferrox::Ref<FactionRef>)
VORN_SHELL_DELEGATE(ExitRewardsList, void)

VORN_NAVIGATION_EVENT(EvtShowAssistanceGranted)
VORN_NAVIGATION_EVENT(EvtExitAssistanceGranted)
VORN_NAVIGATION_EVENT(EvtExitRewardsList)

#define VORN_EVTSHOWREWARDSLIST_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, faction,        \
      ferrox::kFieldPublic)
class EvtShowRewardsList final : public System::Object {
    // Written out by hand, unlike the three events above, because it carries a payload: the
    // faction whose rewards are to be shown.
    FERROX_CLASS(EvtShowRewardsList, System::Object)
public:
    VORN_EVTSHOWREWARDSLIST_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowRewardsList() = default;
};

// Covers the delegates and events alone; the two abstract view-model classes are registered with
// the views.
void RegisterFactionsTypeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
