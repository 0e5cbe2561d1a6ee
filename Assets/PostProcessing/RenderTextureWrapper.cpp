#include "PostProcessing/RenderTextureWrapper.h"

#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "PostProcessing/PostProcessShading.h"
#include "RenderTextures/RenderTexture.h"
#include "Shaders/Material.h"
#include "ferrox/runtime/Ref.h"

namespace PostProcessing {

RenderTexture* RenderTextureByID(int instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID_RenderTexture
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

SingleRenderTextureImpl::SingleRenderTextureImpl(RenderTexture* texture)
    : _renderTextureID(texture != nullptr ? texture->GetInstanceID() : 0),
      _width(texture != nullptr ? texture->GetWidth() : 0),
      _height(texture != nullptr ? texture->GetHeight() : 0) {}

RenderTexture* SingleRenderTextureImpl::Texture() const {
    return RenderTextureByID(_renderTextureID);
}

void SingleRenderTextureImpl::ApplyToMaterial(Ondra::Material& mat, const std::string& paramName,
                                              const std::string& paramNameST) {
    mat.SetTexture(PropertyID(paramName), Texture());
    mat.SetColor(PropertyID(paramNameST), ColorRGBAf(1.0f, 1.0f, 0.0f, 0.0f));
}

void SingleRenderTextureImpl::ApplyToGlobal(const std::string& paramName,
                                            const std::string& paramNameST) {
    PropertySheet& global = PropertySheet::Global();
    global.SetTexture(PropertyID(paramName), Texture());
    global.SetVectorByValue(PropertyID(paramNameST), 1.0f, 1.0f, 0.0f, 0.0f);
}

void SingleRenderTextureImpl::SetAsDestination() {
    RenderTexture::SetActive(Texture(), 0, -1, 0);
    GetGfxDevice().SetViewport(0, 0, _width, _height);
}

RenderBuffer SingleRenderTextureImpl::ColorBuffer() {
    RenderTexture* texture = RenderTexture::EnsureCreated(Texture());
    if (texture == nullptr)
        return {};
    return {texture->GetInstanceID(), texture->GetColorSurfaceHandle()};
}

RenderBuffer SingleRenderTextureImpl::DepthBuffer() {
    RenderTexture* texture = RenderTexture::EnsureCreated(Texture());
    if (texture == nullptr)
        return {};
    return {texture->GetInstanceID(), texture->GetDepthSurfaceHandle()};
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
void RenderTextureWrapper::ApplyToMaterial(Ondra::Material& mat, const std::string& paramName,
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
