#include "engine-api/Display/Display.h"

#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

static_assert(sizeof(RenderBuffer) == sizeof(ScriptRenderBuffer) &&
              offsetof(RenderBuffer, m_BufferPtr) == offsetof(ScriptRenderBuffer, bufferPtr));

namespace {
namespace DisplayCalls {
using ferrox::InternalCall;
constinit InternalCall<void(void*, std::int32_t*, std::int32_t*)> s_RenderingExt{
    "OndraEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
constinit InternalCall<void(void*, std::int32_t*, std::int32_t*)> s_SystemExt{
    "OndraEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
constinit InternalCall<void(void*, ScriptRenderBuffer*, ScriptRenderBuffer*)> s_Buffers{
    "OndraEngine.Display::GetRenderingBuffersImpl(System.IntPtr,OndraEngine.RenderBuffer&,"
    "OndraEngine.RenderBuffer&)"};
constinit InternalCall<void(void*)> s_Activate{
    "OndraEngine.Display::ActivateDisplayImpl(System.IntPtr)"};
constinit InternalCall<void(void*, std::int32_t, std::int32_t)> s_SetRenderingResolution{
    "OndraEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)"};
} // namespace DisplayCalls

// The class initialiser, run on first use of a static member (and again after the run time's
// shutdown cleared the statics).
void EnsureDisplayList() {
    if (!Display::displays)
        Display::ResetDisplayList();
}

template <auto& Call> std::pair<std::int32_t, std::int32_t> Extent(void* display) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Call(display, &width, &height);
    return {width, height};
}

std::pair<RenderBuffer, RenderBuffer> Buffers(void* display) {
    ScriptRenderBuffer color{};
    ScriptRenderBuffer depth{};
    DisplayCalls::s_Buffers(display, &color, &depth);
    return {RenderBuffer{color.renderTextureInstanceID, color.bufferPtr},
            RenderBuffer{depth.renderTextureInstanceID, depth.bufferPtr}};
}
} // namespace

void Display::ResetDisplayList() {
    auto placeholder = ferrox::New<Display>();
    placeholder->Ctor();
    displays = ferrox::ArrayRef<ferrox::Ref<Display>>::New(1);
    displays[0] = placeholder;
    _mainDisplay = placeholder;
    onDisplaysUpdated = nullptr;
}

ferrox::ArrayRef<ferrox::Ref<Display>> Display::get_displays() {
    EnsureDisplayList();
    return displays;
}
ferrox::Ref<Display> Display::get_main() {
    EnsureDisplayList();
    return _mainDisplay;
}
void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* handler) {
    EnsureDisplayList();
    onDisplaysUpdated =
        ferrox::corlib::Combine(onDisplaysUpdated, ferrox::Ref<DisplaysUpdatedDelegate>(handler));
}
void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* handler) {
    EnsureDisplayList();
    onDisplaysUpdated =
        ferrox::corlib::Remove(onDisplaysUpdated, ferrox::Ref<DisplaysUpdatedDelegate>(handler));
}

std::int32_t Display::get_renderingWidth() {
    return Extent<DisplayCalls::s_RenderingExt>(nativeDisplay).first;
}
std::int32_t Display::get_renderingHeight() {
    return Extent<DisplayCalls::s_RenderingExt>(nativeDisplay).second;
}
std::int32_t Display::get_systemWidth() {
    return Extent<DisplayCalls::s_SystemExt>(nativeDisplay).first;
}
std::int32_t Display::get_systemHeight() {
    return Extent<DisplayCalls::s_SystemExt>(nativeDisplay).second;
}
RenderBuffer Display::get_colorBuffer() {
    return Buffers(nativeDisplay).first;
}
RenderBuffer Display::get_depthBuffer() {
    return Buffers(nativeDisplay).second;
}
void Display::Activate() {
    DisplayCalls::s_Activate(nativeDisplay);
}
void Display::SetRenderingResolution(std::int32_t w, std::int32_t h) {
    DisplayCalls::s_SetRenderingResolution(nativeDisplay, w, h);
}

void Display::RecreateDisplayList(ferrox::ArrayRef<void*> nativeDisplay) {
    EnsureDisplayList();
    if (!nativeDisplay)
        ferrox::RaiseNullReference();
    const std::int32_t count = nativeDisplay.Length();
    auto list = ferrox::ArrayRef<ferrox::Ref<Display>>::New(count);
    for (std::int32_t i = 0; i < count; ++i) {
        auto display = ferrox::New<Display>();
        display->CtorWithHandle(nativeDisplay[i]);
        list[i] = display;
    }
    displays = list;
    _mainDisplay = count > 0 ? list[0] : ferrox::Ref<Display>();
}

void Display::FireDisplaysUpdated() {
    EnsureDisplayList();
    if (ferrox::Ref<DisplaysUpdatedDelegate> handlers = onDisplaysUpdated)
        handlers->Invoke();
}

FERROX_DESCRIBE(Display::DisplaysUpdatedDelegate) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(Display) {
    using ferrox::kFieldPrivate;
    using ferrox::kFieldStatic;
    using ferrox::kMethodStatic;
    ONDRA_DISPLAY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("displays", &displays);
    builder.AddStaticField("_mainDisplay", &_mainDisplay, kFieldPrivate | kFieldStatic);
    builder.AddStaticField("onDisplaysUpdated", &onDisplaysUpdated, kFieldPrivate | kFieldStatic);
    builder.Constructor<&Display::Ctor>();
    builder.Def<&Display::CtorWithHandle>(".ctor");
    FERROX_METHOD(builder, get_displays, kMethodStatic);
    FERROX_METHOD(builder, get_main, kMethodStatic);
    FERROX_METHOD(builder, add_onDisplaysUpdated, kMethodStatic);
    FERROX_METHOD(builder, remove_onDisplaysUpdated, kMethodStatic);
    FERROX_METHOD(builder, get_renderingWidth);
    FERROX_METHOD(builder, get_renderingHeight);
    FERROX_METHOD(builder, get_systemWidth);
    FERROX_METHOD(builder, get_systemHeight);
    FERROX_METHOD(builder, get_colorBuffer);
    FERROX_METHOD(builder, get_depthBuffer);
    FERROX_METHOD(builder, Activate);
    FERROX_METHOD(builder, SetRenderingResolution);
    FERROX_METHOD(builder, RecreateDisplayList, kMethodStatic);
    FERROX_METHOD(builder, FireDisplaysUpdated, kMethodStatic);
}

} // namespace OndraEngine
