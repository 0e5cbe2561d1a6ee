#pragma once
// What textures reach in the layers above them, through service slots (docs/SEAMS.md):
// material texture slots (shaders and materials), the project's colour space (player
// settings), and the passes that follow a reload of every texture (procedural materials,
// sprites).

#include "Core/Seams/ServiceSlot.h"

class Texture;
struct TexEnv; // a material's texture slot

// Material texture slots that reference a texture: the texture keeps each slot's owner and
// index in its users array up to date and hands it sampler state and texel size.
class TexEnvServices {
public:
    virtual ~TexEnvServices() = default;
    virtual void SetOwner(TexEnv* slot, Texture* owner, int index) = 0;
    virtual void SetSamplerState(TexEnv* slot, float mipBias) = 0;
    virtual void SetTexelSize(TexEnv* slot, float x, float y) = 0;
};
// No materials: slots are neither told nor asked anything.
class NullTexEnvServices final : public TexEnvServices {
public:
    void SetOwner(TexEnv*, Texture*, int) override {}
    void SetSamplerState(TexEnv*, float) override {}
    void SetTexelSize(TexEnv*, float, float) override {}
};
ServiceSlot<TexEnvServices>& TexEnvServicesSlot();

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
