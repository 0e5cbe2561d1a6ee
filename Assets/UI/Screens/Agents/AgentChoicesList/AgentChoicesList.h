// The agent choices list ("AgentChoicesDialog" in the state "AgentChoicesListUIState"): the
// dialog in which the evolve tab's slots are filled. For the main slot it lists every owned agent
// at each training level the player holds a copy of, below its maximum; for a consume slot the
// agents the rules allow to be used up for the evolvee at its level, by reference id. A pick
// closes the dialog first, then reports the pick.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/AgentEvolution.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList {

inline constexpr const char* kAgentChoicesListNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Agents.AgentChoicesList";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using ChoiceAgentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;

// What the list is opened for.
class AgentChoiceMode : public System::Object {
    // The base carries no data. The object's runtime type tells which list is wanted, and the
    // callbacks sit in the derived classes because they take different arguments. A third kind of
    // mode would also need its own handling in HandleSelected, which throws for a type it does not
    // know.
    FERROX_CLASS(AgentChoiceMode, System::Object)
public:
    AgentChoiceMode() = default;
};

// Picking the agent to evolve.
#define VORN_DEFAULTAGENTCHOICEMODE_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveePicked>, onPicked,                 \
      ferrox::kFieldPublic)
// The pick must carry a training level along with the agent, since one agent can be listed at
// several levels. The evolve tab answers it with TakeEvolvee, which copies both into the main slot
// and ignores a null pick.
class DefaultAgentChoiceMode final : public AgentChoiceMode {
    FERROX_CLASS(DefaultAgentChoiceMode, AgentChoiceMode)
public:
    // The field list is a macro that takes a macro: FERROX_DECLARE_FIELD turns it into members
    // here, and FERROX_RECORD_FIELD, run over such a list in FERROX_DESCRIBE, enters the same
    // fields in the class record. Change a field in the list, not beside it, or the two go out of
    // step.
    VORN_DEFAULTAGENTCHOICEMODE_FIELDS(FERROX_DECLARE_FIELD)
    DefaultAgentChoiceMode() = default;
};

// Picking an agent to use up for `evolvee` at `trainingLevel`, other than `excludedAgents`.
#define VORN_CHOOSESPECIFICAGENTSCHOICEMODE_FIELDS(F)                                              \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef, evolvee,            \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::ArrayRef<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef>,   \
      excludedAgents, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::ConsumeePicked>, onPicked,                \
      ferrox::kFieldPublic)
// The callback reports the agent alone, without a level; `trainingLevel` is the evolvee's. The
// evolve tab asks with an array of one entry, the agent in the other consume slot: a pick for slot
// 1 excludes what is in slot 2. That entry is null while the other slot is empty, so code that
// walks `excludedAgents` must accept null entries.
class ChooseSpecificAgentsChoiceMode final : public AgentChoiceMode {
    FERROX_CLASS(ChooseSpecificAgentsChoiceMode, AgentChoiceMode)
public:
    VORN_CHOOSESPECIFICAGENTSCHOICEMODE_FIELDS(FERROX_DECLARE_FIELD)
    ChooseSpecificAgentsChoiceMode() = default;
};

// One row: an agent at a training level.
#define VORN_AGENTCUSTOMSTATE_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef, agent,              \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)
// Agent and level together identify a row; the agent alone does not, as copies held at levels 1
// and 3 make two rows. Rows are objects, so two built for the same agent and level are different
// references, and comparing them takes Same, not reference equality.
class AgentCustomState final : public System::Object {
    FERROX_CLASS(AgentCustomState, System::Object)
public:
    VORN_AGENTCUSTOMSTATE_FIELDS(FERROX_DECLARE_FIELD)
    AgentCustomState() = default;
    static ferrox::Ref<AgentCustomState> New(ChoiceAgentRef agent, std::int32_t level);
    // The same reference entity at the same level.
    static bool Same(ferrox::Ref<AgentCustomState> a, ferrox::Ref<AgentCustomState> b);
};

// The item view is bound to this type and not to the class that reads the play rules, so it can
// show any object that supplies these values.
class IAgentForEvolutionItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentForEvolutionItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentForEvolutionItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> background() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isAvailable() = 0;
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual Readable<ferrox::StringRef> factionIcon() = 0;
    // Takes no argument: the item reports through the callback it was built with, and that
    // callback has to know the row.
    virtual void Select() = 0;
};

using ItemRef = ferrox::Ref<IAgentForEvolutionItemViewModel>;
using RowCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentCustomState>, ItemRef>;

// (agent, training level, on selected): a row's item view model.
VORN_SHELL_DELEGATE(AgentFactory, ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ItemRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef,
                    std::int32_t, ferrox::Ref<System::Action<>>)

class IAgentChoicesListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The list view sees only rows, emptiness and closing. The mode and the handling of a pick
    // stay behind this type, so one view serves both kinds of list.
    FERROX_CLASS(IAgentChoicesListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentChoicesListViewModel() = default;
    virtual ferrox::Ref<RowCollection> agents() = 0;
    virtual Readable<bool> isEmpty() = 0;
    virtual void Close() = 0;
};

// `_playInfo` is the play rules; `_mode` an AgentChoiceMode.
#define VORN_AGENTCHOICESLISTVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::AgentChoiceMode>,       \
      _mode, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::AgentFactory>,          \
      _agentsFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)

// Turns a mode into rows, and a chosen row back into a call of the mode's callback. Both modes use
// the same row type, so the collection and the items work alike for either. `_onClose` belongs to
// the dialog and the pick callback to the mode; because they are separate, a pick can close the
// dialog before the answer is reported.
class AgentChoicesListViewModel final : public IAgentChoicesListViewModel {
    FERROX_CLASS(AgentChoicesListViewModel, IAgentChoicesListViewModel)
public:
    VORN_AGENTCHOICESLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentChoicesListViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<AgentChoicesListViewModel> New(ferrox::Ref<System::Object> info,
                                                      ferrox::Ref<AgentChoiceMode> mode,
                                                      ferrox::Ref<AgentFactory> factory,
                                                      ferrox::Ref<System::Action<>> onClose);
    ferrox::Ref<RowCollection> agents() override;
    Readable<bool> isEmpty() override;
    void Close() override;

    using RowList = System::Collections::Generic::List<ferrox::Ref<AgentCustomState>>;
    ferrox::Ref<RowList> GetAgents();
    // One row for each level held, however many copies there are: with a maximum of 5 and copies
    // at levels 1, 1, 3 and 5, the rows are 1 and 3. Level 5 is left out because it cannot be
    // raised further.
    ferrox::Ref<RowList> GetEvolvees();
    // Needs a ChooseSpecificAgentsChoiceMode, whose evolvee, level and exclusions narrow the
    // candidates; the other mode has none of these.
    ferrox::Ref<RowList> GetConsumees();
    // Reports the row's pick to the mode (InvalidOperationException "Unknown AgentChoiceMode"
    // for a mode of neither kind).
    void HandleSelected(ferrox::Ref<AgentCustomState> row);
    // The last argument of AgentFactory is a callback without parameters, so it cannot say which
    // row was chosen. The row has to be bound into the callback itself for HandleSelected to
    // receive it.
    ItemRef MakeItem(ferrox::Ref<AgentCustomState> row);
    bool ReadEmpty();
    // The signal carries no detail, so whoever listens cannot tell what changed and has to read
    // the values again.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// `_info` is the play rules.
#define VORN_AGENTFOREVOLUTIONITEMVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef, _agent,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onSelected, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)

// Holds the row's identity, the play rules and a callback. It declares no method that changes the
// agent or the level, so a different row needs a different item.
class AgentForEvolutionItemViewModel final : public IAgentForEvolutionItemViewModel {
    FERROX_CLASS(AgentForEvolutionItemViewModel, IAgentForEvolutionItemViewModel)
public:
    VORN_AGENTFOREVOLUTIONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentForEvolutionItemViewModel() = default;
    // AgentFactory takes the same arguments except `info`, so whoever builds that factory has to
    // supply the play rules.
    static ferrox::Ref<AgentForEvolutionItemViewModel>
    New(ferrox::Ref<System::Object> info, ChoiceAgentRef agent, std::int32_t trainingLevel,
        ferrox::Ref<System::Action<>> onSelected);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> background() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isAvailable() override;
    Readable<std::int32_t> ownedCount() override;
    Readable<ferrox::StringRef> factionIcon() override;
    void Select() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadBackground();
    std::int32_t ReadLevel() { return _trainingLevel; }
    Rarity ReadRarity();
    // Constant, because agents that may not be picked are left out of the list and not shown as
    // disabled: a row that exists can be chosen.
    bool ReadAvailable() { return true; }
    std::int32_t ReadOwned();
    ferrox::StringRef ReadFactionIcon();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// Must stay defined after this header. The field list below names it and is expanded again
// wherever the list is used, so an #undef here would break a source file that records the fields.
#define VORN_CHOICES_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_AGENTFOREVOLUTIONITEMVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<VORN_CHOICES_LABEL>, NameLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CHOICES_LABEL>, TrainingLevelLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, AgentBackground, ferrox::kFieldPublic)                               \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, RarityWidgets, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIButton>, ItemButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_CHOICES_LABEL>, OwnedCountLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UISprite>, FactionSprite, ferrox::kFieldPublic)                                  \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, PhotoWidgets, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIWidget>, FrameWidget, ferrox::kFieldPublic)                                    \
    F(OndraEngine::Color, NormalFrameColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, DisabledFrameColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, NormalPhotoColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, DisabledPhotoColor, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundBindingFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// Shows one item view model. The constructor provides the colours and Setup the helper objects.
// Each Show method takes a plain value and may run again when that value changes, so it must set
// its state in full: ShowAvailable(true) has to restore what ShowAvailable(false) changed.
class AgentForEvolutionItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentForEvolutionItemViewModel> {
    FERROX_CLASS(AgentForEvolutionItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentForEvolutionItemViewModel>)
public:
    VORN_AGENTFOREVOLUTIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // Frames blue, photos white; disabled: a white frame, gray photos.
    AgentForEvolutionItemView();
    // The constructor takes no arguments, so the helpers come in here. Call it before the view is
    // bound, since showing the photo, the background and the rarity depends on them.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // OwnedText gives the text form: a count of 3 becomes "IDS_OWNED 3".
    void ShowOwned(std::int32_t count);
    void ShowFaction(ferrox::StringRef sprite);
    void ShowLevel(std::int32_t level);
    void ShowName(ferrox::StringRef name);
    void ShowRarity(Rarity rarity);
    // White is both the normal photo colour and the disabled frame colour, so frame and photos
    // each need their own pair of colours; one shared pair could not express both states.
    void ShowAvailable(bool available);

protected:
    void Wire() override;
};

using ItemViewRef = ferrox::Ref<AgentForEvolutionItemView>;
// A new item view (from the prefab "AgentForEvolutionItemView", set up).
VORN_SHELL_DELEGATE(AgentForEvolutionItemViewFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ItemViewRef)

#define VORN_AGENTCHOICESLISTVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIVirtualGrid>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UICustomScrollView>, ScrollView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIVirtualGridScroll>, VisibilityProvider, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, EmptyIndicator, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::                        \
                      AgentForEvolutionItemViewFactory>,                                           \
      _itemViewFactory, ferrox::kFieldPrivate)

class AgentChoicesListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentChoicesListViewModel> {
    FERROX_CLASS(AgentChoicesListView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentChoicesListViewModel>)
public:
    VORN_AGENTCHOICESLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentChoicesListView() = default;
    // Call before binding: CreateItem has no other source of views. The factory takes no row, so a
    // new item view starts blank and gets its item view model later.
    void Setup(ferrox::Ref<AgentForEvolutionItemViewFactory> itemViewFactory);
    ItemViewRef CreateItem();
    // Has to work in both directions, because rows can appear or vanish while the dialog is open.
    void ShowEmpty(bool empty);
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
    // Counterpart of Wire: a handler that Wire attaches by itself, outside the base class's
    // bindings, has to be detached here or it would outlive the binding.
    void Unwire() override;
};

// "IDS_OWNED", a space and the count.
ferrox::StringRef OwnedText(std::int32_t count);

// The pickers, the exit, the item factories and the state "AgentChoicesListUIState".
class AgentChoicesListRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AgentChoicesListRegistration, System::Object)
public:
    AgentChoicesListRegistration() = default;
    // The factory delegates are distinct types even where their signatures agree. AgentFactory and
    // AgentForEvolutionItemViewModelFactory both take agent, level and callback and return an
    // item, yet one cannot simply be passed where the other is asked for.
    void Register(DI::Container* container) override;
};

void RegisterAgentChoicesListClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList

namespace Vorn::Tarnwick::UIIoC::Game::Agents {
// (agent, training level, on selected): the list's item view models.
VORN_SHELL_DELEGATE(AgentForEvolutionItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ItemRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::ChoiceAgentRef,
                    std::int32_t, ferrox::Ref<System::Action<>>)
// (mode): the list's view model.
VORN_SHELL_DELEGATE(
    AgentChoicesListViewModelFactory,
    ferrox::Ref<
        ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::IAgentChoicesListViewModel>,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::AgentChoiceMode>)
// (view model): the list's dialog appearance, its view set up and bound.
VORN_SHELL_DELEGATE(
    AgentChoicesListAppearanceFactory, ferrox::Ref<System::Object>,
    ferrox::Ref<
        ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentChoicesList::IAgentChoicesListViewModel>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
