// OndraEngine.GUIStyle and OndraEngine.GUIStyleState.
#include "engine-api/IMGUI/GUIStyle.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/IMGUIBindings.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

namespace OndraEngine {

// --- GUIStyleState ---

GUIStyleState::~GUIStyleState() {
    // Two cases free nothing: a null record, and a record borrowed from a style. A state obtained
    // from get_hover has m_SourceStyle set, so its memory is left to the style; a state made by
    // the parameterless Ctor has no source and goes on to Cleanup.
    if (m_Ptr == nullptr || m_SourceStyle != nullptr)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program
    // through std::terminate. It is swallowed instead.
    try {
        Cleanup();
    } catch (...) {
    }
}

// Leaves m_SourceStyle null, which is what marks the state as owner of its record for the
// destructor.
void GUIStyleState::Ctor() {
    Init();
}

// Wraps a record that belongs to sourceStyle. The three assignments depend on their order.
void GUIStyleState::Ctor(GUIStyle* sourceStyle, void* source) {
    // Set first, because GetBackgroundInternal below passes this object to the native side, which
    // needs the record pointer in place.
    m_Ptr = source;
    // Marks the record as borrowed and holds a reference to the style that owns it. It is set
    // before the native call below, so if that call throws, the destructor still sees a source and
    // does not free the style's record.
    m_SourceStyle = ferrox::Ref<GUIStyle>(sourceStyle);
    // Loads the cached texture at once, since get_background returns this field and never asks the
    // native side.
    m_BackgroundInternal = GetBackgroundInternal();
}

void GUIStyleState::Init() {
    // The pattern used by each binding in this file: decltype takes the argument and result types
    // from the declared native function, and the string names the call with its full parameter
    // types, where & marks an argument passed by address. constinit makes the compiler reject
    // run-time initialisation, so the static needs no guard and does not depend on start-up order.
    static constinit ferrox::InternalCall<decltype(GUIStyleState_Init)> s_Call{
        "OndraEngine.GUIStyleState::Init()"};
    s_Call(this);
}

void GUIStyleState::Cleanup() {
    static constinit ferrox::InternalCall<decltype(GUIStyleState_Cleanup)> s_Call{
        "OndraEngine.GUIStyleState::Cleanup()"};
    s_Call(this);
}

ferrox::Ref<OndraEngine::Texture2D> GUIStyleState::GetBackgroundInternal() {
    static constinit ferrox::InternalCall<decltype(GUIStyleState_GetBackgroundInternal)> s_Call{
        "OndraEngine.GUIStyleState::GetBackgroundInternal()"};
    // The binding returns a general object reference, which As converts to the texture type.
    return As<OndraEngine::Texture2D>(s_Call(this).Get());
}

void GUIStyleState::SetBackgroundInternal(OndraEngine::Texture2D* value) {
    static constinit ferrox::InternalCall<decltype(GUIStyleState_SetBackgroundInternal)> s_Call{
        "OndraEngine.GUIStyleState::SetBackgroundInternal(OndraEngine.Texture2D)"};
    s_Call(this, value);
}

// The native record and the cached reference must change together: drawing works from the record,
// while get_background reads the cache.
void GUIStyleState::set_background(OndraEngine::Texture2D* value) {
    SetBackgroundInternal(value);
    // Comes after the native call, so if that call throws, the cache keeps the old texture. The
    // reference also holds on to the texture from this side.
    m_BackgroundInternal = ferrox::Ref<OndraEngine::Texture2D>(value);
}

void GUIStyleState::INTERNAL_set_textColor(Color* value) {
    static constinit ferrox::InternalCall<decltype(GUIStyleState_INTERNAL_set_textColor)> s_Call{
        "OndraEngine.GUIStyleState::INTERNAL_set_textColor(OndraEngine.Color&)"};
    s_Call(this, value);
}

// The colour arrives by value and its address is passed on. That address is valid only until this
// method returns.
void GUIStyleState::set_textColor(Color value) {
    INTERNAL_set_textColor(&value);
}

// Brings the cache back in line when the record's background was set by some way other than
// set_background. GUIStyle::CreateObjectReferences calls it for all eight states.
void GUIStyleState::RefreshAssetReference() {
    m_BackgroundInternal = GetBackgroundInternal();
}

// Registers fields and methods with the runtime under their names. A method missing from this list
// is still callable from C++ but is not described here.
FERROX_DESCRIBE(GUIStyleState) {
    ONDRA_GUISTYLESTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<void (GUIStyleState::*)()>(&GUIStyleState::Ctor)>(".ctor");
    // Ctor is overloaded, so its name alone does not identify a function; the static_cast selects
    // the overload by its parameter types. Both are registered as .ctor.
    builder.Def<static_cast<void (GUIStyleState::*)(GUIStyle*, void*)>(&GUIStyleState::Ctor)>(
        ".ctor");
    FERROX_METHOD(builder, get_background);
    FERROX_METHOD(builder, set_background);
    FERROX_METHOD(builder, set_textColor);
    FERROX_METHOD(builder, RefreshAssetReference);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, Cleanup);
    FERROX_METHOD(builder, GetBackgroundInternal);
    FERROX_METHOD(builder, SetBackgroundInternal);
    FERROX_METHOD(builder, INTERNAL_set_textColor);
}

// --- GUIStyle ---

GUIStyle::~GUIStyle() {
    // Unlike the state's destructor there is no owner test, because a style has no borrowed form.
    // A null record means there is nothing to destroy.
    if (m_Ptr == nullptr)
        return;
    // Swallowed for the same reason as in the state's destructor: nothing may escape from here.
    try {
        Cleanup();
    } catch (...) {
    }
}

void GUIStyle::Ctor() {
    Init();
}

// Copies at the native level and takes over none of other's wrapper fields. Sharing them would be
// wrong, since other's m_Normal points into other's record; State builds wrappers for this style
// when they are first asked for.
void GUIStyle::Ctor(GUIStyle* other) {
    InitCopy(other);
}

// ferrox::New alone gives a style without a native record, so Ctor must follow before any property
// is used. Creating styles through New keeps the two steps together.
ferrox::Ref<GUIStyle> GUIStyle::New() {
    auto style = ferrox::New<GUIStyle>();
    style->Ctor();
    return style;
}

ferrox::Ref<GUIStyle> GUIStyle::New(GUIStyle* other) {
    auto style = ferrox::New<GUIStyle>();
    style->Ctor(other);
    return style;
}

void GUIStyle::Init() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Init)> s_Call{
        "OndraEngine.GUIStyle::Init()"};
    s_Call(this);
}

void GUIStyle::InitCopy(GUIStyle* other) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_InitCopy)> s_Call{
        "OndraEngine.GUIStyle::InitCopy(OndraEngine.GUIStyle)"};
    s_Call(this, other);
}

void GUIStyle::Cleanup() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Cleanup)> s_Call{
        "OndraEngine.GUIStyle::Cleanup()"};
    s_Call(this);
}

ferrox::StringRef GUIStyle::get_name() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_name)> s_Call{
        "OndraEngine.GUIStyle::get_name()"};
    // static_cast makes no run-time check and relies on the binding returning a string object. The
    // name is fetched from the native side on each call and is not cached.
    return ferrox::StringRef(static_cast<System::String*>(s_Call(this).Get()));
}

void GUIStyle::set_name(System::String* value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_name)> s_Call{
        "OndraEngine.GUIStyle::set_name(System.String)"};
    s_Call(this, value);
}

// The getters in the header pass 0 to 7. The pointer leads into this style's record, so it must
// not be freed or used after the style is gone.
void* GUIStyle::GetStyleStatePtr(std::int32_t idx) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_GetStyleStatePtr)> s_Call{
        "OndraEngine.GUIStyle::GetStyleStatePtr(System.Int32)"};
    return s_Call(this, idx);
}

// The getters in the header pass 0 to 2. As with state pointers, the result is borrowed from the
// style.
void* GUIStyle::GetRectOffsetPtr(std::int32_t idx) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_GetRectOffsetPtr)> s_Call{
        "OndraEngine.GUIStyle::GetRectOffsetPtr(System.Int32)"};
    return s_Call(this, idx);
}

// Creates a wrapper on first use and returns the same one afterwards. The first get_hover finds
// m_Hover null, asks for record 1 and stores a new state; the second call returns that same object
// without a native call.
ferrox::Ref<GUIStyleState> GUIStyle::State(ferrox::Ref<GUIStyleState>& field, std::int32_t index) {
    if (field == nullptr) {
        void* record = GetStyleStatePtr(index);
        auto state = ferrox::New<GUIStyleState>();
        // Passing this as the source makes the state a borrower that keeps the style referenced
        // and frees nothing.
        state->Ctor(this, record);
        // Stored last, so if the lookup or Ctor throws, the field stays null and the next call
        // tries again instead of returning a half-built state.
        field = state;
    }
    return field;
}

// The same create-once scheme as State, for border, margin and padding.
ferrox::Ref<RectOffset> GUIStyle::Offset(ferrox::Ref<RectOffset>& field, std::int32_t index) {
    if (field == nullptr) {
        void* record = GetRectOffsetPtr(index);
        auto offset = ferrox::New<RectOffset>();
        // RectOffset takes its owner as a plain object, hence the conversion of this to a
        // System::Object reference.
        offset->Ctor(ferrox::Ref<System::Object>(this), record);
        field = offset;
    }
    return field;
}

ImagePosition GUIStyle::get_imagePosition() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_imagePosition)> s_Call{
        "OndraEngine.GUIStyle::get_imagePosition()"};
    // The binding returns a plain integer, so the numeric values of ImagePosition must agree with
    // the native ones. set_alignment relies on the same agreement for TextAnchor in the other
    // direction.
    return static_cast<ImagePosition>(s_Call(this));
}

void GUIStyle::set_alignment(TextAnchor value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_alignment)> s_Call{
        "OndraEngine.GUIStyle::set_alignment(OndraEngine.TextAnchor)"};
    s_Call(this, static_cast<std::int32_t>(value));
}

bool GUIStyle::get_wordWrap() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_wordWrap)> s_Call{
        "OndraEngine.GUIStyle::get_wordWrap()"};
    return s_Call(this);
}

void GUIStyle::set_wordWrap(bool value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_wordWrap)> s_Call{
        "OndraEngine.GUIStyle::set_wordWrap(System.Boolean)"};
    // Booleans are passed to the bindings as the integers 1 and 0, here and in the other flag
    // setters.
    s_Call(this, value ? 1 : 0);
}

void GUIStyle::set_contentOffset(Vector2 value) {
    // This binding takes a Vector2 by address, so the address of the by-value parameter is passed,
    // as with the state's text colour.
    static constinit ferrox::InternalCall<decltype(GUIStyle_INTERNAL_set_contentOffset)> s_Call{
        "OndraEngine.GUIStyle::INTERNAL_set_contentOffset(OndraEngine.Vector2&)"};
    s_Call(this, &value);
}

float GUIStyle::get_fixedWidth() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_fixedWidth)> s_Call{
        "OndraEngine.GUIStyle::get_fixedWidth()"};
    return s_Call(this);
}

float GUIStyle::get_fixedHeight() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_fixedHeight)> s_Call{
        "OndraEngine.GUIStyle::get_fixedHeight()"};
    return s_Call(this);
}

bool GUIStyle::get_stretchWidth() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_stretchWidth)> s_Call{
        "OndraEngine.GUIStyle::get_stretchWidth()"};
    return s_Call(this);
}

void GUIStyle::set_stretchWidth(bool value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_stretchWidth)> s_Call{
        "OndraEngine.GUIStyle::set_stretchWidth(System.Boolean)"};
    s_Call(this, value ? 1 : 0);
}

bool GUIStyle::get_stretchHeight() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_get_stretchHeight)> s_Call{
        "OndraEngine.GUIStyle::get_stretchHeight()"};
    return s_Call(this);
}

void GUIStyle::set_stretchHeight(bool value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_stretchHeight)> s_Call{
        "OndraEngine.GUIStyle::set_stretchHeight(System.Boolean)"};
    s_Call(this, value ? 1 : 0);
}

void GUIStyle::set_fontSize(std::int32_t value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_fontSize)> s_Call{
        "OndraEngine.GUIStyle::set_fontSize(System.Int32)"};
    s_Call(this, value);
}

void GUIStyle::set_richText(bool value) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_set_richText)> s_Call{
        "OndraEngine.GUIStyle::set_richText(System.Boolean)"};
    s_Call(this, value ? 1 : 0);
}

// Passes the record pointer rather than this, because the bound function is declared with an
// IntPtr argument. The result is a whole number: 15.4 becomes 15 and 16.5 becomes 17, where
// rounding halves to even would give 16.
float GUIStyle::get_lineHeight() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Internal_GetLineHeight)> s_Call{
        "OndraEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)"};
    // Halves away from zero.
    return std::round(s_Call(m_Ptr));
}

// True when the height follows from wrapping text into a given width. A fixed height of 0 counts
// as not fixed. With a fixed height of 20 the first test fails and the other two native calls are
// skipped; with 0 and word wrap on, the answer still is false if the style shows only the image.
bool GUIStyle::get_isHeightDependantOnWidth() {
    return get_fixedHeight() == 0.0f && get_wordWrap() &&
           get_imagePosition() != ImagePosition::ImageOnly;
}

// Created on first use, not at start-up, because New needs the native binding. Every caller gets
// the same object, so a property set on it is seen by all of them.
ferrox::Ref<GUIStyle> GUIStyle::get_none() {
    if (s_None == nullptr)
        s_None = New();
    return s_None;
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Internal_Draw)> s_Call{
        "OndraEngine.GUIStyle::Internal_Draw(OndraEngine.GUIContent,"
        "OndraEngine.Internal_DrawArguments&)"};
    // The values follow the field order of Internal_DrawArguments; swapping two flags would still
    // compile but would draw the wrong state.
    Internal_DrawArguments arguments{
        m_Ptr, position, isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0, hasKeyboardFocus ? 1 : 0};
    // Draws with the empty content object, not a null one. The temporary reference lives until the
    // end of this statement, so the raw pointer stays valid during the call.
    s_Call(GUIContent::get_none().Get(), &arguments);
}

// Shorthand that draws the control in its off state.
void GUIStyle::Draw(Rect position, GUIContent* content, std::int32_t controlID) {
    Draw(position, content, controlID, false);
}

void GUIStyle::Draw(Rect position, GUIContent* content, std::int32_t controlID, bool on) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_INTERNAL_CALL_Internal_Draw2)> s_Call{
        "OndraEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,OndraEngine.Rect&,"
        "OndraEngine.GUIContent,System.Int32,System.Boolean)"};
    // Null content is reported and the draw is skipped, so the caller carries on with nothing
    // drawn and no exception from here.
    if (content == nullptr) {
        Debug::LogError(
            ferrox::NewString("Style.Draw may not be called with GUIContent that is null.").Get());
        return;
    }
    s_Call(m_Ptr, &position, content, controlID, on ? 1 : 0);
}

Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content,
                                         std::int32_t cursorStringIndex) {
    static constinit ferrox::InternalCall<
        decltype(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)>
        s_Call{"OndraEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,"
               "OndraEngine.Rect&,OndraEngine.GUIContent,System.Int32,OndraEngine.Vector2&)"};
    // Output parameter: the binding writes the position through the address, and the result starts
    // at (0, 0). CalcSize works the same way.
    Vector2 result(0, 0);
    s_Call(m_Ptr, &position, content, cursorStringIndex, &result);
    return result;
}

Vector2 GUIStyle::CalcSize(GUIContent* content) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Internal_CalcSize)> s_Call{
        "OndraEngine.GUIStyle::Internal_CalcSize(System.IntPtr,OndraEngine.GUIContent,"
        "OndraEngine.Vector2&)"};
    Vector2 result(0, 0);
    s_Call(m_Ptr, content, &result);
    return result;
}

// Needs the width as input because wrapped text grows taller as it gets narrower; CalcSize takes
// no width.
float GUIStyle::CalcHeight(GUIContent* content, float width) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Internal_CalcHeight)> s_Call{
        "OndraEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,OndraEngine.GUIContent,"
        "System.Single)"};
    return s_Call(m_Ptr, content, width);
}

// Both results are written straight through the caller's pointers, which are not tested here, so
// both must point to valid floats.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_Internal_CalcMinMaxWidth)> s_Call{
        "OndraEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,OndraEngine.GUIContent,"
        "System.Single&,System.Single&)"};
    s_Call(m_Ptr, content, minWidth, maxWidth);
}

// Static and passes no style to the binding, so the font is not set on any one style.
void GUIStyle::SetDefaultFont(OndraEngine::Font* font) {
    static constinit ferrox::InternalCall<decltype(GUIStyle_SetDefaultFont)> s_Call{
        "OndraEngine.GUIStyle::SetDefaultFont(OndraEngine.Font)"};
    s_Call(font);
}

ferrox::Ref<OndraEngine::Font> GUIStyle::GetFontInternal() {
    static constinit ferrox::InternalCall<decltype(GUIStyle_GetFontInternal)> s_Call{
        "OndraEngine.GUIStyle::GetFontInternal()"};
    return As<OndraEngine::Font>(s_Call(this).Get());
}

// Refreshes the cached asset references of the whole style. Going through the getters also creates
// any state wrapper that does not exist yet; such a new wrapper has just read its background in
// Ctor and reads it again here, while an existing one gets its stale reference replaced.
void GUIStyle::CreateObjectReferences() {
    m_FontInternal = GetFontInternal();
    get_normal()->RefreshAssetReference();
    get_hover()->RefreshAssetReference();
    get_active()->RefreshAssetReference();
    get_focused()->RefreshAssetReference();
    get_onNormal()->RefreshAssetReference();
    get_onHover()->RefreshAssetReference();
    get_onActive()->RefreshAssetReference();
    get_onFocused()->RefreshAssetReference();
}

ferrox::StringRef GUIStyle::ToString() {
    // A style named box gives GUIStyle 'box'.
    return System::Strings::Format("GUIStyle '{0}'", get_name());
}

ferrox::Ref<GUIStyle> GUIStyle::op_Implicit(System::String* str) {
    // The liveness test must come first, because GetStyle is called on the current skin itself.
    // Without a live skin this logs an error and returns the shared error style.
    if (!IsAlive(GUISkin::current)) {
        Debug::LogError(ferrox::NewString("Unable to use a named GUIStyle without a current skin. "
                                          "Most likely you need to move your GUIStyle "
                                          "initialization code to OnGUI")
                            .Get());
        return GUISkin::get_error();
    }
    return GUISkin::current->GetStyle(str);
}

FERROX_DESCRIBE(GUIStyle) {
    using ferrox::kMethodStatic;
    // Expands the same list that declares the members in the header, so the registered fields
    // cannot drift from the declared ones. s_None is static and outside that list, so it is
    // registered separately by its address.
    ONDRA_GUISTYLE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_None", &s_None);
    builder.Def<static_cast<void (GUIStyle::*)()>(&GUIStyle::Ctor)>(".ctor");
    builder.Def<static_cast<void (GUIStyle::*)(GUIStyle*)>(&GUIStyle::Ctor)>(".ctor");
    FERROX_METHOD(builder, get_name);
    FERROX_METHOD(builder, set_name);
    FERROX_METHOD(builder, get_normal);
    FERROX_METHOD(builder, get_hover);
    FERROX_METHOD(builder, get_active);
    FERROX_METHOD(builder, get_focused);
    FERROX_METHOD(builder, get_onNormal);
    FERROX_METHOD(builder, get_onHover);
    FERROX_METHOD(builder, get_onActive);
    FERROX_METHOD(builder, get_onFocused);
    FERROX_METHOD(builder, get_border);
    FERROX_METHOD(builder, get_margin);
    FERROX_METHOD(builder, get_padding);
    FERROX_METHOD(builder, get_imagePosition);
    FERROX_METHOD(builder, set_alignment);
    FERROX_METHOD(builder, get_wordWrap);
    FERROX_METHOD(builder, set_wordWrap);
    FERROX_METHOD(builder, set_contentOffset);
    FERROX_METHOD(builder, get_fixedWidth);
    FERROX_METHOD(builder, get_fixedHeight);
    FERROX_METHOD(builder, get_stretchWidth);
    FERROX_METHOD(builder, set_stretchWidth);
    FERROX_METHOD(builder, get_stretchHeight);
    FERROX_METHOD(builder, set_stretchHeight);
    FERROX_METHOD(builder, set_fontSize);
    FERROX_METHOD(builder, set_richText);
    FERROX_METHOD(builder, get_lineHeight);
    FERROX_METHOD(builder, get_isHeightDependantOnWidth);
    // Static methods have no object to be called on and must carry this flag.
    FERROX_METHOD(builder, get_none, kMethodStatic);
    // Three overloads share the registered name Draw, and each cast must match its declaration
    // exactly or it will not compile.
    builder.Def<static_cast<void (GUIStyle::*)(Rect, bool, bool, bool, bool)>(&GUIStyle::Draw)>(
        "Draw");
    builder.Def<static_cast<void (GUIStyle::*)(Rect, GUIContent*, std::int32_t)>(&GUIStyle::Draw)>(
        "Draw");
    builder.Def<static_cast<void (GUIStyle::*)(Rect, GUIContent*, std::int32_t, bool)>(
        &GUIStyle::Draw)>("Draw");
    FERROX_METHOD(builder, GetCursorPixelPosition);
    FERROX_METHOD(builder, CalcSize);
    FERROX_METHOD(builder, CalcHeight);
    FERROX_METHOD(builder, CalcMinMaxWidth);
    FERROX_METHOD(builder, SetDefaultFont, kMethodStatic);
    FERROX_METHOD(builder, GetFontInternal);
    FERROX_METHOD(builder, CreateObjectReferences);
    // Flagged virtual so that the runtime treats it as a virtual method, unlike the plain entries
    // around it.
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, op_Implicit, kMethodStatic);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, InitCopy);
    FERROX_METHOD(builder, Cleanup);
}

} // namespace OndraEngine
