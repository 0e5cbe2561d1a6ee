// The home screen's view, the root of the prefab "HomeView": the scrolled grid its item views
// are made under, the paged strip of plates with its page dots, the decoration curves of the
// entry animation and the root of the alliance-war plate. The view model, the bindings, the
// entry animation and the paging come with the home screen itself; until then the view binds
// nothing.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Home/HomeViewModelTypes.h"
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

class HomeView final : public UIIoC::Common::Views::FerroxBehaviourTimerView<IHomeViewModel> {
    FERROX_CLASS(HomeView, UIIoC::Common::Views::FerroxBehaviourTimerView<IHomeViewModel>)
public:
    VORN_HOMEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HomeView() = default;

protected:
    void Wire() override {}
};

// The home screen's view classes: the screen, its items, its plates and their view-model
// types.
void RegisterHomeViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
