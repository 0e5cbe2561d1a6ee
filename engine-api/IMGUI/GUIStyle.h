// OndraEngine.GUIStyle and OndraEngine.GUIStyleState: script handles of the native GUI styles.
// A style owns its native record (m_Ptr) and forwards every property, drawing and measuring
// call to it; its state and offset wrappers point into that record, keep the style alive and
// free nothing. A standalone state (made by script) owns a record of its own.
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Text/Font/Font.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// Needed because the two classes refer to each other: the state's field list names GUIStyle before
// that class is defined.
class GUIStyle;
// Used only through pointers in this header, so a declaration is enough and GUIContent.h is not
// included.
class GUIContent;

// The argument record of the content-free draw call.
struct Internal_DrawArguments {
    // The style's native record, filled from m_Ptr in GUIStyle::Draw. The field order matters
    // twice: the initialiser there is positional, and the native side reads the record by address.
    void* target;
    Rect position;
    // The flags are 32-bit integers, not bool, and Draw fills them with 1 or 0.
    std::int32_t isHover;
    std::int32_t isActive;
    std::int32_t on;
    std::int32_t hasKeyboardFocus;
};
FERROX_VALUE_TYPE(Internal_DrawArguments);

// m_SourceStyle decides ownership: null means the state frees m_Ptr itself, set means the record
// belongs to that style. m_BackgroundInternal is a copy of the native background reference.
#define ONDRA_GUISTYLESTATE_FIELDS(F)                                                              \
    F(void*, m_Ptr, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_SourceStyle, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<OndraEngine::Texture2D>, m_BackgroundInternal, ferrox::kFieldPrivate)

// Comes in two forms told apart by which Ctor ran; the methods work the same for both, and only
// destruction differs.
class GUIStyleState : public System::Object {
    FERROX_CLASS(GUIStyleState, System::Object)
public:
    ONDRA_GUISTYLESTATE_FIELDS(FERROX_DECLARE_FIELD)

    GUIStyleState() = default;
    // Only a standalone state frees its record.
    ~GUIStyleState() override;
    void Ctor(); // a standalone record: no background, colour (0, 0, 0, 1)
    // source must be a state record inside sourceStyle. A null sourceStyle would make the
    // destructor take the record for its own and free it.
    void Ctor(GUIStyle* sourceStyle, void* source);

    // Returns the cached reference without a native call, so it shows a background changed on the
    // native side only after RefreshAssetReference.
    ferrox::Ref<OndraEngine::Texture2D> get_background() { return m_BackgroundInternal; }
    void set_background(OndraEngine::Texture2D* value);
    void set_textColor(Color value);
    void RefreshAssetReference();

    void Init();
    void Cleanup();
    ferrox::Ref<OndraEngine::Texture2D> GetBackgroundInternal();
    void SetBackgroundInternal(OndraEngine::Texture2D* value);
    // Takes the colour by address for the binding; callers use set_textColor.
    void INTERNAL_set_textColor(Color* value);
};

// The state and offset wrappers stay null until their getter is first called, so go through the
// getter rather than the field. m_FontInternal is filled by CreateObjectReferences.
#define ONDRA_GUISTYLE_FIELDS(F)                                                                   \
    F(void*, m_Ptr, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_Normal, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_Hover, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_Active, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_Focused, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_OnNormal, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_OnHover, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_OnActive, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<OndraEngine::GUIStyleState>, m_OnFocused, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<OndraEngine::RectOffset>, m_Border, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<OndraEngine::RectOffset>, m_Padding, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<OndraEngine::RectOffset>, m_Margin, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<OndraEngine::RectOffset>, m_Overflow, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<OndraEngine::Font>, m_FontInternal, ferrox::kFieldPrivate)

// Most properties are not stored here: a setter writes to the native record and a getter reads it
// back, so there is no cached value to go stale. The exceptions are the wrappers and the asset
// references.
class GUIStyle : public System::Object {
    FERROX_CLASS(GUIStyle, System::Object)
public:
    ONDRA_GUISTYLE_FIELDS(FERROX_DECLARE_FIELD)

    GUIStyle() = default;
    // Destroys the native style (Cleanup); never raises.
    ~GUIStyle() override;
    void Ctor();                // native defaults
    void Ctor(GUIStyle* other); // a copy of other's native style
    // Preferred over allocating by hand, since a style without Ctor has no native record.
    static ferrox::Ref<GUIStyle> New();
    static ferrox::Ref<GUIStyle> New(GUIStyle* other);

    ferrox::StringRef get_name();
    void set_name(System::String* value);
    // The index selects the native state record and must match its order. The four on states
    // follow the four off states, so the on index is the off index plus 4: hover is 1 and onHover
    // is 5.
    ferrox::Ref<GUIStyleState> get_normal() { return State(m_Normal, 0); }
    ferrox::Ref<GUIStyleState> get_hover() { return State(m_Hover, 1); }
    ferrox::Ref<GUIStyleState> get_active() { return State(m_Active, 2); }
    ferrox::Ref<GUIStyleState> get_focused() { return State(m_Focused, 3); }
    ferrox::Ref<GUIStyleState> get_onNormal() { return State(m_OnNormal, 4); }
    ferrox::Ref<GUIStyleState> get_onHover() { return State(m_OnHover, 5); }
    ferrox::Ref<GUIStyleState> get_onActive() { return State(m_OnActive, 6); }
    ferrox::Ref<GUIStyleState> get_onFocused() { return State(m_OnFocused, 7); }
    // Native offset indices: 0 border, 1 margin, 2 padding.
    ferrox::Ref<RectOffset> get_border() { return Offset(m_Border, 0); }
    // Margin is index 1 and padding 2, although m_Padding is declared before m_Margin in the field
    // list. The index must not be taken from the field order.
    ferrox::Ref<RectOffset> get_margin() { return Offset(m_Margin, 1); }
    ferrox::Ref<RectOffset> get_padding() { return Offset(m_Padding, 2); }
    ImagePosition get_imagePosition();
    void set_alignment(TextAnchor value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    void set_contentOffset(Vector2 value);
    float get_fixedWidth();
    float get_fixedHeight();
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    void set_fontSize(std::int32_t value);
    void set_richText(bool value);
    float get_lineHeight();
    // Combines fixed height, word wrap and image position, so changing any of these can change the
    // answer.
    bool get_isHeightDependantOnWidth();
    static ferrox::Ref<GUIStyle> get_none();

    // The one overload without content or control ID: the caller supplies each visual flag itself.
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, std::int32_t controlID);
    void Draw(Rect position, GUIContent* content, std::int32_t controlID, bool on);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content,
                                   std::int32_t cursorStringIndex);
    Vector2 CalcSize(GUIContent* content);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);

    static void SetDefaultFont(OndraEngine::Font* font);
    ferrox::Ref<OndraEngine::Font> GetFontInternal();
    // Call this after the native record's font or backgrounds changed without the setters here.
    void CreateObjectReferences();
    ferrox::StringRef ToString();
    // The style of that name in the current skin (the error style when there is none).
    static ferrox::Ref<GUIStyle> op_Implicit(System::String* str);

    void Init();
    void InitCopy(GUIStyle* other);
    void Cleanup();
    // Returns a borrowed pointer for State to wrap; it carries no ownership.
    void* GetStyleStatePtr(std::int32_t idx);
    void* GetRectOffsetPtr(std::int32_t idx);

    // Null until get_none is first called, so read it through that method.
    static inline ferrox::Ref<GUIStyle> s_None;

private:
    // field is taken by reference so that the new wrapper is stored in the member itself. field
    // and index must belong together, or the member would keep the wrong record from then on.
    ferrox::Ref<GUIStyleState> State(ferrox::Ref<GUIStyleState>& field, std::int32_t index);
    ferrox::Ref<RectOffset> Offset(ferrox::Ref<RectOffset>& field, std::int32_t index);
};

} // namespace OndraEngine
