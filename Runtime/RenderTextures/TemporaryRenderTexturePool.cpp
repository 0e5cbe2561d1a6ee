/*
 * Lends out render textures and takes them back, keeping a set of instance IDs for those on loan
 * and a circular list of nodes for those waiting. GetTemporary turns a request into concrete
 * values, searches the list and builds a texture only when nothing matches; Release moves the ID
 * from the set to the list's tail, and GarbageCollect destroys what has waited too long. Both
 * collections hold IDs and not pointers, so a texture destroyed elsewhere resolves to null instead
 * of dangling. Create must run before the global accessor returns a pool.
 */
#include "RenderTextures/TemporaryRenderTexturePool.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryPool.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "RenderTextures/RenderTexture.h"
#include "Utilities/EngineServices.h"

#include <cstdio>

namespace {

TemporaryRenderTexturePool* g_Pool = nullptr;

// The node pool: 24-byte blocks (16 with 32-bit pointers) in 32,768-byte bubbles, made on
// first use and registered for memory statistics; the registry frees it when the engine
// shuts down, so every new global pool starts without one.
static_assert(sizeof(TemporaryRenderTexturePool::FreeNode) == 24,
              "a free-list node is two links and two 32-bit values");
MemoryPool* g_NodePool = nullptr;
MemoryPool& NodePool() {
    if (g_NodePool == nullptr) {
        g_NodePool = ONDRA_NEW(MemoryPool, kMemPoolAlloc)(
            true, "TempRenderTextureNodes",
            static_cast<int32_t>(sizeof(TemporaryRenderTexturePool::FreeNode)), 32768,
            kMemPoolAlloc);
        MemoryPool::RegisterForStats(g_NodePool);
    }
    return *g_NodePool;
}

// Clearing the lowest set bit leaves nothing when only one was set: 64 & 63 is 0, while 48 & 47 is
// 32. Zero would pass that test too, hence the sign check.
bool IsPositivePowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Returns null both for an ID that no longer names an object and for one that names another class,
// since the cast below is unchecked.
RenderTexture* ResolveTexture(int instanceID) {
    Object* object = FindObjectByInstanceIDNoLock(instanceID);
    if (object == nullptr || object->GetClassID() != ClassID_RenderTexture)
        return nullptr;
    return static_cast<RenderTexture*>(object);
}

} // namespace

TemporaryRenderTexturePool::TemporaryRenderTexturePool() {
    // An empty list is the sentinel linked to itself, so linking and unlinking need no null checks
    // and walks end on reaching &m_Head.
    m_Head.prev = m_Head.next = &m_Head;
    m_Head.releaseFrame = 0;
    m_Head.instanceID = 0;
}

TemporaryRenderTexturePool::~TemporaryRenderTexturePool() {
    while (m_Head.next != &m_Head) {
        FreeNode* node = m_Head.next;
        Unlink(node);
        FreeNodeMemory(node);
    }
}

void TemporaryRenderTexturePool::Create() {
    if (g_Pool == nullptr) {
        // Without this reset, NodePool would go on using a pool that the registry has already
        // freed. Calling Create while a pool exists changes nothing.
        g_NodePool = nullptr;
        g_Pool = new TemporaryRenderTexturePool();
    }
}

void TemporaryRenderTexturePool::Destroy() {
    delete g_Pool;
    g_Pool = nullptr;
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePool() {
    return g_Pool;
}

// Returns raw memory: no constructor runs, so the caller has to fill in all four fields, as
// Release does.
TemporaryRenderTexturePool::FreeNode* TemporaryRenderTexturePool::AllocateNode() {
    return static_cast<FreeNode*>(NodePool().Allocate());
}

void TemporaryRenderTexturePool::FreeNodeMemory(FreeNode* node) {
    NodePool().Deallocate(node);
}

void TemporaryRenderTexturePool::Unlink(FreeNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = node->next = node;
}

int TemporaryRenderTexturePool::CountFree() const {
    int n = 0;
    for (const FreeNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++n;
    return n;
}

RenderTexture* TemporaryRenderTexturePool::GetTemporary(int width, int height, int depthFormat,
                                                        int colorFormat, int flags, int readWrite,
                                                        int antiAliasing) {
    GfxDevice& device = GetGfxDevice();
    // Placeholders are resolved before the search because the match compares concrete formats.
    // With a device default of 2, a request for kRTFormatDefault and one for 2 can share a
    // texture.
    if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRTFormat();
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device.GetDefaultHDRRTFormat();
    const bool cube = (flags & kTempFlagCube) != 0;
    const int dimension = cube ? kTexDimCube : kTexDim2D;
    // This is the effective setting, not the one asked for: outside colour space 1 an sRGB request
    // becomes false, and the same false value is stored and compared, so a repeated request finds
    // its texture again.
    const bool sRGB = GetActiveColorSpace() == 1 &&
                      (readWrite == kRTReadWriteSRGB || readWrite == kRTReadWriteDefault) &&
                      colorFormat != device.GetDefaultHDRRTFormat();
    // One non-positive dimension makes both camera-relative. With a 960 x 640 camera, a request of
    // 0 x 256 gives 960 x 640, because a positive value is then ignored and not used as a divisor.
    if (width <= 0 || height <= 0) {
        if (cube)
            return nullptr;
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const RectInt rect = RoundRectToInt(camera->GetCameraTargetRect(true));
        // The divisor in 64 bits: the negation of the smallest int does not fit an int.
        const auto divided = [](int size, int request) {
            return request < 0 ? static_cast<int>(int64_t{size} / -int64_t{request}) : size;
        };
        width = divided(rect.width, width);
        height = divided(rect.height, height);
    }
    if (cube && (width != height || !IsPositivePowerOfTwo(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const bool poolDepth = (flags & kTempFlagPoolDepth) != 0;

    // The walk starts at the texture released longest ago. A node whose texture is gone is skipped
    // but stays linked until GarbageCollect removes it.
    for (FreeNode* node = m_Head.next; node != &m_Head; node = node->next) {
        RenderTexture* texture = ResolveTexture(node->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetPoolDepthOption() != poolDepth || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        // The ID is read from the node before its memory is given back. Unlinking inside the loop
        // is possible only because the function returns without advancing.
        m_InUse.insert(node->instanceID);
        Unlink(node);
        FreeNodeMemory(node);
        // Sampler settings are not part of the match, so whatever the previous borrower changed is
        // undone here.
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        if ((flags & kTempFlagDiscardOnReuse) != 0)
            texture->DiscardContents();
        return texture;
    }

    // Counts creations and does not fall when textures die, so the number in a name is not the
    // number alive. It grows before the name is formatted, making the first one "TempBuffer 1".
    ++m_CreatedCount;
    auto* texture = static_cast<RenderTexture*>(
        ProduceObject<RenderTexture>(kMemTexture, kCreateObjectDefault));
    AssignInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kDontSave);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", m_CreatedCount);
    texture->SetName(name);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetPoolDepthOption(poolDepth);
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    m_InUse.insert(texture->GetInstanceID());
    return texture;
}

void TemporaryRenderTexturePool::Release(RenderTexture* texture) {
    if (texture == nullptr)
        return;
    const int id = texture->GetInstanceID();
    auto found = m_InUse.find(id);
    // A stranger and a second release both end here. Letting a repeat through would list one
    // texture twice, and two borrowers could then hold it at once.
    if (found == m_InUse.end()) {
        ONDRA_ERROR_OBJECT("Attempting to release RenderTexture that were not gotten as a temp "
                           "buffer",
                           id);
        return;
    }
    m_InUse.erase(found);
    FreeNode* node = AllocateNode();
    node->releaseFrame = m_FrameCounter;
    node->instanceID = id;
    // Appending before the sentinel keeps the list ordered by release.
    node->prev = m_Head.prev;
    node->next = &m_Head;
    m_Head.prev->next = node;
    m_Head.prev = node;
}

void TemporaryRenderTexturePool::GarbageCollect(int maxAge) {
    ++m_FrameCounter;
    FreeNode* node = m_Head.next;
    while (node != &m_Head) {
        FreeNode* next = node->next;
        // Age counts collections since release. Released at counter 1 with maxAge 15, a texture
        // survives until the counter reaches 17, when 17 - 1 = 16 exceeds 15. With maxAge 0 the
        // very next collection takes it.
        const int age = m_FrameCounter - node->releaseFrame;
        // A free texture someone else destroyed leaves its node at the next collection,
        // whatever its age.
        RenderTexture* texture = ResolveTexture(node->instanceID);
        if (texture == nullptr || age > maxAge || age < 0) {
            if (texture != nullptr)
                DestroySingleObject(texture);
            Unlink(node);
            FreeNodeMemory(node);
        }
        node = next;
    }
}

void TemporaryRenderTexturePool::DestroyAll() {
    // Borrowed textures die too, so pointers still held by borrowers are invalid afterwards. The
    // set is cleared after the loop and not changed during it.
    for (int id : m_InUse)
        if (RenderTexture* texture = ResolveTexture(id))
            DestroySingleObject(texture);
    m_InUse.clear();
    while (m_Head.next != &m_Head) {
        FreeNode* node = m_Head.next;
        if (RenderTexture* texture = ResolveTexture(node->instanceID))
            DestroySingleObject(texture);
        Unlink(node);
        FreeNodeMemory(node);
    }
}
