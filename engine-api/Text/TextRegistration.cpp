/*
 * Adds the text types to a script image under one namespace: enumerations first, then the value
 * records with their fields, then the classes. Records get their field lists from the small
 * functions given here, while the classes describe themselves in their own source files. A field
 * added to a record must be added here too before scripts can find it by name.
 */
#include "engine-api/Text/TextRegistration.h"

#include "engine-api/Text/Font.h"
#include "engine-api/Text/GUILayer.h"
#include "engine-api/Text/TextGenerator.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterTextClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    // CharacterInfo and TextGenerationSettings have fields of these enumerations, which are
    // therefore registered ahead of them.
    ferrox::RegisterEnum<FontStyle>(image, ns);
    ferrox::RegisterEnum<VerticalWrapMode>(image, ns);
    ferrox::RegisterEnum<HorizontalWrapMode>(image, ns);
    // The instance fields follow the order of the struct. The static ones are handed over by
    // address, so what is registered is the variables themselves and not copies of their values.
    ferrox::RegisterValueType<UIVertex>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, UIVertex, position)
        FERROX_VALUE_FIELD(b, UIVertex, normal)
        FERROX_VALUE_FIELD(b, UIVertex, color)
        FERROX_VALUE_FIELD(b, UIVertex, uv0)
        FERROX_VALUE_FIELD(b, UIVertex, uv1)
        FERROX_VALUE_FIELD(b, UIVertex, tangent)
        b.AddStaticField("s_DefaultColor", &UIVertex::s_DefaultColor);
        b.AddStaticField("s_DefaultTangent", &UIVertex::s_DefaultTangent);
        b.AddStaticField("simpleVert", &UIVertex::simpleVert);
    });
    ferrox::RegisterValueType<UICharInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, UICharInfo, cursorPos)
        FERROX_VALUE_FIELD(b, UICharInfo, charWidth)
    });
    ferrox::RegisterValueType<UILineInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, UILineInfo, startCharIdx)
        FERROX_VALUE_FIELD(b, UILineInfo, height)
    });
    ferrox::RegisterValueType<CharacterInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, CharacterInfo, index)
        FERROX_VALUE_FIELD(b, CharacterInfo, uv)
        FERROX_VALUE_FIELD(b, CharacterInfo, vert)
        FERROX_VALUE_FIELD(b, CharacterInfo, width)
        FERROX_VALUE_FIELD(b, CharacterInfo, size)
        FERROX_VALUE_FIELD(b, CharacterInfo, style)
        FERROX_VALUE_FIELD(b, CharacterInfo, flipped)
    });
    // The font member is the one field of the struct not listed: it is a raw, uncounted pointer.
    ferrox::RegisterValueType<TextGenerationSettings>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, TextGenerationSettings, color)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, fontSize)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, lineSpacing)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, richText)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, scaleFactor)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, fontStyle)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, textAnchor)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, resizeTextForBestFit)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, resizeTextMinSize)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, resizeTextMaxSize)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, updateBounds)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, verticalOverflow)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, horizontalOverflow)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, generationExtents)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, pivot)
        FERROX_VALUE_FIELD(b, TextGenerationSettings, generateOutOfBounds)
    });
    ferrox::RegisterClass<Font>(image, ns);
    // A nested class needs its name spelled out, with the outer class before the slash.
    ferrox::RegisterClass<Font::FontTextureRebuildCallback>(image, ns,
                                                            "Font/FontTextureRebuildCallback");
    ferrox::RegisterClass<TextGenerator>(image, ns);
    ferrox::RegisterClass<GUILayer>(image, ns);
}

} // namespace OndraEngine
