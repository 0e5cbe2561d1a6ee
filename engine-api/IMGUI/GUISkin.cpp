// OndraEngine.GUISkin and OndraEngine.GUISettings.
#include "engine-api/IMGUI/GUISkin.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Attributes/FieldAttributes.h"
#include "engine-api/IMGUI/Event.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

// Sets up skins: their settings, their built-in and custom styles, and the lookup of styles by
// name. BuildStyleCache creates missing built-in styles and enters all named styles into one map,
// which FindStyle, GetStyle and Styles read and build on demand. Setting the font or the custom
// styles goes through Apply, which rebuilds the map. The current skin and the error style are
// static and shared by all skins, and MakeCurrent switches the default font and then notifies
// listeners.
void GUISettings::Ctor() {
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color(1, 1, 1, 1);
    m_CursorFlashSpeed = -1;
    m_SelectionColor = Color(0.5f, 0.5f, 1, 1);
}

namespace SkinParts {
// The skin's private fields are serialized (the skin asset stores them).
void Serialized(ferrox::ClassBuilder& builder, std::initializer_list<const char*> fields) {
    // Fields are named by string, so renaming a member means renaming it in these lists too.
    for (const char* field : fields)
        builder.AddFieldAttribute(field, ferrox::ClassOf<OndraEngine::SerializeField>());
}
} // namespace SkinParts

FERROX_DESCRIBE(GUISettings) {
    ONDRA_GUISETTINGS_FIELDS(FERROX_RECORD_FIELD)
    SkinParts::Serialized(builder, {"m_DoubleClickSelectsWord", "m_TripleClickSelectsLine",
                                    "m_CursorColor", "m_CursorFlashSpeed", "m_SelectionColor"});
    builder.AddFlags(ferrox::kClassSerializable);
    builder.Constructor<&GUISettings::Ctor>();
}

namespace {
// The cache key: each UTF-16 unit folded to invariant upper case.
ferrox::StringRef CacheKey(System::String* name) {
    // Makes lookups ignore case: "Button" and "button" both become "BUTTON" and share one entry.
    return System::Strings::ToUpperInvariant(name);
}
} // namespace

void GUISkin::Ctor() {
    auto settings = ferrox::New<GUISettings>();
    settings->Ctor();
    m_Settings = settings;
    ScriptableObject::Ctor();
    // The single slot starts out null, which BuildStyleCache skips.
    m_CustomStyles = ferrox::ArrayRef<ferrox::Ref<GUIStyle>>::New(1);
}

void GUISkin::OnEnable() {
    // Must come first: it creates the missing styles and the map that the loop below goes through.
    Apply();
    for (const ferrox::Ref<GUIStyle>& style : Styles())
        style->CreateObjectReferences();
}

void GUISkin::Apply() {
    // A null array is only logged; the build goes on with the built-in styles alone.
    if (m_CustomStyles == nullptr)
        Debug::Log(ferrox::NewString("custom styles is null").Get());
    BuildStyleCache();
}

void GUISkin::BuildStyleCache() {
#define ONDRA_GUISKIN_MAKE_STYLE(field, property, cacheName)                                       \
    if (field == nullptr)                                                                          \
        field = GUIStyle::New();
    // Only null fields are filled, so styles already loaded from the skin asset or set by a caller
    // are kept.
    ONDRA_GUISKIN_STYLE_FIELDS(ONDRA_GUISKIN_MAKE_STYLE)
#undef ONDRA_GUISKIN_MAKE_STYLE
    styles = GUIStyleCache::New();
// Enters a built-in style under its fixed name and writes that name into the style, replacing
// whatever name it had.
#define ONDRA_GUISKIN_ENTER_STYLE(field, property, cacheName)                                      \
    {                                                                                              \
        ferrox::StringRef name = ferrox::NewString(cacheName);                                     \
        styles->set_Item(CacheKey(name.Get()), field);                                             \
        field->set_name(name.Get());                                                               \
    }
    ONDRA_GUISKIN_STYLE_FIELDS(ONDRA_GUISKIN_ENTER_STYLE)
#undef ONDRA_GUISKIN_ENTER_STYLE
    if (m_CustomStyles != nullptr) {
        // Custom styles are entered after the built-in ones and set_Item overwrites, so a custom
        // style with a built-in name wins, and of two custom styles with one name the later wins.
        for (std::int32_t i = 0; i < m_CustomStyles.Length(); ++i) {
            ferrox::Ref<GUIStyle> style = m_CustomStyles[i];
            if (style == nullptr)
                continue;
            ferrox::StringRef name = style->get_name();
            styles->set_Item(CacheKey(name.Get()), style);
        }
    }
    // The error style is shared by all skins, and its red text and stretching are applied again on
    // every build.
    ferrox::Ref<GUIStyle> error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color(1, 0, 0, 1));
}

void GUISkin::set_customStyles(System::Array* value) {
    m_CustomStyles = ferrox::ArrayRef<ferrox::Ref<GUIStyle>>(value);
    // The map is made anew, so names that are no longer in the custom styles stop being found.
    Apply();
}

void GUISkin::set_font(OndraEngine::Font* value) {
    m_Font = ferrox::Ref<OndraEngine::Font>(value);
    // Only the current skin may change the default font; another skin's font takes effect when
    // MakeCurrent runs.
    if (Object::op_Equality(current.Get(), this))
        GUIStyle::SetDefaultFont(m_Font.Get());
    Apply();
}

ferrox::Ref<GUIStyle> GUISkin::get_error() {
    if (ms_Error == nullptr)
        ms_Error = GUIStyle::New();
    return ms_Error;
}

ferrox::Ref<GUIStyle> GUISkin::FindStyle(System::String* styleName) {
    // Tests this object through the engine's own conversion to bool; a skin that fails it logs an
    // error and yields null.
    if (!Object::op_Implicit(this)) {
        Debug::LogError(ferrox::NewString("GUISkin is NULL").Get());
        return nullptr;
    }
    // Built before the name is checked, so even a null name leaves the map ready.
    if (styles == nullptr)
        BuildStyleCache();
    if (styleName == nullptr)
        return nullptr;
    ferrox::Ref<GUIStyle> found;
    if (styles->TryGetValue(CacheKey(styleName), &found))
        return found;
    return nullptr;
}

// Falls back to the shared error style, so a missing name shows up as red text and a warning where
// FindStyle would return null.
ferrox::Ref<GUIStyle> GUISkin::GetStyle(System::String* styleName) {
    ferrox::Ref<GUIStyle> style = FindStyle(styleName);
    if (style != nullptr)
        return style;
    // The warning names the current event's type; outside a pass there is none, and the
    // warning says so instead of failing.
    ferrox::Ref<Event> current = Event::get_current();
    // Stays empty when there is no current event, and the warning then ends after the skin name.
    std::string eventName;
    if (current != nullptr)
        eventName = ferrox::corlib::EnumName(current->get_type());
    // A null style name is printed as empty. A typical text is: Unable to find style 'foo' in skin
    // 'Bar' Repaint.
    ferrox::StringRef text = System::Strings::Concat(
        {ferrox::NewString("Unable to find style '").Get(),
         styleName != nullptr ? styleName : ferrox::EmptyString().Get(),
         ferrox::NewString("' in skin '").Get(), get_name().Get(), ferrox::NewString("' ").Get(),
         ferrox::NewString(eventName).Get()});
    Debug::LogWarning(text.Get());
    return get_error();
}

void GUISkin::MakeCurrent() {
    // The skin and its font are in place before the callback runs, so listeners already see the
    // new state; the callback is null while nobody has subscribed.
    current = ferrox::Ref<GUISkin>(this);
    GUIStyle::SetDefaultFont(m_Font.Get());
    if (m_SkinChanged != nullptr)
        m_SkinChanged->Invoke();
}

std::vector<ferrox::Ref<GUIStyle>> GUISkin::Styles() {
    if (styles == nullptr)
        BuildStyleCache();
    // The values are copied out, so a caller can loop over them even if the map is rebuilt
    // meanwhile. A built-in style displaced by a custom one of the same name is not among them.
    std::vector<ferrox::Ref<GUIStyle>> values;
    for (auto pair : *styles)
        values.push_back(pair.Value);
    return values;
}

ferrox::ObjectRef GUISkin::GetEnumerator() {
    if (styles == nullptr)
        BuildStyleCache();
    // The styles go into a managed list because the caller needs an enumerator object, which a
    // native vector cannot supply.
    auto values = System::Collections::Generic::List<ferrox::Ref<GUIStyle>>::New();
    for (const ferrox::Ref<GUIStyle>& style : Styles())
        values->Add(style);
    return values->GetEnumerator();
}

FERROX_DESCRIBE(GUISkin) {
    ONDRA_GUISKIN_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("ms_Error", &ms_Error);
    builder.AddStaticField("m_SkinChanged", &m_SkinChanged);
    builder.AddStaticField("current", &current);
    builder.AddStaticField("s_FallbackSkin", &s_FallbackSkin);
    SkinParts::Serialized(builder, {"m_Font", "m_CustomStyles", "m_Settings"});
// The macro turns the member's name into a string, so the attribute list follows the style list
// without being maintained by hand.
#define ONDRA_GUISKIN_SERIALIZED(field, property, cacheName)                                       \
    SkinParts::Serialized(builder, {#field});
    ONDRA_GUISKIN_STYLE_FIELDS(ONDRA_GUISKIN_SERIALIZED)
#undef ONDRA_GUISKIN_SERIALIZED
    builder.Constructor<&GUISkin::Ctor>();
    FERROX_METHOD(builder, OnEnable);
// Token pasting forms the getter and setter names from the property, so a style added to
// ONDRA_GUISKIN_STYLE_FIELDS needs both accessors to exist under those names.
#define ONDRA_GUISKIN_RECORD_ACCESSORS(field, property, cacheName)                                 \
    FERROX_METHOD(builder, get_##property);                                                        \
    FERROX_METHOD(builder, set_##property);
    ONDRA_GUISKIN_STYLE_FIELDS(ONDRA_GUISKIN_RECORD_ACCESSORS)
#undef ONDRA_GUISKIN_RECORD_ACCESSORS
    FERROX_METHOD(builder, get_customStyles);
    FERROX_METHOD(builder, set_customStyles);
    FERROX_METHOD(builder, get_font);
    FERROX_METHOD(builder, set_font);
    FERROX_METHOD(builder, get_settings);
    FERROX_METHOD(builder, get_error, ferrox::kMethodStatic);
    FERROX_METHOD(builder, FindStyle);
    FERROX_METHOD(builder, GetStyle);
    FERROX_METHOD(builder, MakeCurrent);
    FERROX_METHOD(builder, Apply);
    FERROX_METHOD(builder, GetEnumerator);
}

} // namespace OndraEngine
