/*
 * Sets up an engine world with the sprites module for tests to run in. The install hook points
 * both global device slots at the fixture's own headless device and the uninstall hook clears
 * them. MakeTexture and MakeSprite then create engine objects by class ID, so they need that world
 * running.
 */
#pragma once
// A world with textures and sprites registered and a headless device; textures made from
// RGBA32 pixel blocks.

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpritesModule.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"

#include <cstring>
#include <vector>

class SpriteWorldTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&SpritesModule()};
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        return options;
    }
    // An RGBA32 texture; alpha(x, y) gives each texel's alpha (colour white).
    template <class Alpha> Texture2D* MakeTexture(int w, int h, Alpha alpha) {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(t->InitTexture(w, h, kTexFormatRGBA32, 0, 1));
        uint8_t* data = t->GetRawImageData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are packed without gaps: in a texture 4 wide, texel (1, 2) starts at byte
                // (2 * 4 + 1) * 4 = 36.
                uint8_t* p = data + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(alpha(x, y));
            }
        return t;
    }
    Sprite* MakeSprite(Texture2D* texture, const Rectf& rect, float ppu) {
        auto* s = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        s->SetRect(rect);
        s->SetPixelsToUnits(ppu);
        // The texture rectangle equals the sprite rectangle, so nothing counts as trimmed and
        // GetPadding gives zeros.
        s->GetRenderDataForEdit().texture = PPtr<Texture2D>(texture);
        s->GetRenderDataForEdit().textureRect = rect;
        return s;
    }

private:
    NullGfxDevice m_Device;
};
