#include "engine-api/UI/Canvas.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void Canvas::add_willRenderCanvases(WillRenderCanvases* value) {
    willRenderCanvases =
        ferrox::corlib::Combine(willRenderCanvases, ferrox::Ref<WillRenderCanvases>(value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) {
    willRenderCanvases =
        ferrox::corlib::Remove(willRenderCanvases, ferrox::Ref<WillRenderCanvases>(value));
}

void Canvas::SendWillRenderCanvases() {
    if (ferrox::Ref<WillRenderCanvases> handlers = willRenderCanvases)
        handlers->Invoke();
}

FERROX_DESCRIBE(Canvas::WillRenderCanvases) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(Canvas) {
    builder.AddStaticField("willRenderCanvases", &willRenderCanvases,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, add_willRenderCanvases);
    FERROX_METHOD(builder, remove_willRenderCanvases);
    FERROX_METHOD(builder, SendWillRenderCanvases);
    FERROX_METHOD(builder, ForceUpdateCanvases);
}

} // namespace OndraEngine
