// The texture base: sampler settings on the device, material-slot users, the process-wide
// anisotropy and texture-limit passes over live textures.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture.h"
#include "Textures/TextureServices.h"

#include <gtest/gtest.h>

#include <bit>

#include <map>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

constexpr int kTestTextureClass = 28; // the 2D texture slot: class IDs lie below 236

// A minimal concrete texture that records calls in place of doing device work. A forced unload is
// logged as "unload!" and a plain one as "unload", so comparing the events checks the order and
// the force flag together.
class TestTexture : public Texture {
public:
    TestTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetClassID() const override { return kTestTextureClass; }
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int) const override { return false; }
    int GetDataWidth() const override { return 4; }
    int GetDataHeight() const override { return 4; }
    bool HasMipMap() const override { return true; }
    int CountMipmaps() const override { return 3; }
    void UnloadFromGfxDevice(bool force) override {
        events.push_back(force ? "unload!" : "unload");
    }
    void UploadToGfxDevice() override { events.push_back("upload"); }
    std::vector<std::string> events;
};

struct SlotRecord {
    Texture* owner = nullptr;
    int index = -1;
    float bias = -1.0f;
    float texelX = 0.0f, texelY = 0.0f;
};

// Stands in for the project's colour space: 0 is gamma, and 1 lets a stored colour space of 1
// through to the device.
struct FakeColorSpace : TextureColorSpaceSource {
    int space = 0;
    int GetActiveColorSpace() override { return space; }
};

// Writes the unload and reload flags as two digits, so "procedural 11" means both were set.
// Keeping both hooks in one list also records their order.
struct FakeReloadHooks : TextureReloadHooks {
    std::vector<std::string> calls;
    void ReloadProceduralMaterials(bool unload, bool reload) override {
        calls.push_back(std::string("procedural ") + (unload ? "1" : "0") + (reload ? "1" : "0"));
    }
    void MarkAllSpriteUVsDirty() override { calls.push_back("sprites"); }
};

RecordingGfxDevice* g_Device = nullptr;
// The service slots are given the addresses of these two objects, so they need static storage.
// Their contents therefore survive from test to test, and SetUp clears them.
FakeColorSpace g_ColorSpace;
FakeReloadHooks g_Hooks;

class TextureTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] {
            // The base class is registered first because the test class names ClassID_Texture as
            // its parent.
            Texture::RegisterClass();
            RegisterClass(kTestTextureClass, ClassID_Texture, "TestTexture", sizeof(TestTexture),
                          &ProduceObject<TestTexture>, false);
        };
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
            TexEnvTextureServicesSlot().Install(&TexturesTexEnvTextureServices());
            TextureColorSpaceSourceSlot().Install(&g_ColorSpace);
            TextureReloadHooksSlot().Install(&g_Hooks);
        };
        options.uninstallServices = [] {
            // The slots are emptied before the device goes away, and the device pointers are
            // cleared before the delete.
            TexEnvTextureServicesSlot().Reset();
            TextureColorSpaceSourceSlot().Reset();
            TextureReloadHooksSlot().Reset();
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }
    void SetUp() override {
        // The fakes are reset before the base SetUp so that whatever it triggers starts from empty
        // records. The anisotropy mode and limits are process-wide, so they are set again for each
        // test and not inherited from the last one.
        g_Hooks.calls.clear();
        g_ColorSpace.space = 0;
        EngineWorldTest::SetUp();
        SetAnisotropicFiltering(1);
        SetAnisoLimits(1, 16);
    }
    TestTexture* Make() {
        return static_cast<TestTexture*>(
            CreateObjectFromClassID(kTestTextureClass, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Returns the arguments of the latest sampler call as one string, or an empty string when none
    // was recorded, so a missing call fails a comparison instead of reading past an empty list.
    std::string LastParams() {
        const auto calls = g_Device->CallsNamed("SetTextureParams");
        return calls.empty() ? std::string() : calls.back().arguments;
    }
};

TEST_F(TextureTest, AnisotropyLevels) {
    TestTexture* t = Make();
    ASSERT_NE(t->GetTextureID(), 0);
    const std::string id = std::to_string(t->GetTextureID());
    // With limits of 1 to 16, mode 2 raises a level of 4 to 9, mode 1 passes it through and mode 0
    // forces 1. A requested 30 is cut to 16. A texture level of 0, or filter mode 0, gives 1 even
    // in mode 2. In the argument string the filter comes third, the level fifth and the colour
    // space last.
    struct Case {
        int mode, aniso, filter, level;
    } cases[] = {
        {2, 4, 1, 9},   {1, 4, 1, 4}, {0, 4, 1, 1}, {1, 30, 1, 16},
        {2, 30, 2, 16}, {2, 0, 1, 1}, {2, 4, 0, 1}, {1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SetAnisotropicFiltering(c.mode);
        t->GetSettings().m_Aniso = c.aniso;
        t->GetSettings().m_FilterMode = c.filter;
        t->ApplySettings();
        EXPECT_EQ(LastParams(), id + ", 2, " + std::to_string(c.filter) + ", 0, " +
                                    std::to_string(c.level) + ", true, 0")
            << c.mode << " " << c.aniso;
    }
    SetAnisotropicFiltering(1);
}

TEST_F(TextureTest, SettersTouchTheDeviceOnlyOnChange) {
    TestTexture* t = Make();
    // Calls made while the texture was created must not count, as the next check expects exactly
    // zero.
    g_Device->ClearCalls();
    // These three values equal the defaults, so no setter may reach the device. The three changes
    // further down each cost one call.
    t->SetFilterMode(1);
    t->SetWrapMode(0);
    t->SetMipMapBias(0.0f);
    EXPECT_EQ(g_Device->Count("SetTextureParams"), 0);
    t->SetWrapMode(1);
    t->SetFilterMode(0);
    t->SetMipMapBias(0.5f);
    EXPECT_EQ(g_Device->Count("SetTextureParams"), 3);
    // Writing through GetSettings bypasses the setters, as loaded data could. CheckConsistency
    // then brings 7 down to 2 and -2 up to 0.
    t->GetSettings().m_FilterMode = 7;
    t->GetSettings().m_WrapMode = -2;
    t->CheckConsistency();
    EXPECT_EQ(t->GetFilterMode(), 2);
    EXPECT_EQ(t->GetWrapMode(), 0);
}

TEST_F(TextureTest, ColourSpaceForDevice) {
    TestTexture* t = Make();
    t->SetStoredColorSpace(1);
    EXPECT_EQ(t->GetColorSpaceForDevice(), 0); // gamma project
    EXPECT_EQ(LastParams().substr(LastParams().size() - 1), "0");
    // The project's colour space is read at the time of the query, so changing it needs no call on
    // the texture.
    g_ColorSpace.space = 1;
    EXPECT_EQ(t->GetColorSpaceForDevice(), 1);
}

TEST_F(TextureTest, Users) {
    TestTexture* t = Make();
    TexEnv a, b, c;
    for (TexEnv* slot : {&a, &b, &c})
        slot->AssignTexture(static_cast<int>(t->GetTextureID()), kTexDimAny, t, nullptr);
    EXPECT_EQ(c.texture, t);
    // A slot's index is its position in the texture's user list, which lets the texture find and
    // remove it without a search.
    EXPECT_EQ(c.textureUserIndex, 2);
    // Removing the first user moves the last into its place.
    a.DetachFromTexture();
    EXPECT_EQ(t->GetTexEnvUsers(), (std::vector<TexEnv*>{&c, &b}));
    EXPECT_EQ(c.textureUserIndex, 0);
    EXPECT_EQ(a.texture, nullptr);
    t->SetMipMapBias(-1.5f);
    // The slot keeps the mip bias as the raw bits of the float, so the comparison is between bit
    // patterns. The setter reaches b through the user list, with no reassignment.
    EXPECT_EQ(b.samplerState, std::bit_cast<uint32_t>(-1.5f));
    EXPECT_EQ(t->GetSamplerState(), b.samplerState);
    t->SetUVScale(0.5f, 0.25f);
    // Slots hold their own copy of the UV scale; after this notification c has the new value.
    t->NotifyUsersOfTexelSize();
    EXPECT_EQ(c.uvScale[1], 0.25f);
    // A copied slot joins the list; the destroyed texture lets go of every slot.
    TexEnv copy(b);
    // The list held c and b, so the copy takes index 2 and not the index 1 that b has.
    EXPECT_EQ(copy.textureUserIndex, 2);
    a.AssignTexture(static_cast<int>(t->GetTextureID()), kTexDimAny, t, nullptr);
    DestroySingleObject(t);
    // The slots outlive the texture, so each must lose its pointer. An index of -1 marks a slot
    // that is in no list.
    for (const TexEnv* slot : {&a, &b, &c, &copy}) {
        EXPECT_EQ(slot->texture, nullptr);
        EXPECT_EQ(slot->textureUserIndex, -1);
    }
}

// The user list kept by the texture itself: both back-references stay correct, and an index
// that no longer names the slot drops nothing.
TEST_F(TextureTest, UserListBackReferences) {
    TestTexture* t = Make();
    TexEnv a, b, c;
    for (TexEnv* slot : {&a, &b, &c})
        t->AddTexEnvUser(slot);
    EXPECT_EQ(b.texture, t);
    EXPECT_EQ(b.textureUserIndex, 1);
    t->RemoveTexEnvUser(&a, 1); // stale: b is there
    EXPECT_EQ(t->GetTexEnvUsers(), (std::vector<TexEnv*>{&a, &b, &c}));
    EXPECT_EQ(a.texture, t);
    t->RemoveTexEnvUser(&b, 1); // middle: c moves in
    EXPECT_EQ(t->GetTexEnvUsers(), (std::vector<TexEnv*>{&a, &c}));
    EXPECT_EQ(c.textureUserIndex, 1);
    EXPECT_EQ(b.texture, nullptr);
    EXPECT_EQ(b.textureUserIndex, -1);
    // By now c sits at index 1, not at its original 2. Removal has to use the slot's current
    // index, since an index that does not name the slot changes nothing.
    t->RemoveTexEnvUser(&c, 1); // last
    t->RemoveTexEnvUser(&a, 0);
    EXPECT_TRUE(t->GetTexEnvUsers().empty());
    EXPECT_EQ(a.texture, nullptr);
    EXPECT_EQ(c.textureUserIndex, -1);
}

// What slots read of textures comes from the textures themselves.
TEST_F(TextureTest, SlotsReadTheTexture) {
    TestTexture* t = Make();
    t->SetUVScale(0.5f, 2.0f);
    t->SetTexelSize(0.25f, 0.125f);
    // Material slots reach textures through this installed interface, so each answer is compared
    // with what the texture itself holds.
    TexEnvTextureServices& services = TexEnvTextureServicesSlot().Get();
    float pair[2] = {0, 0};
    services.GetUVScale(*t, pair);
    EXPECT_EQ(pair[1], 2.0f);
    services.GetTexelSize(*t, pair);
    EXPECT_EQ(pair[0], 0.25f);
    EXPECT_EQ(services.GetTextureID(*t), static_cast<int>(t->GetTextureID()));
    EXPECT_EQ(services.GetDimension(*t), t->GetDimension());
    EXPECT_EQ(services.GetDataWidth(*t), t->GetDataWidth());
    EXPECT_TRUE(services.Supports3DTextures()); // the recording device is no GLES 2.0 one
}

TEST_F(TextureTest, MasterTextureLimitAndReloadAll) {
    TestTexture* t = Make();
    TexEnv slot;
    slot.AssignTexture(static_cast<int>(t->GetTextureID()), kTexDimAny, t, nullptr);
    // The limit is already 0, so nothing is reloaded even though a reload is requested.
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_TRUE(t->events.empty());
    Texture::SetMasterTextureLimit(1, true);
    // A real change unloads before it uploads, without force, and the hooks then run for
    // procedural materials and sprites.
    EXPECT_EQ(t->events, (std::vector<std::string>{"unload", "upload"}));
    EXPECT_EQ(g_Hooks.calls, (std::vector<std::string>{"procedural 11", "sprites"}));
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);
    // Restores the process-wide limit without a reload, then clears the records so that ReloadAll
    // is checked alone.
    Texture::SetMasterTextureLimit(0, false);
    t->events.clear();
    g_Hooks.calls.clear();
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(t->events, (std::vector<std::string>{"unload", "upload"}));
    // A reload detaches the slots although the texture lives on, so a slot has to be assigned
    // again to show it.
    EXPECT_TRUE(t->GetTexEnvUsers().empty());
    EXPECT_EQ(slot.texture, nullptr);
    EXPECT_EQ(g_Hooks.calls, (std::vector<std::string>{"procedural 11", "sprites"}));
}

TEST_F(TextureTest, AnisoLimitMessages) {
    EngineLogCapture log;
    // Limits outside 1 to 16 are reported but still stored, as the read-back of 0 and 17 shows.
    SetAnisoLimits(0, 17);
    EXPECT_EQ(log.CountExact("gUserMinAniso < 1"), 1);
    EXPECT_EQ(log.CountExact("gUserMaxAniso > 16"), 1);
    int lo = 0, hi = 0;
    GetAnisoLimits(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 17);
    // The limits are process-wide, so the normal range is put back.
    SetAnisoLimits(1, 16);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
