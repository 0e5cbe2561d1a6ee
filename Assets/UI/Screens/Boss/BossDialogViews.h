// The boss dialogs' views: creation ("BossCreationDialog": the boss, its level, mission and item
// requirements, create or the disabled create), one required item, choose action
// ("BossChooseActionDialog": the power and the one action), settings ("BossSettingsDialog": the
// alliance and public check boxes, greyed where they cannot change), the reward list
// ("BossRewardListDialog") with its entries, and the resulted reward
// ("BossResultedRewardDialog": its ribbon animation, closing itself 4.5 s after it opened).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Boss/BossCreation.h"
#include "UI/Screens/Boss/BossFightDialogs.h"
#include "UI/Screens/Boss/BossResultedReward.h"
#include "UI/Screens/Boss/BossRewardList.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>
#include <string>

namespace ferrox {
// A forward declaration is enough because the registration function below takes the image by
// reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// Short forms for the field lists. They start at the global namespace so that they resolve
// wherever a list is expanded. A type given to F must not contain a comma outside parentheses,
// since the preprocessor would split it into two arguments.
#define VORN_BOSS_DIALOG_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_BOSS_DIALOG_ASSET ::Vorn::Tarnwick::UIIoC::Game::Common::Asset
#define VORN_BOSS_DIALOG_COLORS ::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor
#define VORN_BOSS_DIALOG_DELAY ::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall

// "{current}[FEDA00][sub]/{required}[/sub][-]".
std::string BossPossessionText(std::int32_t current, std::int32_t required);
// The given item's line: upper-case name, " ", "IDS_CROSS", the count.
std::string BossGivenItemText(const ferrox::StringRef& name, std::int32_t count);

// ---- creation

#define VORN_BOSSCREATEREQUIREDITEMVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, name, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, possesion, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, lockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, unlockedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UISprite>, rarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_BOSS_DIALOG_COLORS>, _rarityToColor, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory>, _textureBindingFactory,          \
      ferrox::kFieldPrivate)

// One entry of the creation dialog's requirement list, showing how many of an item are held
// against how many are needed. BossCreationView::CreateItem spawns it and supplies its factory and
// mapper.
class BossCreateRequiredItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossCreateRequiredItemViewModel> {
    // Names the class and its base again for the runtime; the second argument has to stay equal to
    // the base in the class head.
    FERROX_CLASS(BossCreateRequiredItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossCreateRequiredItemViewModel>)
public:
    // Turns the list above into data members. The .cpp expands the same list to describe them, so
    // fields are added to the list and not written here by hand.
    VORN_BOSSCREATEREQUIREDITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossCreateRequiredItemView() = default;
    // Call before the view model is set, as CreateItem does. The mapper may be null, in which case
    // the frame is tinted white.
    void Setup(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory> textures,
               ferrox::Ref<VORN_BOSS_DIALOG_COLORS> rarityToColor);

protected:
    // Expects a view model to be present, because its properties are read without a check.
    void Wire() override;
};

// The public fields are the references to the dialog's widgets and prefab; the private ones at the
// end are filled by Setup.
#define VORN_BOSSCREATIONVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIPanel>, itemsPanel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, createButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, createButtonDisabled, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, nameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, background, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, reqLevel, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, reqMission, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, itemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, missionCompletedGroup, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GameObject>, missionUncompletedGroup, ferrox::kFieldPublic)         \
    F(ferrox::Ref<OndraEngine::GameObject>, levelReachedGroup, ferrox::kFieldPublic)               \
    F(ferrox::Ref<OndraEngine::GameObject>, levelUnreachedGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<VORN_BOSS_DIALOG_DELAY>, delayDelegateCall, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIButton>, helpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::AgentIconBindingFactory>, _iconBindingFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::AgentBackgroundBindingFactory>,                          \
      _backgroundBindingFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory>, _textureBindingFactory,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<VORN_BOSS_DIALOG_COLORS>, _rarityToColor, ferrox::kFieldPrivate)

// The dialog for creating a boss fight. It displays requirements but decides nothing: whether
// creation is locked, the level reached or the mission completed all come from the view model as
// finished values.
class BossCreationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossCreationViewModel> {
    FERROX_CLASS(BossCreationView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossCreationViewModel>)
public:
    VORN_BOSSCREATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossCreationView() = default;
    // Takes the dialog's own portrait and background factories together with the texture factory
    // and mapper meant for its entries. All four should be set before the view model is, since
    // both Wire and CreateItem read them.
    void Setup(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::AgentIconBindingFactory> icons,
               ferrox::Ref<VORN_BOSS_DIALOG_ASSET::AgentBackgroundBindingFactory> backgrounds,
               ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory> textures,
               ferrox::Ref<VORN_BOSS_DIALOG_COLORS> rarityToColor);

protected:
    // Creates the list binding with delegates to CreateItem and Reposition, which is why those two
    // are methods of the view and not local helpers.
    void Wire() override;

public:
    // Creator callback of the list binding. Returns the entry as a plain object because that is
    // the type the binding stores and later hands to the placer and remover.
    ferrox::Ref<System::Object> CreateItem(ferrox::Ref<IBossCreateRequiredItemViewModel> item);
    // Lays the entries out again; used after list changes and once more by the delayed call. Does
    // nothing without a table.
    void Reposition();
    // Belongs after Reposition, because the scroll position depends on the finished layout.
    void ResetScroll();
};

// ---- choose action

#define VORN_BOSSCHOOSEACTIONITEMVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, actionNameText, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, actionDescText, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, performButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, WhiteCurve, ferrox::kFieldPublic)

// One selectable action with name, description and button. Its two curve fields are not played by
// the entry itself: BossChooseActionView reads them when it spawns the entry.
class BossChooseActionItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossChooseActionItemViewModel> {
    FERROX_CLASS(BossChooseActionItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossChooseActionItemViewModel>)
public:
    // The curves are public so that the list view can reach them from its CreateItem.
    VORN_BOSSCHOOSEACTIONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossChooseActionItemView() = default;

protected:
    // Binds the two texts and the button; the button leads straight to the view model's Perform.
    void Wire() override;
};

// ItemAnimationDelay differs from the other fields: it is a running value that CreateItem changes,
// not a fixed reference. Being public and recorded, it sits with the serialized-style fields, and
// the constructor supplies 0.25 as its start.
#define VORN_BOSSCHOOSEACTIONVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIPanel>, itemsPanel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, nextPowerButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, prevPowerButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, powerCount, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, itemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_BOSS_DIALOG_DELAY>, delayDelegateCall, ferrox::kFieldPublic)                \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)

// Lists the possible actions and lets the player step the power up or down. Entries appear one
// after another because each takes the current ItemAnimationDelay and then raises it for the next.
class BossChooseActionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossChooseActionViewModel> {
    FERROX_CLASS(BossChooseActionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossChooseActionViewModel>)
public:
    VORN_BOSSCHOOSEACTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossChooseActionView() : ItemAnimationDelay(0.25f) {}

protected:
    // Needs no Setup beforehand, as this dialog uses neither picture factories nor the colour
    // mapper.
    void Wire() override;

public:
    // Has a side effect beyond spawning: every call moves ItemAnimationDelay on by 0.1, so the
    // order of calls decides the order of the entrances.
    ferrox::Ref<System::Object> CreateItem(ferrox::Ref<IBossChooseActionItemViewModel> item);
    // Also the list binding's relayout callback, so it can run many times while the dialog is
    // open.
    void Reposition();
    // Scheduled once per Wire call, behind Reposition, so it does not pull the player's scroll
    // position back on later list changes.
    void ResetScroll();
};

// ---- settings

#define VORN_BOSSSETTINGSVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIToggle>, allianceButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIToggle>, publicButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, allianceCircleToHide, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, publicCircleToHide, ferrox::kFieldPublic)

// Two sharing options, each with a toggle, a permission and an object to hide. The permission
// comes from the view model separately from the ticked state, so an option can be ticked and yet
// not changeable.
class BossSettingsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossSettingsViewModel> {
    FERROX_CLASS(BossSettingsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossSettingsViewModel>)
public:
    VORN_BOSSSETTINGSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossSettingsView() = default;
    // Greyed (alpha 0.5) and disabled when it cannot be touched; the circle hides when a
    // box that cannot be touched is ticked.
    static void DisableButton(bool canTouch, bool state, const ferrox::Ref<UIToggle>& toggle,
                              const ferrox::Ref<OndraEngine::GameObject>& objToHide);

protected:
    // Binds each toggle to its value and each permission to DisableButton. The latter is static,
    // so the handlers can call it with everything passed as arguments.
    void Wire() override;
};

// ---- reward list

#define VORN_BOSSREWARDITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, nameText, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, offenseLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, defenseLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, rarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, offenseDefenseGroup, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UILabel>, countLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, ownedGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, notOwnedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_BOSS_DIALOG_COLORS>, _rarityToColor, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory>, _textureBindingFactory,          \
      ferrox::kFieldPrivate)

// One possible reward with its icon, rarity, owned count and, for gear, two stat lines. The groups
// are switched by isGear and by the count, independently of each other.
class BossRewardItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossRewardItemViewModel> {
    FERROX_CLASS(BossRewardItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossRewardItemViewModel>)
public:
    VORN_BOSSREWARDITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossRewardItemView() = default;
    // Same contract as for the required item: set before the view model, with a null mapper giving
    // a white frame.
    void Setup(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory> textures,
               ferrox::Ref<VORN_BOSS_DIALOG_COLORS> rarityToColor);

protected:
    // Uses the texture factory immediately for the icon, so Setup has to have run.
    void Wire() override;
};

// The factory and the mapper stand in this list only on behalf of the entries; the dialog's own
// fields are the table, scroll view, buttons and prefab.
#define VORN_BOSSREWARDLISTVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIPanel>, itemsPanel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, itemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_BOSS_DIALOG_DELAY>, delayDelegateCall, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory>, _textureBindingFactory,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<VORN_BOSS_DIALOG_COLORS>, _rarityToColor, ferrox::kFieldPrivate)

// A scrolling list of the rewards a boss can give. Apart from closing, all interaction and display
// lies in its BossRewardItemView entries.
class BossRewardListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossRewardListViewModel> {
    FERROX_CLASS(BossRewardListView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossRewardListViewModel>)
public:
    VORN_BOSSREWARDLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossRewardListView() = default;
    // Must come before entries are created, as entries receive whatever is stored at that moment
    // and are not updated by a later call.
    void Setup(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory> textures,
               ferrox::Ref<VORN_BOSS_DIALOG_COLORS> rarityToColor);

protected:
    // Leaves the rewards' contents to the entries and binds only the collection, the close button
    // and the delayed layout.
    void Wire() override;

public:
    // Spawns the entry under the table's object, passes on factory and mapper, and sets the view
    // model last.
    ferrox::Ref<System::Object> CreateItem(ferrox::Ref<IBossRewardItemViewModel> item);
    // Safe to schedule without a table assigned, since it checks for one.
    void Reposition();
    // Runs from the delayed call only; the list binding itself never asks for it.
    void ResetScroll();
};

// ---- resulted reward

#define VORN_BOSSRESULTEDREWARDITEMVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<VORN_BOSS_DIALOG_LABEL>, nameText, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, countText, ferrox::kFieldPublic)

// A plain name and count pair, with no picture or rarity, so it has no Setup.
// BossResultedRewardView does not spawn it; that view shows its reward in its own labels.
class BossResultedRewardItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossResultedRewardItemViewModel> {
    FERROX_CLASS(BossResultedRewardItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossResultedRewardItemViewModel>)
public:
    VORN_BOSSRESULTEDREWARDITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossResultedRewardItemView() = default;

protected:
    // Name and count have separate labels here, so each gets its own binding, unlike the combined
    // line in BossResultedRewardView.
    void Wire() override;
};

// Each curve field also has to appear in the collecting and rewinding lists in the .cpp and in at
// least one animation phase, otherwise it is never played.
#define VORN_BOSSRESULTEDREWARDVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, NoRewardGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UILabel>, GearNameLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UITexture>, GearIcon, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, RaritySprite, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, RarityBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectRoot, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectPrefab, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesColor>, SorvaneLogoAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonScaleCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, RibbonWhiteCurve, ferrox::kFieldPublic)        \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonAlphaCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesPosition>, RibbonPositionCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesColor>, RibbonLabelAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesScale>, RibbonLabelScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesColor>, GearIconAlphaCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesScale>, LabelsBackgroundScaleCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesPosition>, LabelsBackgroundPositionCurve, ferrox::kFieldPublic) \
    F(ferrox::Ref<UIAnimationCurvesPosition>, OperationLabelPositionCurve, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UIAnimationCurvesPosition>, GearNamePositionCurve, ferrox::kFieldPublic)         \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory>, _textureBindingFactory,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<VORN_BOSS_DIALOG_COLORS>, _rarityToColor, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _animation, ferrox::kFieldPrivate)

// Shows what the fight gave, or a separate group when there was no reward. Closing can come from
// the button, from the end or termination of the animation, or from the 4.5 countdown; all of them
// go through the view model's Close, so whichever comes first decides how long the dialog stays.
class BossResultedRewardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossResultedRewardViewModel> {
    FERROX_CLASS(BossResultedRewardView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossResultedRewardViewModel>)
public:
    VORN_BOSSRESULTEDREWARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossResultedRewardView() : _disappearTime(4.5f) {}
    // The texture factory is read by Wire for the gear icon and the mapper by ShowRarity, so both
    // belong here before the view model is set.
    void Setup(ferrox::Ref<VORN_BOSS_DIALOG_ASSET::TextureBindingFactory> textures,
               ferrox::Ref<VORN_BOSS_DIALOG_COLORS> rarityToColor);
    // Sets delays, assembles the two phases and starts them at once. Elements must have been
    // collected first, which Wire takes care of.
    void BuildAnimation();
    // Only passes the frame time on; keeping the countdown in Tick lets it be driven with any time
    // step.
    void Update();
    // Counts the self-closing time down by the frame's delta time.
    void Tick(float deltaTime);

protected:
    // Beyond binding values it spawns the effect and starts the animation, so running it again
    // would repeat both.
    void Wire() override;

public:
    // Works with unassigned sprites and with no mapper, where both sprites end up white.
    void ShowRarity(BossRarity rarity);
    // Meant for the moment between the phases. Calling it earlier would replace the delays the
    // first phase still needs.
    void SetPhaseTwoDelays();
    // The unnamed parameter is there only to match the handler type of the sequence's events.
    void CloseFromAnimation(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
};

// Takes the image the classes are added to; all of them are registered under the shared boss
// namespace constant.
void RegisterBossDialogViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
