#pragma once
// What the dynamic font texture asks of the layers above it and of the device:
// - FontTextureRebuildHooks (seam): after a rebuild every cached text mesh is dropped; the text
//   mesh cache (Runtime/Text) installs it. Null: nothing cached, nothing to drop.
// - the pixel-copy flag: set, fonts keep their texture's pixels readable and upload the whole
//   texture once per request; clear (the default), glyphs go to the device as sub-image
//   uploads and the texture keeps no pixels.

#include "seams/ServiceSlot.h"

class FontTextureRebuildHooks {
public:
    virtual ~FontTextureRebuildHooks() = default;
    virtual void FlushTextMeshes() = 0;
};

class NullFontTextureRebuildHooks : public FontTextureRebuildHooks {
public:
    void FlushTextMeshes() override {}
};

ServiceSlot<FontTextureRebuildHooks>& FontTextureRebuildHooksSlot();

void SetFontTexturePixelCopy(bool enabled);
bool GetFontTexturePixelCopy();
// The largest side a font texture may grow to: the device's maximum, at most 4096.
int GetFontTextureLimit();
