/*
 * Collects the texture demands of all passes and serves them from at most two large textures, one
 * for even and one for odd passes. RegisterRenderTextureDemand hands out wrappers that have no
 * cell yet; CreateAllRenderTextures then decides which demands can share a texture, packs the
 * results with RectPacker and gives each wrapper its cell. A cell knows only its index and its
 * owning texture, and turns its normalised rectangle into a scale and offset for sampling or a
 * viewport for drawing. DestroyAllRenderTextures drops textures and demands alike, so a rebuild
 * starts again with registering.
 */
#include "PostProcessing/RenderTextureManager.h"

#include "PostProcessing/RectPacker.h"
#include "engine-api/Drawing/GL.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace PostProcessing {

using OndraEngine::GL;
using OndraEngine::RenderTexture;
using OndraEngine::Vector4;

// --- uber textures and their cells ---

UberRenderTexture::UberRenderTexture(int sizeX, int sizeY, std::vector<OndraEngine::Rect> rectArray)
    : _rectArray(std::move(rectArray)) {
    Init(sizeX, sizeY);
}

// Wrappers can hold cells longer than this object lives, and each cell points back at it. The
// cells still alive are therefore detached here, including those that ReleaseCells has already
// dropped from the slots.
UberRenderTexture::~UberRenderTexture() {
    for (auto& handed : _handedOut)
        if (std::shared_ptr<UberCellRenderTextureImpl> cell = handed.lock())
            cell->Detach();
}

void UberRenderTexture::Init(int sizeX, int sizeY) {
    _sizeX = sizeX;
    _sizeY = sizeY;
    _allocatedCells.clear();
    for (size_t i = 0; i < _rectArray.size(); ++i) {
        _allocatedCells.push_back(
            std::make_shared<UberCellRenderTextureImpl>(static_cast<int>(i), this));
        // This list does not keep a cell alive; it only lets the destructor find it.
        _handedOut.push_back(_allocatedCells.back());
    }
    // A texture that is still alive is kept, so a repeated Init renews the cells and sizes but not
    // the texture.
    if (Texture() != nullptr)
        return;
    RenderTextureManager::CreateRenderTexture(renderTexture, TEXTURE_NAME, sizeX, sizeY,
                                              OndraEngine::RenderTextureFormat::ARGB32, 0,
                                              OndraEngine::FilterMode::Bilinear);
}

RenderTexture* UberRenderTexture::Texture() const {
    return OndraEngine::IsAlive(renderTexture) ? renderTexture.Get() : nullptr;
}

// Refills a slot emptied by ReleaseCells; otherwise all callers with the same index share one
// cell. An index outside the packed rectangles makes at() throw.
std::shared_ptr<UberCellRenderTextureImpl> UberRenderTexture::GetUberCell(int index) {
    std::shared_ptr<UberCellRenderTextureImpl>& slot =
        _allocatedCells.at(static_cast<size_t>(index));
    if (slot == nullptr) {
        slot = std::make_shared<UberCellRenderTextureImpl>(index, this);
        _handedOut.push_back(slot);
    }
    return slot;
}

const OndraEngine::Rect& UberRenderTexture::GetCellRect(int cellIndex) const {
    return _rectArray.at(static_cast<size_t>(cellIndex));
}

// Empties the slots but keeps their number, so the indices stay valid for GetUberCell. A cell that
// a wrapper still holds lives on.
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
    // The texture must not be the active target while it is destroyed. Instance IDs are compared
    // because the question is whether both handles mean the same engine object.
    ferrox::Ref<RenderTexture> active = RenderTexture::get_active();
    if (OndraEngine::IsAlive(active) && active->GetInstanceID() == texture->GetInstanceID())
        RenderTexture::set_active(nullptr);
    OndraEngine::Object::DestroyImmediate(texture);
    renderTexture = nullptr;
}

namespace {

// Every cell method that needs the owner goes through here, so using a cell without one raises a
// null reference instead of reading a destroyed object.
UberRenderTexture& OwnerOrRaise(UberRenderTexture* owner) {
    if (owner == nullptr)
        ferrox::RaiseNullReference();
    return *owner;
}

} // namespace

void UberCellRenderTextureImpl::ApplyToMaterial(OndraEngine::Material* mat,
                                                const std::string& paramName,
                                                const std::string& paramNameST) {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    // Scale comes first, then offset, the order in which CellTap in the compose shader reads its
    // st argument. A cell with height 64/129 starting at y = 65/129 maps the local range 0..1 to
    // 65/129..1.
    ApplyTextureToMaterial(mat, paramName, paramNameST, owner.Texture(),
                           Vector4(r.width(), r.height(), r.x(), r.y()));
}

void UberCellRenderTextureImpl::ApplyToGlobal(const std::string& paramName,
                                              const std::string& paramNameST) {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    ApplyTextureToGlobal(paramName, paramNameST, owner.Texture(),
                         Vector4(r.width(), r.height(), r.x(), r.y()));
}

void UberCellRenderTextureImpl::SetAsDestination() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    RenderTexture* texture = owner.Texture();
    // The target is set before the viewport, because changing the target brings a viewport of its
    // own. If the texture is gone, the active target becomes null and no viewport is set.
    RenderTexture::set_active(texture);
    if (texture == nullptr)
        return;
    const OndraEngine::Rect& r = owner.GetCellRect(_idx);
    const float W = static_cast<float>(texture->get_width());
    const float H = static_cast<float>(texture->get_height());
    // Back from normalised to pixels: y = 65/129 in a texture 129 high gives 65. The viewport
    // confines a full-screen quad to this cell, so neighbouring cells keep their content.
    const float x0 = r.x() * W, y0 = r.y() * H;
    const float x1 = (r.x() + r.width()) * W, y1 = (r.y() + r.height()) * H;
    GL::Viewport(OndraEngine::Rect(x0, y0, x1 - x0, y1 - y0));
}

RenderBuffer UberCellRenderTextureImpl::ColorBuffer() {
    RenderTexture* texture = OwnerOrRaise(_owner).Texture();
    return texture != nullptr ? texture->get_colorBuffer() : RenderBuffer{0, nullptr};
}

RenderBuffer UberCellRenderTextureImpl::DepthBuffer() {
    RenderTexture* texture = OwnerOrRaise(_owner).Texture();
    return texture != nullptr ? texture->get_depthBuffer() : RenderBuffer{0, nullptr};
}

// The cell's size follows from the packed size, also when the texture could not be made.
int UberCellRenderTextureImpl::Width() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    return static_cast<int>(owner.GetCellRect(_idx).width() * static_cast<float>(owner.SizeX()));
}

int UberCellRenderTextureImpl::Height() {
    UberRenderTexture& owner = OwnerOrRaise(_owner);
    return static_cast<int>(owner.GetCellRect(_idx).height() * static_cast<float>(owner.SizeY()));
}

// --- the manager ---

RenderTextureManager::~RenderTextureManager() {
    DestroyAllRenderTextures();
}

std::shared_ptr<RenderTextureWrapper>
RenderTextureManager::RegisterRenderTextureDemand(const PostEffectTextureRequirement& req) {
    const int tag = req.Tag();
    // The tag enters _tagOrder once, at its first demand. Textures are later packed in that order,
    // so the layout follows the order of registration.
    if (_tagToReqMap.find(tag) == _tagToReqMap.end()) {
        _tagToReqMap[tag];
        _tagOrder.push_back(tag);
    }
    // The wrapper is shared between the caller and the demand list; it can serve as source or
    // target only after CreateAllRenderTextures has given it a cell.
    auto wrapper = std::make_shared<RenderTextureWrapper>(req);
    _tagToReqMap[tag].push_back(PassDemandStruct{req.PassIndex, req, wrapper});
    _maxPassIndex = std::max(_maxPassIndex, req.PassIndex);
    return wrapper;
}

std::vector<RenderTextureManager::PassTextureUsageListStruct>
RenderTextureManager::CreateRenderTextureForTag(int tag) {
    // Index 0 serves even passes, index 1 odd ones. With one demand in each of three passes, pass
    // 0 makes texture A, pass 1 makes B, and pass 2 takes A again. A pass can therefore read the
    // output of the pass before it without drawing into the same texture.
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
                // Entries only move between the two lists, so the sum of their sizes is the number
                // made so far for this parity and gives the next unused id.
                entry->id = static_cast<int>(current.Free.size() + current.Occupied.size());
            }
            // A reused entry takes on the finality of its newest demand. Once final it stays
            // occupied, and no later pass can overwrite it.
            entry->final = d.Req.IsFinal;
            entry->wrappers.push_back(d.Wrapper);
            current.Occupied.push_back(entry);
        }
        // Textures of the previous pass could still be read during this one, so they become free
        // only now, in time for the next pass, which has their parity.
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
    // Each parity gets its own large texture, shared by all tags, so drawing in one pass and
    // sampling the result in the next never touch the same texture.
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
            // The first wrapper speaks for the whole entry, so demands with the same tag must
            // agree in size. There is always a first one, as an entry gets a wrapper as soon as it
            // is made.
            const PostEffectTextureRequirement* req =
                all[i]->wrappers.front()->TextureRequirement();
            rects[i] = OndraEngine::Rect(0.0f, 0.0f, static_cast<float>(req->SizeX),
                                         static_cast<float>(req->SizeY));
            // Fit writes its results back in input order, so the position in this list is also the
            // cell index.
            all[i]->uberCellIndex = static_cast<int>(i);
        }
        int width = 0, height = 0;
        RectPacker::Fit(rects, width, height);
        // A parity without demands packs to 0 x 0 and gets no texture; with pass 0 alone that is
        // the odd one.
        if (width <= 0 || height <= 0)
            continue;
        // Cells keep a pointer to their large texture, so it is allocated on its own and does not
        // move when the vector grows.
        _uberTextures.push_back(std::make_unique<UberRenderTexture>(width, height, rects));
        UberRenderTexture& uber = *_uberTextures.back();
        for (auto& t : all)
            for (auto& wrapper : t->wrappers)
                wrapper->Init(uber.GetUberCell(t->uberCellIndex));
    }
}

void RenderTextureManager::DestroyAllRenderTextures() {
    // The engine textures have to be destroyed explicitly: the destructor of UberRenderTexture
    // only detaches cells.
    for (auto& uber : _uberTextures)
        uber->DestroyResources();
    _uberTextures.clear();
    _tagToReqMap.clear();
    _tagOrder.clear();
    _maxPassIndex = 0;
}

bool RenderTextureManager::CreateRenderTexture(ferrox::Ref<RenderTexture>& renderTexture,
                                               const std::string& name, int width, int height,
                                               OndraEngine::RenderTextureFormat format,
                                               int depthBits, OndraEngine::FilterMode filterMode) {
    renderTexture = ferrox::New<RenderTexture>();
    renderTexture->CtorDefault(width, height, depthBits, format);
    renderTexture->set_name(ferrox::NewString(name).Get());
    // With these flags the engine does not remove the texture on a scene change, so whoever holds
    // the handle must destroy it.
    renderTexture->set_hideFlags(OndraEngine::HideFlags::HideAndDontSave);
    renderTexture->set_filterMode(filterMode);
    renderTexture->set_wrapMode(OndraEngine::TextureWrapMode::Clamp);
    return renderTexture->Create();
}

void RenderTextureManager::Blit(RenderTextureWrapper* src, RenderTextureWrapper* dst,
                                OndraEngine::Material* material, int materialPassIndex) {
    if (dst != nullptr)
        dst->SetAsDestination();
    else if (OndraEngine::IsAlive(RenderTexture::get_active()))
        // Making the back buffer active sets the window's viewport; when it already is
        // active, the viewport the caller chose stays.
        RenderTexture::set_active(nullptr);
    // The target has already been switched at this point, so it stays changed when a null source
    // or material raises.
    if (src == nullptr || material == nullptr)
        ferrox::RaiseNullReference();
    // The texture has to be assigned before SetPass, which hands the material's current values to
    // the GPU for the draw that follows.
    src->ApplyToMaterial(material, "_MainTex", "_MainTex_ST");
    material->SetPass(materialPassIndex);
    DrawScreenQuad();
}

void RenderTextureManager::DrawMeshNow(RenderTextureWrapper* src, RenderTextureWrapper& dst,
                                       OndraEngine::Mesh* mesh, OndraEngine::Material* material,
                                       int materialPassIndex,
                                       const OndraEngine::Matrix4x4& transformMatrix) {
    dst.SetAsDestination();
    if (material == nullptr)
        ferrox::RaiseNullReference();
    // Unlike in Blit, the source may be null; the material then keeps the _MainTex it already has.
    if (src != nullptr)
        src->ApplyToMaterial(material, "_MainTex", "_MainTex_ST");
    if (!material->SetPass(materialPassIndex))
        return;
    OndraEngine::Graphics::DrawMeshNow(mesh, transformMatrix);
}

void RenderTextureManager::DrawScreenQuad() {
    GL::PushMatrix();
    // The unit square now covers the current viewport, so the same quad fills a whole target or
    // just one cell. The surrounding push and pop keep the caller's matrices intact.
    GL::LoadOrtho();
    GL::Begin(GL::TRIANGLE_STRIP);
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : corners) {
        // The texture coordinate must come before the vertex, which picks up the current one. The
        // corners run in a Z, as a strip needs them to form two triangles that cover the square.
        GL::TexCoord2(c[0], c[1]);
        GL::Vertex3(c[0], c[1], 0.0f);
    }
    GL::End();
    GL::PopMatrix();
}

} // namespace PostProcessing
