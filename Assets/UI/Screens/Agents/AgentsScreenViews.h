// The agents screen's views: the screen ("AgentsScreenView") with its three tab toggles and the
// train badge, the buy and assign tab ("AgentAssignView": the preset pager above the virtual list
// of agent rows), one row ("AgentGroupView": three card places), one card ("AgentItemView"), one
// preset ("TeamPresetItemView": five pre-placed slots and the activate button) and one slot
// ("TeamSlot").
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICenteredTable.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/AgentAssignViewModel.h"
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"
#include "UI/Screens/Agents/AgentsScreenViewModel.h"
#include "UI/Screens/Agents/TeamPresets.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, because the registration function at the end of this header
// takes the image by reference only.
class Image;
}

// A macro and not an alias, so the field lists below can use it wherever they are expanded. The
// leading colons make it name the same type from inside any namespace, and it holds no comma, so
// it stays one macro argument. It is still defined after this header, so an including file sees it
// too.
#define VORN_AGENTS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// ---- one card

#define VORN_AGENTITEMVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, AgentBackgroundImage, ferrox::kFieldPublic)                          \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, RarityWidgets, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, NameLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, LevelLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, TrainingLevelLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, OffenseLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, DefenseLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, PurchasePriceLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, HealingPriceLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ItemButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, Background, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, Stripe, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, InjuredGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, RemainingSecLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, Shade, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, AssignedAsLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UICenteredTable>, StatusTable, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, BuyGroup, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, DossierGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, HealGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemWhiteCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemScaleCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemRotationCurve, ferrox::kFieldPublic)                 \
    F(OndraEngine::Color, NormalBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, LockedBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, NormalStripeColor, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Color, LockedStripeColor, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Color, NormalPhotoColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, LockedPhotoColor, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _agentPhotoBindingFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _agentBackgroundBindingFactory, ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// One card. Its data comes from the bound IAgentItemViewModel, and its Show methods each take
// plain values, so the card's look can be set without a view model. The colours come in pairs, a
// normal and a locked one each for background, stripe and photo.
class AgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<AgentItem::IAgentItemViewModel> {
    // Names the class and its base a second time for the runtime, so a change of base has to be
    // made here as well as in the class head.
    FERROX_CLASS(AgentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<AgentItem::IAgentItemViewModel>)
public:
    // Turns each entry of the list above into a member, so a new field belongs in the list and not
    // here. The list takes F as a parameter so that other macros can walk the same entries, for
    // instance one that records the fields with the runtime; declaration and record then can't
    // drift apart.
    VORN_AGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // Green, yellow, cyan, black, white and grey, as new cards have them.
    AgentItemView();
    // The three parameters match the three private fields of the list in type and order. The
    // constructor takes no arguments, so the card gets these dependencies through this separate
    // call once it exists.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    void OnEnable();
    void RepositionStatus();
    void ShowLocked(bool locked);
    // Locked and injured are two separate flags, but the card holds only two photo colours, normal
    // and locked. The slot view differs: it has an injured photo colour and no locked one.
    void ShowPhotoTint(bool locked, bool injured);
    void ShowRarity(::Vorn::Tarnwick::Game::Model::Enums::Rarity rarity);
    // One AgentAction value stands for the choice, while the card has a game object for each of
    // assign, buy, dossier and heal.
    void ShowAction(AgentItem::AgentAction action);

protected:
    // The base class's hook for attaching the card to its view model. The card overrides no
    // Unwire, so letting go is left to the base class.
    void Wire() override;
};

// "[00FFFF]{0}:[-] {1}": the card's stat line.
ferrox::StringRef CardStatLine(const char* key, std::int32_t value);

// (card place) → a card made under it.
VORN_SHELL_DELEGATE(AgentGroupCardFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentItemView>,
                    ferrox::Ref<OndraEngine::Transform>)

// ---- one row

#define VORN_AGENTGROUPVIEW_FIELDS(F)                                                              \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Transform>>, AgentRoots, ferrox::kFieldPublic)     \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentItemView>>,         \
      _agents, ferrox::kFieldPrivate)

class AgentGroupView final
    : public UIIoC::Common::Views::FerroxBehaviourView<AgentGroup::IAgentGroupViewModel> {
    // One row. It owns an array of cards and an array of places, and the model it is bound to
    // covers the whole row, not a single card.
    FERROX_CLASS(AgentGroupView,
                 UIIoC::Common::Views::FerroxBehaviourView<AgentGroup::IAgentGroupViewModel>)
public:
    using AgentFactory = AgentGroupCardFactory;
    // AgentRoots and _agents run in parallel: Setup makes one card for each place in order, so
    // _agents[1] is the card under AgentRoots[1]. Code that reorders or resizes one array has to
    // do the same to the other.
    VORN_AGENTGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentGroupView() = default;
    // One card per place, in order.
    void Setup(ferrox::Ref<AgentGroupCardFactory> cards);
    // Hands out the row's own array reference and not a copy, so a caller that writes an element
    // changes the row itself. The constructor makes no cards, so call this only after Setup.
    ferrox::ArrayRef<ferrox::Ref<AgentItemView>> agents() { return _agents; }
    void Refill();

protected:
    void Wire() override;
    // The counterpart of Wire. The row and the buy and assign tab override both, while the card,
    // slot, preset and screen override Wire alone. Whatever is added to this row's Wire has to be
    // matched against this method.
    void Unwire() override;
};

// ---- one slot and one preset

#define VORN_TEAMSLOTITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, SlotNameLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, EffectLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, SlotButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, SlotEffectButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, AgentPhoto, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidget>, SlotBackground, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidget>, Frame, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, Shade, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIAnimationCurvesBase>, SlotAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, SlotPositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, InjuredGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, InjuryTimerLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedGroup, ferrox::kFieldPublic)                     \
    F(OndraEngine::Color, NormalPhotoColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, InjuredPhotoColor, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Color, NormalBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, LockedBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, NormalFrameColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, LockedFrameColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, NormalSlotNameColor, ferrox::kFieldPublic)                               \
    F(OndraEngine::Color, LockedSlotNameColor, ferrox::kFieldPublic)                               \
    F(OndraEngine::Color, NormalEffectColor, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Color, LockedEffectColor, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, AgentPhotoType, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

// One slot of a preset. Its colours come in pairs: the photo has a normal and an injured one,
// while background, frame, slot name and effect text have a normal and a locked one.
class TeamSlotItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ITeamSlotItemViewModel> {
    FERROX_CLASS(TeamSlotItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<ITeamSlotItemViewModel>)
public:
    // AgentPhotoType is the one string in the list; the other entries are references to scene
    // parts, colours and the private icon factory that Setup takes.
    VORN_TEAMSLOTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TeamSlotItemView();
    // Takes the same factory type as TeamPresetItemView::Setup. Slots inside a preset are
    // pre-placed, so no slot factory is there to supply it and the preset's Setup is where it
    // comes in.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons);
    // A single State value carries the whole choice, so contradictory combinations can't be passed
    // in, as they could with the separate flags the card takes.
    void ShowState(State state);

protected:
    void Wire() override;
};

// Each entry in these lists must stay exactly three macro arguments: type, name and visibility. A
// template type with a bare comma, such as one over two types, would be split by the preprocessor
// and needs an alias first.
#define VORN_TEAMPRESETITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIButton>, activateButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, inactiveGroup, ferrox::kFieldPublic)                   \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamSlotItemView>>,      \
      slotViews, ferrox::kFieldPublic)

// One preset of the pager. Its create, place, remove and list-changed methods have the same shape
// as the tab's methods for presets, but here the views exist beforehand and outlive the slot
// models bound to them.
class TeamPresetItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ITeamPresetItemViewModel> {
    FERROX_CLASS(TeamPresetItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<ITeamPresetItemViewModel>)
public:
    // slotViews holds the pre-placed slots, so its length limits how many slot models can be shown
    // at once, five in the preset's layout.
    VORN_TEAMPRESETITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TeamPresetItemView() = default;
    // Only the icon factory is needed, since the slots are the only parts of a preset that take
    // one.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons);
    // With the views pre-placed, creating a slot view means picking the one that belongs to the
    // item from slotViews; nothing new is instantiated.
    ferrox::Ref<TeamSlotItemView> CreateTeamSlotView(SlotItemRef item);
    // The slot views are pre-placed: placing and a list change do nothing, removing unbinds.
    void PlaceTeamSlotView(ferrox::Ref<TeamSlotItemView> view, std::int32_t index);
    // The view stays in its place because it belongs to the preset. Destroying it here, as the tab
    // does with a removed preset, would leave a gap that a later slot model could not fill.
    void RemoveTeamSlotView(ferrox::Ref<TeamSlotItemView> view, std::int32_t index);
    // Pre-placed slots keep their positions, so a changed list leaves nothing to lay out. The
    // method exists to complete the set of collection callbacks.
    void TeamSlotsListChanged();

protected:
    void Wire() override;
};

// Takes no arguments, unlike the card factory, which is given the place to build under. A new row
// therefore comes back without a position or a model, and PlaceGroupView gives it its index
// afterwards.
VORN_SHELL_DELEGATE(AgentAssignGroupViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroupView>)
VORN_SHELL_DELEGATE(TeamPresetItemViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemView>)
// A slot view made alone from the "TeamSlot" prefab (the presets' own slots are pre-placed).
VORN_SHELL_DELEGATE(TeamSlotItemViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamSlotItemView>)
// The carousel's preset views, in preset order.
using PresetViewsBinding =
    UIIoC::Common::Views::Bindings::ObservableCollectionBinding<PresetItemRef,
                                                                ferrox::Ref<TeamPresetItemView>>;

// ---- the buy and assign tab

#define VORN_AGENTASSIGNVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIWidget>, RootWidget, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIVirtualGrid>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UICustomScrollView>, ItemsScrollView, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIVirtualGridScroll>, ItemsScrollGrid, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, ActiveTeamIndicator, ferrox::kFieldPublic)             \
    F(ferrox::Ref<OndraEngine::GameObject>, InactiveTeamIndicator, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIGrid>, TeamPresetsGrid, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIScrollView>, TeamPresetsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UICenterOnChild>, TeamPresetsCenterOnChild, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIButton>, NextPresetButton, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, PreviousPresetButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, CancelAssignButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignSlotGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, AssignAgentGroup, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesBase>, ActiveTeamLabelAlphaCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<UIAnimationCurvesBase>, PrevButtonPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesBase>, NextButtonPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesBase>, PrevButtonAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, NextButtonAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, PaginationAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemDividerAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemDividerBrightCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemDividerScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::ArrayRef<ferrox::Ref<UIToggle>>, PaginatorToggles, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignGroupViewFactory>,             \
      _groupFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemViewFactory>,               \
      _teamPresetViewFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _presetViews, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemView>>>,                \
      _teams, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentGroupView>>>,                    \
      _groups, ferrox::kFieldPrivate)                                                              \
    F(ferrox::Ref<System::Object>, _animation, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _enabledAtFrame, ferrox::kFieldPrivate)

// The buy and assign tab runs two sets of child views side by side: rows for the virtual list,
// kept in _groups, and presets for the carousel, kept in _teams. Each set has its own create,
// place and remove methods. The carousel works in both directions: a selection can scroll it, and
// its coming to rest can change the selection.
class AgentAssignView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentAssignViewModel> {
    FERROX_CLASS(AgentAssignView, UIIoC::Common::Views::FerroxBehaviourView<IAgentAssignViewModel>)
public:
    // The row and preset view factories under the view's own names.
    using GroupFactory = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignGroupViewFactory;
    using TeamPresetItemViewFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Agents::TeamPresetItemViewFactory;
    // _presetViews and _animation are held as plain System::Object, so code using them has to cast
    // to the concrete type first. _enabledAtFrame is the frame from which HandleTeamPresetChanged
    // counts its waiting time.
    VORN_AGENTASSIGNVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentAssignView();
    // The host becomes the view's parent.
    void Setup(ferrox::Ref<AgentAssignGroupViewFactory> groups,
               ferrox::Ref<TeamPresetItemViewFactory> presets, ferrox::Ref<UIWidget> host);
    // Takes no item, while CreateTeamPresetView is given one. A row in a virtual list is reused
    // for different contents, so which model it shows is settled apart from its creation.
    ferrox::Ref<AgentGroupView> CreateGroupView();
    // Rows are named "000", "001", ... and presets "00", "01", ... so that sorting by name keeps
    // their order; a removed view is deactivated, detached and destroyed.
    void PlaceGroupView(ferrox::Ref<AgentGroupView> view, std::int32_t index);
    // Detaching comes before destroying so that a layout pass over the parent's children no longer
    // counts the removed row.
    void RemoveGroupView(ferrox::Ref<AgentGroupView> view);
    // The preset factory takes no arguments, so the item passed here can't reach the new view
    // through the factory call and has to be bound to it separately.
    ferrox::Ref<TeamPresetItemView> CreateTeamPresetView(PresetItemRef item);
    // The padding matters because names sort as text: "09" comes before "10", but a bare "9" would
    // come after it. Two digits keep the order up to index 99; "100" would sort between "10" and
    // "11". The rows' three digits hold up to 999 in the same way.
    void PlaceTeamPresetView(ferrox::Ref<TeamPresetItemView> view, std::int32_t index);
    // Unlike a slot view, a preset view is made for its item, so it is destroyed with it and can't
    // be handed out again.
    void RemoveTeamPresetView(ferrox::Ref<TeamPresetItemView> view, std::int32_t index);
    // The slot counterpart does nothing because slots never move. Presets are really added and
    // destroyed, so the pager's layout and marks depend on the list's current length.
    void TeamPresetsListChanged();
    void Reposition();
    // A mode is an object and not an enum value. Its kind is told by its class, as
    // AgentsDossierViewModel does with dynamic_cast for the overview and buy modes, so a new mode
    // class needs handling wherever the modes are told apart.
    void ShowMode(ferrox::Ref<AgentMode> mode);
    // Springs the carousel to the preset view at `index` (nothing without one there).
    void CenterOnSelected(std::int32_t index);
    // Takes the index from the selection instead of the caller. Centring and selecting feed each
    // other: the spring moves the carousel, and when it rests HandleTeamPresetChanged selects the
    // preset shown. That settles only because the preset it lands on is the one already selected.
    void CenterOnSelectedPreset();
    void ResetList();
    // The order comes from the names given in PlaceTeamPresetView, so a preset must be named
    // before the layout runs, or it is sorted by whatever name it had before.
    void LayOutPresets();
    void ResetPresetsScroll();
    // Starts the waiting time for HandleTeamPresetChanged. Enabled at frame 100, the tab ignores a
    // rest reported at frame 101 but accepts one at frame 110. Without the wait, a carousel still
    // settling after being enabled could replace the player's selected preset.
    void OnEnable();
    // The carousel came to rest: the preset it shows becomes the selected one (not within the
    // first two frames after the view was enabled).
    void HandleTeamPresetChanged();
    // The tab's entry: the pager's marks and buttons, the first preset's slots, then the first
    // two rows' cards, each curve from its start pose after its own delay.
    void BuildAnimationIn();
    // Rows made from now on are not animated.
    void BuildAnimationDone();
    // The entry's game-action sequence (null before the first wiring).
    ferrox::Ref<System::Object> AnimationIn() const { return _animation; }

protected:
    // The entry sequence does not exist until this has run once, so a caller of AnimationIn before
    // that gets null and has to allow for it.
    void Wire() override;
    // Has to undo what Wire attached, because the tab can be wired again: the entry sequence is
    // described as null only before the first wiring, not before each one.
    void Unwire() override;
};

// (sub-view model, container widget) → the sub-view made under it; one per tab.
VORN_SHELL_DELEGATE(AgentsScreenSubViewFactory, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef, ferrox::Ref<UIWidget>)
VORN_SHELL_DELEGATE(AgentAssignViewFactory, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef, ferrox::Ref<UIWidget>)
VORN_SHELL_DELEGATE(AgentTrainingViewFactory, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef, ferrox::Ref<UIWidget>)
VORN_SHELL_DELEGATE(AgentEvolutionViewFactory, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::ModeViewModelRef, ferrox::Ref<UIWidget>)

// ---- the screen

#define VORN_AGENTSSCREENVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIWidget>, container, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, _currentSubView, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<UIToggle>, buyToggle, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIToggle>, trainToggle, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIToggle>, evolveToggle, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_AGENTS_LABEL>, trainToggleBagdeLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignViewFactory>,                  \
      _agentListAppearanceFactory, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingViewFactory>,                \
      _agentTrainingViewFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionViewFactory>,               \
      _agentEvolutionViewFactory, ferrox::kFieldPrivate)

class AgentsScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentsScreenViewModel> {
    // The screen shows one tab's sub-view at a time and keeps it as a bare game object. The tab
    // factories return System::Object, so the screen needs no knowledge of the concrete view
    // classes to swap one for another.
    FERROX_CLASS(AgentsScreenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentsScreenViewModel>)
public:
    // The nested names of the tab view factories it is given.
    using AgentAssignViewFactory = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentAssignViewFactory;
    using AgentTrainingViewFactory =
        ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingViewFactory;
    // _currentSubView is the only private entry that changes with the tab; the three private
    // factories are dependencies supplied through Setup.
    VORN_AGENTSSCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentsScreenView() = default;
    // The three factories have the same signature but are distinct delegate types. That lets a
    // container tell them apart by type, and it makes swapped arguments a compile error instead of
    // a tab that opens the wrong view.
    void Setup(ferrox::Ref<AgentAssignViewFactory> assign,
               ferrox::Ref<AgentTrainingViewFactory> training,
               ferrox::Ref<AgentEvolutionViewFactory> evolution);
    // Replaces the shown sub-view by the one of the tab's view model (none when that tab's view
    // is not there; logged).
    void CreateSubView(ModeViewModelRef viewModel);
    // The badge belongs to the train tab, whose label is the only one among the screen's fields.
    void ShowBadge(std::int32_t count);

protected:
    void Wire() override;
};

namespace AgentsScreenViewRegistration {
// The appearance factory, the tabs' and rows' view factories and the prefabs' game objects.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AgentsScreenViewRegistration

// Makes the view classes and delegates above known to the runtime image. It is separate from
// AgentsScreenViewRegistration::Register, which gives the container its factories; a new class
// here needs the first, and one that others ask the container for needs the second as well.
void RegisterAgentsScreenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
