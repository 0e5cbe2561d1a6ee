#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"

#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "ferrox/runtime/ClassBuilder.h"

void RegisterScrollViewClasses(ferrox::Image& image) {
    RegisterUIScrollableClass(image);
    ferrox::RegisterEnum<UICustomScrollViewListEnd>(image, "");
    ferrox::RegisterClass<UICustomScrollView>(image, "");
    ferrox::RegisterClass<UIVirtualScrollView>(image, "");
    ferrox::RegisterClass<UIDragVirtualScrollView>(image, "");
}
