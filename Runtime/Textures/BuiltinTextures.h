#pragma once
// The engine's small built-in textures (plain colours, flat normal, attenuation and halo
// tables, random rotations, grey ramp, dither mask, default 2D/3D/cube textures), made once
// after the graphics device exists, and the device's built-in texture slots.

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class Texture2D;
class Texture3D;
class Cubemap;

// Makes every built-in texture and fills the device slots; later calls do nothing.
void CreateBuiltinTextures();
// Forgets the built-in textures (they are destroyed with the other objects at shutdown).
void ResetBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
// Texture IDs for material slots without a texture, by dimension (2 and 5: 2D, 3: 3D, 4:
// cube; 0 and 1: none).
TextureID GetBuiltinTextureID(int index);
TextureID GetBlackTextureID();

// The attenuation curve of the lighting code.
float LightAttenuationCurve(float t);

// Built-in texture makers: a new hidden texture filled by the pixel function, then uploaded.
using BuiltinPixelFunction = void (*)(Texture2D& texture, uint8_t* pixel, int x, int y, int width,
                                      int height);
using BuiltinPixelFunction16 = void (*)(Texture2D& texture, uint16_t* pixel, int x, int y,
                                        int width, int height);
using BuiltinPixelFunction3D = void (*)(uint8_t* pixel, int x, int y, int z, int width, int height,
                                        int depth);
using BuiltinPixelFunctionCube = void (*)(uint8_t* pixel, float x, float y, float z);
Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinPixelFunction function,
                                  bool mipMap);
Texture2D* CreateBuiltinTexture2D16(int width, int height, int format,
                                    BuiltinPixelFunction16 function, bool mipMap);
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format,
                                  BuiltinPixelFunction3D function, bool mipMap);
Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinPixelFunctionCube function, bool mipMap);
