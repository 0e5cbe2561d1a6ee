// The agent picker: a stacked dialog listing the agents its caller's query returns; the player
// marks one (only one is ever marked) and Assign hands it back, after the picker's own close
// action ran. Any change of the player's state runs the query again; an entry whose agent (by
// passport) is still offered keeps its view model. The picker's state also tracks whether a
// dossier opened from it is showing.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker {

// Serves as the container key for the dialog's object, as the name given to Instantiate and as the
// name in the missing-component error, so all of them change together.
inline constexpr const char* kAgentPickerPrefab = "AgentPicker";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using OperatingState = Tarnwick::Game::Model::Rules::AgentOperatingState;

// Declared ahead because the handler type names the interface, and the interface's own methods
// take that handler type.
class IAgentViewModel;
using AgentSelectedHandler = System::Action<ferrox::Ref<IAgentViewModel>>;

// One entry as the picker and its view see it. The picker handles entries only through this
// interface, so the factory is free to return another implementation. Values to display are
// readables that a view can bind to, while actions are plain methods that a button can call.
class IAgentViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentViewModel() = default;
    // Whoever adds a handler has to remove an equal one before letting go of the entry, as the
    // picker does when an entry leaves the list.
    virtual void add_onSelected(ferrox::Ref<AgentSelectedHandler> handler) = 0;
    virtual void remove_onSelected(ferrox::Ref<AgentSelectedHandler> handler) = 0;
    // Null for an entry without an agent. The picker compares this by passport and passes it to
    // the select action.
    virtual AgentStateRef model() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> surname() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<std::int32_t> level() = 0;
    // Depends on the training level as well as on the agent's rarity; 0 means that no maximum
    // applies to that combination.
    virtual Readable<std::int32_t> levelMax() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<ferrox::StringRef> speciality() = 0;
    // Two-way: the picker marks and unmarks entries through it.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> isSelected() = 0;
    virtual Readable<std::int32_t> deploymentIntelCost() = 0;
    virtual Readable<OperatingState> state() = 0;
    // The state as text, named like the enumerator, not a translated string.
    virtual Readable<ferrox::StringRef> status() = 0;
    virtual Readable<bool> hasActivity() = 0;
    virtual Readable<std::int64_t> activityRemained() = 0;
    virtual Readable<std::int32_t> staminaCurrent() = 0;
    virtual Readable<std::int32_t> staminaMax() = 0;
    virtual Readable<bool> hasStaminaTimer() = 0;
    virtual Readable<std::int64_t> staminaFullRemaining() = 0;
    // Raises onSelected with this entry.
    virtual void Select() = 0;
    // Independent of the mark: it neither selects the entry nor raises onSelected.
    virtual void ShowDossier() = 0;
};

// One field list with two uses: the class expands it to declare the members, and the class
// description expands it to record them. A field added here reaches both. Types are written from
// the global namespace, so their meaning does not depend on where the macro is expanded.
#define VORN_AGENTVIEWMODEL_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentStateRef, _agent,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showDossier, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<bool>>, _isSelected,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentSelectedHandler>,       \
      onSelected, ferrox::kFieldPrivate)

// An entry over one agent state, which New sets and no method replaces. Apart from the mark it
// stores no display values: each accessor leads to a Read method that works from the agent when
// called.
class AgentViewModel final : public IAgentViewModel {
    FERROX_CLASS(AgentViewModel, IAgentViewModel)
public:
    VORN_AGENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentViewModel() = default;
    // info: the PlayRules (ArgumentNullException without); agent may be null (then the fixed
    // values of an empty entry); showDossier may be null.
    static ferrox::Ref<AgentViewModel> New(ferrox::Ref<System::Object> info, AgentStateRef agent,
                                           ferrox::Ref<System::Action<>> showDossier);
    void add_onSelected(ferrox::Ref<AgentSelectedHandler> handler) override;
    void remove_onSelected(ferrox::Ref<AgentSelectedHandler> handler) override;
    // Returns the held reference itself, so the picker's choice and this entry can point to the
    // same state object.
    AgentStateRef model() override { return _agent; }
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> surname() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<ferrox::StringRef> speciality() override;
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> isSelected() override;
    Readable<std::int32_t> deploymentIntelCost() override;
    Readable<OperatingState> state() override;
    Readable<ferrox::StringRef> status() override;
    Readable<bool> hasActivity() override;
    Readable<std::int64_t> activityRemained() override;
    Readable<std::int32_t> staminaCurrent() override;
    Readable<std::int32_t> staminaMax() override;
    Readable<bool> hasStaminaTimer() override;
    Readable<std::int64_t> staminaFullRemaining() override;
    void Select() override;
    void ShowDossier() override;

    // The sources behind the readables above. They change nothing in the entry, and most work from
    // the agent directly; ReadLevelMax and ReadStatus go through another readable of the same
    // entry, so they must not be made to depend on each other in a circle.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadSurname();
    ferrox::StringRef ReadIconId();
    std::int32_t ReadLevel();
    std::int32_t ReadLevelMax();
    std::int32_t ReadTrainingLevel();
    ferrox::StringRef ReadSpeciality();
    std::int32_t ReadDeploymentIntelCost();
    OperatingState ReadState();
    ferrox::StringRef ReadStatus();
    // A shared constant, named after its result because it backs more than one value.
    bool ReadFalse();
    // Ticks of a duration: 0, or the largest for an entry without an agent.
    std::int64_t ReadActivityRemained();
    // Separate from ReadZero because the delegate's return type has to match the readable: this
    // one is 64 bits wide, the other 32.
    std::int64_t ReadZeroTicks();
    std::int32_t ReadZero();
};

using AgentItems =
    UIIoC::Common::ViewModels::DelegateCollection<AgentStateRef, ferrox::Ref<IAgentViewModel>>;

// All that the picker view knows of the picker: a list, a flag and two actions. The rules and the
// query stay behind it.
class IAgentPickerViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentPickerViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentPickerViewModel() = default;
    // The collection creates and disposes of its entries itself; users read them by count and
    // index and must not destroy them.
    virtual ferrox::Ref<AgentItems> agents() = 0;
    virtual Readable<bool> canSubmit() = 0;
    // The marked entry's agent to the select action; nothing while none is marked.
    virtual void Submit() = 0;
    // Leaves without reporting an agent; only the close action runs, if there is one.
    virtual void Close() = 0;
};

// Expanded twice like the entry's list. Of these fields only _selectedAgentState changes after New
// has filled them: it holds the current choice and is null while nothing is chosen.
#define VORN_AGENTPICKERVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::QueryAgentsDelegate>,        \
      _queryAgents, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentViewModelFactory>,      \
      _agentFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Action<                                                                  \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentStateRef>>,             \
      _select, ferrox::kFieldPrivate)                                                              \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker::AgentStateRef,                   \
      _selectedAgentState, ferrox::kFieldPrivate)

// Keeps the choice and connects the rules, the query and the entries. Its life is a pair of steps:
// New subscribes to the rules' state changes and OnDestroyed unsubscribes. An instance that is
// dropped without being destroyed stays subscribed and referenced by the rules.
class AgentPickerViewModel final : public IAgentPickerViewModel {
    FERROX_CLASS(AgentPickerViewModel, IAgentPickerViewModel)
public:
    VORN_AGENTPICKERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentPickerViewModel() = default;
    // info: the PlayRules; query and agentFactory required (ArgumentNullException otherwise);
    // select and close may be null. The first agent of the query starts selected.
    static ferrox::Ref<AgentPickerViewModel> New(ferrox::Ref<System::Object> info,
                                                 ferrox::Ref<QueryAgentsDelegate> query,
                                                 ferrox::Ref<AgentViewModelFactory> agentFactory,
                                                 ferrox::Ref<System::Action<AgentStateRef>> select,
                                                 ferrox::Ref<System::Action<>> close);
    ferrox::Ref<AgentItems> agents() override;
    Readable<bool> canSubmit() override;
    void Submit() override;
    void Close() override;

    // Calls the caller's query on each use and returns a list in every case, empty if need be.
    ferrox::Ref<AgentStateList> ReadAgents();
    bool ReadCanSubmit();
    // MakeEntry and RemoveEntry are a pair called by the collection: whatever the first attaches
    // to an entry, the second must detach.
    ferrox::Ref<IAgentViewModel> MakeEntry(AgentStateRef agent);
    void RemoveEntry(ferrox::Ref<IAgentViewModel> entry);
    // The handler attached to each entry. It takes the agent from the entry it is given and
    // ignores null.
    void HandleSelected(ferrox::Ref<IAgentViewModel> entry);
    void Update();

protected:
    void OnDestroyed() override;
};

// The public fields are the widgets the prefab connects. The labels, the button, the frame and the
// selection object are tested before use, so a prefab may leave those out.
#define VORN_AGENTVIEW_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, NameLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SurnameLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, LevelLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, SelectButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, FrameSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, SelectionObject, ferrox::kFieldPublic)                 \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, TierStars, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UISlider>, StaminaSlider, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// Shows one entry at a time. The picker view can give the same row another entry later, so these
// fields hold widgets and the texture factory but nothing that belongs to a particular agent.
class AgentView final : public UIIoC::Common::Views::FerroxBehaviourView<IAgentViewModel> {
    FERROX_CLASS(AgentView, UIIoC::Common::Views::FerroxBehaviourView<IAgentViewModel>)
public:
    VORN_AGENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentView() = default;
    // Call it before a view model is assigned; otherwise the entry is wired without its portrait.
    void Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory);
    // Pressed: the selection object shows and the frame darkens; released: white again.
    void OnPress(bool pressed);
    void ShowName(ferrox::StringRef name);
    void ShowSurname(ferrox::StringRef surname);
    void ShowLevel(std::int32_t level);
    void ShowSelected(bool selected);
    // Receives 0 for an agent without training levels and 1 for an entry without an agent.
    void ShowTrainingLevel(std::int32_t trainingLevel);

protected:
    // Connects the widgets to the current view model and reads from it at once, so a view model
    // must already be assigned.
    void Wire() override;
};

// ItemPrefab and ItemsGrid are required as soon as a row is created; the scroll view, the delayed
// call and both buttons may be missing, and the part that uses them is then skipped.
#define VORN_AGENTPICKERVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIVirtualGrid>, ItemsGrid, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIVirtualScrollView>, ItemsScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, AssignButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// The dialog around the list. It holds no choice of its own: rows come from the view model's
// collection, and the Assign button is enabled and disabled through canSubmit.
class AgentPickerView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentPickerViewModel> {
    FERROX_CLASS(AgentPickerView, UIIoC::Common::Views::FerroxBehaviourView<IAgentPickerViewModel>)
public:
    VORN_AGENTPICKERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentPickerView() = default;
    void Setup(ferrox::Ref<Asset::TextureBindingFactory> textureBindingFactory);
    // Returns a row that has its texture factory but no entry yet; the list binding supplies that
    // afterwards.
    ferrox::Ref<AgentView> CreateItem();
    // Called by the list binding and once more by the delayed call after wiring. It does nothing
    // without a grid.
    void RepositionItems();
    void ResetScroll();
    void EnableAssign(bool enabled);

protected:
    void Wire() override;
};

// The entry's object name: the index with four digits.
std::string EntryName(std::int32_t index);

// The seven registrations of the picker (the dossier navigation, the state factory, the view
// model, appearance and entry factories, the "AgentPicker" object).
namespace AgentPickerRegistrationSteps {
// Adds factories only; nothing is resolved or instantiated until someone asks the container for
// it, so the order of the registrations does not matter to the picker's own parts.
void Register(const ferrox::Ref<DI::Container>& container);
// The picker's state: the startable dialog, then the dossier machine (picking, dossier).
ferrox::Ref<System::Object> BuildState(DI::Container* container,
                                       ferrox::Ref<System::Action<>> onClose);
} // namespace AgentPickerRegistrationSteps

// The entry point through which the container setup reaches the picker. It keeps no state and
// forwards to the steps above, which can therefore also be called with a container directly.
class AgentPickerRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AgentPickerRegistration, System::Object)
public:
    // Registration 4: the picker's view model from (query, select, close).
    using AgentPickerViewModelFactory =
        System::Func<ferrox::Ref<IAgentPickerViewModel>, ferrox::Ref<QueryAgentsDelegate>,
                     ferrox::Ref<System::Action<AgentStateRef>>, ferrox::Ref<System::Action<>>>;
    // Registration 5: the dialog's appearance over the "AgentPicker" object.
    using AgentPickerAppearanceFactory =
        System::Func<ferrox::Ref<System::Object>, ferrox::Ref<IAgentPickerViewModel>>;
    AgentPickerRegistration() = default;
    void Register(DI::Container* container) override;
};

// Makes the picker's classes known to the runtime image and then offers the picker to the
// navigation.
void RegisterAgentPickerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents::AgentPicker
