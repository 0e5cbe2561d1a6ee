#pragma once
// What the post-processing effects hold instead of render textures: a wrapper over one of
// three storages, bound once the render-texture manager has allocated them: a cell of a
// packed ("uber") render texture, a plain render texture, or the window itself (no texture,
// the display's size). Shaders address a cell through a scale-and-offset vector. Script code:
// textures, materials and drawing are the engine's script classes.

#include "engine-api/Display/Display.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/Ref.h"

#include <memory>
#include <string>

namespace OndraEngine {
class Material;
} // namespace OndraEngine

namespace PostProcessing {

// A colour or depth buffer of a render texture.
using RenderBuffer = OndraEngine::RenderBuffer;

// A demand for intermediate storage: size, the pass that writes it, whether the compose step
// reads it (so it must survive every pass). The format is recorded and ignored (every cell
// is ARGB32).
struct PostEffectTextureRequirement {
    int SizeX = 0;
    int SizeY = 0;
    int PassIndex = 0;
    bool IsFinal = false;
    int EffectTextureFormat = 0;

    PostEffectTextureRequirement() = default;
    PostEffectTextureRequirement(int width, int height, int passIndex, bool isFinal, int format)
        : SizeX(width), SizeY(height), PassIndex(passIndex), IsFinal(isFinal),
          EffectTextureFormat(format) {}
    // The sharing key: SizeX x 4096 + SizeY.
    int Tag() const { return SizeX * 4096 + SizeY; }
};

class IRenderTextureImpl {
public:
    virtual ~IRenderTextureImpl() = default;
    virtual void ApplyToMaterial(OndraEngine::Material* mat, const std::string& paramName,
                                 const std::string& paramNameST) = 0;
    virtual void ApplyToGlobal(const std::string& paramName, const std::string& paramNameST) = 0;
    virtual void SetAsDestination() = 0;
    virtual RenderBuffer ColorBuffer() = 0;
    virtual RenderBuffer DepthBuffer() = 0;
    virtual int Width() = 0;
    virtual int Height() = 0;
};

// A plain render texture, or the window (no texture) of a given size.
class SingleRenderTextureImpl final : public IRenderTextureImpl {
public:
    SingleRenderTextureImpl(int width, int height) : _width(width), _height(height) {}
    explicit SingleRenderTextureImpl(OndraEngine::RenderTexture* texture);
    void ApplyToMaterial(OndraEngine::Material* mat, const std::string& paramName,
                         const std::string& paramNameST) override;
    void ApplyToGlobal(const std::string& paramName, const std::string& paramNameST) override;
    void SetAsDestination() override;
    RenderBuffer ColorBuffer() override;
    RenderBuffer DepthBuffer() override;
    int Width() override { return _width; }
    int Height() override { return _height; }
    // The texture; null for the window and once it was destroyed.
    OndraEngine::RenderTexture* Texture() const;

private:
    ferrox::Ref<OndraEngine::RenderTexture> _renderTexture;
    int _width = 0;
    int _height = 0;
};

class RenderTextureWrapper {
public:
    RenderTextureWrapper() = default;
    explicit RenderTextureWrapper(const PostEffectTextureRequirement& req)
        : _req(std::make_shared<PostEffectTextureRequirement>(req)) {}

    // Null for wrapped textures.
    const PostEffectTextureRequirement* TextureRequirement() const { return _req.get(); }
    void Init(std::shared_ptr<IRenderTextureImpl> impl) { _impl = std::move(impl); }
    bool IsBound() const { return _impl != nullptr; }

    // Each forwards to the bound storage; an unbound wrapper raises the run time's
    // null-reference exception.
    int Width();
    int Height();
    void ApplyToMaterial(OndraEngine::Material* mat, const std::string& paramName,
                         const std::string& paramNameST);
    void ApplyToGlobal(const std::string& paramName, const std::string& paramNameST);
    void SetAsDestination();
    RenderBuffer ColorBuffer();
    RenderBuffer DepthBuffer();

    static std::shared_ptr<RenderTextureWrapper>
    WrapSingleRenderTexture(OndraEngine::RenderTexture* rt);
    static std::shared_ptr<RenderTextureWrapper> WrapSingleRenderTexture(int width, int height);

private:
    IRenderTextureImpl& Impl();

    std::shared_ptr<PostEffectTextureRequirement> _req;
    std::shared_ptr<IRenderTextureImpl> _impl;
};

} // namespace PostProcessing
