// OndraEngine.GUISkin: the twenty fixed styles, the custom styles, the font and the editing
// settings the immediate-mode GUI draws with, plus a cache that finds a style by name
// (ordinal, invariant upper-case folding). One skin is current at a time. OndraEngine.GUISettings
// holds the skin's text-editing settings.
#pragma once

#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"

#include <vector>

namespace OndraEngine {

// One list serves several expansions: here FERROX_DECLARE_FIELD turns it into members, and
// GUIStyle.cpp shows the same kind of list expanded again with FERROX_RECORD_FIELD to register
// them. A field added outside the list would miss both.
#define ONDRA_GUISETTINGS_FIELDS(F)                                                                \
    F(bool, m_DoubleClickSelectsWord, ferrox::kFieldPrivate)                                       \
    F(bool, m_TripleClickSelectsLine, ferrox::kFieldPrivate)                                       \
    F(Color, m_CursorColor, ferrox::kFieldPrivate)                                                 \
    F(float, m_CursorFlashSpeed, ferrox::kFieldPrivate)                                            \
    F(Color, m_SelectionColor, ferrox::kFieldPrivate)

// Held by GUISkin through m_Settings and handed out by get_settings, so a caller edits the skin's
// own settings object.
class GUISettings : public System::Object {
    FERROX_CLASS(GUISettings, System::Object)
public:
    ONDRA_GUISETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    GUISettings() = default;
    // Set-up is split in two, as GUIStyle::New shows: ferrox::New allocates the object, then Ctor
    // is called on it. The defaulted C++ constructor does nothing beyond member initialisers.
    void Ctor();
};

using SkinChangedDelegate = System::Action<>;

// The fixed styles in the order the cache enters them: field, property, cache name.
#define ONDRA_GUISKIN_STYLE_FIELDS(X)                                                              \
    X(m_box, box, "box")                                                                           \
    X(m_button, button, "button")                                                                  \
    X(m_toggle, toggle, "toggle")                                                                  \
    X(m_label, label, "label")                                                                     \
    X(m_window, window, "window")                                                                  \
    X(m_textField, textField, "textfield")                                                         \
    X(m_textArea, textArea, "textarea")                                                            \
    X(m_horizontalSlider, horizontalSlider, "horizontalslider")                                    \
    X(m_horizontalSliderThumb, horizontalSliderThumb, "horizontalsliderthumb")                     \
    X(m_verticalSlider, verticalSlider, "verticalslider")                                          \
    X(m_verticalSliderThumb, verticalSliderThumb, "verticalsliderthumb")                           \
    X(m_horizontalScrollbar, horizontalScrollbar, "horizontalscrollbar")                           \
    X(m_horizontalScrollbarThumb, horizontalScrollbarThumb, "horizontalscrollbarthumb")            \
    X(m_horizontalScrollbarLeftButton, horizontalScrollbarLeftButton,                              \
      "horizontalscrollbarleftbutton")                                                             \
    X(m_horizontalScrollbarRightButton, horizontalScrollbarRightButton,                            \
      "horizontalscrollbarrightbutton")                                                            \
    X(m_verticalScrollbar, verticalScrollbar, "verticalscrollbar")                                 \
    X(m_verticalScrollbarThumb, verticalScrollbarThumb, "verticalscrollbarthumb")                  \
    X(m_verticalScrollbarUpButton, verticalScrollbarUpButton, "verticalscrollbarupbutton")         \
    X(m_verticalScrollbarDownButton, verticalScrollbarDownButton, "verticalscrollbardownbutton")   \
    X(m_ScrollView, scrollView, "scrollview")

using GUIStyleCache =
    System::Collections::Generic::Dictionary<ferrox::Ref<System::String>, ferrox::Ref<GUIStyle>>;

// The order here is not the order of ONDRA_GUISKIN_STYLE_FIELDS: m_window is the seventh style in
// this list but the fifth in that one. A new fixed style needs an entry in both, since this list
// declares the member and the other generates its accessors. The last field, styles, is flagged as
// not serialized because it holds derived lookup data, not skin content.
#define ONDRA_GUISKIN_FIELDS(F)                                                                    \
    F(ferrox::Ref<OndraEngine::Font>, m_Font, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_box, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_button, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_toggle, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_label, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_textField, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_textArea, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_window, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalSlider, ferrox::kFieldPrivate)               \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalSliderThumb, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalSlider, ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalSliderThumb, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalScrollbar, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalScrollbarThumb, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalScrollbarLeftButton, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_horizontalScrollbarRightButton, ferrox::kFieldPrivate) \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalScrollbar, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalScrollbarThumb, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalScrollbarUpButton, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_verticalScrollbarDownButton, ferrox::kFieldPrivate)    \
    F(ferrox::Ref<OndraEngine::GUIStyle>, m_ScrollView, ferrox::kFieldPrivate)                     \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GUIStyle>>, m_CustomStyles, ferrox::kFieldPrivate) \
    F(ferrox::Ref<OndraEngine::GUISettings>, m_Settings, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<OndraEngine::GUIStyleCache>, styles,                                             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The skin holds its styles by reference. A caller that changes the style returned by get_button
// changes the skin's own style, and that path does not run Apply as set_button does.
class GUISkin : public ScriptableObject {
    FERROX_CLASS(GUISkin, ScriptableObject)
public:
    ONDRA_GUISKIN_FIELDS(FERROX_DECLARE_FIELD)

    GUISkin() = default;
    // Must be called after allocation; the defaulted constructor above leaves this step to the
    // creator.
    void Ctor();
    void OnEnable();

// Token pasting builds the names, so a text search for get_scrollView finds no definition:
// X(m_ScrollView, scrollView, "scrollview") expands to get_scrollView and set_scrollView over
// m_ScrollView. The setter stores the new style before it calls Apply, so Apply sees the new
// value. A null value is stored like any other. The cacheName argument is not used in this
// expansion but must be accepted because every entry carries it.
#define ONDRA_GUISKIN_DECLARE_ACCESSORS(field, property, cacheName)                                \
    ferrox::Ref<GUIStyle> get_##property() {                                                       \
        return field;                                                                              \
    }                                                                                              \
    void set_##property(GUIStyle* value) {                                                         \
        field = ferrox::Ref<GUIStyle>(value);                                                      \
        Apply();                                                                                   \
    }
    // Expands to twenty getter and setter pairs. The helper macro is undefined right after, while
    // the style list stays defined for code that includes this header.
    ONDRA_GUISKIN_STYLE_FIELDS(ONDRA_GUISKIN_DECLARE_ACCESSORS)
#undef ONDRA_GUISKIN_DECLARE_ACCESSORS

    ferrox::ArrayRef<ferrox::Ref<GUIStyle>> get_customStyles() {
        // Gives out the field with no copying step here, so an element written through the result
        // does not pass through set_customStyles.
        return m_CustomStyles;
    }
    // Takes the untyped array base while the getter returns an array of styles, so the compiler
    // does not check the element type at the call.
    void set_customStyles(System::Array* value);
    ferrox::Ref<OndraEngine::Font> get_font() {
        return m_Font;
    }
    // The font is not in the style list, so its accessors are written by hand and its setter is
    // defined out of line.
    void set_font(OndraEngine::Font* value);
    // There is no matching setter; settings are changed through the returned object.
    ferrox::Ref<GUISettings> get_settings() {
        return m_Settings;
    }
    // Static because it serves the case where no skin is usable: GUIStyle::op_Implicit returns its
    // result when the current skin is not alive.
    static ferrox::Ref<GUIStyle> get_error();

    ferrox::Ref<GUIStyle> FindStyle(System::String* styleName);
    // This is the lookup behind GUIStyle::op_Implicit, which passes its string on unchecked, so a
    // null name can arrive here.
    ferrox::Ref<GUIStyle> GetStyle(System::String* styleName);
    void MakeCurrent();
    // Runs once for each generated style setter call. Assigning box and then button therefore runs
    // it twice, which matters when many styles are replaced in a row.
    void Apply();
    // The cache's styles in its enumeration order (the script enumerator's sequence).
    std::vector<ferrox::Ref<GUIStyle>> Styles();
    // Returns an untyped object reference, where Styles gives C++ callers a typed vector of their
    // own.
    ferrox::ObjectRef GetEnumerator();

    // The static members are inline so that each has a single instance for the whole program even
    // though many source files include this header.
    static inline ferrox::Ref<GUIStyle> ms_Error;
    // Static despite its m_ prefix: one delegate is shared by all skins, so a subscriber is not
    // tied to the skin that was current when it subscribed.
    static inline ferrox::Ref<SkinChangedDelegate> m_SkinChanged;
    // Test this with IsAlive before use, as GUIStyle::op_Implicit does, not just against null.
    static inline ferrox::Ref<GUISkin> current;
    // The stand-in default skin when no built-in skin loads.
    static inline ferrox::Ref<GUISkin> s_FallbackSkin;

private:
    // Private, so outside code reaches the cache through the public members above.
    void BuildStyleCache();
};

} // namespace OndraEngine
