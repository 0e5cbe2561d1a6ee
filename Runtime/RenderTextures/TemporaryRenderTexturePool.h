#pragma once
// The process-wide pool of temporary render textures: cameras, shadow maps, grab passes and
// image filters borrow scratch targets for a frame and give them back. A request names the
// size (0 or -n: the current camera's pixel size, divided by n), depth and colour formats,
// flags (1 cube, 2 discard contents on reuse, 4 pool depth option), read-write mode and
// anti-aliasing; the first free texture that matches exactly is handed out, else a new one
// named "TempBuffer %d". Released textures wait in a free list (oldest first) and are
// destroyed after they have gone unused for more than the collection's maximum age. Main
// thread only.

#include <cstdint>
#include <set>

class RenderTexture;

enum : int {
    kTempFlagCube = 1,
    kTempFlagDiscardOnReuse = 2,
    kTempFlagPoolDepth = 4,
};

// RenderTextureReadWrite.
enum : int { kRTReadWriteDefault = 0, kRTReadWriteLinear = 1, kRTReadWriteSRGB = 2 };

class TemporaryRenderTexturePool {
public:
    // Free-list node: two links, the frame counter at release and the texture's instance ID.
    // (16 bytes with 32-bit pointers, 24 here.)
    struct FreeNode {
        FreeNode* prev;
        FreeNode* next;
        int32_t releaseFrame;
        int32_t instanceID;
    };

    // Creates the global pool (empty). Destroy frees it (textures are not destroyed there).
    static void Create();
    static void Destroy();

    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat,
                                int flags = 0, int readWrite = kRTReadWriteDefault,
                                int antiAliasing = 1);
    // Returns a texture obtained from GetTemporary; null does nothing; anything else is logged.
    void Release(RenderTexture* texture);
    // Advances the frame counter and destroys free textures older than maxAge collections.
    void GarbageCollect(int maxAge);
    // Destroys every texture of the pool, free or in use.
    void DestroyAll();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrameCounter() const { return m_FrameCounter; }
    int CountFree() const;
    int CountInUse() const { return static_cast<int>(m_InUse.size()); }

private:
    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool();
    FreeNode* AllocateNode();
    void FreeNodeMemory(FreeNode* node);
    void Unlink(FreeNode* node);

    FreeNode m_Head; // sentinel of the circular list
    std::set<int32_t> m_InUse;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
};

// The global pool, or null outside engine start-up..shutdown.
TemporaryRenderTexturePool* GetTemporaryRenderTexturePool();
