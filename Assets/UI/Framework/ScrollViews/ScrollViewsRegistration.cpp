/*
 * Registers the scroll view script classes and their enums with one runtime image, in a fixed
 * sequence. The kit's scrollable and widget container registrations run first, then the
 * framework's own types follow one by one.
 */
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"

#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/ScrollViews/SwitchSpringPanel.h"
#include "UI/Framework/ScrollViews/UICenteredTable.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UINonuniformVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIParticlePanel.h"
#include "UI/Framework/ScrollViews/UISeparateDragScrollView.h"
#include "UI/Framework/ScrollViews/UISmoothProgress.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Widgets/UIWidgetContainer.h"
#include "ferrox/runtime/ClassBuilder.h"

// Nothing is returned or checked here, so a caller learns nothing from this function about a
// single registration. A new script class needs its header included above and its own line below.
void RegisterScrollViewClasses(ferrox::Image& image) {
    // The scrollable base goes in ahead of the views that share it; keep that order when moving
    // lines.
    RegisterUIScrollableClass(image);
    RegisterUIWidgetContainerClass(image);
    // An enum is registered directly before the class whose name it starts with, here and for the
    // other three enums below; a new one should follow the same pattern.
    ferrox::RegisterEnum<UICustomScrollViewListEnd>(image, "");
    ferrox::RegisterClass<UICustomScrollView>(image, "");
    ferrox::RegisterClass<UIVirtualScrollView>(image, "");
    ferrox::RegisterClass<UIDragVirtualScrollView>(image, "");
    ferrox::RegisterEnum<UINonuniformVirtualScrollViewListEnd>(image, "");
    ferrox::RegisterClass<UINonuniformVirtualScrollView>(image, "");
    ferrox::RegisterEnum<UIVirtualGridArrangement>(image, "");
    ferrox::RegisterClass<UIVirtualGrid>(image, "");
    ferrox::RegisterClass<UIVirtualGridScroll>(image, "");
    ferrox::RegisterClass<UIWidgetGrid>(image, "");
    ferrox::RegisterClass<UIWidgetTable>(image, "");
    ferrox::RegisterClass<WidgetCenter>(image, "");
    ferrox::RegisterClass<WidgetScaler>(image, "");
    ferrox::RegisterClass<UINestedGridVisibilityProvider>(image, "");
    ferrox::RegisterClass<UICenteredTable>(image, "");
    ferrox::RegisterEnum<UISeparateDragScrollViewDirection>(image, "");
    ferrox::RegisterClass<UISeparateDragScrollView>(image, "");
    ferrox::RegisterClass<UISeparateDragScrollViewInsideVirtualScrollView>(image, "");
    ferrox::RegisterClass<UISmoothProgress>(image, "");
    ferrox::RegisterClass<UIParticlePanel>(image, "");
    // This group has its own registration function, so a class that belongs to it is added there
    // and not as a line here.
    RegisterNGUIExtensionClasses(image);
    ferrox::RegisterClass<SwitchSpringPanel>(image, "");
}
