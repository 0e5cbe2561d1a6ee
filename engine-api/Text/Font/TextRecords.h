// The value records of script text layout: the enumerations of fonts and wrapping, the
// vertex, character and line records the native text generator produces (same bytes), and the
// glyph record fonts fill.
#pragma once

#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

enum class FontStyle : std::int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
FERROX_ENUM(FontStyle);
enum class VerticalWrapMode : std::int32_t { Truncate = 0, Overflow = 1 };
FERROX_ENUM(VerticalWrapMode);
enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };
FERROX_ENUM(HorizontalWrapMode);

// One vertex of a text or canvas quad (60 bytes, as the generator and the canvas renderer
// read and write it).
struct UIVertex {
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    // Opaque white, the tangent (1, 0, 0, -1), and the vertex made of them facing -z.
    static Color32 s_DefaultColor;
    static Vector4 s_DefaultTangent;
    static UIVertex simpleVert;
};
FERROX_VALUE_TYPE(UIVertex);
static_assert(sizeof(UIVertex) == 60);

inline Color32 UIVertex::s_DefaultColor{255, 255, 255, 255};
inline Vector4 UIVertex::s_DefaultTangent{1.0f, 0.0f, 0.0f, -1.0f};
inline UIVertex UIVertex::simpleVert{{0.0f, 0.0f, 0.0f},   {0.0f, 0.0f, -1.0f},
                                     {255, 255, 255, 255}, {0.0f, 0.0f},
                                     {0.0f, 0.0f},         {1.0f, 0.0f, 0.0f, -1.0f}};

// A laid-out character: its cursor position and advance.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth;
};
FERROX_VALUE_TYPE(UICharInfo);

// A laid-out line: the index of its first character and its height.
struct UILineInfo {
    std::int32_t startCharIdx;
    std::int32_t height;
};
FERROX_VALUE_TYPE(UILineInfo);

// A glyph of a font at a size and style.
struct CharacterInfo {
    std::int32_t index;
    Rect uv;
    Rect vert;
    float width;
    std::int32_t size;
    FontStyle style;
    bool flipped;
};
FERROX_VALUE_TYPE(CharacterInfo);

} // namespace OndraEngine
