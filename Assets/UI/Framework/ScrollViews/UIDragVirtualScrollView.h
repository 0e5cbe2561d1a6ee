// On the widgets inside a virtual scroll view: passes the kit's press, drag and wheel events of
// the touched object on to the scroll view that owns it (found up the parents unless set by
// hand; a found one is looked up again after each release).
#pragma once

#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"

#define VORN_UIDRAGVIRTUALSCROLLVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<UIVirtualScrollView>, scrollView, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::Transform>, mTrans,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIVirtualScrollView>, mScroll,                                                   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, mAutoFind, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                        \
    F(bool, mStarted, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UIDragVirtualScrollView final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIDragVirtualScrollView, OndraEngine::FerroxBehaviour)
public:
    VORN_UIDRAGVIRTUALSCROLLVIEW_FIELDS(FERROX_DECLARE_FIELD)
    UIDragVirtualScrollView() = default;

    void OnEnable();
    void Start();
    void OnPress(bool pressed);
    // The delta is not passed on: the scroll view reads the current touch itself.
    void OnDrag(OndraEngine::Vector2 delta);
    void OnScroll(float delta);

private:
    void FindScrollView();
    bool Live();
};
