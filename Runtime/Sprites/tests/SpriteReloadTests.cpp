// A reload of every texture marks every sprite's texture coordinates dirty, whichever of the
// sprites and procedural modules installed its reload hooks first, and hooks installed before
// the sprites' keep receiving the procedural pass.
#include "Procedural/ProceduralModule.h"
#include "Textures/Texture.h"
#include "Textures/TextureServices.h"

#include "SpriteTestWorld.h"

#include <memory>
#include <string>

namespace TARNWICK_TEST_UNIT {

// Stands for hooks installed before any module's. Each call is kept as text with its two flags as
// digits, so "procedural 10" is unload without reload.
struct RecordingReloadHooks final : TextureReloadHooks {
    std::vector<std::string> calls;
    void ReloadProceduralMaterials(bool unload, bool reload) override {
        calls.push_back(std::string("procedural ") + (unload ? "1" : "0") + (reload ? "1" : "0"));
    }
    void MarkAllSpriteUVsDirty() override { calls.emplace_back("sprites"); }
};

// Needs a booted world. The dirty flag is cleared so that a later true can come from nothing but
// the reload under test.
Sprite* CleanSprite() {
    auto* s = static_cast<Sprite*>(
        CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    s->GetRenderDataForEdit().uvDirty = false;
    return s;
}

// The parameter lists the modules in the order in which they are handed to the world.
class SpriteReloadTest : public ::testing::TestWithParam<std::vector<const char*>> {
protected:
    void SetUp() override {
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override {
        // The world goes first, while the device is still set. A test that already reset it leaves
        // nothing to do here.
        m_World.reset();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }
    // Not part of SetUp, because the test has to install its own hooks before the modules install
    // theirs.
    void Boot() {
        EngineWorldOptions options;
        for (const char* name : GetParam())
            options.modules.push_back(std::string(name) == "sprites" ? &SpritesModule()
                                                                     : &ProceduralModule());
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }

    NullGfxDevice m_Device;
    std::unique_ptr<EngineWorld> m_World;
};

TEST_P(SpriteReloadTest, EveryReloadMarksEverySpriteDirty) {
    RecordingReloadHooks below;
    ScopedServiceInstall<TextureReloadHooks> installed(TextureReloadHooksSlot(), below);
    Boot();
    Sprite* a = CleanSprite();
    Sprite* b = CleanSprite();
    Texture::ReloadAll(true, false, false);
    EXPECT_TRUE(a->GetRenderData().uvDirty);
    EXPECT_TRUE(b->GetRenderData().uvDirty);
    // Cleared again so that the check below answers for the texture limit change and not for the
    // first reload.
    a->GetRenderDataForEdit().uvDirty = false;
    const int limit = Texture::GetMasterTextureLimit();
    Texture::SetMasterTextureLimit(limit + 1, true);
    // Puts the shared limit back for whatever runs next; the recorded list below holds two entries
    // for the three calls made here.
    Texture::SetMasterTextureLimit(limit, false);
    EXPECT_TRUE(a->GetRenderData().uvDirty);
    // The sprite pass ends at the sprites' hooks, so "sprites" does not appear in the recorded
    // list.
    if (GetParam().size() == 1) {
        // Alone, the sprites pass the procedural step on to the hooks installed before them.
        EXPECT_EQ(below.calls, (std::vector<std::string>{"procedural 10", "procedural 11"}));
    }
    // Shut down here rather than in TearDown, so that the slot can be looked at afterwards.
    m_World.reset();
    // Shutdown leaves no module's hooks behind (the textures module empties its slot).
    EXPECT_FALSE(TextureReloadHooksSlot().IsInstalled());
}

INSTANTIATE_TEST_SUITE_P(ModuleOrders, SpriteReloadTest,
                         ::testing::Values(std::vector<const char*>{"sprites"},
                                           std::vector<const char*>{"sprites", "procedural"},
                                           std::vector<const char*>{"procedural", "sprites"}),
                         [](const auto& info) {
                             // Test names need to be unique and free of punctuation: the joined
                             // parts give Sprites, SpritesProcedural and ProceduralSprites.
                             std::string name;
                             for (const char* part : info.param)
                                 name += std::string(part) == "sprites" ? "Sprites" : "Procedural";
                             return name;
                         });

} // namespace TARNWICK_TEST_UNIT
