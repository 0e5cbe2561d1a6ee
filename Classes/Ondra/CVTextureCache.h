// The video texture cache: pixel buffers (32-bit BGRA, in memory on this host) turned into
// textures of the selected rendering API for camera frames, video frames and cache-backed render
// targets. With no shared video memory here, the OpenGL ES variant uploads the buffer into its
// texture when the texture is made and again when the cache is flushed after the buffer changed.
#pragma once

#include <cstdint>
#include <vector>

struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra; // rows top to bottom, 4 bytes per pixel
    bool changed = true;
};

struct VideoTextureCache;
struct CacheTexture {
    unsigned glTexture = 0;
    PixelBuffer* buffer = nullptr;
    VideoTextureCache* cache = nullptr;
};

// While this is false every operation below answers null (or 0, false) and does nothing.
bool OndraCanUseVideoTextureCache();
// Null (and a printed error) when there is no rendering context to make textures in.
VideoTextureCache* OndraCreateVideoTextureCache();
void OndraReleaseVideoTextureCache(VideoTextureCache* cache);
// Uploads the buffers that changed since their textures were last filled.
void OndraFlushVideoTextureCache(VideoTextureCache* cache);
// Null for a null cache or buffer.
CacheTexture* OndraCreateTextureFromPixelBuffer(VideoTextureCache* cache, PixelBuffer* buffer,
                                                int width, int height);
void OndraReleaseCacheTexture(CacheTexture* texture);
unsigned OndraGetGLTextureFromCacheTexture(const CacheTexture* texture);
void* OndraGetMetalTextureFromCacheTexture(const CacheTexture* texture);
uintptr_t OndraGetTextureFromCacheTexture(const CacheTexture* texture);
PixelBuffer* OndraCreatePixelBuffer(int width, int height, PixelBuffer** out);
void OndraReleasePixelBuffer(PixelBuffer* buffer);
CacheTexture* OndraCreateTextureWithPixelBuffer(VideoTextureCache* cache, int width, int height,
                                                PixelBuffer** out);
// Rows run top to bottom in the buffer and are uploaded as they are.
bool OndraIsCacheTextureFlipped(const CacheTexture* texture);
