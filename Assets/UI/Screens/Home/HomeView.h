// The home screen's view, the root of the prefab "HomeView": the scrolled grid its item views
// are made under (each from the resource prefab named after its class), the paged strip of
// plates with its page dots, the decoration curves of the entry animation and the root of the
// alliance-war plate. Wiring makes the item and plate views, queues the layout calls one and
// two frames ahead, plays the entry animation (the long one only on the first entry since the
// game started) and follows the tutorial's locks; every frame it moves the page dots and, while
// a tutorial rule pins it, the main scroll. Plates page by themselves every `PanelPagingPeriod`
// seconds of engine time.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// The fields the prefab sets, in declaration order. `PlatesGrid` is the plates' wrap-content
// grid and `PlatesCenterOnChild` their centre-on-child snapping; until the widget kit has
// those components they are typed as any behaviour (a reference is stored alike whatever the
// class it names). `PanelPagingPeriod` is the seconds between automatic plate pages (4 on
// the prefab).
#define VORN_HOMEVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UIScrollView>, MainScroll, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidgetGrid>, ItemsGrid, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, TopDividerScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, TopDividerAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, TopDividerBrightnessCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<UIAnimationCurvesBase>, PanelDividerScaleCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesBase>, PanelDividerAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesBase>, PanelDividerBrightnessCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesBase>, LeftLatticeAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, RightLatticeAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIPanel>, TechEmbellishments, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, PlatesGrid, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIScrollView>, PlatesScroll, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIPanel>, PlatesPanel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, PlatesCenterOnChild, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesBlackOverlay, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, AllianceWarPlateRoot, ferrox::kFieldPublic)            \
    F(float, PanelPagingPeriod, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<OndraEngine::GameObject>, PlateDotPrefab, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIWidgetGrid>, PlatesDotsGrid, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIAnimationCurvesBase>, PlateDotAlphaCurve, ferrox::kFieldPublic)

// The view's own state (not stored on the prefab).
#define VORN_HOMEVIEW_STATE(F)                                                                     \
    F(ferrox::Ref<System::Object>, _agentIcons, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<OndraEngine::FerroxBehaviour>>>,  \
      _items, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<OndraEngine::FerroxBehaviour>>>,  \
      _plates, ferrox::kFieldPrivate)                                                              \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<OndraEngine::GameObject>>>,       \
      _platesDots, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<UIButton>, _conflictButton, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<UIButton>, _facilitiesButton, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<UIButton>, _missionsButton, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<OndraEngine::GameObject>, _currentCenter, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, _centered, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<OndraEngine::FerroxBehaviour>, _allianceWarPlate, ferrox::kFieldPrivate)         \
    F(bool, _paging, ferrox::kFieldPrivate)                                                        \
    F(float, _nextPageAt, ferrox::kFieldPrivate)                                                   \
    F(bool, _platesRestKnown, ferrox::kFieldPrivate)                                               \
    F(float, _platesRestX, ferrox::kFieldPrivate)

using HomeViewList = System::Collections::Generic::List<ferrox::Ref<OndraEngine::FerroxBehaviour>>;

class HomeView final : public UIIoC::Common::Views::FerroxBehaviourTimerView<IHomeViewModel> {
    FERROX_CLASS(HomeView, UIIoC::Common::Views::FerroxBehaviourTimerView<IHomeViewModel>)
public:
    VORN_HOMEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    VORN_HOMEVIEW_STATE(FERROX_DECLARE_FIELD)
    HomeView() = default;

    // Whether only the first entry since the game started plays the long animation.
    static inline bool _firstTime = true;

    // agentIcons: an AgentIconBindingFactory; textureBindingFactory: a TextureBindingFactory.
    void Setup(ferrox::Ref<System::Object> agentIcons,
               ferrox::Ref<System::Object> textureBindingFactory);
    void Start();
    void Update();
    void StartPanelPaging();
    void StopPanelPaging();
    // One automatic page turn: the plate after the centred one, the last back to the first;
    // nothing while the plates are dragged or none is centred.
    void PageOnce();
    void SetEnabled(bool isEnabled);
    void SetConflictButtonEnabled(bool isEnabled);
    void SetFacilitiesButtonEnabled(bool isEnabled);
    void SetMissionsButtonEnabled(bool isEnabled);

    ferrox::Ref<OndraEngine::FerroxBehaviour> CreateItemView(ferrox::Ref<IHomeItemViewModel> vm);
    void PlaceItemView(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    void RemoveItemView(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    void ItemsListChanged();
    ferrox::Ref<OndraEngine::FerroxBehaviour> CreatePlateView(ferrox::Ref<IHomePlateViewModel> vm);
    void PlacePlateView(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    void RemovePlateView(ferrox::Ref<OndraEngine::FerroxBehaviour> view, std::int32_t index);
    void PlatesListChanged();
    void SpawnPlatesDot();

    // The object the plate views are made under: the plates' grid, else their scroll view,
    // else the view itself (a prefab without the strip still shows its plates somewhere).
    ferrox::Ref<OndraEngine::GameObject> PlatesRoot();
    // The plate the strip is centred on, or null; centring moves the strip under it.
    ferrox::Ref<OndraEngine::GameObject> CenteredPlate() { return _centered; }
    void CenterOn(ferrox::Ref<OndraEngine::GameObject> plate);
    void Recenter();
    void SortPlates();
    void ResetPlatesScroll();
    void ResetMainScroll();
    void RepositionItems();
    void ShowTechEmbellishments();
    HomeViewList& ItemViews();
    ferrox::Ref<System::Object> AnimationIn() const { return _animationIn; }

protected:
    void Wire() override;
    void Unwire() override;

private:
    void BuildAnimationIn();
    void UpdateDots();
    void UpdatePins();
    void SpawnAllianceWarPlate();
    void SetButtonsUnder(OndraEngine::GameObject* root, bool isEnabled);
};

// The home screen's view classes: the screen, its items, its plates and their view-model
// types.
void RegisterHomeViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
