// The GUI clip stack: pushes with scroll and cutting, pointer re-expression, scroll-wheel
// deltas, pops, matrices, balance messages and the Repaint projection.
#include "Camera/CameraUtils.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "IMGUI/GUIClip.h"
#include "Input/InputEvent.h"
#include "RenderTextures/ScreenManager.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class GUIClipTest : public ::testing::Test {
protected:
    // Begins a new pass. The event is filled in before Reset, which receives it together with the
    // stack. The log capture is not restarted, so message counts add up when a test calls this
    // more than once.
    void Start(int type, Vector2f position, Vector2f delta = Vector2f(0, 0)) {
        m_Event.type = type;
        m_Event.mousePosition = position;
        m_Event.delta = delta;
        GUIClip::Reset(m_Clip, m_Event);
    }
    GUIClipState m_Clip;
    InputEvent m_Event;
    EngineLogCapture m_Log;
};

} // namespace

TEST_F(GUIClipTest, PushMakesThePointerLocalAndPopBringsItBack) {
    Start(InputEvent::kMouseMove, Vector2f(15, 30), Vector2f(1, 2));
    // The clip's origin is subtracted from the pointer: (15, 30) - (10, 20) = (5, 10). The delta
    // is a difference between two positions, so moving the origin leaves it at (1, 2). Pop adds
    // the origin back.
    GUIClip::Push(m_Clip, m_Event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    const Rectf& r = m_Clip.entries.back().physicalRect;
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(m_Event.mousePosition.x, 5);
    EXPECT_EQ(m_Event.mousePosition.y, 10);
    EXPECT_EQ(m_Event.delta.x, 1);
    EXPECT_TRUE(m_Clip.mouseInside);
    GUIClip::Pop(m_Clip, m_Event);
    EXPECT_EQ(m_Event.mousePosition.x, 15);
    EXPECT_EQ(m_Event.mousePosition.y, 30);
}

TEST_F(GUIClipTest, ChildrenAreCutToTheirParent) {
    Start(InputEvent::kMouseMove, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    // The parent covers x 10 to 110 and y 20 to 70. The first child would span x -20 to 80, so it
    // is cut to 10 to 80, 70 wide, and the 30 lost on the left become a scroll of -30. The second
    // starts at 210, past the parent's right edge, and gets width 0 rather than a negative one.
    // The third is cut to 110 - 15 = 95 by 70 - 25 = 45.
    struct Case {
        Rectf rect;
        Rectf physical;
        float scrollX;
    } cases[] = {
        {Rectf(-30, 0, 100, 50), Rectf(10, 20, 70, 50), -30},
        {Rectf(200, 0, 10, 10), Rectf(210, 20, 0, 10), 0},
        {Rectf(5, 5, 500, 500), Rectf(15, 25, 95, 45), 0},
    };
    for (const Case& c : cases) {
        GUIClip::Push(m_Clip, m_Event, c.rect, Vector2f(0, 0), Vector2f(0, 0), false);
        const GUIClipEntry& e = m_Clip.entries.back();
        EXPECT_EQ(e.physicalRect.x, c.physical.x) << c.rect.x;
        EXPECT_EQ(e.physicalRect.y, c.physical.y) << c.rect.x;
        EXPECT_EQ(e.physicalRect.width, c.physical.width) << c.rect.x;
        EXPECT_EQ(e.physicalRect.height, c.physical.height) << c.rect.x;
        EXPECT_EQ(e.scrollOffset.x, c.scrollX) << c.rect.x;
        // Takes the child off again so that the next case is cut against the same parent and not
        // against this child.
        GUIClip::Pop(m_Clip, m_Event);
    }
    // Local 0 of the cut child is the unclipped left edge (absolute -20).
    GUIClip::Push(m_Clip, m_Event, Rectf(-30, 0, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(GUIClip::ToLocal(m_Clip, Vector2f(-20, 20)).x, 0);
}

TEST_F(GUIClipTest, ScrollWheelKeepsItsDelta) {
    Start(InputEvent::kScrollWheel, Vector2f(50, 50), Vector2f(0, 3));
    // A wheel delta is an amount, not a position. Three nested clips, with both an offset and a
    // scroll, would show any leak of their origins into it.
    for (int k = 0; k < 3; ++k)
        GUIClip::Push(m_Clip, m_Event, Rectf(5, 5, 100, 100), Vector2f(2, 2), Vector2f(0, 0),
                      false);
    EXPECT_EQ(m_Event.delta.y, 3);
}

TEST_F(GUIClipTest, BalanceMessages) {
    Start(InputEvent::kMouseDown, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    GUIClip::Push(m_Clip, m_Event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    // Two pushes and one pop leave one entry too many, which EndOnGUI reports once.
    GUIClip::Pop(m_Clip, m_Event);
    GUIClip::EndOnGUI(m_Clip, m_Event);
    EXPECT_EQ(m_Log.Count("You are pushing more GUIClips"), 1);
    // A used event may have left OnGUI early, so the same leftover push is not reported: the count
    // stays at the 1 from the pass before.
    Start(InputEvent::kUsed, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    GUIClip::EndOnGUI(m_Clip, m_Event);
    EXPECT_EQ(m_Log.Count("You are pushing more GUIClips"), 1);
    Start(InputEvent::kMouseDown, Vector2f(0, 0));
    // Only the base entry from Reset is on the stack here. Pop reports the extra call itself, and
    // EndOnGUI then has nothing to add.
    GUIClip::Pop(m_Clip, m_Event);
    EXPECT_EQ(m_Log.CountExact("Invalid GUIClip stack popping"), 1);
    GUIClip::EndOnGUI(m_Clip, m_Event);
    EXPECT_EQ(m_Log.Count("popping more GUIClips"), 0);
    // Clear removes the base entry too. The following Push is refused for want of a parent, and
    // EndOnGUI finds fewer entries than a pass should end with.
    GUIClip::Clear(m_Clip);
    GUIClip::Push(m_Clip, m_Event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(m_Log.CountExact("GUIClip pushing empty stack not allowed."), 1);
    GUIClip::EndOnGUI(m_Clip, m_Event);
    EXPECT_EQ(m_Log.Count("popping more GUIClips"), 1);
}

TEST_F(GUIClipTest, MatricesScaleThePointerAndSingularOnesAreRefused) {
    Start(InputEvent::kMouseMove, Vector2f(40, 60));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    // The pointer goes through the inverse of the matrix: a scale of 2 turns (40, 60) into (20,
    // 30).
    GUIClip::SetMatrix(m_Clip, m_Event, scale);
    EXPECT_EQ(m_Event.mousePosition.x, 20);
    EXPECT_EQ(m_Event.mousePosition.y, 30);
    Matrix4x4f flat;
    // A zero z scale makes the matrix singular, so there is no inverse to carry the pointer
    // through. The call logs and the earlier scale stays in force, which keeps the pointer at x
    // 20.
    flat.SetScale(Vector3f(1, 1, 0));
    GUIClip::SetMatrix(m_Clip, m_Event, flat);
    EXPECT_EQ(m_Log.Count("Ignoring invalid matrix assinged to GUI.matrix"), 1);
    EXPECT_EQ(m_Event.mousePosition.x, 20);
}

TEST_F(GUIClipTest, RepaintSetsTheProjectionSoLocalPointsLandOnTheirPixels) {
    SetGUITargetSize(200, 100);
    Start(InputEvent::kRepaint, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(10, 20, 50, 40), Vector2f(0, 0), Vector2f(0, 0), false);
    // The matrix is column-major: p[0] and p[5] scale x and y, while p[12] and p[13] hold the
    // translation.
    const float* p = GetGfxDevice().GetProjectionMatrix();
    // Local (0, 0) lands at target pixel (10, 20): clip x = 2 * 10 / 200 - 1, y = 1 - 2 * 20 / 100.
    const float cx = p[0] * 0 + p[4] * 0 + p[12];
    const float cy = p[1] * 0 + p[5] * 0 + p[13];
    EXPECT_NEAR(cx, 2.0f * 10 / 200 - 1, 1e-5);
    EXPECT_NEAR(cy, 1 - 2.0f * 20 / 100, 1e-5);
    // The clip's right edge, local x 50, is target pixel 10 + 50 = 60, which gives 2 * 60 / 200 -
    // 1 = -0.4.
    const float ex = p[0] * 50 + p[12];
    EXPECT_NEAR(ex, 2.0f * 60 / 200 - 1, 1e-5);
    EXPECT_EQ(GetGUIClipRect().width, 50);
    // The target size outlives the test. Setting it to zero makes later tests follow the screen
    // again.
    SetGUITargetSize(0, 0);
}

// A device that draws with half-texel offsets gets the Repaint projection moved by half a target
// pixel; the clip's own scale (a 50-wide clip on a 200-wide target) does not change that step.
TEST_F(GUIClipTest, RepaintProjectionTakesTheDevicesHalfTexelOffset) {
    class HalfTexelTarget final : public NullRenderTargetState {
    public:
        bool UsesHalfTexelOffset() override { return true; }
    };
    SetGUITargetSize(200, 100);
    auto projectionOf = [&] {
        Start(InputEvent::kRepaint, Vector2f(0, 0));
        GUIClip::Push(m_Clip, m_Event, Rectf(10, 20, 50, 40), Vector2f(0, 0), Vector2f(0, 0),
                      false);
        // Copied out so that the first projection is still there to compare after the second
        // Repaint has set its own.
        Matrix4x4f m;
        std::copy(GetGfxDevice().GetProjectionMatrix(), GetGfxDevice().GetProjectionMatrix() + 16,
                  m.m_Data);
        return m;
    };
    const Matrix4x4f plain = projectionOf();
    HalfTexelTarget target;
    Matrix4x4f shifted;
    {
        // The scope limits the replacement to one projection; the earlier render target state is
        // back before the checks run.
        ScopedServiceInstall<RenderTargetState> installed(RenderTargetStateSlot(), target);
        shifted = projectionOf();
    }
    SetGUITargetSize(0, 0);
    // Clip space is 2 units wide, so one target pixel is 2 / 200 = 0.01 and half of it 0.005.
    // Measured in the 50-wide clip, the step would wrongly be 0.02.
    EXPECT_NEAR(shifted[12] - plain[12], -0.5f * 2.0f / 200, 1e-6);
    EXPECT_NEAR(shifted[13] - plain[13], -0.5f * 2.0f / 100, 1e-6);
    // The first twelve elements hold the scale and axes. The offset may move the picture but must
    // not resize it.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(shifted[i], plain[i]) << i;
}

// Unless a size is set, GUI drawing covers the screen: the Repaint viewport and projection take
// the screen's size, and a set size wins over it.
TEST_F(GUIClipTest, TheTargetIsTheScreenUnlessASizeIsSet) {
    ScreenManager& screen = GetScreenManager();
    // The screen manager is shared by the whole process, so its size is kept here and put back at
    // the end.
    const int width = screen.GetWidth(), height = screen.GetHeight();
    screen.SetWindowSize(320, 240);
    SetGUITargetSize(0, 0);
    EXPECT_EQ(GetGUITargetSize().x, 320);
    EXPECT_EQ(GetGUITargetSize().y, 240);
    Start(InputEvent::kRepaint, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(0, 0, 320, 240), Vector2f(0, 0), Vector2f(0, 0), false);
    const float* p = GetGfxDevice().GetProjectionMatrix();
    // The screen's right edge (x 320) lands on the clip space's right edge.
    EXPECT_NEAR(p[0] * 320 + p[12], 1.0f, 1e-5);
    // GUI y grows downwards and clip space y upwards, so the bottom edge at 240 lands on -1.
    EXPECT_NEAR(p[5] * 240 + p[13], -1.0f, 1e-5);
    SetGUITargetSize(200, 100);
    EXPECT_EQ(GetGUITargetSize().x, 200);
    SetGUITargetSize(0, 0);
    screen.SetWindowSize(float(width), float(height));
}

// A window not yet sized (a 0 x 0 screen and no target) is drawn into as a 1 x 1 target: the
// Repaint projection stays finite rather than dividing the clip's size by zero.
TEST_F(GUIClipTest, ARepaintOnAZeroSizeScreenGivesAFiniteProjection) {
    ScreenManager& screen = GetScreenManager();
    const int width = screen.GetWidth(), height = screen.GetHeight();
    screen.SetWindowSize(0, 0);
    SetGUITargetSize(0, 0);
    Start(InputEvent::kRepaint, Vector2f(0, 0));
    GUIClip::Push(m_Clip, m_Event, Rectf(10, 20, 50, 40), Vector2f(0, 0), Vector2f(0, 0), false);
    const float* p = GetGfxDevice().GetProjectionMatrix();
    // isfinite rejects both infinity and NaN, the two results a division by a zero size could
    // leave in the matrix.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(p[i])) << i << ": " << p[i];
    screen.SetWindowSize(float(width), float(height));
}
