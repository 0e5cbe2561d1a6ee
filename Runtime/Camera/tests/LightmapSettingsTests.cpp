/*
 * Drives a lightmap settings object through its public calls and checks the sets it stores, the
 * texture ID table built from them, the mode-dependent flag and the binary form. Every test
 * creates its settings through the fixture and destroys them at the end. The draw services see
 * settings only while these are installed in the manager context. The serialization tests run the
 * streamed reader and writer over a byte vector, so the init call comes before the transfer and
 * the end or complete call after it.
 */
#include "Camera/LightmapSettings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include "CameraTestWorld.h"

#include <cstring>

namespace {

class LightmapSettingsTest : public CameraWorldTest {
protected:
    LightmapSettings* Make() {
        return static_cast<LightmapSettings*>(CreateObjectFromClassID(
            LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimit) {
    LightmapSettings* settings = Make();
    ASSERT_NE(settings, nullptr);
    // 250 sets leave room for 254 - 250 = 4 more, so the append of 10 below has to be cut short.
    settings->SetLightmaps(std::vector<LightmapData>(250));
    EngineLogCapture log;
    settings->AppendLightmaps(std::vector<LightmapData>(10));
    EXPECT_EQ(log.Count("Can't append 10 lightmaps, since that would exceed the 254 lightmaps "
                        "limit. Appending only 4 lightmaps."),
              1);
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    // The list is already full, so nothing is added, yet the warning still appears and reports 0.
    settings->AppendLightmaps(std::vector<LightmapData>(3));
    EXPECT_EQ(log.Count("Appending only 0 lightmaps."), 1);
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    // Missing textures have texture ID 0.
    const LightmapTextureTable table = settings->GetTextureTable();
    EXPECT_EQ(table.count, 254);
    EXPECT_EQ(table.textureIDs[0], 0);
    DestroySingleObject(settings);
}

// Appended sets keep all three references after the scene's own; the table holds each
// resolved texture's device ID (0 for none or a missing one); the light probes resolve.
TEST_F(LightmapSettingsTest, AppendedSetsAndTheirTextureIDs) {
    auto* a = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    auto* b = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    // The two device IDs must differ, or the table check below could not tell a swapped entry from
    // a correct one.
    ASSERT_NE(a->GetTextureID(), b->GetTextureID());
    LightmapSettings* settings = Make();
    settings->SetLightmaps({LightmapData{a->GetInstanceID(), 0, 0}});
    // 987654 stands for a texture that does not exist: its reference is kept in the set but
    // resolves to texture ID 0.
    settings->AppendLightmaps({LightmapData{987654, b->GetInstanceID(), a->GetInstanceID()}});
    ASSERT_EQ(settings->GetLightmaps().size(), 2u);
    EXPECT_EQ(settings->GetLightmaps()[1].m_IndirectLightmap, b->GetInstanceID());
    EXPECT_EQ(settings->GetLightmaps()[1].m_ThirdLightmap, a->GetInstanceID());
    const LightmapTextureTable table = settings->GetTextureTable();
    ASSERT_EQ(table.count, 2);
    // The table is flat with three entries per set, so set i starts at 3 * i. Entry 3 is the
    // missing texture of set 1, and entry 4 is that set's indirect texture b.
    const int expected[6] = {int(a->GetTextureID()), 0, 0, 0, int(b->GetTextureID()),
                             int(a->GetTextureID())};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(table.textureIDs[i]), expected[i]) << i;
    EXPECT_EQ(settings->GetLightProbes(), nullptr);
    // A light-probe reference read from memory (the file ID is the instance ID) resolves.
    const std::int32_t probes = a->GetInstanceID();
    // The 24 bytes are 8 for the light-probe reference, then 4 each for the set count, the mode,
    // the colour space and the flag with its padding. Only the reference gets a value, in its
    // first four bytes.
    std::vector<std::uint8_t> bytes(24, 0);
    std::memcpy(bytes.data(), &probes, sizeof probes);
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    settings->TransferRead(read);
    read.GetCachedReader().End();
    EXPECT_EQ(settings->GetLightProbes(), a);
    // The count of 0 in the stream replaces the two sets the object held before the read.
    EXPECT_TRUE(settings->GetLightmaps().empty());
    DestroySingleObject(settings);
}

TEST_F(LightmapSettingsTest, TheDrawSetUpReadsTheCurrentSettings) {
    EXPECT_EQ(RendererDrawServicesSlot().Get().GetLightmaps().count, 0);
    LightmapSettings* settings = Make();
    settings->SetLightmaps(std::vector<LightmapData>(3));
    settings->SetLightmapsMode(2);
    SetManagerInContext(kLightmapSettings, settings);
    const LightmapTextureTable table = RendererDrawServicesSlot().Get().GetLightmaps();
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.mode, 2);
    // The context lets go of the settings before they are destroyed, so it is not left pointing at
    // a deleted object.
    SetManagerInContext(kLightmapSettings, nullptr);
    DestroySingleObject(settings);
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardOnlyInDualMode) {
    LightmapSettings* settings = Make();
    // The flag is set once and stays set. The getter combines it with the mode, so it answers true
    // in mode 1 and false in modes 0 and 2.
    settings->SetUseDualLightmapsInForward(true);
    struct Case {
        int mode;
        bool dual;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        settings->SetLightmapsMode(c.mode);
        EXPECT_EQ(settings->UseDualLightmapsInForward(), c.dual) << c.mode;
    }
    DestroySingleObject(settings);
}

TEST_F(LightmapSettingsTest, BytesRoundTrip) {
    LightmapSettings* settings = Make();
    settings->SetLightmaps({LightmapData{5, 6, 7}});
    settings->SetLightmapsMode(2);
    settings->SetUseDualLightmapsInForward(true);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        settings->TransferWrite(write);
        // Writing has to be completed before the bytes are compared or read back.
        write.GetCachedWriter().CompleteWriting();
    }
    // Light probes (2 ints), count, one set of two references, mode, colour space, the flag
    // and its alignment; the third texture is not written.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 0,
                                                0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0,
                                                2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    LightmapSettings* copy = Make();
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    copy->TransferRead(read);
    read.GetCachedReader().End();
    ASSERT_EQ(copy->GetLightmaps().size(), 1u);
    EXPECT_EQ(copy->GetLightmaps()[0].m_IndirectLightmap, 6);
    // The source held 7 here, but the stream carries only two references per set, so the copy ends
    // up with 0.
    EXPECT_EQ(copy->GetLightmaps()[0].m_ThirdLightmap, 0);
    EXPECT_EQ(copy->GetLightmapsMode(), 2);
    DestroySingleObject(settings);
    DestroySingleObject(copy);
}

} // namespace
