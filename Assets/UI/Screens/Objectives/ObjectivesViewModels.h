// The objectives screen's view models: the list of the player's current and completed
// objectives (ready to claim first, then unfinished, then claimed), each row with its progress
// and reward and the claim that pays it, and the completion popup shown after a claim.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

#include <vector>

namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough for the Refs below. Code that uses the rules' members must
// include the full PlayRules header.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

// Getters return this handle and not the bare value; callers read it through get_value, as
// ClickClaim does with the name.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;

// The list's order: complete and unclaimed first, unfinished next, claimed last; ties by id.
std::vector<Pve::ObjectiveRefRef>
SortObjectives(::Vorn::Tarnwick::Game::Model::Rules::PlayRules& rules,
               std::vector<Pve::ObjectiveRefRef> objectives);

// What a row offers its view, kept apart from the rules and orders behind it. The list and the row
// factory also work with this type and not with the concrete row.
class IObjectivesItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IObjectivesItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IObjectivesItemViewModel() = default;
    virtual Readable<bool> isClaimed() = 0;
    virtual Readable<bool> isCompleted() = 0;
    virtual Readable<std::int32_t> hcReward() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> id() = 0;
    virtual Readable<float> progressValue() = 0;
    virtual void ClickClaim() = 0;
    // Public and declared on the base because the delegates are made from this member's address.
    // Adding and removing the subscription must both name this function on this type.
    void HandleStateChanged() { SignalStuffThatChanged(); }
};

// The row's fields, listed once and expanded twice: inside the class to declare them and in its
// description to record them. A field added here reaches both. Type names are written out in full
// so they resolve wherever the macro is expanded.
#define VORN_OBJECTIVESITEMVIEWMODEL_FIELDS(F)                                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Objectives::PlayRulesRef, _playInfo, ferrox::kFieldPrivate)   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::ObjectiveRefRef, _objectiveRef, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Objectives::ShowObjectiveComplete>,               \
      _showComplete, ferrox::kFieldPrivate)

// Rows are meant to be made through New. The default constructor neither sets the rules nor
// subscribes, and the readers use the rules and the objective without a null check.
class ObjectivesItemViewModel final : public IObjectivesItemViewModel {
    FERROX_CLASS(ObjectivesItemViewModel, IObjectivesItemViewModel)
public:
    VORN_OBJECTIVESITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ObjectivesItemViewModel();
    ~ObjectivesItemViewModel() override;
    static ferrox::Ref<ObjectivesItemViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
        Pve::ObjectiveRefRef objective, ferrox::Ref<ShowObjectiveComplete> showComplete);
    // These getters are generated by a macro in the source file, each one caching the Read method
    // of the matching name.
    Readable<bool> isClaimed() override;
    Readable<bool> isCompleted() override;
    Readable<std::int32_t> hcReward() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> id() override;
    Readable<float> progressValue() override;
    // Only a complete, unclaimed objective claims (the order refuses the others anyway).
    void ClickClaim() override;

    // The Read methods fetch the value on each call. ClickClaim uses them for its checks so that a
    // stale cached value cannot let a claim through.
    bool ReadIsClaimed();
    bool ReadIsCompleted();
    // The same amount is shown on the row and passed to the popup as its gold.
    std::int32_t ReadHcReward();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadId();
    // Passes on the rules' figure as it is, with no clamping or scaling.
    float ReadProgressValue();

protected:
    // Ends the subscription that New began, then runs the base teardown.
    void OnDestroyed() override;
};

using ObjectivesItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<Pve::ObjectiveRefRef,
                                                  ferrox::Ref<IObjectivesItemViewModel>>;

// The list's fields, declared and recorded from this one list in the same way as the row's.
#define VORN_OBJECTIVESVIEWMODEL_FIELDS(F)                                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::Objectives::PlayRulesRef, _info, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Objectives::ObjectivesItemViewModelFactory>,      \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _onClickClose, ferrox::kFieldPrivate)

// Holds no objectives of its own: the collection asks the rules through ReadItems. Like the rows,
// it must be destroyed to stop listening for state changes.
class ObjectivesViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ObjectivesViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_OBJECTIVESVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ObjectivesViewModel();
    ~ObjectivesViewModel() override;
    static ferrox::Ref<ObjectivesViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<ObjectivesItemViewModelFactory> itemViewModelFactory);
    // Rows handed out here are destroyed by the collection's remover, so a holder should not keep
    // using one after its objective leaves the list.
    ferrox::Ref<ObjectivesItemCollection> items();
    Readable<ferrox::StringRef> backgroundTexture();
    Readable<ferrox::StringRef> personIcon();
    void ClickClose();

    // ReadItems and MakeItem are bound into the collection by items(): the first supplies sorted
    // objectives, the second turns one of them into a row.
    ferrox::Ref<System::Collections::Generic::List<Pve::ObjectiveRefRef>> ReadItems();
    ferrox::Ref<IObjectivesItemViewModel> MakeItem(Pve::ObjectiveRefRef objective);
    ferrox::StringRef ReadBackground();
    ferrox::StringRef ReadPerson();
    // Separate from the rows' handler: the list and each row subscribe on their own, so one state
    // change signals them individually.
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// New sets each of these except _closed, which has to start as false for the first Close to take
// effect.
#define VORN_OBJECTIVECOMPLETEVIEWMODEL_FIELDS(F)                                                  \
    F(std::int32_t, _gold, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::StringRef, _objectiveName, ferrox::kFieldPrivate)                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Objectives::PlayRulesRef, _exclusions, ferrox::kFieldPrivate) \
    F(bool, _closed, ferrox::kFieldPrivate)

// The completion popup's face.
class IObjectiveCompleteViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IObjectiveCompleteViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    // Pure interface for the popup's factories. The registration's appearance step still casts
    // down to the concrete class before giving it to the view.
    IObjectiveCompleteViewModel() = default;
    virtual Readable<ferrox::StringRef> objectiveName() = 0;
    virtual Readable<std::int32_t> gold() = 0;
    virtual void Close() = 0;
};

// Closes once: the animation's end, the countdown and a tap may each ask.
class ObjectiveCompleteViewModel final : public IObjectiveCompleteViewModel {
    FERROX_CLASS(ObjectiveCompleteViewModel, IObjectiveCompleteViewModel)
public:
    VORN_OBJECTIVECOMPLETEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ObjectiveCompleteViewModel();
    ~ObjectiveCompleteViewModel() override;
    // exclusions: the play rules whose tutorial exclusions are asked; may be null.
    static ferrox::Ref<ObjectiveCompleteViewModel> New(ferrox::StringRef objectiveName,
                                                       std::int32_t gold,
                                                       ferrox::Ref<System::Action<>> onClose,
                                                       ferrox::Ref<System::Object> exclusions);
    // Cached over ReadName, which gives an empty string when the event carried no name.
    Readable<ferrox::StringRef> objectiveName() override;
    Readable<std::int32_t> gold() override;
    // Tells the tutorial first and invokes the close action second; later calls do neither.
    void Close() override;
    ferrox::StringRef ReadName();
    // The amount is fixed when the popup is made, so nothing here follows later state changes.
    std::int32_t ReadGold() { return _gold; }
};

// The popup's show and exit actions (dispatching their events to "UINavigation") and the rows'
// factory over the container's rules and orders.
class ObjectivesDialogRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ObjectivesDialogRegistration, System::Object)
public:
    ObjectivesDialogRegistration() = default;
    void Register(DI::Container* container) override;
};

// The single entry point for this screen's classes: it also runs the registration of the views and
// of the screen's registration class.
void RegisterObjectivesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
