/*
 * Forwards each wrapper call to the storage bound through Init, and implements the storage that
 * covers a whole render texture or the window. Calls that hand a texture to shaders end in two
 * free functions, which set the texture and its scale-and-offset vector together. A wrapper must
 * be bound before its first use. The storage looks at its texture again on each use, so one
 * destroyed in the meantime is treated like no texture.
 */
#include "PostProcessing/RenderTextureWrapper.h"

#include "PostProcessing/RenderTextureManager.h"
#include "engine-api/Drawing/GL.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

namespace PostProcessing {

using OndraEngine::GL;
using OndraEngine::Material;
using OndraEngine::RenderTexture;
using OndraEngine::Vector4;

void ApplyTextureToMaterial(Material* mat, const std::string& paramName,
                            const std::string& paramNameST, OndraEngine::Texture* texture,
                            const Vector4& scaleOffset) {
    if (mat == nullptr)
        ferrox::RaiseNullReference();
    // The texture may be null here, as a storage without a live texture passes null. The string
    // made by NewString lives until the end of the statement, which covers the call using its raw
    // pointer.
    mat->SetTexture(ferrox::NewString(paramName).Get(), texture);
    mat->SetVector(ferrox::NewString(paramNameST).Get(), scaleOffset);
}

void ApplyTextureToGlobal(const std::string& paramName, const std::string& paramNameST,
                          OndraEngine::Texture* texture, const Vector4& scaleOffset) {
    OndraEngine::Shader::SetGlobalTexture(ferrox::NewString(paramName).Get(), texture);
    OndraEngine::Shader::SetGlobalVector(ferrox::NewString(paramNameST).Get(), scaleOffset);
}

// The size is read once, so it stays the same after the texture is destroyed. A null or destroyed
// texture gives 0 x 0.
SingleRenderTextureImpl::SingleRenderTextureImpl(RenderTexture* texture)
    : _renderTexture(texture),
      _width(OndraEngine::Object::op_Implicit(texture) ? texture->get_width() : 0),
      _height(OndraEngine::Object::op_Implicit(texture) ? texture->get_height() : 0) {}

RenderTexture* SingleRenderTextureImpl::Texture() const {
    return OndraEngine::IsAlive(_renderTexture) ? _renderTexture.Get() : nullptr;
}

void SingleRenderTextureImpl::ApplyToMaterial(Material* mat, const std::string& paramName,
                                              const std::string& paramNameST) {
    // Scale 1, 1 and offset 0, 0 address the whole texture: a coordinate of 0.25 stays 0.25 * 1 +
    // 0 = 0.25.
    ApplyTextureToMaterial(mat, paramName, paramNameST, Texture(), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
}

void SingleRenderTextureImpl::ApplyToGlobal(const std::string& paramName,
                                            const std::string& paramNameST) {
    ApplyTextureToGlobal(paramName, paramNameST, Texture(), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
}

void SingleRenderTextureImpl::SetAsDestination() {
    // A null active texture selects the window. The viewport is set afterwards so that it applies
    // to the new target.
    RenderTexture::set_active(Texture());
    GL::Viewport(
        OndraEngine::Rect(0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)));
}

RenderBuffer SingleRenderTextureImpl::ColorBuffer() {
    RenderTexture* texture = Texture();
    // Without a live texture the caller gets an empty buffer value, not an exception.
    return texture != nullptr ? texture->get_colorBuffer() : RenderBuffer{0, nullptr};
}

RenderBuffer SingleRenderTextureImpl::DepthBuffer() {
    RenderTexture* texture = Texture();
    return texture != nullptr ? texture->get_depthBuffer() : RenderBuffer{0, nullptr};
}

IRenderTextureImpl& RenderTextureWrapper::Impl() {
    if (_impl == nullptr)
        ferrox::RaiseNullReference();
    return *_impl;
}

int RenderTextureWrapper::Width() {
    return Impl().Width();
}
int RenderTextureWrapper::Height() {
    return Impl().Height();
}
void RenderTextureWrapper::ApplyToMaterial(Material* mat, const std::string& paramName,
                                           const std::string& paramNameST) {
    Impl().ApplyToMaterial(mat, paramName, paramNameST);
}
void RenderTextureWrapper::ApplyToGlobal(const std::string& paramName,
                                         const std::string& paramNameST) {
    Impl().ApplyToGlobal(paramName, paramNameST);
}
void RenderTextureWrapper::SetAsDestination() {
    Impl().SetAsDestination();
}
RenderBuffer RenderTextureWrapper::ColorBuffer() {
    return Impl().ColorBuffer();
}
RenderBuffer RenderTextureWrapper::DepthBuffer() {
    return Impl().DepthBuffer();
}

std::shared_ptr<RenderTextureWrapper>
RenderTextureWrapper::WrapSingleRenderTexture(RenderTexture* rt) {
    auto wrapper = std::make_shared<RenderTextureWrapper>();
    // The wrapper is bound at once and carries no requirement, so it works without any allocation
    // by the manager. A null texture still gives a bound wrapper.
    wrapper->Init(std::make_shared<SingleRenderTextureImpl>(rt));
    return wrapper;
}

std::shared_ptr<RenderTextureWrapper> RenderTextureWrapper::WrapSingleRenderTexture(int width,
                                                                                    int height) {
    auto wrapper = std::make_shared<RenderTextureWrapper>();
    wrapper->Init(std::make_shared<SingleRenderTextureImpl>(width, height));
    return wrapper;
}

} // namespace PostProcessing
