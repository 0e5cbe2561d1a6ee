// OndraEngine.GUIContent: what a control shows (text, image, tooltip), with the shared empty
// content `none` and three shared temporaries that wrap a string or an image without
// allocating; the end of every GUI pass clears the temporaries.
#pragma once

#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

#define ONDRA_GUICONTENT_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, m_Text, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<OndraEngine::Texture>, m_Image, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::String>, m_Tooltip, ferrox::kFieldPrivate)

class GUIContent : public System::Object {
    FERROX_CLASS(GUIContent, System::Object)
public:
    ONDRA_GUICONTENT_FIELDS(FERROX_DECLARE_FIELD)

    GUIContent() = default;
    void Ctor();                     // empty text and tooltip, no image
    void Ctor(System::String* text); // text as given (null allowed), empty tooltip
    void Ctor(GUIContent* source);   // a copy; null raises NullReferenceException
    static ferrox::Ref<GUIContent> New(System::String* text = nullptr);

    ferrox::StringRef get_text() { return m_Text; }
    void set_text(System::String* value) { m_Text = ferrox::StringRef(value); }
    ferrox::Ref<OndraEngine::Texture> get_image() { return m_Image; }
    void set_image(OndraEngine::Texture* value) {
        m_Image = ferrox::Ref<OndraEngine::Texture>(value);
    }
    ferrox::StringRef get_tooltip() { return m_Tooltip; }
    void set_tooltip(System::String* value) { m_Tooltip = ferrox::StringRef(value); }

    // The shared empty content.
    static ferrox::Ref<GUIContent> get_none();
    // The shared temporary holding `text` / `image`: use it at once.
    static ferrox::Ref<GUIContent> Temp(System::String* text);
    static ferrox::Ref<GUIContent> Temp(OndraEngine::Texture* image);
    static void ClearStaticCache();

    static inline ferrox::Ref<GUIContent> s_None;
    static inline ferrox::Ref<GUIContent> s_Text;
    static inline ferrox::Ref<GUIContent> s_Image;
    static inline ferrox::Ref<GUIContent> s_TextImage;

private:
    static void EnsureStatics();
};

} // namespace OndraEngine
