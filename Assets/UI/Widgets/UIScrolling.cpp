#include "UI/Widgets/UIScrolling.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

FERROX_DESCRIBE(UICameraMouseOrTouch){VORN_UICAMERAMOUSEORTOUCH_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(UICamera) {
    VORN_UICAMERA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("genericEventHandler", &genericEventHandler);
    builder.AddStaticField("currentTouchID", &currentTouchID);
    builder.AddStaticField("currentTouch", &currentTouch);
    builder.AddStaticField("mTouches", &mTouches);
    FERROX_METHOD(builder, GetTouch);
    FERROX_METHOD(builder, get_touchCount);
}

ferrox::Ref<UICamera::MouseOrTouch> UICamera::GetTouch(std::int32_t id) {
    ferrox::Ref<MouseOrTouch> found;
    if (mTouches)
        mTouches->TryGetValue(id, &found);
    return found;
}

ferrox::Ref<UICamera::MouseOrTouch> UICamera::AddTouch(std::int32_t id) {
    if (!mTouches)
        mTouches = Touches::New();
    ferrox::Ref<MouseOrTouch> touch = GetTouch(id);
    if (!touch) {
        touch = ferrox::New<MouseOrTouch>();
        mTouches->set_Item(id, touch);
    }
    return touch;
}

void UICamera::RemoveTouch(std::int32_t id) {
    if (mTouches)
        mTouches->Remove(id);
}

std::int32_t UICamera::get_touchCount() {
    return mTouches ? mTouches->Count() : 0;
}

FERROX_DESCRIBE(UIScrollView){VORN_UISCROLLVIEW_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(UIGrid){VORN_UIGRID_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(UITable) {
    VORN_UITABLE_FIELDS(FERROX_RECORD_FIELD)
}
