/*
 * Checks the temporary pool's matching, ageing and refusals, then the screen manager's deferred
 * requests and orientation settings, and the seams through which the player and camera code reach
 * both. PoolTest supplies an engine world, a recording device and a pool made through the player's
 * module slot, while the plain ScreenManager tests build their own manager without a world. Where
 * a texture may die, its instance ID is saved first, because afterwards only a lookup by ID can
 * tell whether it still exists.
 */
#include "Camera/CameraUtils.h"
#include "Player/PlayerSeams.h"
#include "Player/PlayerSettings.h"
#include "RenderTextures/ScreenManager.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Testing/LogCapture.h"

#include "RenderTextureTestWorld.h"

#include <limits>
#include <string>

namespace {

class PoolTest : public RenderTextureWorldTest {
protected:
    void SetUp() override {
        RenderTextureWorldTest::SetUp();
        // Names such as "TempBuffer 1" and the counts below rely on a new pool for each test,
        // since Create leaves an existing pool as it is.
        PlayerScreenModuleSlot().Get().CreateRenderTexturePool();
        pool = GetTemporaryRenderTexturePool();
        ASSERT_NE(pool, nullptr);
    }
    // A current camera of 960 x 640 pixels.
    void UseCamera() {
        GetRenderManager().SetWindowRect(Rectf(0, 0, 960, 640));
        GetRenderManager().SetCurrentCamera(MakeCamera());
    }
    TemporaryRenderTexturePool* pool = nullptr;
};

} // namespace

TEST_F(PoolTest, CameraRelativeRequestsAndNames) {
    UseCamera();
    // Each side is divided by 2, giving 480 x 320 from 960 x 640. The last three arguments are no
    // flags, linear read-write and one sample.
    RenderTexture* half = pool->GetTemporary(-2, -2, 0, 0, 0, 1, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 480);
    EXPECT_EQ(half->GetHeight(), 320);
    EXPECT_STREQ(half->GetName(), "TempBuffer 1");
    EXPECT_EQ(half->GetHideFlags(), unsigned(kDontSave));
    // A pooled texture comes back configured but without surfaces; creating them is left to its
    // first use.
    EXPECT_FALSE(half->IsCreated());
    pool->Release(half);
    // An identical request finds the released texture and puts it on loan again, so the next one
    // cannot receive it.
    EXPECT_EQ(pool->GetTemporary(-2, -2, 0, 0, 0, 1, 1), half);
    // Written as plain pixels, this is the same size as the first texture, but the sample count
    // differs and so a second one is made.
    RenderTexture* aa = pool->GetTemporary(480, 320, 0, 0, 0, 1, 2);
    ASSERT_NE(aa, nullptr);
    EXPECT_NE(aa, half);
    EXPECT_STREQ(aa->GetName(), "TempBuffer 2");
    // The zero width makes the whole request camera-relative, so the 256 is ignored and the height
    // becomes the camera's 640.
    RenderTexture* full = pool->GetTemporary(0, 256, 0, 0, 0, 1, 1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetWidth(), 960);
    EXPECT_EQ(full->GetHeight(), 640);
    // The most negative divisor divides like any other (its negation passes an int).
    RenderTexture* tiny = pool->GetTemporary(std::numeric_limits<int>::min(), -4, 0, 0, 0, 1, 1);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->GetWidth(), 1); // 960 / 2^31 is 0; a render texture is a pixel at least
    EXPECT_EQ(tiny->GetHeight(), 160);
}

TEST_F(PoolTest, InvalidRequestsReturnNull) {
    struct Case {
        int width, height, flags, antiAliasing;
    };
    EngineLogCapture logs;
    // One case for each reason to refuse: a cube that is not square, a cube side that is no power
    // of two, a sample count of 3, a cube without a size, and a camera-relative size with no
    // current camera.
    for (Case c : {Case{64, 32, kTempFlagCube, 1}, Case{48, 48, kTempFlagCube, 1},
                   Case{64, 64, 0, 3}, Case{0, 0, kTempFlagCube, 1}, Case{0, 64, 0, 1}})
        EXPECT_EQ(pool->GetTemporary(c.width, c.height, 0, 0, c.flags, 1, c.antiAliasing), nullptr)
            << c.width << " " << c.flags << " " << c.antiAliasing;
    // Refusals are silent, and they happen before the creation counter is raised.
    EXPECT_TRUE(logs.Logs().empty());
    EXPECT_EQ(pool->GetCreatedCount(), 0);
}

TEST_F(PoolTest, FreeTexturesDieAtTheSixteenthCollection) {
    RenderTexture* t = pool->GetTemporary(64, 64, 0, 0);
    const int id = t->GetInstanceID();
    // This collection moves the counter to 1 while the texture is on loan. It leaves the texture
    // alone, and the age below is therefore measured from a release stamp of 1, not 0.
    pool->GarbageCollect(15);
    pool->Release(t);
    // These collections see ages 1 to 15, none of them greater than the maximum of 15.
    for (int i = 1; i <= 15; ++i) {
        pool->GarbageCollect(15);
        ASSERT_NE(FindObjectByInstanceIDNoLock(id), nullptr) << "collection " << i;
    }
    // The counter is now 17, so the age is 17 - 1 = 16 and the texture goes.
    pool->GarbageCollect(15);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    EXPECT_EQ(pool->CountFree(), 0);
    // After a level load (maximum age 0) nothing free survives.
    RenderTexture* u = pool->GetTemporary(32, 32, 0, 0);
    const int uid = u->GetInstanceID();
    pool->Release(u);
    PlayerScreenModuleSlot().Get().GarbageCollectRenderTextures(0);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(uid), nullptr);
}

TEST_F(PoolTest, AFreeTextureDestroyedElsewhereIsSkippedAndForgottenAtTheNextCollection) {
    RenderTexture* gone = pool->GetTemporary(64, 64, 0, 0);
    RenderTexture* kept = pool->GetTemporary(32, 32, 0, 0);
    const int keptID = kept->GetInstanceID();
    pool->Release(gone);
    pool->Release(kept);
    // Destroyed behind the pool's back: its node stays in the free list with an ID that no longer
    // resolves.
    DestroySingleObject(gone);
    RenderTexture* fresh = pool->GetTemporary(64, 64, 0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "TempBuffer 3") << "the dead one is not handed out";
    // The search skipped the dead node without removing it, so it is still counted beside the 32 x
    // 32 one.
    EXPECT_EQ(pool->CountFree(), 2);
    pool->GarbageCollect(15);
    EXPECT_EQ(pool->CountFree(), 1) << "only the dead node goes";
    EXPECT_NE(FindObjectByInstanceIDNoLock(keptID), nullptr);
}

TEST_F(PoolTest, ReleasingTwiceOrAStrangerLogs) {
    RenderTexture* t = pool->GetTemporary(64, 64, 0, 0);
    EngineLogCapture logs;
    pool->Release(t);
    EXPECT_TRUE(logs.Logs().empty());
    // The first release already took the ID out of the in-use set, so this one is treated like the
    // stranger below.
    pool->Release(t);
    RenderTexture* stranger = MakeTexture(8, 8);
    pool->Release(stranger);
    // Null returns before the lookup and logs nothing, which is why two messages are expected from
    // three calls.
    pool->Release(nullptr);
    EXPECT_EQ(logs.CountExact(
                  "Attempting to release RenderTexture that were not gotten as a temp buffer"),
              2);
    EXPECT_EQ(pool->CountFree(), 1);
}

TEST_F(PoolTest, DefaultFormatsAndColourSpaceMatchRepeatedRequests) {
    device.defaultRT = 2;
    RenderTexture* t = pool->GetTemporary(64, 64, 0, kRTFormatDefault);
    EXPECT_EQ(t->GetColorFormat(), 2);
    pool->Release(t);
    // The texture stores the resolved format 2, so asking for 2 outright finds the one requested
    // through the default.
    EXPECT_EQ(pool->GetTemporary(64, 64, 0, 2), t);
    pool->Release(t);
    // Gamma space: an sRGB request makes a non-sRGB texture and finds it again.
    RenderTexture* s = pool->GetTemporary(64, 64, 0, 2, 0, kRTReadWriteSRGB);
    EXPECT_EQ(s, t);
    EXPECT_FALSE(s->GetSRGBReadWrite());
}

TEST_F(PoolTest, ReuseResetsSamplerAndDiscardsWhenAsked) {
    RenderTexture* t = pool->GetTemporary(64, 64, 0, 0);
    // The surfaces have to exist for the reuse to have something to discard.
    ASSERT_TRUE(t->Create());
    t->SetFilterMode(kTexFilterNearest);
    pool->Release(t);
    // Clearing the record here limits the count below to what the reuse itself sends to the
    // device.
    device.ClearCalls();
    EXPECT_EQ(pool->GetTemporary(64, 64, 0, 0, kTempFlagDiscardOnReuse), t);
    // The nearest filter set by the earlier borrower is gone: Reset restores bilinear, and the
    // pool then sets clamp itself.
    EXPECT_EQ(t->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(t->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(device.Count("DiscardContents"), 2); // colour and depth
}

TEST_F(PoolTest, DestroyAllEmptiesBothCollections) {
    RenderTexture* a = pool->GetTemporary(64, 64, 0, 0);
    RenderTexture* b = pool->GetTemporary(32, 32, 0, 0);
    const int aid = a->GetInstanceID(), bid = b->GetInstanceID();
    // One texture is free and one still on loan, so both loops of DestroyAll have work to do.
    pool->Release(b);
    pool->DestroyAll();
    EXPECT_EQ(FindObjectByInstanceIDNoLock(aid), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(bid), nullptr);
    EXPECT_EQ(pool->CountInUse(), 0);
    EXPECT_EQ(pool->CountFree(), 0);
}

TEST_F(PoolTest, CameraSeamsAnswerFromRenderTextures) {
    RenderTexture* t = pool->GetTemporary(64, 32, 0, 0);
    RenderTexture::SetActive(t);
    EXPECT_TRUE(RenderTargetStateSlot().Get().IsRenderTextureActive());
    int w = 0, h = 0;
    // The size is looked up from the surface handle alone. It comes after SetActive, which gives
    // the pooled texture its surfaces.
    EXPECT_TRUE(RenderTargetStateSlot().Get().GetSurfaceSize(t->GetColorSurfaceHandle(), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    RenderTexture::SetActive(nullptr);
    EXPECT_FALSE(RenderTargetStateSlot().Get().IsRenderTextureActive());
}

// --- screen manager ---

namespace {

// Records each resolution change as text, such as "1024x768 full 60", instead of performing it. It
// also stores the full-screen state, which the manager compares with later requests.
class RecordingScreen final : public ScreenManager {
public:
    std::vector<std::string> calls;
    bool SetResolutionImmediate(int w, int h, bool full, int rate) override {
        calls.push_back(std::to_string(w) + "x" + std::to_string(h) + (full ? " full " : " ") +
                        std::to_string(rate));
        m_FullScreen = full;
        return true;
    }
};

// Counts how often the manager asks for the orientation to be evaluated again; the rest keeps the
// null behaviour.
struct CountingOrientation final : NullScreenOrientationServices {
    int asked = 0;
    void AttemptRotationToDeviceOrientation() override { ++asked; }
};

} // namespace

TEST(ScreenManager, ResolutionRequestsApplyOnceAFrame) {
    RecordingScreen screen;
    screen.RequestResolution(1024, 768, true, 60);
    EXPECT_TRUE(screen.HandleResolutionRequests());
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], "1024x768 full 60");
    // Handling a request puts all four fields back to -1, the value for nothing requested, so the
    // next call finds no work and returns false.
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedHeight(), -1);
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), -1);
    EXPECT_FALSE(screen.HandleResolutionRequests());
    // A full-screen request equal to the state is consumed without a call but still reported.
    screen.SetFullscreen(true);
    EXPECT_TRUE(screen.HandleResolutionRequests());
    EXPECT_EQ(screen.calls.size(), 1u);
    screen.SetFullscreen(false);
    EXPECT_TRUE(screen.HandleResolutionRequests());
    ASSERT_EQ(screen.calls.size(), 2u);
    // Only the mode was requested and no window size was set, so the call receives 0 for width,
    // height and rate.
    EXPECT_EQ(screen.calls[1], "0x0 0");
}

TEST(ScreenManager, WindowSizeAutorotationAndOrientationSettings) {
    ScreenManager screen;
    // Sizes round to the nearest pixel: 799.5 becomes 800 and 600.4 becomes 600. Below, a negative
    // size is raised to 0.
    screen.SetWindowSize(799.5f, 600.4f);
    EXPECT_EQ(screen.GetWidth(), 800);
    EXPECT_EQ(screen.GetHeight(), 600);
    screen.SetWindowSize(-3.0f, 0.2f);
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetHeight(), 0);
    // Beyond the fields' range: the largest int; not a number: 0.
    screen.SetWindowSize(1e10f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(screen.GetWidth(), std::numeric_limits<int>::max());
    EXPECT_EQ(screen.GetHeight(), 0);

    CountingOrientation orientation;
    ScopedServiceInstall<ScreenOrientationServices> installed(ScreenOrientationServicesSlot(),
                                                              orientation);
    screen.SetAllowedAutorotation(1 | 2 | 4 | 8, true);
    screen.SetAllowedAutorotation(kAutorotateLandscapeLeft, false);
    // All four bits make 15; clearing bit 4 leaves 1 + 2 + 8 = 11.
    EXPECT_EQ(screen.GetAllowedAutorotation(), 1 | 2 | 8);
    screen.SetAllowedAutorotation(kAutorotateLandscapeLeft, false);
    // The third call changed no bit but was counted all the same: the manager asks on each call,
    // not on each difference.
    EXPECT_EQ(orientation.asked, 3);

    struct Setting {
        int setting, requested;
    };
    // The setting is not the orientation's own number: 0, 1 and 2 map to 1, 2 and 4, while 3 and 4
    // both give 3.
    for (Setting s : {Setting{0, 1}, Setting{1, 2}, Setting{2, 4}, Setting{3, 3}, Setting{4, 3}}) {
        screen.SetRequestedOrientation(s.setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), s.requested) << s.setting;
    }
}

TEST(ScreenManager, CursorLockAndDefaults) {
    ScreenManager screen;
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetDPI(), 0);
    EXPECT_EQ(screen.GetScreenOrientation(), kScreenPortrait);
    EXPECT_TRUE(screen.GetAllowCursorLock());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
}

// The player settings' four switches become the allowed-autorotation bits (landscape right is
// setting 2 and bit 8, landscape left setting 3 and bit 4), each change asking for a re-evaluation.
TEST_F(PoolTest, AutorotationSettingsBecomeTheAllowedBits) {
    auto* settings = static_cast<PlayerSettings*>(
        CreateObjectFromClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(settings, nullptr);
    // ApplyAutorotationSettings takes no argument and reads the settings from the manager context,
    // so they have to be installed there first.
    SetManagerInContext(kPlayerSettings, settings);
    CountingOrientation orientation;
    ScopedServiceInstall<ScreenOrientationServices> installed(ScreenOrientationServicesSlot(),
                                                              orientation);
    struct Row {
        bool portrait, upsideDown, right, left;
        int bits;
    };
    // Each switch is tried alone, then all together and none. One manager serves all rows, so the
    // rows also show that bits left by the previous row are cleared.
    const Row rows[] = {{true, false, false, false, 1}, {false, true, false, false, 2},
                        {false, false, true, false, 8}, {false, false, false, true, 4},
                        {true, true, true, true, 15},   {false, false, false, false, 0}};
    ScreenManager screen;
    for (const Row& row : rows) {
        settings->allowedAutorotateToPortrait = row.portrait;
        settings->allowedAutorotateToPortraitUpsideDown = row.upsideDown;
        settings->allowedAutorotateToLandscapeRight = row.right;
        settings->allowedAutorotateToLandscapeLeft = row.left;
        const int askedBefore = orientation.asked;
        screen.ApplyAutorotationSettings();
        EXPECT_EQ(screen.GetAllowedAutorotation(), row.bits) << row.bits;
        // One request for each of the four switches, whether or not its bit changed. The counter
        // runs on across rows, hence the difference.
        EXPECT_EQ(orientation.asked - askedBefore, 4);
    }
    // The context lets go of the settings before they are destroyed, so it is not left with a dead
    // pointer.
    SetManagerInContext(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
}

TEST_F(PoolTest, ThePlayerReachesTheScreenManagerAndItsBlitTexture) {
    PlayerScreenModule& player = PlayerScreenModuleSlot().Get();
    player.CreateScreenManager();
    ASSERT_NE(GetScreenManagerPtr(), nullptr);
    GetScreenManager().SetWindowSize(320, 200);
    EXPECT_EQ(player.GetScreenWidth(), 320);
    EXPECT_EQ(player.GetScreenHeight(), 200);
    GetScreenManager().RequestResolution(640, 480, false, 0);
    // Returns true because the resolution requested on the line above was still pending; the
    // player reaches it through its module and not through the manager directly.
    EXPECT_TRUE(player.ApplyPendingResolution());
    LowerResBlitTexture& blit = GetScreenManager().GetLowerResBlitTexture();
    // Repeated calls return the same texture, so the size set below stays with the one the manager
    // hands out.
    EXPECT_EQ(&blit, &GetScreenManager().GetLowerResBlitTexture());
    EXPECT_EQ(blit.GetHideFlags(), unsigned(kHideAndDontSave));
    blit.SetSize(480, 320);
    EXPECT_EQ(blit.GetDataWidth(), 480);
    // The texture outlives the manager (the object model owns it); this test's world ends here.
    DestroySingleObject(&blit);
    player.ReleaseScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}
