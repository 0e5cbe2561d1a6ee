/*
 * Packs several textures into one atlas and reports where each landed as a rectangle in 0 to 1
 * coordinates. PackTextures filters out null and repeated entries, then PackTexturesIntoAtlas
 * chooses the atlas size and format, places the images and copies their pixels level by level.
 * Placement uses a binary tree of PackingNode cells, rebuilt for each attempt while the atlas
 * grows and, once it is at its maximum, the images shrink. The placed cells belong to that tree,
 * so it has to outlive the copying.
 */
#include "Textures/TextureAtlas.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Values up to 1 give 1, and 300 gives 512. The stop at 1 << 30 keeps the shift from overflowing.
int NextPowerOfTwoAtLeast(int x) {
    int p = 1;
    while (p < x && p < (1 << 30))
        p <<= 1;
    return p;
}

// A growing side stops at the maximum: one that is no power of two would otherwise be passed
// and never met, and the atlas would grow past the device's limit.
int Doubled(int side, int maxSize) {
    // With a maximum of 1000, a side of 512 becomes 1000, not 1024.
    return std::min(side * 2, maxSize);
}

// The block format the atlas can take over from its sources without decoding them. Once kOff it
// stays kOff.
enum class KeepCompressed { kOff, kDXT1, kDXT5 };

// One image during packing. w and h are the size it will have in the atlas and may be smaller than
// the texture, which itself is not changed.
struct PackSource {
    Texture2D* texture;
    int index; // position in the caller's list
    int w, h;
    // Points into the current tree and is overwritten in each attempt; it is read only after an
    // attempt has placed every image.
    PackingNode* node = nullptr;
};

} // namespace

PackingNode::~PackingNode() {
    delete child[0];
    delete child[1];
}

// Finds or cuts a free cell for an image, returning null if none fits. The first child is searched
// by recursion, the second by looping. In a 64x64 cell without padding, a 32x16 image first cuts
// off a 64x16 strip, then a 32x16 cell from that strip, which is taken.
PackingNode* PackingNode::Insert(int w, int h, int padding, bool alignTo4) {
    PackingNode* node = this;
    for (;;) {
        // Children are made in pairs, so testing the first is enough. A split cell holds no image
        // itself.
        if (node->child[0] != nullptr) {
            if (PackingNode* found = node->child[0]->Insert(w, h, padding, alignTo4))
                return found;
            node = node->child[1];
            continue;
        }
        if (node->taken)
            return nullptr;
        const float p = static_cast<float>(padding);
        // The cell must hold the image plus one padding; the half pixel absorbs float rounding.
        if ((node->width - p) + 0.5f < static_cast<float>(w) ||
            (node->height - p) + 0.5f < static_cast<float>(h))
            return nullptr;
        const float dw = node->width - static_cast<float>(w);
        const float dh = node->height - static_cast<float>(h);
        // A cell is used whole when at most two paddings are left over on each axis. With block
        // alignment, a remainder under 4 pixels also counts as a fit, since it holds no full
        // block.
        if ((dw <= 2 * p && dh <= 2 * p) || (alignTo4 && dw < 4 && dh < 4)) {
            node->taken = true;
            return node;
        }
        node->child[0] = new PackingNode();
        node->child[1] = new PackingNode();
        PackingNode& a = *node->child[0];
        PackingNode& b = *node->child[1];
        // Cuts across the axis with more room to spare, so the larger leftover stays in one piece
        // as the second child.
        if (dw <= dh) {
            int s = static_cast<int>(static_cast<float>(h) + p);
            // Rounding the cut up to a multiple of 4 keeps the second child on a block boundary:
            // height 10 with padding 1 gives 11, so it starts 12 further down.
            if (alignTo4)
                s = (s + 3) / 4 * 4;
            a.x = node->x, a.y = node->y, a.width = node->width,
            a.height = static_cast<float>(h) + p;
            b.x = node->x, b.y = node->y + static_cast<float>(s), b.width = node->width,
            b.height = node->height - static_cast<float>(s);
        } else {
            int s = static_cast<int>(static_cast<float>(w) + p);
            if (alignTo4)
                s = (s + 3) / 4 * 4;
            a.x = node->x, a.y = node->y, a.width = static_cast<float>(w) + p,
            a.height = node->height;
            b.x = node->x + static_cast<float>(s), b.y = node->y,
            b.width = node->width - static_cast<float>(s), b.height = node->height;
        }
        node = &a;
    }
}

// The entries must not be null; PackTextures sees to that. Rectangles come back in the caller's
// order. The atlas is re-initialised only once every image has a place, so giving up on the layout
// leaves its old contents alone.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures,
                           AtlasRect* rects, int padding, int extraInitFlags) {
    maxSize = std::max(maxSize, 8);
    std::vector<PackSource> sources;
    KeepCompressed keep = KeepCompressed::kDXT1;
    bool all16 = true, anyMips = false, anyNoMips = false;
    for (int i = 0; i < count; ++i) {
        Texture2D* t = textures[i];
        PackSource s{t, i, t->GetDataWidth(), t->GetDataHeight()};
        bool halved = false;
        // Each side is halved by itself, so proportions can change: with a maximum of 1024,
        // 3000x500 becomes 750x500.
        while (s.w > maxSize && s.w > 4) {
            const int before = s.w;
            s.w /= 2;
            halved = true;
            if (before <= 9)
                break;
        }
        while (s.h > maxSize && s.h > 4) {
            const int before = s.h;
            s.h /= 2;
            halved = true;
            if (before <= 9)
                break;
        }
        const TextureFormat f = t->GetTextureFormat();
        all16 = all16 && (f == kTexFormatARGB4444 || f == kTexFormatRGBA4444);
        // DXT1 sources alone keep DXT1, one DXT5 among them raises the atlas to DXT5, and any
        // other format ends block copying.
        if (f == kTexFormatDXT5 && keep != KeepCompressed::kOff)
            keep = KeepCompressed::kDXT5;
        else if (f != kTexFormatDXT1 && f != kTexFormatDXT5)
            keep = KeepCompressed::kOff;
        // Block copying cannot rescale, so a reduced image forces an uncompressed atlas.
        if (halved)
            keep = KeepCompressed::kOff;
        (t->HasMipMap() ? anyMips : anyNoMips) = true;
        sources.push_back(s);
    }
    // PackTextures rebuilds mips only for uncompressed atlases, so in a compressed one the images
    // without a chain would have no lower levels.
    if (anyMips && anyNoMips)
        keep = KeepCompressed::kOff;
    // Large images go first and small ones fill the gaps. Equal areas keep the caller's order,
    // which makes the layout repeatable.
    std::stable_sort(sources.begin(), sources.end(), [](const PackSource& a, const PackSource& b) {
        return a.w * a.h > b.w * b.h;
    });

    int64_t total = 0;
    for (const PackSource& s : sources)
        total += int64_t{s.w} * s.h;
    // The first guess ignores padding and waste. Three 100x100 images total 30000 pixels: the root
    // is about 173, so the width is 256, and 30000 / 256 = 117 gives a height of 128. Only two fit
    // there, so the loop below grows the height to 256.
    int atlasW = std::min(
        NextPowerOfTwoAtLeast(static_cast<int>(std::sqrt(static_cast<double>(total)))), maxSize);
    int atlasH =
        std::min(NextPowerOfTwoAtLeast(static_cast<int>(total / std::max(atlasW, 1))), maxSize);

    std::unique_ptr<PackingNode> root;
    int shrinkRounds = 0;
    for (;;) {
        root = std::make_unique<PackingNode>();
        root->width = static_cast<float>(atlasW);
        root->height = static_cast<float>(atlasH);
        bool allPlaced = true;
        for (PackSource& s : sources) {
            s.node = root->Insert(s.w, s.h, padding, keep != KeepCompressed::kOff);
            if (s.node == nullptr) {
                allPlaced = false;
                break;
            }
        }
        if (allPlaced)
            break;
        // The atlas cannot grow further, so the images shrink to three quarters per round, 100 to
        // 75 to 56. Images with an edge of 4 or less stay as they are, so the round limit is what
        // ends a hopeless case.
        if (atlasW == maxSize && atlasH == maxSize) {
            for (PackSource& s : sources)
                if (s.w > 4 && s.h > 4) {
                    s.w = s.w * 3 / 4;
                    s.h = s.h * 3 / 4;
                }
            // Scaled images cannot be copied as blocks; this also drops the alignment to 4 from
            // the next attempt on.
            keep = KeepCompressed::kOff;
            if (++shrinkRounds >= 100)
                return false;
        } else if (atlasW == maxSize) {
            atlasH = Doubled(atlasH, maxSize);
        } else if (atlasH == maxSize) {
            atlasW = Doubled(atlasW, maxSize);
        } else if (atlasW < atlasH) {
            atlasW = Doubled(atlasW, maxSize);
        } else {
            atlasH = Doubled(atlasH, maxSize);
        }
    }
    const float W = static_cast<float>(atlasW), H = static_cast<float>(atlasH);
    for (const PackSource& s : sources) {
        const float x = s.node->x, y = s.node->y;
        // Built from the image size, not the cell size, so the padding stays outside the
        // rectangle.
        rects[s.index] = AtlasRect{x / W, y / H, (x + static_cast<float>(s.w)) / W - x / W,
                                   (y + static_cast<float>(s.h)) / H - y / H};
    }

    TextureFormat format = kTexFormatARGB32;
    if (keep == KeepCompressed::kDXT1)
        format = kTexFormatDXT1;
    else if (keep == KeepCompressed::kDXT5)
        format = kTexFormatDXT5;
    else if (all16 && gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444])
        format = kTexFormatARGB4444;
    else if (all16 && gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444])
        format = kTexFormatRGBA4444;
    if (!atlas.InitTexture(atlasW, atlasH, format,
                           (anyMips ? Texture2D::kMipmapMask : 0) | extraInitFlags, 1, 0))
        return false;
    // Padding, gaps and levels that no source fills stay zero.
    std::memset(atlas.GetRawImageData(), 0, static_cast<size_t>(atlas.GetCompleteImageSize()));
    const int atlasLevels = atlas.CountDataMipmaps();

    if (!IsCompressedTextureFormat(format)) {
        std::unique_ptr<Image> scratch;
        for (const PackSource& s : sources) {
            int x = static_cast<int>(s.node->x), y = static_cast<int>(s.node->y);
            // The cell can be larger than the image, so the drawn size is capped at the image's
            // own.
            int w = std::min(std::max(static_cast<int>(s.node->width) - padding, 1), s.w);
            int h = std::min(std::max(static_cast<int>(s.node->height) - padding, 1), s.h);
            int srcW = s.texture->GetDataWidth(), srcH = s.texture->GetDataHeight();
            const int levels = std::min(s.texture->CountDataMipmaps(), atlasLevels);
            for (int level = 0; level < levels; ++level) {
                ImageReference atlasLevel;
                atlas.GetImageReference(&atlasLevel, 0, level);
                ImageReference destination = atlasLevel.ClipImage(x, y, w, h);
                ImageReference source;
                bool haveSource = s.texture->GetImageReference(&source, 0, level);
                // Compressed or pixel-less textures give no direct view. They are extracted into
                // one scratch image, sized to the current level and reused for all sources.
                if (!haveSource) {
                    const int lw = std::max(1, srcW), lh = std::max(1, srcH);
                    if (!scratch)
                        scratch = std::make_unique<Image>(lw, lh, kTexFormatRGBA32);
                    else
                        scratch->ResizeStorage(lw, lh, kTexFormatRGBA32, false);
                    haveSource = s.texture->ExtractImage(scratch.get(), 0);
                    source = *scratch;
                }
                if (haveSource) {
                    // Sizes differ once an image was halved or shrunk to fit; only then is
                    // filtering needed.
                    const bool same = source.GetWidth() == destination.GetWidth() &&
                                      source.GetHeight() == destination.GetHeight();
                    destination.BlitImage(source, same ? ImageReference::BLIT_COPY
                                                       : ImageReference::BLIT_BILINEAR_SCALE);
                }
                x /= 2;
                y /= 2;
                w /= 2;
                h /= 2;
                srcW = std::max(srcW / 2, 1);
                srcH = std::max(srcH / 2, 1);
            }
        }
        return true;
    }

    for (const PackSource& s : sources) {
        // A texture without CPU pixels is logged and skipped: its area stays zero and packing
        // still succeeds.
        if (s.texture->GetRawImageData() == nullptr) {
            ONDRA_ERROR(FormatString(
                "Could not read texture data for texture '%s'. Make sure that Read/Write "
                "access is enabled in the texture importer advanced settings\n",
                s.texture->GetName()));
            continue;
        }
        const TextureFormat sourceFormat = s.texture->GetTextureFormat();
        int x = static_cast<int>(s.node->x), y = static_cast<int>(s.node->y);
        int nodeW = static_cast<int>(s.node->width), nodeH = static_cast<int>(s.node->height);
        int srcW = s.texture->GetDataWidth(), srcH = s.texture->GetDataHeight();
        int levelW = atlasW, levelH = atlasH;
        const uint8_t* src = s.texture->GetRawImageData();
        uint8_t* dst = atlas.GetRawImageData();
        const int levels = std::min(s.texture->CountDataMipmaps(), atlasLevels);
        const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
        for (int level = 0; level < levels; ++level) {
            const size_t dstRow = static_cast<size_t>(blockBytes) * ((levelW + 3) / 4);
            // Positions are counted in 4x4 blocks. In a 256-wide DXT5 atlas a row is 64 * 16 =
            // 1024 bytes, so x 100, y 8 lies at 2 * 1024 + 25 * 16 = 2448.
            uint8_t* at =
                dst + static_cast<size_t>(y / 4) * dstRow + static_cast<size_t>(x / 4) * blockBytes;
            // The formats differ only for a DXT1 source in a DXT5 atlas; any other mix has
            // switched block copying off.
            if (sourceFormat == format)
                CopyCompressedBlockRows(format, src, srcW, srcH, at, levelW, srcH, false);
            else
                ConvertDXT1ToDXT3(src, srcW, srcH, at, levelW);
            // The next level is copied only if the halved position is still on a block boundary
            // and the cell spans two blocks each way. An x of 24 goes on at 12, but 12 would give
            // 6, so copying ends after two levels.
            if (!((x / 2) % 4 == 0 && (y / 2) % 4 == 0 && nodeW >= 8 && nodeH >= 8))
                break;
            // Both pointers step over the current level, so this has to use the sizes before they
            // are halved.
            src += CalculateImageSize(srcW, srcH, sourceFormat);
            dst += CalculateImageSize(levelW, levelH, format);
            x /= 2;
            y /= 2;
            // A block is the smallest unit stored, so sizes stop at 4.
            nodeW = std::max(nodeW / 2, 4);
            nodeH = std::max(nodeH / 2, 4);
            srcW = std::max(srcW / 2, 4);
            srcH = std::max(srcH / 2, 4);
            levelW = std::max(levelW / 2, 4);
            levelH = std::max(levelH / 2, 4);
        }
    }
    return true;
}

bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures,
                  AtlasRect* rects, int padding, bool upload, bool makeNoLongerReadable) {
    // A device limit of 0 or less is taken as not set and leaves maxSize alone.
    maxSize = std::min(maxSize,
                       gGraphicsCaps.maxTextureSize > 0 ? gGraphicsCaps.maxTextureSize : maxSize);
    std::vector<Texture2D*> distinct;
    // Maps each entry to its slot among the distinct textures, with -1 for null: A, B, A, null
    // gives 0, 1, 0, -1. Repeated textures thus share one area and get equal rectangles.
    std::vector<int> position(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i) {
        if (textures[i] == nullptr) {
            rects[i] = AtlasRect();
            continue;
        }
        auto it = std::find(distinct.begin(), distinct.end(), textures[i]);
        // For a new texture this is the index push_back is about to fill, so it must be computed
        // before the list grows.
        position[static_cast<size_t>(i)] = static_cast<int>(it - distinct.begin());
        if (it == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty()) {
        std::vector<AtlasRect> packed(distinct.size());
        // Without upload, the old pixels and device copies of the atlas are not freed here and
        // remain the caller's concern.
        if (!PackTexturesIntoAtlas(atlas, maxSize, static_cast<int>(distinct.size()),
                                   distinct.data(), packed.data(), padding,
                                   upload ? 0 : Texture2D::kOwnsNoPreviousData))
            return false;
        for (int i = 0; i < count; ++i)
            if (position[static_cast<size_t>(i)] >= 0)
                rects[i] = packed[static_cast<size_t>(position[static_cast<size_t>(i)])];
    }
    if (upload) {
        // Compressed atlases keep the levels copied from their sources. The rebuild works on the
        // CPU pixels, so it precedes the flag changes and the awake call.
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable) {
            atlas.SetIsReadable(false);
            atlas.SetUnreloadable(false);
        }
        atlas.AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    return true;
}
