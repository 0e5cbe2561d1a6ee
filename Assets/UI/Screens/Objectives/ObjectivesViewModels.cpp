/*
 * Backs the objectives list, its rows and the completion popup, and registers the delegates that
 * connect them. The list reads objectives from the play rules, sorts them and makes rows through a
 * factory; a row reads its state from the same rules and sends its claim through the orders. List
 * and rows subscribe to the rules' state change in New and must unsubscribe in OnDestroyed. After
 * a claim the row invokes ShowObjectiveComplete, which dispatches an event carrying the name, the
 * gold and a callback, and the popup's view model is later built from those values.
 */
#include "UI/Screens/Objectives/ObjectivesViewModels.h"

#include "UI/Screens/Objectives/ObjectivesRegistration.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;

// Turns null into an empty string, so the text readers return a string object in either case.
ferrox::StringRef ObjectiveText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// The list and the rows take the rules as a plain object but need the concrete PlayRules. Null and
// an object of another type both fail the cast and raise the same exception, which names
// "playInfo" whatever the caller's parameter is called.
PlayRulesRef ObjectiveRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    return PlayRulesRef(rules);
}
} // namespace

// Sorts its own copy and returns it, leaving the caller's vector as it was unless it was moved in.
// With "a" claimed, "b" unfinished, and "c" and "d" complete but unclaimed, the result is c, d, b,
// a.
std::vector<Pve::ObjectiveRefRef> SortObjectives(M::Rules::PlayRules& rules,
                                                 std::vector<Pve::ObjectiveRefRef> objectives) {
    std::stable_sort(objectives.begin(), objectives.end(),
                     [&rules](const Pve::ObjectiveRefRef& a, const Pve::ObjectiveRefRef& b) {
                         // The rules are asked again on each comparison. Their answers must not
                         // change until the sort ends, or the comparisons contradict each other.
                         const bool claimedA = rules.IsObjectiveRewardClaimed(a.Get());
                         const bool claimedB = rules.IsObjectiveRewardClaimed(b.Get());
                         // Completion counts only while neither reward is claimed; two claimed
                         // objectives go straight to the id.
                         if (!claimedA && !claimedB) {
                             const bool doneA = rules.IsObjectiveComplete(a.Get());
                             const bool doneB = rules.IsObjectiveComplete(b.Get());
                             if (doneA != doneB)
                                 return doneA;
                         } else if (claimedA != claimedB) {
                             // Exactly one is claimed here. If it is b, then a is unclaimed and
                             // goes first.
                             return claimedB;
                         }
                         // Reached when both are claimed, both are complete or both are
                         // unfinished. Equal ids keep their incoming order because the sort is
                         // stable.
                         return ferrox::corlib::DefaultCompare(a->id, b->id) < 0;
                     });
    return objectives;
}

// ---- a row

FERROX_DESCRIBE(IObjectivesItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ObjectivesItemViewModel) {
    VORN_OBJECTIVESITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClaim);
}
// Defined here, where PlayRules is a complete type; the header only forward-declares it while the
// fields hold a Ref to it.
ObjectivesItemViewModel::ObjectivesItemViewModel() = default;
ObjectivesItemViewModel::~ObjectivesItemViewModel() = default;

// The arguments are checked before the row is created, so a rejected one leaves no subscription
// behind. showComplete may be null, and the claim then shows no popup.
ferrox::Ref<ObjectivesItemViewModel>
ObjectivesItemViewModel::New(ferrox::Ref<System::Object> playInfo,
                             ferrox::Ref<System::Object> orders, Pve::ObjectiveRefRef objective,
                             ferrox::Ref<ShowObjectiveComplete> showComplete) {
    PlayRulesRef rules = ObjectiveRules(playInfo);
    // The orders are stored as a plain object and cast by reference in ClickClaim. Checking the
    // type here is what lets that cast succeed.
    if (!dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!objective)
        ferrox::corlib::ThrowArgumentNull("objective");
    auto vm = ferrox::New<ObjectivesItemViewModel>();
    vm->_playInfo = rules;
    vm->_orders = std::move(orders);
    vm->_objectiveRef = std::move(objective);
    vm->_showComplete = std::move(showComplete);
    // Subscribes last, once the fields are filled, so a state change cannot reach a half-built
    // row. The delegate is bound to the interface type, and OnDestroyed has to build it the same
    // way.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&IObjectivesItemViewModel::HandleStateChanged>(
            ferrox::Ref<IObjectivesItemViewModel>(vm.Get())));
    return vm;
}
// Removes the subscription with a newly made delegate, which must name the same method and target
// as the one added in New. The local Ref keeps the row alive until the base call returns, even if
// the subscription held the last other reference.
void ObjectivesItemViewModel::OnDestroyed() {
    ferrox::Ref<ObjectivesItemViewModel> keep(this);
    _playInfo->remove_OnSomeStateChanged(
        System::Action<>::Create<&IObjectivesItemViewModel::HandleStateChanged>(
            ferrox::Ref<IObjectivesItemViewModel>(this)));
    IObjectivesItemViewModel::OnDestroyed();
}
bool ObjectivesItemViewModel::ReadIsClaimed() {
    return _playInfo->IsObjectiveRewardClaimed(_objectiveRef.Get());
}
bool ObjectivesItemViewModel::ReadIsCompleted() {
    return _playInfo->IsObjectiveComplete(_objectiveRef.Get());
}
// Comes from the objective's reference data, not from the rules, so a state change does not alter
// it.
std::int32_t ObjectivesItemViewModel::ReadHcReward() {
    return _objectiveRef->hcReward;
}
ferrox::StringRef ObjectivesItemViewModel::ReadName() {
    return ObjectiveText(_objectiveRef->get_name());
}
ferrox::StringRef ObjectivesItemViewModel::ReadDescription() {
    return ObjectiveText(_objectiveRef->get_description());
}
ferrox::StringRef ObjectivesItemViewModel::ReadId() {
    return ObjectiveText(_objectiveRef->id);
}
float ObjectivesItemViewModel::ReadProgressValue() {
    return _playInfo->GetObjectiveProgress(_objectiveRef.Get());
}

// Defines a getter that wraps the reader in a Func bound to this object and passes it to Cache.
// Type_ must be the reader's return type, and the reader must take no arguments. A value that
// depends on game state belongs in the reader, where it can be read again.
#define VORN_OBJECTIVE_CACHED(Class_, Type_, Getter_, Reader_)                                     \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, bool, isClaimed, ReadIsClaimed)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, bool, isCompleted, ReadIsCompleted)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, std::int32_t, hcReward, ReadHcReward)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, ferrox::StringRef, name, ReadName)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, ferrox::StringRef, description, ReadDescription)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, ferrox::StringRef, id, ReadId)
VORN_OBJECTIVE_CACHED(ObjectivesItemViewModel, float, progressValue, ReadProgressValue)

void ObjectivesItemViewModel::ClickClaim() {
    // Holds the row while outside code runs: the order, the popup action and the tutorial callback
    // could each release the last other reference.
    ferrox::Ref<ObjectivesItemViewModel> keep(this);
    // Asks the rules directly and not the cached getters, so the decision rests on the current
    // state. A complete, unclaimed objective passes; an unfinished or already claimed one returns
    // with no order, popup or tutorial callback.
    if (!ReadIsCompleted() || ReadIsClaimed())
        return;
    dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders&>(*_orders).ClaimObjectiveReward(
        _objectiveRef->id);
    // The claim's local execution raises no state change: the row re-reads its own look.
    SignalStuffThatChanged();
    // The row's reward becomes the popup's gold, so an hcReward of 10 is shown as gold 10. The
    // close action passed here does nothing, which leaves only the popup state's own exit to run
    // on closing.
    if (_showComplete)
        _showComplete->Invoke(name()->get_value(), ReadHcReward(), System::Action<>::Static([] {}));
    // Reports the press to the tutorial only after the claim has been sent and the popup
    // requested. No matching entry, or an entry without a callback, is skipped.
    if (auto pressed = _playInfo->GetExclusions()->Get<Ex::UI_OnElementPressed>(
            [](const Ex::UI_OnElementPressed& e) {
                return e.element == UIElement::ClaimObjectiveRewardButton;
            }))
        if (pressed->onPressed)
            pressed->onPressed->Invoke(UIElement::ClaimObjectiveRewardButton);
}

// ---- the list

FERROX_DESCRIBE(ObjectivesViewModel) {
    VORN_OBJECTIVESVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
}
ObjectivesViewModel::ObjectivesViewModel() = default;
ObjectivesViewModel::~ObjectivesViewModel() = default;

// The rules and the row factory are required and are checked before anything is created. A null
// close action is accepted, and ClickClose then does nothing.
ferrox::Ref<ObjectivesViewModel>
ObjectivesViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Action<>> close,
                         ferrox::Ref<ObjectivesItemViewModelFactory> itemViewModelFactory) {
    PlayRulesRef rules = ObjectiveRules(info);
    if (!itemViewModelFactory)
        ferrox::corlib::ThrowArgumentNull("itemViewModelFactory");
    auto vm = ferrox::New<ObjectivesViewModel>();
    vm->_info = rules;
    vm->_onClickClose = std::move(close);
    vm->_itemViewModelFactory = std::move(itemViewModelFactory);
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&ObjectivesViewModel::HandleStateChanged>(vm));
    // Announces the screen as the last step, so a tutorial callback that changes game state finds
    // the list already filled in and subscribed. It happens once for each view model made, not
    // each time the view is refreshed.
    if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::Objectives; }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::Objectives);
    return vm;
}
// Follows the same pattern as the row: unsubscribe first, then the base teardown, with a local Ref
// holding the object throughout.
void ObjectivesViewModel::OnDestroyed() {
    ferrox::Ref<ObjectivesViewModel> keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&ObjectivesViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}
// Serves as the query behind items() and builds a newly sorted list on each call. An objective
// claimed since the last call therefore moves behind the unclaimed ones.
ferrox::Ref<System::Collections::Generic::List<Pve::ObjectiveRefRef>>
ObjectivesViewModel::ReadItems() {
    auto list = System::Collections::Generic::List<Pve::ObjectiveRefRef>::New();
    for (auto& objective : SortObjectives(*_info, _info->GetCurrentAndCompletedObjectives()))
        list->Add(objective);
    return list;
}
ferrox::Ref<IObjectivesItemViewModel> ObjectivesViewModel::MakeItem(Pve::ObjectiveRefRef o) {
    return _itemViewModelFactory->Invoke(std::move(o));
}
// Gives the collection its four parts: a query for the objectives, a comparer, a factory for rows
// and a remover for rows no longer needed.
ferrox::Ref<ObjectivesItemCollection> ObjectivesViewModel::items() {
    using VMRef = ferrox::Ref<ObjectivesViewModel>;
    // Objectives are compared by identity, not by id or progress, so a change in completion or
    // claim does not make an objective count as a different one.
    return CacheCollection<Pve::ObjectiveRefRef, ferrox::Ref<IObjectivesItemViewModel>>(
        ObjectivesItemCollection::Query::Create<&ObjectivesViewModel::ReadItems>(VMRef(this)),
        ObjectivesItemCollection::Comparer::Static(
            [](Pve::ObjectiveRefRef a, Pve::ObjectiveRefRef b) { return a.Get() == b.Get(); }),
        ObjectivesItemCollection::Factory::Create<&ObjectivesViewModel::MakeItem>(VMRef(this)),
        ObjectivesItemCollection::Remover::Static([](ferrox::Ref<IObjectivesItemViewModel> row) {
            // A row that leaves the list has to be destroyed, because its subscription to the
            // rules is only dropped in OnDestroyed.
            if (row)
                row->Destroy();
        }));
}
// A fixed texture name that does not depend on game state.
ferrox::StringRef ObjectivesViewModel::ReadBackground() {
    return ferrox::NewString("opulent_hotel");
}
// The content's portrait of the agency's handler.
ferrox::StringRef ObjectivesViewModel::ReadPerson() {
    return ferrox::NewString("sorvane");
}
VORN_OBJECTIVE_CACHED(ObjectivesViewModel, ferrox::StringRef, backgroundTexture, ReadBackground)
VORN_OBJECTIVE_CACHED(ObjectivesViewModel, ferrox::StringRef, personIcon, ReadPerson)
void ObjectivesViewModel::ClickClose() {
    if (_onClickClose)
        _onClickClose->Invoke();
}

// ---- the completion popup

FERROX_DESCRIBE(IObjectiveCompleteViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ObjectiveCompleteViewModel) {
    VORN_OBJECTIVECOMPLETEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
ObjectiveCompleteViewModel::ObjectiveCompleteViewModel() = default;
ObjectiveCompleteViewModel::~ObjectiveCompleteViewModel() = default;

// Unlike the other two view models, this one rejects nothing: a null name reads as empty, a null
// close action is skipped, and the rules are optional.
ferrox::Ref<ObjectiveCompleteViewModel>
ObjectiveCompleteViewModel::New(ferrox::StringRef objectiveName, std::int32_t gold,
                                ferrox::Ref<System::Action<>> onClose,
                                ferrox::Ref<System::Object> exclusions) {
    auto vm = ferrox::New<ObjectiveCompleteViewModel>();
    vm->_objectiveName = std::move(objectiveName);
    vm->_gold = gold;
    vm->_onClose = std::move(onClose);
    // Null, or an object that is not PlayRules, is stored as null, which turns off the tutorial
    // callback in Close.
    vm->_exclusions = PlayRulesRef(dynamic_cast<M::Rules::PlayRules*>(exclusions.Get()));
    return vm;
}
ferrox::StringRef ObjectiveCompleteViewModel::ReadName() {
    return ObjectiveText(_objectiveName);
}
VORN_OBJECTIVE_CACHED(ObjectiveCompleteViewModel, ferrox::StringRef, objectiveName, ReadName)
VORN_OBJECTIVE_CACHED(ObjectiveCompleteViewModel, std::int32_t, gold, ReadGold)
#undef VORN_OBJECTIVE_CACHED

void ObjectiveCompleteViewModel::Close() {
    if (_closed)
        return;
    // Set before any callback runs, so a callback that calls Close again returns at once and
    // neither notice is sent twice.
    _closed = true;
    // The tutorial hears of the closing before onClose runs, since onClose is what takes the
    // machine out of the popup state.
    if (_exclusions)
        if (auto destroyed = _exclusions->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
                [](const Ex::UI_OnScreenDestroyed& e) {
                    return e.screen == UIScreen::ObjectiveComplete;
                }))
            if (destroyed->onDestroyed)
                destroyed->onDestroyed->Invoke(UIScreen::ObjectiveComplete);
    // The local Ref keeps the action alive while it runs, even if running it releases this view
    // model.
    if (ferrox::Ref<System::Action<>> onClose = _onClose)
        onClose->Invoke();
}

VORN_DESCRIBE_SHELL_DELEGATE(ObjectivesItemViewModelFactory)

FERROX_DESCRIBE(ObjectivesDialogRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Supplies the links between a claim and the popup. The row factory resolves ShowObjectiveComplete
// for each row, its event moves the popup machine out of idle, and the exit event moves it back.
void ObjectivesDialogRegistration::Register(DI::Container* container) {
    using CRef = ferrox::Ref<DI::Container>;
    container->Register<ShowObjectiveComplete>([](CRef c) {
        return ShowObjectiveComplete::Bind(c, [](DI::Container* c, ferrox::StringRef name,
                                                 std::int32_t gold, Pve::CloseAction onClose) {
            // The event is the only carrier of these values; PopupState reads all three back when
            // it makes the view model.
            auto evt = ferrox::New<EvtShowObjectiveComplete>();
            evt->objectiveName = std::move(name);
            evt->gold = gold;
            evt->onClose = std::move(onClose);
            Common::Dispatch(CRef(c), evt);
        });
    });
    container->Register<ExitFromObjectiveComplete>([](CRef c) {
        return ExitFromObjectiveComplete::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromObjectiveComplete>());
        });
    });
    container->Register<ObjectivesItemViewModelFactory>([](CRef c) {
        return ObjectivesItemViewModelFactory::Bind(
            c,
            [](DI::Container* c,
               Pve::ObjectiveRefRef objective) -> ferrox::Ref<IObjectivesItemViewModel> {
                // The rules and orders are resolved each time a row is made. New throws if either
                // turns out to be of the wrong type.
                return ObjectivesItemViewModel::New(
                    c->Resolve<M::Rules::IPlayInfo>(),
                    c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(), std::move(objective),
                    c->Resolve<ShowObjectiveComplete>());
            });
    });
}

// Registers the views and the registration classes as well as the types here. Each abstract view
// model comes before the class derived from it, and that order should be kept when adding more.
void RegisterObjectivesClasses(ferrox::Image& image) {
    RegisterObjectivesViewClasses(image);
    RegisterObjectivesRegistrationClasses(image);
    ferrox::RegisterClass<ObjectivesDialogRegistration>(image, kObjectivesNamespace);
    ferrox::RegisterClass<IObjectivesItemViewModel>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectivesItemViewModel>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectivesViewModel>(image, kObjectivesNamespace);
    ferrox::RegisterClass<IObjectiveCompleteViewModel>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectiveCompleteViewModel>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectivesItemViewModelFactory>(image, kObjectivesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
