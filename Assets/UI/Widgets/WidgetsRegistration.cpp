/*
 * Makes the widget kit's enums and script classes known to one image, which the caller hands in
 * and each registration receives. Control runs straight through a single function: the enums come
 * first, then the classes, and last a helper that registers the tools' own classes in the same
 * image. Nothing is returned or kept here, so the result is whatever the registrations leave in
 * the image. A type new to the kit needs its own line here or in a helper called from here.
 */
#include "UI/Widgets/WidgetsRegistration.h"

#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/ClassBuilder.h"

void RegisterWidgetKitClasses(ferrox::Image& image) {
    // The classes further down use these types in their fields and settings: a scroll view, for
    // one, holds a UIScrollViewMovement in `movement` and a UIScrollViewShowCondition in
    // `showScrollBars`.
    ferrox::RegisterEnum<UIWidgetPivot>(image, "");
    ferrox::RegisterEnum<UIBasicSpriteType>(image, "");
    ferrox::RegisterEnum<UIBasicSpriteFillDirection>(image, "");
    ferrox::RegisterEnum<UIBasicSpriteFlip>(image, "");
    ferrox::RegisterEnum<UILabelEffect>(image, "");
    ferrox::RegisterEnum<UILabelOverflow>(image, "");
    ferrox::RegisterEnum<UILabelAlignment>(image, "");
    ferrox::RegisterEnum<UIDrawCallClipping>(image, "");
    ferrox::RegisterEnum<UIPanelRenderQueue>(image, "");
    ferrox::RegisterEnum<UIRootScaling>(image, "");
    ferrox::RegisterEnum<UIProgressBarFillDirection>(image, "");
    ferrox::RegisterEnum<UIInputValidation>(image, "");
    ferrox::RegisterEnum<UITweenerMethod>(image, "");
    ferrox::RegisterEnum<UITweenerStyle>(image, "");
    ferrox::RegisterEnum<UIPlayTweenDirection>(image, "");
    ferrox::RegisterEnum<UIScrollViewMovement>(image, "");
    ferrox::RegisterEnum<UIScrollViewDragEffect>(image, "");
    ferrox::RegisterEnum<UIScrollViewShowCondition>(image, "");
    ferrox::RegisterEnum<UIGridArrangement>(image, "");
    ferrox::RegisterEnum<UIGridSorting>(image, "");
    ferrox::RegisterEnum<UITableDirection>(image, "");

    // UIWidgetContainer is not named in this list, as it has a registration function of its own,
    // RegisterUIWidgetContainerClass.
    ferrox::RegisterClass<EventDelegate>(image, "");
    ferrox::RegisterClass<UIWidget>(image, "");
    ferrox::RegisterClass<UIBasicSprite>(image, "");
    ferrox::RegisterClass<UISpriteData>(image, "");
    ferrox::RegisterClass<UIAtlas>(image, "");
    ferrox::RegisterClass<UISprite>(image, "");
    ferrox::RegisterClass<UITexture>(image, "");
    ferrox::RegisterClass<UILabel>(image, "");
    ferrox::RegisterClass<UIPanel>(image, "");
    ferrox::RegisterClass<UIRoot>(image, "");
    ferrox::RegisterClass<UIDrawCall>(image, "");
    ferrox::RegisterClass<UIButtonColor>(image, "");
    ferrox::RegisterClass<UIButton>(image, "");
    ferrox::RegisterClass<UIProgressBar>(image, "");
    ferrox::RegisterClass<UISlider>(image, "");
    ferrox::RegisterClass<UIScrollBar>(image, "");
    ferrox::RegisterClass<UIToggle>(image, "");
    ferrox::RegisterClass<UIInput>(image, "");
    ferrox::RegisterClass<UITweener>(image, "");
    ferrox::RegisterClass<TweenPosition>(image, "");
    ferrox::RegisterClass<TweenScale>(image, "");
    ferrox::RegisterClass<TweenRotation>(image, "");
    ferrox::RegisterClass<TweenAlpha>(image, "");
    ferrox::RegisterClass<TweenColor>(image, "");
    ferrox::RegisterClass<UIPlayTween>(image, "");
    ferrox::RegisterClass<SpringPosition>(image, "");
    ferrox::RegisterClass<SpringPanel>(image, "");
    ferrox::RegisterClass<UICameraMouseOrTouch>(image, "");
    ferrox::RegisterClass<UICamera>(image, "");
    ferrox::RegisterClass<UIScrollView>(image, "");
    ferrox::RegisterClass<UIDragScrollView>(image, "");
    ferrox::RegisterClass<UIGrid>(image, "");
    ferrox::RegisterClass<UITable>(image, "");
    // Without this call, a caller that uses just this function would get the kit without the
    // classes the tools register for themselves.
    RegisterNGUIToolsClasses(image);
}
