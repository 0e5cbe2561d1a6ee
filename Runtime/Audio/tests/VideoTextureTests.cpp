// Video textures over a recording graphics device and a fake camera capture: device sizes
// with and without non-power-of-two support, the border row and column, device names, a
// capture's frames read back as pixels, and the audio module's passes over live textures.
#include "Audio/AudioModule.h"
#include "Audio/VideoTexture.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Player/PlayerSeams.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// These tests drive WebCamTexture against a recording graphics device and a capture double that
// counts calls and writes predictable pixels. The fixture boots an engine world with the audio
// module, installs the double in the capture slot, and undoes both after each test. Frames travel
// from WebCamFrameReady, which marks the capture record, through the module's update pass to
// GetImageBuffer, where the pixels are checked. Tests share the global graphics capabilities, so
// each one that depends on non-power-of-two support sets it before creating video memory.
class FakeCapture final : public CameraCaptureServices {
public:
    std::vector<std::string> names;
    unsigned width = 4, height = 2;
    int opened = 0, started = 0, paused = 0, closed = 0, reads = 0;
    // Borrowed from the caller of OpenCapture so that a test can announce frames on it. It is null
    // before opening and again after closing, so use it only while a capture is open.
    WebCamCaptureRecord* record = nullptr;
    int openedIndex = -1;

    void ListCaptureDevices(void (*add)(void*, const char*, bool), void* list) override {
        for (const std::string& name : names)
            add(list, name.c_str(), false);
    }
    void* OpenCapture(int index, int, int, int, WebCamCaptureRecord* r) override {
        ++opened;
        openedIndex = index;
        record = r;
        // The object serves as its own capture handle. The other methods ignore the handle they
        // receive, so this double can follow only one capture at a time.
        return this;
    }
    void StartCapture(void*) override { ++started; }
    void PauseCapture(void*) override { ++paused; }
    void CloseCapture(void*) override {
        ++closed;
        record = nullptr;
    }
    void GetCaptureSize(void*, unsigned& w, unsigned& h) override {
        w = width;
        h = height;
    }
    bool ReadCaptureToMemory(void*, void* destination, int w, int h) override {
        ++reads;
        auto* pixels = static_cast<std::uint32_t*>(destination);
        // Each pixel holds its own index under a full top byte: a 4 x 2 frame runs from 0xff000000
        // to 0xff000007, so a shifted or skipped pixel shows up.
        for (int i = 0; i < w * h; ++i)
            pixels[i] = 0xff000000u + std::uint32_t(i);
        return true;
    }
    int GetVideoRotationDegrees(void*) override { return 90; }
    bool IsFrameFlipped(void*) override { return true; }
    bool IsTextureCacheAvailable() override { return false; }
};

// Valid only between the install and uninstall callbacks below, which create and delete the
// device.
RecordingGfxDevice* g_Device = nullptr;

class VideoTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&AudioModule()};
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            // Both slots are cleared before the delete so that neither is left pointing at a freed
            // device.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        savedNpot = gGraphicsCaps.npot;
        previousCapture = CameraCaptureServicesSlot().Install(&capture);
    }
    // Textures are destroyed first, while the capture double and the world are still in place.
    void TearDown() override {
        for (Object* o : made)
            DestroySingleObject(o);
        // The double is a member of the fixture, so the slot must let go of it before the fixture
        // dies.
        CameraCaptureServicesSlot().Install(previousCapture);
        gGraphicsCaps.npot = savedNpot;
        // Members are destroyed in reverse order of declaration, which would end the capture
        // double before the world; the explicit reset makes the world go first.
        world.reset();
    }
    // The returned texture belongs to the fixture, which destroys it in TearDown. A test that
    // destroys it earlier must also take it out of the list.
    WebCamTexture& Make() {
        auto* t = static_cast<WebCamTexture*>(CreateObjectFromClassID(
            WebCamTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        made.push_back(t);
        return *t;
    }

    std::unique_ptr<EngineWorld> world;
    FakeCapture capture;
    std::vector<Object*> made;
    int savedNpot = 0;
    CameraCaptureServices* previousCapture = nullptr;
};

TEST_F(VideoTextureTest, DeviceSizeUploadRegionAndTexelSizeFollowNonPowerOfTwoSupport) {
    struct Case {
        int npot;
        int texW, texH, upW, upH;
        float texelX, texelY;
    };
    // Without support, 640 x 480 grows to the next powers of two, 1024 x 512, and the upload takes
    // one extra column and row, 641 x 481. The texel sizes are the used share: 640 / 1024 = 0.625
    // and 480 / 512 = 0.9375. With support nothing is padded and both are 1.
    for (const Case& c :
         {Case{0, 1024, 512, 641, 481, 0.625f, 0.9375f}, Case{2, 640, 480, 640, 480, 1.0f, 1.0f}}) {
        gGraphicsCaps.npot = c.npot;
        WebCamTexture& t = Make();
        t.InitVideoMemory(640, 480);
        EXPECT_EQ(t.GetTextureWidth(), c.texW) << c.npot;
        EXPECT_EQ(t.GetTextureHeight(), c.texH);
        EXPECT_EQ(t.GetUploadWidth(), c.upW);
        EXPECT_EQ(t.GetUploadHeight(), c.upH);
        EXPECT_FLOAT_EQ(t.GetTexelSizeX(), c.texelX);
        EXPECT_FLOAT_EQ(t.GetTexelSizeY(), c.texelY);
        EXPECT_EQ(t.GetDataWidth(), 640);
        EXPECT_NE(t.GetImageBuffer(), nullptr);
    }
    EXPECT_GE(g_Device->Count("UploadTexture2D"), 2);
    EXPECT_EQ(g_Device->Count("UploadTextureSubData2D"), 1) << "only the bordered texture";
}

TEST_F(VideoTextureTest, TheBorderRepeatsTheLastRowAndColumn) {
    gGraphicsCaps.npot = 0;
    WebCamTexture& t = Make();
    t.InitVideoMemory(3, 3); // texture 4 x 4, upload 4 x 4
    std::uint32_t* pixels = t.GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    // Rows are 4 pixels apart although only 3 carry data, so column 3 and row 3 are left for the
    // upload to fill.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = std::uint32_t(10 * y + x);
    t.UploadVideoFrame();
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(pixels[y * 4 + 3], std::uint32_t(10 * y + 2)) << "row " << y;
    // This includes the corner: row 2 becomes 20, 21, 22, 22 and row 3 must match it, so the
    // corner repeats the last real pixel, 22.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixels[3 * 4 + x], pixels[2 * 4 + x]) << "column " << x;
}

TEST_F(VideoTextureTest, APixelCountThatDoesNotFitIsRefused) {
    gGraphicsCaps.npot = 2;
    WebCamTexture& t = Make();
    EngineLogCapture log;
    // 65536 x 65536 is 2^32, one more than a 32-bit unsigned value can hold.
    t.InitVideoMemory(1 << 16, 1 << 16);
    EXPECT_EQ(log.CountExact("integer overflow in multiplication"), 1);
    EXPECT_EQ(t.GetImageBuffer(), nullptr);
    // The spare row on top of the largest height does not fit either.
    t.InitVideoMemory(16, std::numeric_limits<int>::max());
    EXPECT_EQ(log.CountExact("integer overflow in addition"), 1);
    EXPECT_EQ(t.GetImageBuffer(), nullptr);
}

TEST_F(VideoTextureTest, DevicesAreNamedUniquelyAndMissingOnesReported) {
    capture.names = {"Cam", "Cam", "Cam"};
    const std::vector<WebCamDevice> devices = ListWebCamDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1].name, "Cam 1");
    // Suffixes pile up: the third name clashes with "Cam", then with "Cam 1", and so ends as "Cam
    // 1 2" rather than "Cam 2".
    EXPECT_EQ(devices[2].name, "Cam 1 2");

    WebCamTexture& t = Make();
    t.deviceName = "Nowhere";
    EngineLogCapture log;
    t.Play();
    EXPECT_EQ(log.CountExact("Cannot find webcam device Nowhere."), 1);
    EXPECT_TRUE(t.IsPlaying()) << "marked playing; nothing updates it";
    EXPECT_FALSE(t.IsCaptureStarted());
    EXPECT_EQ(capture.opened, 0);
}

TEST_F(VideoTextureTest, CapturedFramesReachThePixelBufferOnce) {
    capture.names = {"Front", "Back"};
    WebCamTexture& t = Make();
    t.deviceName = "Back";
    t.Play();
    ASSERT_TRUE(t.IsCaptureStarted());
    EXPECT_EQ(capture.openedIndex, 1);
    ASSERT_NE(capture.record, nullptr);
    EXPECT_EQ(capture.record->textureID, t.GetTextureID());
    EXPECT_EQ(t.GetVideoRotationAngle(), 90);
    EXPECT_TRUE(t.IsVideoVerticallyMirrored());

    // The callback only raises newFrame; the module's update pass lowers it and marks the texture
    // as updated.
    WebCamFrameReady(0x1234, capture.record);
    EXPECT_TRUE(t.GetCaptureRecord()->newFrame);
    PlayerAudioModuleSlot().Get().UpdateVideoTextures();
    EXPECT_TRUE(t.WasUpdatedThisFrame());
    EXPECT_FALSE(t.GetCaptureRecord()->newFrame);
    EXPECT_EQ(t.GetDataWidth(), 4);
    EXPECT_EQ(t.GetDataHeight(), 2);

    std::uint32_t* pixels = t.GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixels[i], 0xff000000u + std::uint32_t(i));
    EXPECT_EQ(t.GetImageBuffer(), pixels);
    EXPECT_EQ(capture.reads, 1) << "the frame was already read";
    // No update pass runs here, so the second read shows that GetImageBuffer itself fetches a
    // pending frame.
    WebCamFrameReady(0x5678, capture.record);
    t.GetImageBuffer();
    EXPECT_EQ(capture.reads, 2);

    // Pause keeps the capture; the module's stop closes it.
    PlayerAudioModuleSlot().Get().PauseVideoTextures();
    EXPECT_EQ(capture.paused, 1);
    EXPECT_TRUE(t.IsCaptureStarted());
    t.Play();
    // The counter covers the whole test, so the two Play calls together reach StartCapture once.
    EXPECT_EQ(capture.started, 1);
    PlayerAudioModuleSlot().Get().StopVideoTextures();
    EXPECT_EQ(capture.closed, 1);
    EXPECT_FALSE(t.IsCaptureStarted());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.GetImageBuffer(), nullptr) << "stopping a started capture frees the pixels";
}

TEST_F(VideoTextureTest, StoppingWithoutACaptureKeepsThePixelBuffer) {
    gGraphicsCaps.npot = 2;
    WebCamTexture& t = Make();
    t.InitVideoMemory(4, 2);
    std::uint32_t* pixels = t.GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    t.deviceName = "Nowhere";
    EngineLogCapture log;
    t.Play(); // no such device: the failed start stops the texture
    EXPECT_FALSE(t.IsCaptureStarted());
    t.Stop();
    EXPECT_FALSE(t.IsPlaying());
    // The same pointer must survive both the failed start and the explicit Stop, since pixels are
    // freed only when a started capture is stopped.
    EXPECT_EQ(t.GetImageBuffer(), pixels);
    EXPECT_EQ(capture.closed, 0);
}

TEST_F(VideoTextureTest, ReadableCannotChangeWhilePlaying) {
    WebCamTexture& t = Make();
    EngineLogCapture log;
    // Refused even before playing, because the double reports no texture cache; asking for
    // readable needs none and is accepted.
    EXPECT_FALSE(t.CanSetReadable(false));
    EXPECT_EQ(log.CountExact(
                  "Can't change readable state because CVOpenGLESTextureCache is not supported."),
              1);
    EXPECT_TRUE(t.CanSetReadable(true));
    t.Play(); // no device: playing without a capture
    EXPECT_FALSE(t.CanSetReadable(true));
    EXPECT_EQ(log.CountExact("Can't change readable state while already playing."), 1);
}

TEST_F(VideoTextureTest, TheRegistryHoldsLiveTexturesOnly) {
    // The registry is shared, so the test compares against a starting count instead of assuming it
    // is empty.
    const std::size_t before = BaseVideoTexture::GetVideoTextures().size();
    WebCamTexture& t = Make();
    EXPECT_EQ(BaseVideoTexture::GetVideoTextures().size(), before + 1);
    DestroySingleObject(&t);
    // Without this, TearDown would destroy the same texture a second time.
    made.clear();
    EXPECT_EQ(BaseVideoTexture::GetVideoTextures().size(), before);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
