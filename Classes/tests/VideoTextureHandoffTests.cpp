// The engine's webcam and movie texture hand-offs through the application layer: the capture
// calls reach the camera capture through the engine's slot and every frame's texture comes
// back to the webcam texture's record, bound to its engine texture ID; the movie texture's
// frames come from the video player in step with its clock. On the OpenGL ES 2.0 device.

#include "Classes/VideoTextureServices.h"

#include "Camera/CameraFake.h"
#include "Classes/Ondra/CameraCapture.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Host/MainRunLoop.h"
#include "Media/MediaFile.h"
#include "Media/testing/TestMovies.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/VideoTextureHandoff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the engine's webcam and movie services against the camera fake, a generated movie and a
// real OpenGL ES 2.0 device. Camera frames go from the fake through an opened capture into a
// WebCamCaptureRecord, and from another thread they wait for the main run loop. Movie frames are
// pulled by UpdateMovieTextureFrame as the media clock, which the test sets, moves on. Both end as
// a native texture bound to an engine texture ID, which BoundTexture reads back. SetUp installs
// the services once the device exists, and the fake's device list is saved and restored because it
// is shared by the process.
class VideoTextureHandoffTest : public ::testing::Test {
public:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        EngineLogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
        InstallVideoTextureServices();
        savedDevices = Tarnwick::Platform::GetCameraFake().devices;
    }
    void TearDown() override {
        Tarnwick::Platform::GetCameraFake().devices = savedDevices;
        UninstallVideoTextureServices();
        world.reset();
    }
    // Turns the native pointer into a number that can be compared with record.nativeTexture. It is
    // 0 while nothing is bound to the ID.
    static std::uintptr_t BoundTexture(TextureID id) {
        return reinterpret_cast<std::uintptr_t>(GetGfxDevice().GetNativeTextureFromID(id));
    }

    std::unique_ptr<EngineWorld> world;
    std::vector<Tarnwick::Platform::CameraDevice> savedDevices;
};

TEST_F(VideoTextureHandoffTest, AFrameFromACaptureThreadReachesTheRecordOnTheMainThread) {
    auto& camera = Tarnwick::Platform::GetCameraFake();
    camera.devices = {{"Back Camera", false}};
    CameraCaptureServices& capture = CameraCaptureServicesSlot().Get();
    auto& loop = Tarnwick::Platform::GetMainRunLoop();
    // Clears out work left from earlier, so that the count of 1 expected below is the frame alone.
    loop.RunPending();
    Tarnwick::Platform::CameraFrame frame;
    frame.width = 2;
    frame.height = 2;
    // 2 x 2 pixels of 4 bytes each make 16.
    frame.bgra.assign(16, 50);
    for (bool closeFirst : {false, true}) {
        // The capture is given this record's address, so both branches below close the capture
        // before the record goes out of scope.
        WebCamCaptureRecord record;
        record.textureID = GetGfxDevice().CreateTextureID();
        record.controller = capture.OpenCapture(0, 640, 480, 30, &record);
        ASSERT_NE(record.controller, nullptr);
        capture.StartCapture(record.controller);
        bool delivered = false;
        // Joined at once, so delivered is safe to read on the next line and the frame is already
        // waiting in the run loop.
        std::thread([&] { delivered = camera.DeliverFrame(frame); }).join();
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(record.newFrame) << "nothing touched the record off the main thread";
        if (closeFirst)
            capture.CloseCapture(record.controller);
        // One task runs in both passes. Closing does not take the late frame out of the loop; the
        // task finds the capture closed and leaves the record alone.
        EXPECT_EQ(loop.RunPending(), 1u);
        EXPECT_EQ(record.newFrame, !closeFirst) << "a closed capture drops its late frame";
        if (!closeFirst) {
            EXPECT_EQ(BoundTexture(record.textureID), record.nativeTexture);
            capture.CloseCapture(record.controller);
        }
    }
}

TEST_F(VideoTextureHandoffTest, CameraFramesReachTheWebCamRecordAndItsTextureID) {
    auto& camera = Tarnwick::Platform::GetCameraFake();
    // Two cameras share a name, so the second is listed as "Back Camera 1" and can be opened by
    // that name below.
    camera.devices = {{"Back Camera", false}, {"Back Camera", false}, {"Front Camera", true}};
    // The device list through the engine: repeated names made unique.
    const std::vector<WebCamDevice> devices = ListWebCamDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1].name, "Back Camera 1");
    EXPECT_TRUE(devices[2].frontFacing);
    EXPECT_EQ(FindCaptureDevice("Front Camera"), 2);
    // An empty name picks the first device.
    EXPECT_EQ(FindCaptureDevice(""), 0);
    {
        EngineLogCapture log;
        EXPECT_EQ(FindCaptureDevice("Side Camera"), -1);
        ASSERT_EQ(log.Logs().size(), 1u);
        EXPECT_EQ(log.Logs()[0].message, "Cannot find webcam device Side Camera.");
    }

    CameraCaptureServices& capture = CameraCaptureServicesSlot().Get();
    WebCamCaptureRecord record;
    record.textureID = GetGfxDevice().CreateTextureID();
    // Starts as true so that the delivery can be seen setting it back to false.
    record.frameRead = true;
    record.controller =
        capture.OpenCapture(FindCaptureDevice("Back Camera 1"), 640, 480, 30, &record);
    ASSERT_NE(record.controller, nullptr);
    capture.StartCapture(record.controller);
    Tarnwick::Platform::CameraFrame frame;
    frame.width = 2;
    frame.height = 2;
    // Four bytes per pixel, top row first: the pixels starting with 10 and 11 are the top row,
    // those with 12 and 13 the bottom one.
    frame.bgra = {10, 20, 30, 255, 11, 21, 31, 255, 12, 22, 32, 255, 13, 23, 33, 255};
    // Delivered on the main thread, so the record is filled during the call and no RunPending is
    // needed.
    ASSERT_TRUE(camera.DeliverFrame(frame));
    EXPECT_TRUE(record.newFrame);
    EXPECT_FALSE(record.frameRead);
    ASSERT_NE(record.nativeTexture, 0u);
    EXPECT_EQ(BoundTexture(record.textureID), record.nativeTexture);
    EXPECT_TRUE(gGL.glIsTexture(GLuint(record.nativeTexture)));
    unsigned w = 0, h = 0;
    capture.GetCaptureSize(record.controller, w, h);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 2u);
    std::vector<unsigned char> pixels(16);
    ASSERT_TRUE(capture.ReadCaptureToMemory(record.controller, pixels.data(), 2, 2));
    // The rows are flipped on reading, so the first byte is that of the third source pixel, 12 and
    // not 10.
    EXPECT_EQ(pixels[0], 12); // bottom row first

    // The next frame replaces the texture the ID is bound to.
    record.newFrame = false;
    frame.bgra.assign(16, 99);
    ASSERT_TRUE(camera.DeliverFrame(frame));
    EXPECT_TRUE(record.newFrame);
    EXPECT_EQ(BoundTexture(record.textureID), record.nativeTexture);

    // Paused, then closed: no frame reaches the record any more.
    capture.PauseCapture(record.controller);
    // Cleared here so that the last check can tell whether a frame got through after the pause or
    // the close.
    record.newFrame = false;
    EXPECT_FALSE(camera.DeliverFrame(frame));
    capture.CloseCapture(record.controller);
    EXPECT_FALSE(camera.DeliverFrame(frame));
    EXPECT_FALSE(record.newFrame);
    GetGfxDevice().FreeTextureID(record.textureID);

    // Access refused: the capture does not open.
    camera.videoStatus = 2; // denied
    EXPECT_EQ(capture.OpenCapture(0, 640, 480, 30, &record), nullptr);
    // Puts access back by hand: TearDown restores only the device list, and a refusal left behind
    // would reach later tests.
    camera.videoStatus = 3;
}

TEST_F(VideoTextureHandoffTest, WithoutTheApplicationLayerThereIsNoCamera) {
    // TearDown uninstalls once more, so uninstalling twice has to be harmless.
    UninstallVideoTextureServices();
    // A camera is present in the fake, so the empty list below comes from the missing services and
    // not from missing hardware.
    Tarnwick::Platform::GetCameraFake().devices = {{"Back Camera", false}};
    EngineLogCapture log;
    EXPECT_TRUE(ListWebCamDevices().empty());
    EXPECT_EQ(FindCaptureDevice(""), -1);
    ASSERT_EQ(log.Logs().size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(log.Logs()[0].message.rfind("No available webcams are found.", 0), 0u);
    WebCamCaptureRecord record;
    // The slots still return an object to call without the application's services; its open calls
    // just answer null.
    EXPECT_EQ(CameraCaptureServicesSlot().Get().OpenCapture(0, 640, 480, 30, &record), nullptr);
    EXPECT_EQ(MoviePlayerServicesSlot().Get().OpenMovie("file:///movie.mp4"), nullptr);
    WebCamFrameReady(7, nullptr); // no record: nothing happens
}

TEST_F(VideoTextureHandoffTest, MovieFramesFollowThePlayerClockIntoTheTextureID) {
    namespace fs = std::filesystem;
    using Tarnwick::Platform::SetMediaTimeForTesting;
    const fs::path movie =
        fs::temp_directory_path() / ("handoff-" + std::to_string(getpid()) + ".mp4");
    // Two seconds at two frames a second, 4 x 2 pixels: frames at 0, 0.5, 1 and 1.5 s.
    if (!Tarnwick::Platform::Testing::MakeTestMovie(movie.string(), 4, 2, 2, 2))
        GTEST_SKIP() << "ffmpeg could not make the test movie";
    const std::string url = "file://" + movie.string();
    // Holds the media clock still, so that which frame is due depends on the times set here and
    // not on how fast the test runs.
    SetMediaTimeForTesting(0.0);

    MoviePlayerServices& movies = MoviePlayerServicesSlot().Get();
    EXPECT_EQ(movies.OpenMovie("https://cdn/handoff.mp4"), nullptr); // files only
    void* player = movies.OpenMovie(url.c_str());
    ASSERT_NE(player, nullptr);
    // Opening finishes on the main run loop. Until RunPending has run, the player is not ready and
    // refuses to play.
    EXPECT_FALSE(movies.IsMovieReady(player));
    EXPECT_FALSE(movies.PlayMovie(player));
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    ASSERT_TRUE(movies.IsMovieReady(player));

    const TextureID id = GetGfxDevice().CreateTextureID();
    // Values no frame could have, so the 4 and 2 read later must come from the update.
    int width = -1, height = -1;
    EXPECT_FALSE(UpdateMovieTextureFrame(player, id, width, height)); // not playing yet
    EXPECT_EQ(BoundTexture(id), 0u);
    ASSERT_TRUE(movies.PlayMovie(player));
    // Between the frames at 0 and 0.5 s, so the first one is due.
    SetMediaTimeForTesting(0.25);
    ASSERT_TRUE(UpdateMovieTextureFrame(player, id, width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    const std::uintptr_t first = BoundTexture(id);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(gGL.glIsTexture(GLuint(first)));
    SetMediaTimeForTesting(0.75); // the frame at 1.0 is due
    ASSERT_TRUE(UpdateMovieTextureFrame(player, id, width, height));
    EXPECT_NE(BoundTexture(id), 0u);
    EXPECT_TRUE(gGL.glIsTexture(GLuint(BoundTexture(id))));
    // Past the last frame: nothing is due, the ID keeps the last frame's texture.
    const std::uintptr_t last = BoundTexture(id);
    SetMediaTimeForTesting(5.0);
    EXPECT_FALSE(UpdateMovieTextureFrame(player, id, width, height));
    EXPECT_EQ(BoundTexture(id), last);
    movies.PauseMovie(player);
    movies.CloseMovie(player);
    GetGfxDevice().FreeTextureID(id);
    // The clock override is process-wide, so it is lifted before other tests use media time.
    Tarnwick::Platform::ReleaseMediaTimeForTesting();
    std::error_code ignored;
    // With the error code overload, a file that cannot be removed does not throw and fail the
    // test.
    fs::remove(movie, ignored);
}

} // namespace
