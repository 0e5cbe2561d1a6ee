// The craft laboratory's views: the screen (three folder toggles, the two counter badges, the
// help button and one virtualised grid that shows the recipe or the component cards of the
// shown folder, rebuilt from the top on every folder change), a recipe card (stats, owned count,
// lock and the crafting countdown, tinted by its state) and a component card (never tappable).
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Craft/CraftLaboratoryViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrollable.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

// Fully qualified from the global namespace, so the field lists below resolve to the same type
// wherever they are expanded. Being a macro, it is also visible outside this namespace.
#define VORN_CRAFT_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The shared formats of the laboratory's and the assembly details' cards.
// 80 % white and 20 % of the rarity's colour, alpha alike.
OndraEngine::Color RarityBackgroundOf(const OndraEngine::Color& rarity);
// "[00f990]{key's text}[-] {value}".
ferrox::StringRef StatText(const char* statKey, std::int32_t value);
// "HH:MM:SS" of whole total hours (more digits from 100 hours on), minutes and seconds.
ferrox::StringRef CraftClock(std::int64_t seconds);
// "IDS_CRAFTING" around the clock.
ferrox::StringRef CountdownText(std::int64_t seconds);
// While crafting: "{owned}[fcc800]>[-]{after}"; else the owned count.
ferrox::StringRef OwnedText(std::int32_t owned, std::int32_t after, bool crafting);
// The widget kit's put-under: parented in place, in the parent's layer.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent);

// One list used twice: the class expands it to declare its members, and the description block in
// the source file expands it to record them. A field added here gets both; one written directly
// into the class would not be recorded. F takes three arguments split at commas, so a type with a
// comma outside parentheses needs an alias first. The constructor sets the five colours, and Setup
// fills the two private references.
#define VORN_CRAFTASSEMBLYVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UISprite>, BackgroundSprite, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, NameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, AttackLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UISprite>, AttackBGSprite, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, DefenceLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, DefenceBGSprite, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, OwnedCaption, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, OwnedCaptionBG, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, LockReasonLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, TimerGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LockGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, UnlockedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, RemainingTimeLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIProgressBar>, TimerBar, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, OwnedLabel, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, NormalNameColor, ferrox::kFieldPublic)                                   \
    F(OndraEngine::Color, LockedNameColor, ferrox::kFieldPublic)                                   \
    F(OndraEngine::Color, NormalBackgroundColor, ferrox::kFieldPublic)                             \
    F(OndraEngine::Color, ReadyForCraftingBackgroundColor, ferrox::kFieldPublic)                   \
    F(OndraEngine::Color, BusyBackgroundColor, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// One recipe in the grid. The card keeps no copy of the recipe's values: they go from the model
// through the bindings straight into the widgets, so what it shows depends on the model now bound.
// The grid can therefore take its model away, hide it and bind it again with another one.
class CraftAssemblyView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ICraftAssemblyViewModel> {
    // The second argument repeats the base class from the line above and has to be changed
    // together with it.
    FERROX_CLASS(CraftAssemblyView,
                 UIIoC::Common::Views::FerroxBehaviourView<ICraftAssemblyViewModel>)
public:
    // The members come out in list order, and C++ initialises them in that order whatever order
    // the constructor writes.
    VORN_CRAFTASSEMBLYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CraftAssemblyView();
    // textureBindingFactory: the shell's TextureBindingFactory; rarityToColor: its RarityToColor.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

protected:
    // Needs a view model that is already set and the services from Setup. The bindings are handed
    // to AddBinding or made by helpers that receive the view, so the card does not store them
    // itself.
    void Wire() override;

public:
    // Changes nothing when the mapper given to Setup is missing or of another type.
    void ShowRarity(Rarity rarity);
    // The amount after delivery matters only while delivering is true; otherwise it may hold any
    // value. The caption depends on the owned count alone.
    void ShowOwned(std::int32_t owned, std::int32_t afterDelivery, bool delivering);
    // Takes both flags together because a group's visibility can depend on the pair. It sets each
    // group on each call, so the result does not depend on the previous state.
    void ShowLook(bool locked, bool delivering);
    // Takes delivering first, the reverse of ShowLook's position for that flag; both parameters
    // are bool, so the compiler does not catch a swap.
    void ShowBackground(bool delivering, bool ready);
};

// Declared and recorded through the same double expansion as the recipe card's list. There are no
// colour fields here, so the class needs no constructor of its own beyond the default one.
#define VORN_CRAFTCOMPONENTVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, NameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, OwnedLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, OwnedGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NotOwnedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

// One component in the grid, with the same life as a recipe card: created by a factory, then given
// and relieved of its model by the grid binding. Its state is simpler, an owned and a not owned
// group that replace each other.
class CraftComponentView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ICraftComponentViewModel> {
    FERROX_CLASS(CraftComponentView,
                 UIIoC::Common::Views::FerroxBehaviourView<ICraftComponentViewModel>)
public:
    // Widgets are public and may stay unassigned; the two services are private and come in through
    // Setup.
    VORN_CRAFTCOMPONENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CraftComponentView() = default;
    // Takes the same two services in the same order as the recipe card. Both parameters have the
    // same plain object type, so exchanging them compiles; the rarity colours would then stay
    // unset, because the cast to the mapper type fails.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

protected:
    // The button's enabled state and its click action are separate bindings, so disabling the
    // button does not detach the action.
    void Wire() override;

public:
    // Shares its painting code with the recipe card, so a rarity looks alike on both kinds of
    // card.
    void ShowRarity(Rarity rarity);
};

// New cards for the laboratory's grid.
VORN_SHELL_DELEGATE(AssemblyViewFactory, ferrox::Ref<CraftAssemblyView>)
VORN_SHELL_DELEGATE(ComponentViewFactory, ferrox::Ref<CraftComponentView>)

#define VORN_CRAFTLABORATORYVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, AvailableRecepiesGroup, ferrox::kFieldPublic)          \
    F(ferrox::Ref<OndraEngine::GameObject>, UnlockedRecepiesGroup, ferrox::kFieldPublic)           \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, AvailableRecepiesLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_CRAFT_LABEL>, UnlockedRecepiesLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIScrollable>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIVirtualGridScroll>, VisiblilityProvider, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIVirtualGrid>, ItemsLayout, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIToggle>, AllSchematicsToggle, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIToggle>, CraftableSchematicsToggle, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIToggle>, ComponentsToggle, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyViewFactory>, _assemblyFactory,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Craft::ComponentViewFactory>, _componentFactory,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _assembliesBinding, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _componentsBinding, ferrox::kFieldPrivate)

class CraftLaboratoryView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ICraftLaboratoryViewModel> {
    // The same rule as for the cards: the base named here must match the one in the class head.
    FERROX_CLASS(CraftLaboratoryView,
                 UIIoC::Common::Views::FerroxBehaviourView<ICraftLaboratoryViewModel>)
public:
    // The card factories under the screen's own names.
    using AssemblyFactory = AssemblyViewFactory;
    using ComponentFactory = ComponentViewFactory;
    // _assembliesBinding and _componentsBinding keep the current list's binding so that
    // RebuildList can remove it; at most one is set once a rebuild has finished.
    // VisiblilityProvider is required for a list to appear, while a missing ItemsLayout only
    // leaves the cards without a parent and layout.
    VORN_CRAFTLABORATORYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CraftLaboratoryView() = default;
    // textureBindingFactory: the shell's TextureBindingFactory (kept for the cards' set-up).
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<AssemblyViewFactory> assemblyFactory,
               ferrox::Ref<ComponentViewFactory> componentFactory);
    // Puts off the scroll reset through Schedule instead of doing it at once, since the content
    // has no final layout at this point.
    void OnEnable();

protected:
    // Sets up the folder binding, the toggles, the help button and the two counters. The list
    // itself is not created here directly but by the folder binding's handler.
    void Wire() override;
    // Must forget the stored list binding before the base class finishes the unwiring.
    void Unwire() override;

public:
    // Can be called again with the same folder: the list is then removed and built afresh, with
    // the scroll back at the start.
    void RebuildList(CraftLaboratoryFolder folder);
    // Used from two places, the delayed call after enabling and the start of each rebuild. Without
    // a ScrollView it does nothing.
    void ResetScroll();
    // Public so that the grid helper outside the class can bind to it as a callback.
    void Reposition();
    // A factory callback for the grid binding, which decides when a card is needed. It returns a
    // card that still lacks a view model.
    ferrox::Ref<CraftAssemblyView> CreateAssemblyCard();
    // Matches CreateAssemblyCard but draws on the component factory, so each kind of list gets its
    // own card type.
    ferrox::Ref<CraftComponentView> CreateComponentCard();
};

// The delegates are registered along with the views, because the laboratory view has fields of
// those types.
void RegisterCraftLaboratoryViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
