// OndraEngine.RectOffset.
#include "engine-api/Math/RectOffset.h"

#include "engine-api/Math/RectOffsetBindings.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// Implements the script-facing wrapper over a native record of four integers. The accessors
// forward to named internal calls, and the native bodies behind those names do the work on
// whatever m_Ptr points to. A script constructor has to run before an accessor is used, because
// default construction leaves m_Ptr null. Init allocates a record that the wrapper owns, while the
// style constructor only points at an existing one. The finaliser follows the same split: it hands
// a record to Cleanup only when no source style is set.
RectOffset::~RectOffset() {
    if (m_Ptr == nullptr || m_SourceStyle != nullptr)
        return;
    // A finaliser cannot raise: a release that fails (its call unbound) is dropped.
    try {
        Cleanup();
    } catch (...) {
    }
}

void RectOffset::Ctor() {
    Init();
}

void RectOffset::Ctor(std::int32_t left, std::int32_t right, std::int32_t top,
                      std::int32_t bottom) {
    // Init comes first because it creates the record; the setters raise NullReferenceException
    // while m_Ptr is null.
    Init();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}

void RectOffset::Ctor(ferrox::Ref<System::Object> sourceStyle, void* source) {
    // The reference holds on to the style whose memory m_Ptr points into, and a non-null value
    // makes the finaliser return before Cleanup.
    m_SourceStyle = std::move(sourceStyle);
    m_Ptr = source;
}

void RectOffset::Init() {
    // constinit has the compiler refuse any run-time initialisation, so the call object is ready
    // however early the method runs. Taking the type from the body's declaration keeps the two
    // signatures in step.
    static constinit ferrox::InternalCall<decltype(RectOffset_Init)> s_Call{
        "OndraEngine.RectOffset::Init()"};
    s_Call(this);
}

void RectOffset::Cleanup() {
    // The body checks ownership itself, so calling this on a wrapper of a borrowed record frees
    // nothing.
    static constinit ferrox::InternalCall<decltype(RectOffset_Cleanup)> s_Call{
        "OndraEngine.RectOffset::Cleanup()"};
    s_Call(this);
}

std::int32_t RectOffset::left() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_left)> s_Call{
        "OndraEngine.RectOffset::get_left()"};
    return s_Call(this);
}
void RectOffset::set_left(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(RectOffset_set_left)> s_Call{
        "OndraEngine.RectOffset::set_left(System.Int32)"};
    s_Call(this, value);
}
std::int32_t RectOffset::right() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_right)> s_Call{
        "OndraEngine.RectOffset::get_right()"};
    return s_Call(this);
}
void RectOffset::set_right(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(RectOffset_set_right)> s_Call{
        "OndraEngine.RectOffset::set_right(System.Int32)"};
    s_Call(this, value);
}
std::int32_t RectOffset::top() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_top)> s_Call{
        "OndraEngine.RectOffset::get_top()"};
    return s_Call(this);
}
void RectOffset::set_top(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(RectOffset_set_top)> s_Call{
        "OndraEngine.RectOffset::set_top(System.Int32)"};
    s_Call(this, value);
}
std::int32_t RectOffset::bottom() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_bottom)> s_Call{
        "OndraEngine.RectOffset::get_bottom()"};
    return s_Call(this);
}
void RectOffset::set_bottom(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(RectOffset_set_bottom)> s_Call{
        "OndraEngine.RectOffset::set_bottom(System.Int32)"};
    s_Call(this, value);
}
std::int32_t RectOffset::horizontal() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_horizontal)> s_Call{
        "OndraEngine.RectOffset::get_horizontal()"};
    // The sum is made in the native body, not from two accessor calls here: left 3 and right 4
    // give 7.
    return s_Call(this);
}
std::int32_t RectOffset::vertical() {
    static constinit ferrox::InternalCall<decltype(RectOffset_get_vertical)> s_Call{
        "OndraEngine.RectOffset::get_vertical()"};
    return s_Call(this);
}

Rect RectOffset::Remove(Rect rect) {
    // The parameter is already a copy, so passing its address leaves the caller's rectangle alone.
    // With l 1, r 2, t 3, b 4, the rectangle (10, 10, 100, 50) becomes (11, 13, 97, 43).
    return INTERNAL_CALL_Remove(this, &rect);
}

Rect RectOffset::INTERNAL_CALL_Remove(RectOffset* self, Rect* rect) {
    static constinit ferrox::InternalCall<decltype(RectOffset_INTERNAL_CALL_Remove)> s_Call{
        "OndraEngine.RectOffset::INTERNAL_CALL_Remove(OndraEngine.RectOffset,OndraEngine.Rect&)"};
    // The body returns void and writes the rectangle through a third pointer, which the script
    // signature in the call's name does not list.
    Rect result{};
    s_Call(self, rect, &result);
    return result;
}

ferrox::StringRef RectOffset::ToString() {
    // The values are read through the accessors, so a wrapper without a record raises instead of
    // yielding text.
    return System::Strings::Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left(), right(), top(),
                                   bottom());
}

FERROX_DESCRIBE(RectOffset) {
    ONDRA_RECTOFFSET_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<void (RectOffset::*)()>(&RectOffset::Ctor)>(".ctor");
    // The three constructors share one name, so each cast picks the overload to register.
    builder.Def<static_cast<void (RectOffset::*)(std::int32_t, std::int32_t, std::int32_t,
                                                 std::int32_t)>(&RectOffset::Ctor)>(".ctor");
    builder.Def<static_cast<void (RectOffset::*)(ferrox::Ref<System::Object>, void*)>(
        &RectOffset::Ctor)>(".ctor");
    // Scripts see the property accessors under get_ and set_ names, while the C++ getters go
    // without the prefix.
    builder.Def<&RectOffset::left>("get_left");
    builder.Def<&RectOffset::set_left>("set_left");
    builder.Def<&RectOffset::right>("get_right");
    builder.Def<&RectOffset::set_right>("set_right");
    builder.Def<&RectOffset::top>("get_top");
    builder.Def<&RectOffset::set_top>("set_top");
    builder.Def<&RectOffset::bottom>("get_bottom");
    builder.Def<&RectOffset::set_bottom>("set_bottom");
    builder.Def<&RectOffset::horizontal>("get_horizontal");
    builder.Def<&RectOffset::vertical>("get_vertical");
    FERROX_METHOD(builder, Remove);
    FERROX_METHOD(builder, INTERNAL_CALL_Remove);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, Cleanup);
}

} // namespace OndraEngine
