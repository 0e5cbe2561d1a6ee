// OndraEngine.Sprite (a rectangle of a texture drawn as a sprite), OndraEngine.SpriteRenderer
// and OndraEngine.Sprites.DataUtility (the UV and size facts UI drawing reads).
#pragma once

#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector4.h"

namespace OndraEngine {

class Texture2D;

class Sprite : public Object {
    FERROX_CLASS(Sprite, Object)
public:
    Sprite() = default;
    Rect get_rect();
    float get_pixelsPerUnit();
    ferrox::Ref<Texture2D> get_texture();
    // Raises OndraException for a sprite that is not rectangle-packed.
    Rect get_textureRect();
    // Left, bottom, right, top.
    Vector4 get_border();
};

class SpriteRenderer : public Renderer {
    FERROX_CLASS(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;
    void set_sprite(Sprite* value);
};

namespace Sprites {

class DataUtility : public System::Object {
    FERROX_CLASS(DataUtility, System::Object)
public:
    DataUtility() = default;
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    static Vector2 GetMinSize(Sprite* sprite);
};

} // namespace Sprites
} // namespace OndraEngine
