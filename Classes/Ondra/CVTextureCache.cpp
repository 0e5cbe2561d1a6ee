/*
 * Fills OpenGL ES textures from BGRA pixel buffers held in memory and refills them when the pixels
 * change. A cache lists the textures made through it; making one checks the buffer, uploads it and
 * adds the texture to the list, and a flush walks that list for buffers marked changed. Cache and
 * texture point at each other, and releasing either one cuts the link, so the order of release is
 * free. A texture borrows its buffer, which has to stay alive for as long as a flush can reach the
 * texture.
 */
#include "Classes/Ondra/CVTextureCache.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/OndraPlayerControl.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"

#include <algorithm>

struct VideoTextureCache {
    // Borrowed pointers: releasing the cache detaches these textures but does not delete them.
    std::vector<CacheTexture*> textures;
};

namespace {

constexpr GLenum kCacheBGRA = 0x80E1;

int SelectedAPI() {
    // Without a controller no API is selected: the cache's textures are OpenGL ES ones.
    return ApplicationControllerSlot().Get().SelectedRenderingAPI();
}

void Upload(CacheTexture& texture) {
    PixelBuffer& buffer = *texture.buffer;
    gGL.glBindTexture(GL_TEXTURE_2D, texture.glTexture);
    // Rows are tightly packed; at 4 bytes a pixel a row of 3 pixels is 12 bytes, so an alignment
    // of 4 adds no padding.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, kCacheBGRA, buffer.width, buffer.height, 0, kCacheBGRA,
                     GL_UNSIGNED_BYTE, buffer.bgra.data());
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    buffer.changed = false;
}

} // namespace

bool OndraCanUseVideoTextureCache() {
    return GetSystemVersionFlags().videoTextureCache;
}

VideoTextureCache* OndraCreateVideoTextureCache() {
    if (!OndraCanUseVideoTextureCache())
        return nullptr;
    if (gGL.glGenTextures == nullptr) {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d\n", -6660);
        return nullptr;
    }
    return new VideoTextureCache();
}

void OndraReleaseVideoTextureCache(VideoTextureCache* cache) {
    if (cache == nullptr)
        return;
    // These textures outlive the cache, and a pointer left in them would make their own release
    // erase from a deleted list.
    for (CacheTexture* texture : cache->textures)
        texture->cache = nullptr;
    delete cache;
}

void OndraFlushVideoTextureCache(VideoTextureCache* cache) {
    if (cache == nullptr || !OndraCanUseVideoTextureCache())
        return;
    for (CacheTexture* texture : cache->textures)
        if (texture->buffer != nullptr && texture->buffer->changed)
            Upload(*texture);
}

CacheTexture* OndraCreateTextureFromPixelBuffer(VideoTextureCache* cache, PixelBuffer* buffer,
                                                int width, int height) {
    if (cache == nullptr || buffer == nullptr || !OndraCanUseVideoTextureCache())
        return nullptr;
    // The upload reads width * height * 4 bytes from the vector, so a 640x480 buffer must hold
    // exactly 1,228,800 bytes; a shorter one would be read past its end.
    if (width != buffer->width || height != buffer->height ||
        buffer->bgra.size() != size_t(width) * size_t(height) * 4) {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", -6661);
        return nullptr;
    }
    auto* texture = new CacheTexture();
    texture->buffer = buffer;
    texture->cache = cache;
    gGL.glGenTextures(1, &texture->glTexture);
    gGL.glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    // There is just level 0, and the default minifying filter expects mipmaps, without which the
    // texture would count as incomplete.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Upload(*texture);
    cache->textures.push_back(texture);
    return texture;
}

void OndraReleaseCacheTexture(CacheTexture* texture) {
    if (texture == nullptr)
        return;
    if (texture->cache != nullptr)
        std::erase(texture->cache->textures, texture);
    if (texture->glTexture != 0 && gGL.glDeleteTextures != nullptr)
        gGL.glDeleteTextures(1, &texture->glTexture);
    delete texture;
}

unsigned OndraGetGLTextureFromCacheTexture(const CacheTexture* texture) {
    if (SelectedAPI() == kRenderingAPIMetal) {
        PrintConsole("Assertion failure: %s\n", "OndraSelectedRenderingAPI() != apiMetal");
        return 0;
    }
    return texture != nullptr && OndraCanUseVideoTextureCache() ? texture->glTexture : 0;
}

void* OndraGetMetalTextureFromCacheTexture(const CacheTexture*) {
    // No Metal device on this host: the call is a programming error here.
    PrintConsole("Assertion failure: %s\n", "OndraSelectedRenderingAPI() == apiMetal");
    return nullptr;
}

uintptr_t OndraGetTextureFromCacheTexture(const CacheTexture* texture) {
    if (SelectedAPI() == kRenderingAPIMetal)
        return reinterpret_cast<uintptr_t>(OndraGetMetalTextureFromCacheTexture(texture));
    return OndraGetGLTextureFromCacheTexture(texture);
}

PixelBuffer* OndraCreatePixelBuffer(int width, int height, PixelBuffer** out) {
    if (!OndraCanUseVideoTextureCache())
        return nullptr;
    auto* buffer = new PixelBuffer();
    buffer->width = std::max(width, 0);
    buffer->height = std::max(height, 0);
    buffer->bgra.assign(size_t(buffer->width) * size_t(buffer->height) * 4, 0);
    // The pointer is written on success alone; with the cache unsupported the caller's variable
    // keeps its old value.
    if (out != nullptr)
        *out = buffer;
    return buffer;
}

void OndraReleasePixelBuffer(PixelBuffer* buffer) {
    delete buffer;
}

CacheTexture* OndraCreateTextureWithPixelBuffer(VideoTextureCache* cache, int width, int height,
                                                PixelBuffer** out) {
    if (!OndraCanUseVideoTextureCache())
        return nullptr;
    // The caller gets the buffer through the out-parameter before the texture is tried, so a null
    // result can still come with a buffer to release.
    PixelBuffer* buffer = OndraCreatePixelBuffer(width, height, out);
    return OndraCreateTextureFromPixelBuffer(cache, buffer, width, height);
}

bool OndraIsCacheTextureFlipped(const CacheTexture*) {
    return false;
}
