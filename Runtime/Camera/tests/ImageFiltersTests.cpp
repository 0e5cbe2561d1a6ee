/*
 * Exercises image filter chains and blits against recording doubles: filter order, pass selection,
 * the hand-over of textures between filters, their colour space, and surface discards. Scoped
 * installs put a fake device, blit service or texture pool in place for one test. The filters do
 * no drawing but log their arguments or buffers into file-level vectors, which a test clears
 * before the stage it measures. A chain gets its textures in Prepare, then RunStage passes the
 * picture from filter to filter and gives the textures back after the final stage. The pools only
 * note a release, so the tests destroy the textures themselves.
 */
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Scene/AddComponent.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "Utilities/EngineServices.h"

#include "CameraTestWorld.h"

#include <algorithm>

namespace TARNWICK_TEST_UNIT {
namespace {

// These two are never run here. Only their distinct addresses matter, since an entry is identified
// by its component together with its function.
void FilterA(Component&, Texture*, Texture*) {}
void FilterB(Component&, Texture*, Texture*) {}

// Blit service whose pass count and flip answer are set by the test. SetPass returns the address
// of a member, so the pointer stays valid as long as the object does.
class OnePassBlit final : public NullBlitServices {
public:
    ChannelAssigns channels;
    int passes = 1;
    bool flipped = false;
    int GetBlitMaterial() override { return 5; }
    int GetPassCount(int) override { return passes; }
    const ChannelAssigns* SetPass(int, int) override { return &channels; }
    bool IsFlipped(Texture&) override { return flipped; }
};

class ImageFiltersTest : public CameraWorldTest {};

TEST_F(ImageFiltersTest, FiltersRunInComponentOrder) {
    GameObject* go = CreateGameObject("Filters", "Transform", "Camera", "GUILayer", nullptr);
    // Components 1 and 2 of the game object (0 is the transform).
    Component* c1 = go->GetComponentAtIndex(1);
    Component* c2 = go->GetComponentAtIndex(2);
    ASSERT_NE(c2, nullptr);
    ImageFilters chain;
    // The fourth value sends a filter to the opaque list when true, so the four calls below give
    // three final filters and one opaque one. The later component is added first, so that plain
    // appending would give the wrong order.
    chain.AddFilter({c2, &FilterA, false, false});
    chain.AddFilter({c1, &FilterA, false, false}); // an earlier component goes before
    chain.AddFilter({c1, &FilterB, false, false}); // after the equal one
    chain.AddFilter({c2, &FilterB, false, true});
    // A reference to the chain's own vector, not a copy: after RemoveFilter the same name shows
    // the shorter list.
    const std::vector<ImageFilter>& final = chain.GetFinalFilters();
    ASSERT_EQ(final.size(), 3u);
    EXPECT_TRUE(final[0].component == c1 && final[0].function == &FilterA);
    EXPECT_TRUE(final[1].component == c1 && final[1].function == &FilterB);
    EXPECT_TRUE(final[2].component == c2);
    EXPECT_EQ(chain.GetOpaqueFilters().size(), 1u);
    // Both component and function must match. FilterB on the same component stays and moves to the
    // front, and the opaque list is untouched.
    chain.RemoveFilter(*c1, &FilterA);
    ASSERT_EQ(final.size(), 2u);
    EXPECT_EQ(final[0].function, &FilterB);
    EXPECT_EQ(chain.GetOpaqueFilters().size(), 1u);
}

TEST_F(ImageFiltersTest, BlitPassesAndFlippedSources) {
    RecordingGfxDevice device;
    // Declared after the device, so the slot is restored before the device is destroyed. The other
    // scoped installs in these tests follow the same order.
    ScopedServiceInstall<GfxDevice> installedDevice(GfxDeviceSlot(), device);
    OnePassBlit blit;
    ScopedServiceInstall<BlitServices> installed(BlitServicesSlot(), blit);
    struct Case {
        int passes, pass, quads, errors;
    };
    // Pass 0 of 1 draws one quad. Pass 1 of 1 is past the end, so it logs an error and draws
    // nothing. Pass -1 means every pass, which gives two quads for a material with two.
    for (const Case c : {Case{1, 0, 1, 0}, Case{1, 1, 0, 1}, Case{2, -1, 2, 0}}) {
        blit.passes = c.passes;
        device.ClearCalls();
        // A new capture for each case, so the error count starts at zero every time.
        EngineLogCapture log;
        BlitWithMaterial(nullptr, nullptr, 5, c.pass, true);
        EXPECT_EQ(device.Count("ImmediateBegin"), c.quads) << c.pass;
        EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), c.errors);
    }
    // The quad's texture coordinates: v runs 0..1 upwards, reversed for a flipped source.
    device.ClearCalls();
    blit.passes = 1;
    ImageFilters::Blit(nullptr, nullptr);
    std::vector<RecordedGfxCall> coords = device.CallsNamed("ImmediateTexCoordAll");
    ASSERT_EQ(coords.size(), 4u);
    // Four characters hold just the first two coordinates, such as "0, 1". The rest of the
    // recorded arguments is ignored.
    EXPECT_EQ(coords[0].arguments.substr(0, 4), "0, 0");
    EXPECT_EQ(coords[1].arguments.substr(0, 4), "0, 1");
}

// World with the textures module loaded, for tests that create real Texture2D objects. The filter
// stage tests further down use it too.
class FlippedBlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TexturesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override { m_World.reset(); }

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(FlippedBlitTest, FlippedSourceReversesV) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installedDevice(GfxDeviceSlot(), device);
    OnePassBlit blit;
    blit.flipped = true;
    ScopedServiceInstall<BlitServices> installed(BlitServicesSlot(), blit);
    // IsFlipped takes a reference, so the flip can only be asked of a real texture, not of a null
    // source.
    auto* source = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    source->InitTexture(8, 8, kTexFormatARGB32, 0);
    ImageFilters::Blit(source, nullptr);
    const std::vector<RecordedGfxCall> coords = device.CallsNamed("ImmediateTexCoordAll");
    ASSERT_EQ(coords.size(), 4u);
    // The first two corners swap their v compared with an unflipped source: 1 then 0 instead of 0
    // then 1.
    EXPECT_EQ(coords[0].arguments.substr(0, 4), "0, 1");
    EXPECT_EQ(coords[1].arguments.substr(0, 4), "0, 0");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

// One filter run, kept as raw pointers for comparing identity. A null destination means the back
// buffer.
struct FilterCall {
    Component* component;
    Texture* source;
    Texture* destination;
};
std::vector<FilterCall> g_Calls;
void RecordFilter(Component& c, Texture* s, Texture* d) {
    g_Calls.push_back({&c, s, d});
}

// Texture source that reports itself available and makes a new texture on every request. Release
// only notes the pointer, so a texture is never handed out twice and stays alive for comparison
// until the test destroys it.
class PoolTextures final : public NullImageFilterTextures {
public:
    std::vector<Texture2D*> made;
    std::vector<Texture*> released;
    // Runs parallel to made: entry i tells whether texture i was requested as linear.
    std::vector<bool> madeLinear;
    bool IsAvailable() override { return true; }
    Texture* GetTemporary(bool, bool, bool linear, int) override {
        madeLinear.push_back(linear);
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // All textures are 4 by 4, whatever size or format the request asked for.
        t->InitTexture(4, 4, kTexFormatARGB32, 0);
        made.push_back(t);
        return t;
    }
    void Release(Texture* t) override { released.push_back(t); }
};

TEST_F(FlippedBlitTest, StagesPassThePictureAlongAndReleaseTheirTextures) {
    PoolTextures pool;
    ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), pool);
    GameObject* go = CreateGameObject("Filters", "Transform", "Camera", "GUILayer", nullptr);
    Component* c1 = go->GetComponentAtIndex(1);
    Component* c2 = go->GetComponentAtIndex(2);
    ImageFilters chain;
    chain.AddFilter({c1, &RecordFilter, false, true}); // opaque
    chain.AddFilter({c1, &RecordFilter, false, false});
    chain.AddFilter({c2, &RecordFilter, false, false});
    g_Calls.clear();
    chain.Prepare(false, false, 1);
    // Prepare alone accounts for two textures. Any further one is a spare made while a stage runs.
    ASSERT_EQ(pool.made.size(), 2u);
    Texture* first = chain.GetFirstTexture();
    // Both pointers are saved now because the chain drops its own after the final stage.
    Texture* second = chain.GetSecondTexture();
    // Opaque stage: first -> second (final filters follow).
    chain.RunStage(nullptr, false, true, false, false);
    ASSERT_EQ(g_Calls.size(), 1u);
    EXPECT_EQ(g_Calls[0].source, first);
    EXPECT_EQ(g_Calls[0].destination, second);
    // Final stage: second -> spare -> the back buffer.
    chain.RunStage(nullptr, false, false, false, false);
    // The count includes the opaque call, so the two final filters are entries 1 and 2.
    ASSERT_EQ(g_Calls.size(), 3u);
    EXPECT_EQ(g_Calls[1].source, second);
    EXPECT_EQ(g_Calls[1].component, c1);
    Texture* spare = g_Calls[1].destination;
    EXPECT_NE(spare, nullptr);
    // A filter must not read and write the same texture, so two filters in a row need a spare
    // between them.
    EXPECT_NE(spare, second);
    EXPECT_EQ(g_Calls[2].source, spare);
    // The last filter writes straight to the stage's target, which saves a second spare and a
    // closing copy.
    EXPECT_EQ(g_Calls[2].destination, nullptr);
    EXPECT_FALSE(ImageFilters::IsFilterRunning());
    // Everything went back to the pool: the spare, then the chain's two textures.
    EXPECT_EQ(pool.released.size(), 3u);
    EXPECT_EQ(chain.GetFirstTexture(), nullptr);
    // The spare is in this list as well, since it came from the same pool.
    for (Texture2D* t : pool.made)
        DestroySingleObject(t);
}

// Colour space setting with a fixed answer that the test can change.
class FixedColorSpace final : public ColorSpaceSettings {
public:
    int space = kGammaColorSpace;
    int GetDesiredColorSpace() override { return space; }
};

// Every texture of a stage, the spares and the low-dynamic-range one included, is made in the
// colour space of the chain's own textures.
TEST_F(FlippedBlitTest, SpareTexturesFollowTheColorSpace) {
    GameObject* go = CreateGameObject("Filters", "Transform", "Camera", "GUILayer", nullptr);
    Component* c1 = go->GetComponentAtIndex(1);
    for (const int space : {int(kGammaColorSpace), int(kLinearColorSpace)}) {
        // Adds the colour space to any failure message, as the same checks run twice.
        SCOPED_TRACE(space);
        FixedColorSpace colorSpace;
        colorSpace.space = space;
        ScopedServiceInstall<ColorSpaceSettings> installedSpace(ColorSpaceSettingsSlot(),
                                                                colorSpace);
        // A new pool and chain for each colour space, so no texture from the first round is
        // counted in the second.
        PoolTextures pool;
        ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), pool);
        ImageFilters chain;
        chain.AddFilter({c1, &RecordFilter, true, false}); // converts to low dynamic range
        chain.AddFilter({c1, &RecordFilter, false, false});
        chain.AddFilter({c1, &RecordFilter, false, false});
        g_Calls.clear();
        chain.Prepare(false, true, 1);
        chain.RunStage(nullptr, false, false, false, true);
        ASSERT_EQ(g_Calls.size(), 3u);
        // More than two proves that the stage asked for textures of its own. Otherwise the loop
        // below would only check the pair from Prepare.
        ASSERT_GT(pool.madeLinear.size(), 2u); // the chain's two, then the stage's own
        for (const bool linear : pool.madeLinear)
            EXPECT_EQ(linear, space == kLinearColorSpace);
        for (Texture2D* t : pool.made)
            DestroySingleObject(t);
    }
}

TEST_F(FlippedBlitTest, CamerasRunTheirFinalFiltersAndUnavailableTexturesAreReportedOnce) {
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    // The camera serves as the filter's component too, so no further component is needed.
    camera->AddImageFilter({camera, &RecordFilter, false, false});
    g_Calls.clear();
    {
        // The capture spans two frames, because a message given once per frame would only show up
        // as a second entry.
        EngineLogCapture log;
        GetRenderManager().RenderCameras();
        GetRenderManager().RenderCameras();
        // An upper bound: no message or one message across both frames passes.
        EXPECT_LE(log.Count("can't use image filters"), 1);
    }
    EXPECT_TRUE(g_Calls.empty()); // no render textures: no filter runs
    PoolTextures pool;
    // The camera still holds its filter, so making textures available is enough for the next
    // render to run it.
    ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), pool);
    GetRenderManager().RenderCameras();
    ASSERT_EQ(g_Calls.size(), 1u);
    // The first texture the pool made is the filter's source, and with a single final filter the
    // result goes directly to the back buffer.
    EXPECT_EQ(g_Calls[0].source, pool.made.front());
    EXPECT_EQ(g_Calls[0].destination, nullptr);
    for (Texture2D* t : pool.made)
        DestroySingleObject(t);
}

// Surfaces of our own per texture (colour, depth) and a device that lists what it discards.
class SurfacePool final : public NullImageFilterTextures {
public:
    std::vector<Texture2D*> made;
    // Only the addresses of these bytes are used, as unique surface handles. Nothing reads or
    // writes the contents.
    std::uint8_t storage[64] = {};
    std::vector<Texture*> owners;
    bool IsAvailable() override { return true; }
    Texture* GetTemporary(bool, bool, bool, int) override {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        t->InitTexture(4, 4, kTexFormatARGB32, 0);
        made.push_back(t);
        return t;
    }
    // Gives each texture a pair of handles, numbered by first request, so the same texture and
    // kind always yield the same address. For the third owner, index 2, colour is byte 4 and depth
    // is byte 5. The 64 bytes therefore serve up to 32 textures.
    RenderSurfaceHandle Surface(Texture* t, int kind) {
        auto it = std::find(owners.begin(), owners.end(), t);
        if (it == owners.end())
            it = owners.insert(owners.end(), t);
        return reinterpret_cast<RenderSurfaceHandle>(&storage[2 * (it - owners.begin()) + kind]);
    }
    void GetSurfaces(Texture* t, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) override {
        // Null stands for the back buffer, which has no entry in this table, so the base class
        // answers for it.
        if (t == nullptr)
            return NullImageFilterTextures::GetSurfaces(t, color, depth);
        color = Surface(t, 0);
        depth = Surface(t, 1);
    }
};

// Overrides both discard calls to list the surfaces in call order, so a test can compare exact
// sequences.
class DiscardListingDevice final : public RecordingGfxDevice {
public:
    std::vector<RenderSurfaceHandle> discarded, kept;
    void DiscardContents(RenderSurfaceHandle& surface) override { discarded.push_back(surface); }
    void ClearDiscardMark(RenderSurfaceHandle surface) override { kept.push_back(surface); }
};

SurfacePool* g_Surfaces = nullptr;
// The colour and depth surfaces each filter saw, one pair per run.
std::vector<std::pair<RenderSurfaceHandle, RenderSurfaceHandle>> g_Buffers;
// Asks for the buffers from inside a running filter, because the depth reported there can differ
// from the one reported for the same texture afterwards.
void RecordBuffers(Component&, Texture*, Texture* destination) {
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    ImageFilters::GetRenderTargetBuffers(destination, color, depth);
    g_Buffers.emplace_back(color, depth);
}

TEST_F(FlippedBlitTest, FiltersDiscardTheirDestinationsAndBorrowTheSourceDepth) {
    DiscardListingDevice device;
    // The addresses of two globals serve as back buffer handles. They cannot equal any handle from
    // the pool, whose handles point into its own storage.
    device.SetBackBufferColorSurface(reinterpret_cast<RenderSurfaceHandle>(&g_Buffers));
    device.SetBackBufferDepthSurface(reinterpret_cast<RenderSurfaceHandle>(&g_Surfaces));
    ScopedServiceInstall<GfxDevice> installedDevice(GfxDeviceSlot(), device);
    SurfacePool pool;
    g_Surfaces = &pool;
    ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), pool);
    GameObject* go = CreateGameObject("Filters", "Transform", "Camera", "GUILayer", nullptr);
    Component* c1 = go->GetComponentAtIndex(1);
    Component* c2 = go->GetComponentAtIndex(2);
    ImageFilters chain;
    chain.AddFilter({c1, &RecordBuffers, false, false});
    chain.AddFilter({c2, &RecordBuffers, false, false});
    chain.Prepare(false, false, 1);
    Texture* first = chain.GetFirstTexture();
    g_Buffers.clear();
    // Final stage into the back buffer: first -> spare -> back buffer.
    chain.RunStage(nullptr, false, false, false, false);
    ASSERT_EQ(g_Buffers.size(), 2u);
    ASSERT_EQ(pool.made.size(), 3u);
    // Entries 0 and 1 came from Prepare, so the third texture is the one made during the stage.
    Texture* spare = pool.made[2];
    // The spare is overwritten whole: both its surfaces are discarded. The back buffer's
    // colour is never discarded, its depth only loses the discard mark.
    EXPECT_EQ(device.discarded,
              (std::vector<RenderSurfaceHandle>{pool.Surface(spare, 0), pool.Surface(spare, 1)}));
    EXPECT_EQ(device.kept, (std::vector<RenderSurfaceHandle>{device.GetBackBufferDepthSurface()}));
    EXPECT_EQ(g_Buffers[0].second, pool.Surface(spare, 1)); // not the stage destination
    EXPECT_EQ(g_Buffers[1].first, device.GetBackBufferColorSurface());

    // One filter into a target texture of the first texture's size: while it runs the target
    // borrows the first texture's depth, whose discard mark is cleared, not set.
    auto* target = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    // The 4 by 4 size matches the pool's textures, which the depth borrowing checked below depends
    // on.
    target->InitTexture(4, 4, kTexFormatARGB32, 0);
    chain.RemoveFilter(*c2, &RecordBuffers);
    // The final stage gave the chain's textures back, so the chain must be prepared again and its
    // first texture fetched anew before another run.
    chain.Prepare(false, false, 1);
    first = chain.GetFirstTexture();
    g_Buffers.clear();
    device.discarded.clear();
    device.kept.clear();
    chain.RunStage(target, false, false, false, false);
    ASSERT_EQ(g_Buffers.size(), 1u);
    EXPECT_EQ(g_Buffers[0].first, pool.Surface(target, 0));
    // The filter saw the target's colour surface with the source's depth surface.
    EXPECT_EQ(g_Buffers[0].second, pool.Surface(first, 1));
    // The target's own depth is discarded along with its colour, even though the filter worked
    // with the borrowed one.
    EXPECT_EQ(device.discarded,
              (std::vector<RenderSurfaceHandle>{pool.Surface(target, 0), pool.Surface(target, 1)}));
    // Outside a running filter the target's own surfaces.
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    // The same query as in the filter, now made after the stage, so the loan of the depth surface
    // has ended.
    ImageFilters::GetRenderTargetBuffers(target, color, depth);
    EXPECT_EQ(depth, pool.Surface(target, 1));
    g_Surfaces = nullptr;
    DestroySingleObject(target);
    for (Texture2D* t : pool.made)
        DestroySingleObject(t);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
