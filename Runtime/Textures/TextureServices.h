#pragma once
// What textures reach in the layers above them, through service slots (docs/SEAMS.md): the
// project's colour space (player settings) and the passes that follow a reload of every
// texture (procedural materials, sprites). Material texture slots (TexEnv, below the
// textures) are told directly; what they read of textures is TexturesTexEnvTextureServices.

#include "seams/ServiceSlot.h"

class Texture;
class TexEnvTextureServices;

// What material texture slots read of textures (GfxDevice/ShaderProperties.h): the textures'
// own answers, installed by TexturesModule.
TexEnvTextureServices& TexturesTexEnvTextureServices();

// The project's active colour space (1 linear, 0 gamma, -1 not loaded).
class TextureColorSpaceSource {
public:
    virtual ~TextureColorSpaceSource() = default;
    virtual int GetActiveColorSpace() = 0;
};
// No player settings: not loaded, so textures render as gamma.
class NullTextureColorSpaceSource final : public TextureColorSpaceSource {
public:
    int GetActiveColorSpace() override { return -1; }
};
ServiceSlot<TextureColorSpaceSource>& TextureColorSpaceSourceSlot();

// The passes that follow a reload of every texture.
class TextureReloadHooks {
public:
    virtual ~TextureReloadHooks() = default;
    // Procedural materials regenerate (or drop) their textures.
    virtual void ReloadProceduralMaterials(bool unload, bool reload) = 0;
    // Every sprite recomputes its texture coordinates.
    virtual void MarkAllSpriteUVsDirty() = 0;
};
// No procedural materials and no sprites.
class NullTextureReloadHooks final : public TextureReloadHooks {
public:
    void ReloadProceduralMaterials(bool, bool) override {}
    void MarkAllSpriteUVsDirty() override {}
};
ServiceSlot<TextureReloadHooks>& TextureReloadHooksSlot();
