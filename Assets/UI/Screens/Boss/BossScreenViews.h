// The boss screen's views: the screen ("BossScreen": three folder tabs over one table of items,
// the empty-folder text and the help button; the first five items it makes after a reset slide
// in one after another) and its three items: an active boss (time coloured by status, the
// running, reward, failed and collected groups), a joinable boss (normal or locked group) and a
// boss to create (best time, lock and countdown). Creator names are other players' or
// alliances' text: they are shown literally (mark-up escaped).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Boss/BossProtoItem.h"
#include "UI/Screens/Boss/BossRunningItems.h"
#include "UI/Screens/Boss/BossScreenViewModel.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>
#include <string>

namespace ferrox {
// Declared, not included: the header uses the type just as a reference parameter of
// RegisterBossScreenViewClasses, which needs no definition.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

// Spelled from the global namespace because a bare Common inside UIIoC::Game::Boss is looked up in
// Game before UIIoC: the label lives in UIIoC::Common, the two factories below in
// UIIoC::Game::Common. Macros ignore namespaces and stay defined for whoever includes this header,
// so the long prefix keeps them from clashing.
#define VORN_BOSS_SCREEN_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_BOSS_SCREEN_ICONS ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory
#define VORN_BOSS_SCREEN_BACKS                                                                     \
    ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory

// The title of an active or joinable boss: the creator (escaped) and the boss's name.
std::string BossItemTitle(const ferrox::StringRef& name, const ferrox::StringRef& creator,
                          Services::BossTypes::InfusionScope scope);
// The time left, coloured by status.
std::string BossItemTime(std::int32_t seconds, Services::BossTypes::InfusionStatus status);

// F is applied to the type, name and access of an entry; the class body expands the list with
// FERROX_DECLARE_FIELD. A type with a comma outside parentheses would split into further arguments
// of F. A line comment inside would swallow the entries after it, since the backslashes join the
// lines before comments are removed. progress is a LabelLocalization here, so ViewParts::SetText
// writes it as non-localized text.
#define VORN_BOSSITEMVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, back, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_BOSS_SCREEN_LABEL>, nameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UILabel>, timeLeft, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, participationText, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, participationMaxText, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_BOSS_SCREEN_LABEL>, progress, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISlider>, progressBar, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, rewardGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, failedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, collectedGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, WhiteCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_BOSS_SCREEN_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<VORN_BOSS_SCREEN_BACKS>, _backgroundBindingFactory, ferrox::kFieldPrivate)

// Shares its view-model interface with BossJoinItemView, so the compiler accepts either view for
// the same item. Whether the boss is already active or still to be joined has to decide which one
// is made.
class BossItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossRunningItemViewModel> {
    // The second argument repeats the base class above; a change of one needs the same change of
    // the other.
    FERROX_CLASS(BossItemView, UIIoC::Common::Views::FerroxBehaviourView<IBossRunningItemViewModel>)
public:
    // Expands to the data members, so a field is added or removed in the list above and not here.
    VORN_BOSSITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossItemView() = default;
    // Takes the two picture factories, whose types match the private fields.
    // ViewParts::BindPicture adds no binding for a null factory, so a picture wired that way needs
    // its factory before the wiring runs.
    ferrox::Ref<BossItemView> Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
                                    ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds);
    // Public, so a plain function that gets the view pointer, the form ViewParts::Bind takes, can
    // pass the status on.
    void OnStatusChanged(Services::BossTypes::InfusionStatus status);

protected:
    // A binding made by ViewParts::Bind shows the current value at once and again on each change,
    // so the widgets it writes to have to be ready for a first value here.
    void Wire() override;
};

// Differs from the active boss's list in more than the groups: the title label is called name
// instead of nameLabel, and progress is a plain UILabel. A ViewParts::SetText call on progress
// compiles in both views but picks another overload, set_text here and set_nonLocalizedText there.
#define VORN_BOSSJOINITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, back, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_BOSS_SCREEN_LABEL>, name, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, timeLeft, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, participationText, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, participationMaxText, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, progress, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UISlider>, progressBar, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, lockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, WhiteCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_BOSS_SCREEN_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<VORN_BOSS_SCREEN_BACKS>, _backgroundBindingFactory, ferrox::kFieldPrivate)

// Has no common base with BossItemView beyond FerroxBehaviourView, so a change to fields that both
// have must be made in both lists.
class BossJoinItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossRunningItemViewModel> {
    FERROX_CLASS(BossJoinItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossRunningItemViewModel>)
public:
    VORN_BOSSJOINITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossJoinItemView() = default;
    // Same parameters as in BossItemView, but the result has this class's type, so a caller keeps
    // the concrete view without a cast.
    ferrox::Ref<BossJoinItemView> Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
                                        ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds);

protected:
    void Wire() override;
};

// PositionCurve and WhiteCurve may be null where they are read through ViewParts::CurveOf, which
// then falls back to the first curve of that class on the item's object.
#define VORN_BOSSPROTOITEMVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, back, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_BOSS_SCREEN_LABEL>, name, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, bestTime, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UILabel>, unlockTime, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, lockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, WhiteCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<VORN_BOSS_SCREEN_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<VORN_BOSS_SCREEN_BACKS>, _backgroundBindingFactory, ferrox::kFieldPrivate)

// Its view model is of another interface than that of the two views above, so mixing it up with
// theirs fails to compile.
class BossProtoItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossProtoItemViewModel> {
    FERROX_CLASS(BossProtoItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBossProtoItemViewModel>)
public:
    VORN_BOSSPROTOITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossProtoItemView() = default;
    ferrox::Ref<BossProtoItemView> Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
                                         ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds);
    // Milliseconds by the parameter's name, whereas BossItemTime takes seconds: a minute and a
    // half is 90000 here and 90 there. An int32 holds a little under 25 days of milliseconds.
    void SetBestTime(std::int32_t timeMS);
    void SetLockness(bool locked);

protected:
    void Wire() override;
};

// The three prefabs belong to the three item views. ViewParts::SpawnView raises for a null prefab
// and for one without the wanted view component, so a wrong prefab shows up when an item of its
// kind is spawned that way. _folderHandler keeps its delegate beyond the call that made it, so
// Wire and Unwire can refer to the same object.
#define VORN_BOSSSCREENVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UIToggle>, activeOpsButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIToggle>, createOpsButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIToggle>, joinOpsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIWidgetTable>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, bossItemPrefab, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, protoItemPrefab, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, joinItemPrefab, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, emptyActiveText, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, delayDelegateCall,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, helpButton, ferrox::kFieldPublic)                                     \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(std::int32_t, _firstIndices, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<VORN_BOSS_SCREEN_ICONS>, _iconBindingFactory, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<VORN_BOSS_SCREEN_BACKS>, _backgroundBindingFactory, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Action<>>, _folderHandler, ferrox::kFieldPrivate)

// Makes, places and removes item views on request: a view leaves CreateItemView as a plain object
// and comes back, with an index, to PlaceItemView and RemoveItemView.
class BossScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBossScreenViewModel> {
    FERROX_CLASS(BossScreenView, UIIoC::Common::Views::FerroxBehaviourView<IBossScreenViewModel>)
public:
    VORN_BOSSSCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BossScreenView() : ItemAnimationDelay(0.75f) {}
    // The item views' Setup methods ask for the same two factory types, so the screen can hand on
    // what it gets here.
    void Setup(ferrox::Ref<VORN_BOSS_SCREEN_ICONS> icons,
               ferrox::Ref<VORN_BOSS_SCREEN_BACKS> backgrounds);

protected:
    void Wire() override;
    // The item views leave this to the base. The screen overrides it as well as Wire, so a
    // connection made in Wire that is not a binding has its counterpart here.
    void Unwire() override;

public:
    // Without parameters, which fits the Action<> type of _folderHandler; the folder is not passed
    // and has to be looked up.
    void FolderChanged();
    void RestartDelayedCalls();
    // Typed as Object because the item views derive from two different instantiations of
    // FerroxBehaviourView. A caller has to cast before using the members of a particular view.
    ferrox::Ref<System::Object> CreateItemView(ferrox::Ref<IBossBaseItemViewModel> item);
    void PlaceItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    void RemoveItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    void Reposition();
    void RepositionTable();
    void ResetScroll();
    // Reads the counter and leaves it as it is, so asking does not use up one of the animated
    // places.
    std::int32_t AnimatedItems() const { return _firstIndices; }
};

void RegisterBossScreenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
