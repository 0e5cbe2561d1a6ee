#pragma once
// A sprite over the whole of a texture, for the writers' sample sprites.

class Sprite;
class Texture2D;

namespace data_folder_writer {

// The sprite shows all of the texture (width x height texels), `width` texels per world unit,
// pivoted at its centre. Only the positions are stored: the texture coordinates follow from
// them, in texels (pixels per unit times the position, plus the pivot's texel).
void MakeSpriteOverTexture(Sprite& sprite, Texture2D& texture, int width, int height);

} // namespace data_folder_writer
