#include "PostProcessing/RenderTextureManager.h"

#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "PostProcessing/PostProcessShading.h"
#include "PostProcessing/RectPacker.h"
#include "RenderTextures/MatrixStack.h"
#include "RenderTextures/RenderTexture.h"
#include "Shaders/Material.h"
#include "Utilities/EngineServices.h"
#include "ferrox/runtime/Ref.h"

#include <algorithm>
#include <cmath>

namespace PostProcessing {

int PropertyID(const std::string& name) {
    return ShaderPropertyNamesSlot().Get().PropertyNameToID(name);
}

// --- uber textures and their cells ---

UberRenderTexture::UberRenderTexture(int sizeX, int sizeY, std::vector<OndraEngine::Rect> rectArray)
    : _rectArray(std::move(rectArray)) {
    Init(sizeX, sizeY);
}

UberRenderTexture::~UberRenderTexture() = default;

void UberRenderTexture::Init(int sizeX, int sizeY) {
    _allocatedCells.clear();
    for (size_t i = 0; i < _rectArray.size(); ++i)
        _allocatedCells.push_back(
            std::make_shared<UberCellRenderTextureImpl>(static_cast<int>(i), this));
    if (Texture() != nullptr)
        return;
    RenderTexture* texture = nullptr;
    RenderTextureManager::CreateRenderTexture(texture, TEXTURE_NAME, sizeX, sizeY, kRTFormatARGB32,
                                              0, kTexFilterBilinear);
    _renderTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
}

RenderTexture* UberRenderTexture::Texture() const {
    return RenderTextureByID(_renderTextureID);
}

std::shared_ptr<UberCellRenderTextureImpl> UberRenderTexture::GetUberCell(int index) {
    std::shared_ptr<UberCellRenderTextureImpl>& slot =
        _allocatedCells.at(static_cast<size_t>(index));
    if (slot == nullptr)
        slot = std::make_shared<UberCellRenderTextureImpl>(index, this);
    return slot;
}

const OndraEngine::Rect& UberRenderTexture::GetCellRect(int cellIndex) const {
    return _rectArray.at(static_cast<size_t>(cellIndex));
}

void UberRenderTexture::ReleaseCells() {
    for (auto& cell : _allocatedCells)
        cell.reset();
}

bool UberRenderTexture::Empty() const {
    return std::all_of(_allocatedCells.begin(), _allocatedCells.end(),
                       [](const auto& cell) { return cell == nullptr; });
}

void UberRenderTexture::DestroyResources() {
    RenderTexture* texture = Texture();
    if (texture == nullptr)
        return;
    if (RenderTexture::GetActive() == texture)
        RenderTexture::SetActive(nullptr, 0, -1, 0);
    DestroySingleObject(texture);
    _renderTextureID = 0;
}

namespace {

UberRenderTexture& OwnerOrRaise(UberRenderTexture* owner) {
    if (owner == nullptr)
        ferrox::RaiseNullReference();
    return *owner;
}

} // namespace

void UberCellRenderTextureImpl::ApplyToMaterial(Ondra::Material& mat, const std::string& paramName,
                                                const std::string& paramNameST) {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    mat.SetTexture(PropertyID(paramName), owner.Texture());
    mat.SetColor(PropertyID(paramNameST), ColorRGBAf(r.width(), r.height(), r.x(), r.y()));
}

void UberCellRenderTextureImpl::ApplyToGlobal(const std::string& paramName,
                                              const std::string& paramNameST) {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    PropertySheet& global = PropertySheet::Global();
    global.SetTexture(PropertyID(paramName), owner.Texture());
    global.SetVectorByValue(PropertyID(paramNameST), r.width(), r.height(), r.x(), r.y());
}

void UberCellRenderTextureImpl::SetAsDestination() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    RenderTexture* texture = owner.Texture();
    RenderTexture::SetActive(texture, 0, -1, 0);
    if (texture == nullptr)
        return;
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    const float W = static_cast<float>(texture->GetWidth());
    const float H = static_cast<float>(texture->GetHeight());
    const float x0 = r.x() * W, y0 = r.y() * H;
    const float x1 = (r.x() + r.width()) * W, y1 = (r.y() + r.height()) * H;
    const int left = static_cast<int>(std::lround(x0)), bottom = static_cast<int>(std::lround(y0));
    GetGfxDevice().SetViewport(left, bottom, static_cast<int>(std::lround(x1)) - left,
                               static_cast<int>(std::lround(y1)) - bottom);
}

RenderBuffer UberCellRenderTextureImpl::ColorBuffer() {
    RenderTexture* texture = RenderTexture::EnsureCreated(OwnerOrRaise(_owner).Texture());
    return texture != nullptr
               ? RenderBuffer{texture->GetInstanceID(), texture->GetColorSurfaceHandle()}
               : RenderBuffer{};
}

RenderBuffer UberCellRenderTextureImpl::DepthBuffer() {
    RenderTexture* texture = RenderTexture::EnsureCreated(OwnerOrRaise(_owner).Texture());
    return texture != nullptr
               ? RenderBuffer{texture->GetInstanceID(), texture->GetDepthSurfaceHandle()}
               : RenderBuffer{};
}

int UberCellRenderTextureImpl::Width() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    RenderTexture* texture = owner.Texture();
    const float W = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
    return static_cast<int>(owner.GetCellRect(_idx).width() * W);
}

int UberCellRenderTextureImpl::Height() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    RenderTexture* texture = owner.Texture();
    const float H = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
    return static_cast<int>(owner.GetCellRect(_idx).height() * H);
}

// --- the manager ---

RenderTextureManager::~RenderTextureManager() {
    DestroyAllRenderTextures();
}

std::shared_ptr<RenderTextureWrapper>
RenderTextureManager::RegisterRenderTextureDemand(const PostEffectTextureRequirement& req) {
    const int tag = req.Tag();
    if (_tagToReqMap.find(tag) == _tagToReqMap.end()) {
        _tagToReqMap[tag];
        _tagOrder.push_back(tag);
    }
    auto wrapper = std::make_shared<RenderTextureWrapper>(req);
    _tagToReqMap[tag].push_back(PassDemandStruct{req.PassIndex, req, wrapper});
    _maxPassIndex = std::max(_maxPassIndex, req.PassIndex);
    return wrapper;
}

std::vector<RenderTextureManager::PassTextureUsageListStruct>
RenderTextureManager::CreateRenderTextureForTag(int tag) {
    std::vector<PassTextureUsageListStruct> usage(2);
    const std::vector<PassDemandStruct>& demands = _tagToReqMap[tag];
    for (int pass = 0; pass <= _maxPassIndex; ++pass) {
        PassTextureUsageListStruct& current = usage[static_cast<size_t>(pass % 2)];
        for (const PassDemandStruct& d : demands) {
            if (d.PassIndex != pass)
                continue;
            std::shared_ptr<TexDemandStruct> entry;
            auto reusable = std::find_if(current.Free.begin(), current.Free.end(),
                                         [](const auto& t) { return NonFinal(*t); });
            if (reusable != current.Free.end()) {
                entry = *reusable;
                current.Free.erase(reusable);
            } else {
                entry = std::make_shared<TexDemandStruct>();
                entry->id = static_cast<int>(current.Free.size() + current.Occupied.size());
            }
            entry->final = d.Req.IsFinal;
            entry->wrappers.push_back(d.Wrapper);
            current.Occupied.push_back(entry);
        }
        PassTextureUsageListStruct& next = usage[static_cast<size_t>((pass + 1) % 2)];
        std::vector<std::shared_ptr<TexDemandStruct>> stay;
        for (auto& entry : next.Occupied) {
            if (entry->final)
                stay.push_back(entry);
            else
                next.Free.push_back(entry);
        }
        next.Occupied = std::move(stay);
    }
    return usage;
}

void RenderTextureManager::CreateAllRenderTextures() {
    std::vector<std::vector<PassTextureUsageListStruct>> perTag;
    for (int tag : _tagOrder)
        perTag.push_back(CreateRenderTextureForTag(tag));
    for (size_t parity = 0; parity < 2; ++parity) {
        std::vector<std::shared_ptr<TexDemandStruct>> all;
        for (auto& usage : perTag) {
            for (auto& t : usage[parity].Free)
                all.push_back(t);
            for (auto& t : usage[parity].Occupied)
                all.push_back(t);
        }
        std::vector<OndraEngine::Rect> rects(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const PostEffectTextureRequirement* req =
                all[i]->wrappers.front()->TextureRequirement();
            rects[i] = OndraEngine::Rect(0.0f, 0.0f, static_cast<float>(req->SizeX),
                                         static_cast<float>(req->SizeY));
            all[i]->uberCellIndex = static_cast<int>(i);
        }
        int width = 0, height = 0;
        RectPacker::Fit(rects, width, height);
        if (width <= 0 || height <= 0)
            continue;
        _uberTextures.push_back(std::make_unique<UberRenderTexture>(width, height, rects));
        UberRenderTexture& uber = *_uberTextures.back();
        for (auto& t : all)
            for (auto& wrapper : t->wrappers)
                wrapper->Init(uber.GetUberCell(t->uberCellIndex));
    }
}

void RenderTextureManager::DestroyAllRenderTextures() {
    for (auto& uber : _uberTextures)
        uber->DestroyResources();
    _uberTextures.clear();
    _tagToReqMap.clear();
    _tagOrder.clear();
    _maxPassIndex = 0;
}

void RenderTextureManager::CreateRenderTexture(RenderTexture*& renderTexture,
                                               const std::string& name, int width, int height,
                                               int format, int depthBits, int filterMode) {
    auto* texture = static_cast<RenderTexture*>(
        ProduceObject<RenderTexture>(kMemTexture, kCreateObjectDefault));
    AssignInstanceID(texture);
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetDepthFormat(RenderTexture::DepthFormatFromBits(depthBits));
    texture->SetColorFormat(format);
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    texture->SetName(name.c_str());
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetFilterMode(filterMode);
    texture->SetWrapMode(kTexWrapClamp);
    texture->Create();
    renderTexture = texture;
}

void RenderTextureManager::Blit(RenderTextureWrapper* src, RenderTextureWrapper* dst,
                                Ondra::Material& material, int materialPassIndex) {
    if (dst != nullptr)
        dst->SetAsDestination();
    else
        RenderTexture::SetActive(nullptr, 0, -1, kRTFlagDontSetViewport);
    if (src == nullptr)
        ferrox::RaiseNullReference();
    src->ApplyToMaterial(material, "_MainTex", "_MainTex_ST");
    material.SetPass(materialPassIndex);
    DrawScreenQuad();
}

void RenderTextureManager::DrawMeshNow(RenderTextureWrapper* src, RenderTextureWrapper& dst,
                                       Mesh& mesh, Ondra::Material& material, int materialPassIndex,
                                       const Matrix4x4f& transformMatrix) {
    dst.SetAsDestination();
    if (src != nullptr)
        src->ApplyToMaterial(material, "_MainTex", "_MainTex_ST");
    const ChannelAssigns* channels = material.SetPass(materialPassIndex);
    if (channels == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(transformMatrix.m_Data);
    DrawMeshRaw(*channels, mesh, 0);
}

void RenderTextureManager::DrawScreenQuad() {
    GfxDevice& device = GetGfxDevice();
    GLPushMatrix(device);
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(projection.m_Data);
    device.SetViewMatrix(identity.m_Data);
    device.SetWorldMatrix(identity.m_Data);
    device.ImmediateBegin(kPrimitiveTriangleStrip);
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : corners) {
        device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
    GLPopMatrix(device);
}

} // namespace PostProcessing
