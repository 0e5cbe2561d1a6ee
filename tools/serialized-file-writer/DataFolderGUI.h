#pragma once
// The built-in resources of text, the immediate-mode GUI and sprites that the writer can make
// for the data folder's built-in resource file.

#include "DataFolderWriter.h"

#include <string>

namespace data_folder_writer {

// Where the default font's data comes from (DejaVu Sans of Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontDataPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline constexpr int32_t kBuiltinFontID = 10102;
inline constexpr int32_t kBuiltinBoxTextureID = 11001;

// Appends the cameras' built-in shaders (the blit copy, the depth textures and
// "Internal-GUITexture.shader"), the shaders "Font.shader" (10101),
// "Internal-GUITextureClip.shader" (9000), "Internal-GUITextureClipText.shader" (9001) and
// "Sprites-Default.shader" (10753), the GUI box background "GameSkin/box.png" (11001), the material
// "Sprites-Default.mat" (10754) with its shader, and the default font "Arial.ttf": a dynamic
// font (10102) holding the font file at fontDataPath, its material (10100, "Font.shader" on the
// font texture) and its Alpha8 texture (10103). When the font file cannot be read the font,
// its material and texture are left out, so the engine takes its fallback. With the font, the
// built-in skin "GameSkin/GameSkin.guiskin" (11000) and its script asset "GUISkin" (12001); without
// it, no skin (the engine falls back to default styles). The modules their classes need join the
// writer's boot list.
void AddBuiltinGUIObjects(DataFolderSpec& spec,
                          const std::string& fontDataPath = kDefaultFontDataPath);

// The sprite shader's text (also used by the sample scene's own sprite material).
std::string SpriteShaderText();

} // namespace data_folder_writer
