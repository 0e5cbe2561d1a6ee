#pragma once
// The GUI's process-wide defaults: the font chain (style font, default GUI font, built-in
// "Arial.ttf"), the built-in skin "GameSkin/GameSkin.guiskin", the 16 x 16 clip texture bound to
// "_GUIClipTexture" with texture-coordinate generation from "_GUIClipTextureMatrix", the two
// clip materials, the texture factory that makes hidden textures from a per-pixel function, and
// the renderer style drawing uses (GUIRenderServices) over them.

#include <cstdint>

class Font;
class Object;
class Texture2D;
namespace Ondra {
class Material;
}

// GUIStyle::SetDefaultFont and GUIStyle::GetBuiltinFont are defined here (GUIStyle.h).
// Entry 0: the built-in skin (a script behaviour), loaded again when destroyed.
Object* GetBuiltinSkin(int index);
Object* GetDefaultGUISkin();

using TexturePixelFunction = void (*)(Texture2D& texture, uint8_t* pixel, int x, int y, int width,
                                      int height);
Texture2D* CreateTexture2DFromFunction(int width, int height, int format,
                                       TexturePixelFunction function, bool mipMaps);
Texture2D* GetGUIClipTexture();
Ondra::Material* GetGUIClipMaterial();
Ondra::Material* GetGUIClipTextMaterial();
// Forgets the made texture and materials (engine shutdown; the objects die with the engine).
void ResetGUIDefaults();
// Installs the drawing of nine-sliced textures and text meshes through the clip materials.
void InstallDefaultGUIRenderServices();
