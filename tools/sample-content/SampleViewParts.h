#pragma once
// What a laid-out view prefab gives each field, by the field's declared type; private to the
// prefab declarations of the screens (it pulls in the kit's and the framework's headers).
#include "SampleViewPrefab.h"
#include "ScriptFieldBytes.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::UIAnimation {
class UIAnimationTypingText;
}

namespace sample_content {

// Fields of other types (the views' private helpers) are not stored.
template <class T> struct ViewPartOf { static constexpr ViewPart value = ViewPart::NotStored; };
#define SAMPLE_VIEW_PART(type_, part_)                                                             \
    template <> struct ViewPartOf<type_> { static constexpr ViewPart value = ViewPart::part_; };
SAMPLE_VIEW_PART(ferrox::Ref<UIButton>, Button)
SAMPLE_VIEW_PART(ferrox::Ref<UIToggle>, Toggle)
SAMPLE_VIEW_PART(ferrox::Ref<UILabel>, Label)
SAMPLE_VIEW_PART(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,
                 LocalizedLabel)
SAMPLE_VIEW_PART(
    ferrox::ArrayRef<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>>,
    LocalizedLabels)
SAMPLE_VIEW_PART(ferrox::Ref<UISprite>, Sprite)
SAMPLE_VIEW_PART(ferrox::Ref<UITexture>, Texture)
SAMPLE_VIEW_PART(ferrox::Ref<UIWidget>, Widget)
SAMPLE_VIEW_PART(ferrox::Ref<UIProgressBar>, ProgressBar)
SAMPLE_VIEW_PART(ferrox::Ref<UISlider>, Slider)
SAMPLE_VIEW_PART(ferrox::Ref<UIPanel>, Panel)
SAMPLE_VIEW_PART(ferrox::Ref<UICustomScrollView>, CustomScrollView)
SAMPLE_VIEW_PART(ferrox::Ref<UIScrollView>, ScrollView)
SAMPLE_VIEW_PART(ferrox::Ref<UIVirtualScrollView>, VirtualScrollView)
SAMPLE_VIEW_PART(ferrox::Ref<UIInput>, Input)
SAMPLE_VIEW_PART(ferrox::Ref<WidgetScaler>, WidgetScaler)
SAMPLE_VIEW_PART(ferrox::Ref<UIWidgetGrid>, WidgetGrid)
SAMPLE_VIEW_PART(ferrox::Ref<UIGrid>, Grid)
SAMPLE_VIEW_PART(ferrox::Ref<UIScrollable>, Scrollable)
SAMPLE_VIEW_PART(ferrox::Ref<UIVirtualGridScroll>, VirtualGridScroll)
SAMPLE_VIEW_PART(ferrox::Ref<UIWidgetTable>, WidgetTable)
SAMPLE_VIEW_PART(ferrox::Ref<UIVirtualGrid>, VirtualGrid)
SAMPLE_VIEW_PART(ferrox::Ref<UINestedGridVisibilityProvider>, NestedGridVisibility)
SAMPLE_VIEW_PART(ferrox::Ref<WidgetCenter>, WidgetCenter)
SAMPLE_VIEW_PART(ferrox::Ref<UITable>, Table)
SAMPLE_VIEW_PART(ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall)
SAMPLE_VIEW_PART(ferrox::Ref<::TweenPosition>, TweenPosition)
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesColor>, CurvesColor)
// A player of the abstract curves type: the colour curves, fading in.
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesBase>, CurvesColor)
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesScale>, CurvesScale)
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesPosition>, CurvesPosition)
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesBlendWithWhite>, CurvesBlendWithWhite)
SAMPLE_VIEW_PART(ferrox::Ref<UIAnimationCurvesGroup>, CurvesGroup)
SAMPLE_VIEW_PART(ferrox::Ref<OndraEngine::GameObject>, Object)
SAMPLE_VIEW_PART(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, Objects)
SAMPLE_VIEW_PART(ferrox::ArrayRef<ferrox::Ref<UITexture>>, Textures)
SAMPLE_VIEW_PART(ferrox::ArrayRef<ferrox::Ref<UISprite>>, Sprites)
SAMPLE_VIEW_PART(ferrox::Ref<OndraEngine::Transform>, Transform)
SAMPLE_VIEW_PART(ferrox::Ref<OndraEngine::Texture>, Asset)
// Typing-text players the sample has no layout of: no object (the views type without them).
SAMPLE_VIEW_PART(ferrox::Ref<Vorn::UIAnimation::UIAnimationTypingText>, Asset)
SAMPLE_VIEW_PART(OndraEngine::Color, Color)
SAMPLE_VIEW_PART(std::int32_t, Int)
SAMPLE_VIEW_PART(float, Float)
// A stored switch (the price part's strike-through) keeps the view's own default, on.
SAMPLE_VIEW_PART(bool, Flag)
#undef SAMPLE_VIEW_PART

} // namespace sample_content

// A view's field as its class declares it: only stored ones get a part.
#define SAMPLE_VIEW_PART_FIELD(type_, name_, flags_)                                               \
    ::sample_content::ViewPartField{#name_, ::sample_content::StoredFieldNames(                    \
                                                {::sample_content::DeclaredField{#name_, flags_}}) \
                                                    .empty()                                       \
                                                ? ::sample_content::ViewPart::NotStored            \
                                                : ::sample_content::ViewPartOf<type_>::value},
#define SAMPLE_VIEW_DECLARED_FIELD(type_, name_, flags_)                                           \
    ::sample_content::DeclaredField{#name_, flags_},
