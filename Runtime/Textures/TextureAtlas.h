#pragma once
// Texture atlas packing: sources placed by a binary space-partitioning tree of free space.

#include "Textures/Texture2D.h"

// An atlas rectangle in normalised coordinates.
struct AtlasRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// One node of the free-space tree (children null for a leaf).
struct PackingNode {
    PackingNode* child[2] = {nullptr, nullptr};
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool taken = false;

    ~PackingNode();
    // The leaf that takes a w x h source, or null.
    PackingNode* Insert(int w, int h, int padding, bool alignTo4);
};

// Packs distinct, non-null textures into the atlas; false when they do not fit within 100
// shrink rounds (the atlas is then unchanged).
bool PackTexturesIntoAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures,
                           AtlasRect* rects, int padding, int extraInitFlags);
// Duplicates share one place, null inputs get an empty rectangle; with upload the atlas
// rebuilds its mips and uploads.
bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures,
                  AtlasRect* rects, int padding, bool upload, bool makeNoLongerReadable);
