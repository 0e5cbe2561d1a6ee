// The render-texture manager and its wrappers, script code over the bridge on the recording
// device: sharing, packing, cells' viewports, wrapped textures and the window, the screen
// quad and the blit.
#include "PostProcessing/RenderTextureManager.h"
#include "Shaders/Material.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/Exception.h"

#include "PostProcessTestWorld.h"

#include <set>

using namespace PostProcessing;
using namespace PostProcessingTesting;

namespace {

class RenderTextureManagerTest : public PostProcessingTesting::PostProcessWorldTest {};

TEST(PostEffectTextureRequirement, TagIsWidthTimes4096PlusHeight) {
    EXPECT_EQ(PostEffectTextureRequirement(100, 50, 0, false, 0).Tag(), 409650);
}

TEST_F(RenderTextureManagerTest, DocumentedSharingExample) {
    RenderTextureManager manager;
    auto a = manager.RegisterRenderTextureDemand({480, 320, 0, false, 0});
    auto b = manager.RegisterRenderTextureDemand({240, 160, 1, false, 0});
    auto c = manager.RegisterRenderTextureDemand({240, 160, 2, true, 0});
    EXPECT_FALSE(a->IsBound());
    // An unbound wrapper raises the run time's null reference, never a native null dereference.
    EXPECT_THROW(a->Width(), ferrox::ScriptException);
    const auto small = manager.CreateRenderTextureForTag(240 * 4096 + 160);
    EXPECT_EQ(small[0].Free.size() + small[0].Occupied.size(), 1u);
    EXPECT_EQ(small[1].Free.size() + small[1].Occupied.size(), 1u);
    manager.CreateAllRenderTextures();
    ASSERT_EQ(manager.UberTextures().size(), 2u);
    EXPECT_EQ(manager.UberTextures()[0]->CellCount(), 2); // even passes: 480x320 and 240x160
    EXPECT_EQ(manager.UberTextures()[1]->CellCount(), 1);
    for (auto* w : {a.get(), b.get(), c.get()})
        EXPECT_TRUE(w->IsBound());
    EXPECT_EQ(a->Width(), 480);
    EXPECT_EQ(a->Height(), 320);
    EXPECT_EQ(b->Width(), 240);
    EXPECT_EQ(c->Height(), 160);
    RenderTexture* even = NativeRenderTexture(manager.UberTextures()[0]->Texture());
    ASSERT_NE(even, nullptr);
    EXPECT_STREQ(even->GetName(), "_UberRenderTexture");
    EXPECT_EQ(even->GetHideFlags(), unsigned(kHideAndDontSave));
    EXPECT_TRUE(even->IsCreated());
    manager.DestroyAllRenderTextures();
    EXPECT_TRUE(manager.UberTextures().empty());
    EXPECT_EQ(manager.MaxPassIndex(), 0);
}

TEST_F(RenderTextureManagerTest, SharingFollowsPassParityAndFinality) {
    struct Case {
        const char* name;
        std::vector<PostEffectTextureRequirement> demands;
        size_t evenCells;
        bool firstTwoShare;
    };
    const Case cases[] = {
        {"passes 0 and 2 share", {{64, 64, 0, false, 0}, {64, 64, 2, false, 0}}, 1, true},
        {"a final texture is kept", {{64, 64, 0, true, 0}, {64, 64, 2, false, 0}}, 2, false},
        {"formats are ignored", {{64, 64, 0, false, 0}, {64, 64, 2, false, 5}}, 1, true},
        {"passes 0 and 1 never share", {{64, 64, 0, false, 0}, {64, 64, 1, false, 0}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTextureManager manager;
        std::vector<std::shared_ptr<RenderTextureWrapper>> wrappers;
        for (const auto& d : c.demands)
            wrappers.push_back(manager.RegisterRenderTextureDemand(d));
        manager.CreateAllRenderTextures();
        ASSERT_FALSE(manager.UberTextures().empty());
        EXPECT_EQ(static_cast<size_t>(manager.UberTextures()[0]->CellCount()), c.evenCells);
        // Shared storage: drawing into one wrapper selects the same viewport as the other.
        int v0[4], v1[4];
        wrappers[0]->SetAsDestination();
        RenderTexture* first = RenderTexture::GetActive();
        device.GetViewport(v0);
        wrappers[1]->SetAsDestination();
        RenderTexture* second = RenderTexture::GetActive();
        device.GetViewport(v1);
        const bool same = first == second && std::equal(v0, v0 + 4, v1);
        EXPECT_EQ(same, c.firstTwoShare);
    }
}

TEST_F(RenderTextureManagerTest, NoDemandsNoTextures) {
    RenderTextureManager manager;
    manager.CreateAllRenderTextures();
    EXPECT_TRUE(manager.UberTextures().empty());
}

TEST_F(RenderTextureManagerTest, CellsAddressTheirRectangle) {
    RenderTextureManager manager;
    auto big = manager.RegisterRenderTextureDemand({100, 50, 0, true, 0});
    auto small = manager.RegisterRenderTextureDemand({50, 50, 0, true, 0});
    manager.CreateAllRenderTextures();
    ASSERT_EQ(manager.UberTextures().size(), 1u);
    RenderTexture* uber = NativeRenderTexture(manager.UberTextures()[0]->Texture());
    EXPECT_EQ(uber->GetWidth(), 100);
    EXPECT_EQ(uber->GetHeight(), 101);
    small->SetAsDestination();
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 51);
    EXPECT_EQ(viewport[2], 50);
    EXPECT_EQ(viewport[3], 50);
    EXPECT_EQ(big->Width(), 100);
    EXPECT_EQ(small->Height(), 50);
    // A cell keeps the size of its place in the packed texture when the texture is gone.
    DestroySingleObject(uber);
    EXPECT_EQ(big->Width(), 100);
    EXPECT_EQ(big->Height(), 50);
    EXPECT_EQ(small->Width(), 50);
}

TEST_F(RenderTextureManagerTest, WrappedTexturesAndTheWindow) {
    RenderTexture* t = MakeTexture(64, 32);
    auto wrapped = RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(t));
    EXPECT_EQ(wrapped->TextureRequirement(), nullptr);
    EXPECT_EQ(wrapped->Width(), 64);
    wrapped->SetAsDestination();
    EXPECT_EQ(RenderTexture::GetActive(), t);
    EXPECT_EQ(wrapped->ColorBuffer().m_BufferPtr, t->GetColorSurfaceHandle());
    EXPECT_EQ(wrapped->ColorBuffer().m_RenderTextureInstanceID, t->GetInstanceID());
    auto window = RenderTextureWrapper::WrapSingleRenderTexture(320, 200);
    window->SetAsDestination();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);
    EXPECT_EQ(window->ColorBuffer().m_BufferPtr, nullptr);
}

TEST_F(RenderTextureManagerTest, ScreenQuadIsOneFourVertexStrip) {
    device.ClearCalls();
    RenderTextureManager::DrawScreenQuad();
    EXPECT_EQ(device.Count("ImmediateBegin"), 1);
    EXPECT_EQ(device.Count("ImmediateVertex"), 4);
    EXPECT_EQ(device.Count("ImmediateEnd"), 1);
}

// A blit without destination draws to the back buffer: the caller's viewport stays when the
// back buffer is already active, and leaving a texture gives the window's viewport. A missing
// source or material raises the run time's null reference.
TEST_F(RenderTextureManagerTest, BlitWithoutDestinationDrawsToTheBackBuffer) {
    GetRenderManager().SetWindowRect(Rectf(0, 0, 300, 200));
    RenderTexture* t = MakeTexture(64, 32);
    auto source = RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(t));
    Ondra::Material* copy =
        Ondra::Material::CreateMaterial(*FindShaderByName("Kelmira/Post Effect/Copy"), 0);
    ASSERT_NE(copy, nullptr);
    OndraEngine::Material* material = ScriptMaterial(copy);
    ASSERT_NE(material, nullptr);
    int viewport[4];
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    device.SetViewport(10, 20, 30, 40);
    device.ClearCalls();
    RenderTextureManager::Blit(source.get(), nullptr, material, 0);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    device.GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(device.Count("ImmediateVertex"), 4);

    source->SetAsDestination();
    EXPECT_EQ(RenderTexture::GetActive(), t);
    RenderTextureManager::Blit(source.get(), nullptr, material, 0);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    device.GetViewport(viewport);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{0, 0, 300, 200}));

    EXPECT_THROW(RenderTextureManager::Blit(nullptr, nullptr, material, 0),
                 ferrox::ScriptException);
    EXPECT_THROW(RenderTextureManager::Blit(source.get(), nullptr, nullptr, 0),
                 ferrox::ScriptException);
    DestroySingleObject(copy);
}

// Storage destroyed behind a wrapper's back reads as none: a wrapped texture that is gone
// draws to the window and has no buffers, and destroying the uber textures while one is active
// leaves no active texture behind; a wrapper whose cell went with them raises.
TEST_F(RenderTextureManagerTest, DestroyedStorageReadsAsNone) {
    RenderTexture* t = MakeTexture(64, 32);
    auto wrapped = RenderTextureWrapper::WrapSingleRenderTexture(ScriptRenderTexture(t));
    DestroySingleObject(t);
    wrapped->SetAsDestination();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(wrapped->ColorBuffer().m_BufferPtr, nullptr);
    EXPECT_EQ(wrapped->Width(), 64); // the size it was made with

    RenderTextureManager manager;
    auto cell = manager.RegisterRenderTextureDemand({32, 32, 0, true, 0});
    manager.CreateAllRenderTextures();
    cell->SetAsDestination();
    const int uberID = RenderTexture::GetActive()->GetInstanceID();
    manager.DestroyAllRenderTextures();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(RenderTextureByID(uberID), nullptr);
    // The cell outlived its storage: the run time's null reference, not a dangling owner.
    EXPECT_THROW(cell->Width(), ferrox::ScriptException);
    EXPECT_THROW(cell->SetAsDestination(), ferrox::ScriptException);
}

} // namespace
