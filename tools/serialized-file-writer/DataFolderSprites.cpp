/*
 * Builds a sprite as one centred quad, one world unit wide, over a whole texture; width must not
 * be zero, because the quad's height is divided by it.
 */
#include "DataFolderSprites.h"

#include "Core/BaseObject/PPtr.h"
#include "Sprites/Sprite.h"
#include "Textures/Texture2D.h"

namespace data_folder_writer {

void MakeSpriteOverTexture(Sprite& sprite, Texture2D& texture, int width, int height) {
    const float w = float(width), h = float(height);
    sprite.SetRect(Rectf(0, 0, w, h));
    sprite.SetPixelsToUnits(w);
    SpriteRenderData& data = sprite.GetRenderDataForEdit();
    data.texture = PPtr<Texture2D>(&texture);
    data.textureRect = Rectf(0, 0, w, h);
    data.settingsRaw = kSpriteUVsFromTransform;
    // For 64 x 32 texels the top edge lies at y = 0.25, and 64 * 0.25 + 16 gives texel 32.
    data.uvTransform = Vector4f(w, 0.5f * w, w, 0.5f * h);
    const float x = 0.5f, y = 0.5f * h / w;
    data.vertices = {{Vector3f(-x, -y, 0), Vector2f(0, 0)},
                     {Vector3f(x, -y, 0), Vector2f(1, 0)},
                     {Vector3f(-x, y, 0), Vector2f(0, 1)},
                     {Vector3f(x, y, 0), Vector2f(1, 1)}};
    data.indices = {0, 2, 1, 2, 3, 1};
}

} // namespace data_folder_writer
