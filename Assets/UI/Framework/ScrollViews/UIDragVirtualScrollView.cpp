#include "UI/Framework/ScrollViews/UIDragVirtualScrollView.h"

#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

FERROX_DESCRIBE(UIDragVirtualScrollView) {
    VORN_UIDRAGVIRTUALSCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnPress);
    FERROX_METHOD(builder, OnDrag);
    FERROX_METHOD(builder, OnScroll);
}

namespace {
ferrox::Ref<UIVirtualScrollView> Nearest(const ferrox::Ref<OndraEngine::Transform>& from) {
    if (!OndraEngine::IsAlive(from))
        return nullptr;
    return NGUITools::FindInParents<UIVirtualScrollView>(from->get_gameObject().Get());
}
} // namespace

void UIDragVirtualScrollView::FindScrollView() {
    ferrox::Ref<UIVirtualScrollView> found = Nearest(mTrans);
    if (!scrollView) {
        scrollView = found;
        mAutoFind = true;
    } else if (scrollView.Get() == found.Get()) {
        mAutoFind = true;
    }
    mScroll = scrollView;
}

void UIDragVirtualScrollView::Start() {
    mStarted = true;
    FindScrollView();
}

void UIDragVirtualScrollView::OnEnable() {
    mTrans = get_transform();
    if (mStarted && (mAutoFind || !mScroll))
        FindScrollView();
}

bool UIDragVirtualScrollView::Live() {
    return OndraEngine::IsAlive(scrollView) && get_enabled() &&
           get_gameObject()->get_activeInHierarchy();
}

void UIDragVirtualScrollView::OnPress(bool pressed) {
    ferrox::Ref<UIDragVirtualScrollView> keep(this);
    if (mAutoFind && mScroll.Get() != scrollView.Get()) {
        mScroll = scrollView;
        mAutoFind = false;
    }
    if (!Live())
        return;
    scrollView->Press(pressed);
    if (!pressed && mAutoFind) {
        scrollView = Nearest(mTrans);
        mScroll = scrollView;
    }
}

void UIDragVirtualScrollView::OnDrag(OndraEngine::Vector2) {
    if (Live())
        scrollView->Drag();
}

void UIDragVirtualScrollView::OnScroll(float delta) {
    if (Live())
        scrollView->Scroll(delta);
}
