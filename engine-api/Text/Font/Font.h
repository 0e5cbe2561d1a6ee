// OndraEngine.Font: the handle of a font, its character queries and the callback the engine
// calls after it rebuilt the font's dynamic texture.
#pragma once

#include "engine-api/Objects/Object.h"
#include "engine-api/Text/Font/TextRecords.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Material;

class Font : public Object {
    FERROX_CLASS(Font, Object)
public:
    // Font/FontTextureRebuildCallback: no arguments, no result.
    class FontTextureRebuildCallback final
        : public ferrox::corlib::DelegateImpl<FontTextureRebuildCallback, void> {
        FERROX_CLASS(FontTextureRebuildCallback, System::MulticastDelegate)
    public:
        FontTextureRebuildCallback() = default;
    };

#define ONDRA_FONT_FIELDS(F)                                                                       \
    F(ferrox::Ref<OndraEngine::Font::FontTextureRebuildCallback>, m_FontTextureRebuildCallback,    \
      ferrox::kFieldPrivate)
    ONDRA_FONT_FIELDS(FERROX_DECLARE_FIELD)

    Font() = default;

    ferrox::Ref<Material> get_material();
    bool HasCharacter(char16_t c);
    ferrox::ArrayRef<ferrox::Ref<System::String>> get_fontNames();
    // Makes sure the characters are in the dynamic texture at that size and style.
    void RequestCharactersInTexture(System::String* characters, std::int32_t size, FontStyle style);
    // False (the record untouched) when the glyph is not available at that size and style.
    bool GetCharacterInfo(char16_t ch, CharacterInfo* info, std::int32_t size, FontStyle style);
    bool get_dynamic();
    std::int32_t get_fontSize();
    ferrox::Ref<FontTextureRebuildCallback> get_textureRebuildCallback() {
        return m_FontTextureRebuildCallback;
    }
    void set_textureRebuildCallback(FontTextureRebuildCallback* value) {
        m_FontTextureRebuildCallback = value;
    }
    // Called by the engine (by name) after the font's texture was rebuilt.
    void InvokeTextureRebuilt_Internal();
};

} // namespace OndraEngine
