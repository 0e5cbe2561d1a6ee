/*
 * Keeps a stack of clip rectangles and rebuilds the event's mouse position, the visible rectangle
 * and, on Repaint, the device projection whenever the top entry or the GUI matrix changes. Reset
 * must run first: it saves the absolute mouse position and pushes a root entry, which Push needs.
 * Push, Pop and SetMatrix then change the state and pass the top entry to Apply. EndOnGUI removes
 * an entry and puts the absolute mouse position back into the event. Target size, clip rectangle
 * and clip matrix are file globals, shared by every GUIClipState.
 */
#include "IMGUI/GUIClip.h"

#include "Camera/CameraUtils.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Input/InputEvent.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Vector2f g_TargetSize{0, 0};
Rectf g_ClipRect{0, 0, 0, 0};
Matrix4x4f g_ClipMatrix;

// matrix x (x, y, 0, 1); false when w is (almost) zero.
bool TransformPoint(const Matrix4x4f& m, Vector2f p, Vector2f& out) {
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    // Written as a negated greater-than so that a NaN w also takes this branch. Callers in this
    // file ignore the result and go on with (0, 0).
    if (!(std::fabs(w) > 0.0000001f)) {
        out = Vector2f(0, 0);
        return false;
    }
    out = Vector2f(x / w, y / w);
    return true;
}

// Adds 0.5 and takes the next whole number toward minus infinity.
float SnapDown(float v) {
    v += 0.5f;
    // Truncation rounds toward zero, so negative values are first moved down by almost one: -1.2
    // becomes -0.7, then about -1.7, and truncates to -1.
    if (v < 0.0f)
        v -= 0.99999994f;
    return std::trunc(v);
}

} // namespace

// The two matrices start as each other's inverse; SetMatrix and Reset change them only as a pair.
GUIClipState::GUIClipState() {
    matrix.SetIdentity();
    inverseMatrix.SetIdentity();
}

void SetGUITargetSize(int width, int height) {
    g_TargetSize = Vector2f(float(width), float(height));
}
Vector2f GetGUITargetSize() {
    // Both sides must be positive for the set size to count; with one side zero, the active render
    // texture or the screen decides.
    if (g_TargetSize.x > 0 && g_TargetSize.y > 0)
        return g_TargetSize;
    if (const RenderTexture* active = RenderTexture::GetActive())
        return Vector2f(float(active->GetWidth()), float(active->GetHeight()));
    ScreenManager& screen = GetScreenManager();
    return Vector2f(float(screen.GetWidth()), float(screen.GetHeight()));
}
const Rectf& GetGUIClipRect() {
    return g_ClipRect;
}
void SetGUIClipRect(const Rectf& r) {
    g_ClipRect = r;
    // Maps r onto the inner 14 x 14 texels of the 16 x 16 clip texture.
    Matrix4x4f& m = g_ClipMatrix;
    m.SetIdentity();
    // The inner 14 of 16 texels span 0.875, starting at 0.0625. For x 100 and width 200 the scale
    // is 0.004375 and the offset -0.375, so 100 maps to 0.0625 and 300 to 0.9375; coordinates
    // beyond that reach the border texels.
    const float sx = r.width > 0 ? 0.875f / r.width : std::numeric_limits<float>::infinity();
    const float sy = r.height > 0 ? 0.875f / r.height : std::numeric_limits<float>::infinity();
    m.Get(0, 0) = sx;
    m.Get(0, 3) = 0.0625f - sx * r.x;
    m.Get(1, 1) = sy;
    m.Get(1, 3) = 0.0625f - sy * r.y;
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    static FastPropertyName name;
    if (!name.IsValid())
        name.Init("_GUIClipTextureMatrix");
    // The device value is written only if the name resolves to a built-in matrix; g_ClipMatrix is
    // updated in either case.
    if (name.IsBuiltinMatrix())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(
            int(uint32_t(name.index) & kShaderPropIndexMask), m.m_Data);
}
const Matrix4x4f& GetGUIClipMatrix() {
    return g_ClipMatrix;
}

namespace GUIClip {

void Reset(GUIClipState& clip, InputEvent& event) {
    // The absolute positions must be saved before Apply, which overwrites the event's position
    // with a local one. Later changes start again from these saved values, so nothing accumulates
    // across nested clips.
    clip.absoluteMousePosition = event.mousePosition;
    clip.previousAbsoluteMousePosition =
        Vector2f(event.mousePosition.x - event.delta.x, event.mousePosition.y - event.delta.y);
    clip.matrix.SetIdentity();
    clip.inverseMatrix.SetIdentity();
    clip.entries.clear();
    GUIClipEntry root;
    // The offset cancels the rectangle's origin (-10000 + 10000 = 0), so root local coordinates
    // equal absolute ones, while the large rectangle leaves room for content at negative
    // positions.
    root.physicalRect = Rectf(-10000, -10000, 40000, 40000);
    root.scrollOffset = Vector2f(10000, 10000);
    clip.entries.push_back(root);
    Apply(clip, event, clip.entries.back());
}

// Intersects r, given in the parent's local space, with the parent's rectangle and makes the
// result the new top. An empty stack is logged and left unchanged.
void Push(GUIClipState& clip, InputEvent& event, const Rectf& r, Vector2f s, Vector2f ro,
          bool resetOffset) {
    if (clip.entries.empty()) {
        ONDRA_ERROR("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry p = clip.entries.back();
    float x = r.x + p.physicalRect.x + p.scrollOffset.x;
    float y = r.y + p.physicalRect.y + p.scrollOffset.y;
    // When the left edge is cut off, the cut moves into the scroll offset so that local
    // coordinates still count from the uncut edge. With the parent at 10 and r.x -5, x would be 5:
    // it becomes 10, the scroll offset drops by 5, and a pointer at 10 reads as local 5.
    if (x < p.physicalRect.x) {
        s.x += x - p.physicalRect.x;
        x = p.physicalRect.x;
    }
    if (y < p.physicalRect.y) {
        s.y += y - p.physicalRect.y;
        y = p.physicalRect.y;
    }
    const float right = std::min(p.scrollOffset.x + p.physicalRect.x + r.x + r.width,
                                 p.physicalRect.x + p.physicalRect.width);
    const float bottom = std::min(p.scrollOffset.y + p.physicalRect.y + r.y + r.height,
                                  p.physicalRect.y + p.physicalRect.height);
    GUIClipEntry entry;
    // A rectangle wholly outside its parent gets zero size here, never a negative one.
    entry.physicalRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    entry.scrollOffset = s;
    // With resetOffset the render offset restarts from this clip's own unscrolled origin;
    // otherwise it adds to the parent's.
    entry.renderOffset = resetOffset ? Vector2f(x + s.x + ro.x, y + s.y + ro.y)
                                     : Vector2f(p.renderOffset.x + ro.x, p.renderOffset.y + ro.y);
    clip.entries.push_back(entry);
    Apply(clip, event, clip.entries.back());
}

void Pop(GUIClipState& clip, InputEvent& event) {
    // The root entry can't be popped here; only EndOnGUI and Clear remove it.
    if (clip.entries.size() < 2) {
        ONDRA_ERROR("Invalid GUIClip stack popping");
        return;
    }
    clip.entries.pop_back();
    Apply(clip, event, clip.entries.back());
}

void SetMatrix(GUIClipState& clip, InputEvent& event, const Matrix4x4f& m) {
    Matrix4x4f inverse;
    // Inverts before storing anything, so a singular matrix leaves the old pair in force.
    if (!InvertMatrix4x4_Full(m, inverse)) {
        ONDRA_ERROR("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                    "invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    clip.matrix = m;
    clip.inverseMatrix = inverse;
    if (!clip.entries.empty())
        Apply(clip, event, clip.entries.back());
}

void EndOnGUI(GUIClipState& clip, InputEvent& event) {
    // A balanced OnGUI leaves just the root entry. Ignored and used events skip the check, so an
    // imbalance in them isn't reported.
    if (clip.entries.size() != 1 && event.type != InputEvent::kIgnore &&
        event.type != InputEvent::kUsed) {
        if (clip.entries.empty()) {
            ONDRA_ERROR("GUI Error: You are popping more GUIClips than you are pushing. Make sure "
                        "they are balanced)");
            return;
        }
        ONDRA_ERROR("GUI Error: You are pushing more GUIClips than you are popping. Make sure "
                    "they are balanced)");
    }
    if (!clip.entries.empty())
        clip.entries.pop_back();
    // The saved pair gives back the delta that Reset was handed, apart from rounding, whatever
    // clips were applied in between.
    event.delta = Vector2f(clip.absoluteMousePosition.x - clip.previousAbsoluteMousePosition.x,
                           clip.absoluteMousePosition.y - clip.previousAbsoluteMousePosition.y);
    event.mousePosition = clip.absoluteMousePosition;
}

void Clear(GUIClipState& clip) {
    clip.entries.clear();
}

Vector2f ToLocal(const GUIClipState& clip, Vector2f a) {
    if (clip.entries.empty())
        return Vector2f(0, 0);
    Vector2f p;
    // Undoes the GUI matrix first, because the clip rectangles are stored in the space before that
    // matrix.
    TransformPoint(clip.inverseMatrix, a, p);
    const GUIClipEntry& top = clip.entries.back();
    return Vector2f(p.x - top.scrollOffset.x - top.physicalRect.x,
                    p.y - top.scrollOffset.y - top.physicalRect.y);
}

// The mouse values come partly from the top of the stack and partly from e, so e has to be the top
// entry for them to agree.
void Apply(GUIClipState& clip, InputEvent& event, const GUIClipEntry& e) {
    if (!clip.entries.empty()) {
        event.mousePosition = ToLocal(clip, clip.absoluteMousePosition);
        Vector2f p;
        TransformPoint(clip.inverseMatrix, clip.absoluteMousePosition, p);
        clip.mouseInside = RectContainsPoint(e.physicalRect, p);
        // A scroll event keeps its delta, so clips and the GUI matrix don't rescale the wheel
        // amount.
        if (event.type != InputEvent::kScrollWheel) {
            const Vector2f previous = ToLocal(clip, clip.previousAbsoluteMousePosition);
            event.delta =
                Vector2f(event.mousePosition.x - previous.x, event.mousePosition.y - previous.y);
        }
    }
    // The visible area in local coordinates: a scroll offset of -5 means that the first visible
    // column is local 5.
    clip.visibleRect =
        Rectf(-e.scrollOffset.x, -e.scrollOffset.y, e.physicalRect.width, e.physicalRect.height);
    if (event.type != InputEvent::kRepaint)
        return;
    // Snapping the origin to whole units before the GUI matrix keeps clip contents from landing
    // between pixels under an identity matrix.
    const Vector2f o(SnapDown(e.physicalRect.x - e.renderOffset.x),
                     SnapDown(e.physicalRect.y - e.renderOffset.y));
    const float rw = e.physicalRect.width < 0 ? 0.0f : std::trunc(e.physicalRect.width + 0.5f);
    const float rh = e.physicalRect.height < 0 ? 0.0f : std::trunc(e.physicalRect.height + 0.5f);
    const float fw = std::floor(e.physicalRect.width + 0.5f);
    const float fh = std::floor(e.physicalRect.height + 0.5f);
    const Vector2f target = GetGUITargetSize();
    const float W = target.x > 0 ? target.x : 1.0f, H = target.y > 0 ? target.y : 1.0f;
    // This scale cancels against the projection's width. A clip 100 wide on an 800 wide target
    // scales by 0.125, and 100 units fill 800 pixels, so one GUI unit still covers one pixel.
    const float sx = rw / W, sy = rh / H;
    Vector2f C, O;
    TransformPoint(clip.matrix, o, C);
    TransformPoint(clip.matrix, Vector2f(-e.scrollOffset.x, -e.scrollOffset.y), O);
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, int(W), int(H));
    Matrix4x4f projection;
    // Bottom is passed as the larger value, so y grows downward as in GUI coordinates.
    projection.SetOrtho(sx * O.x, sx * O.x + fw, sy * O.y + fh, sy * O.y, -1.0f, 100.0f);
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(sx * C.x, sy * C.y, 0));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(sx, sy, 1));
    // The factors apply to a point from last to first: GUI matrix, scale, translation, projection.
    // With an identity matrix, local 5 in a clip at 10 with scroll offset -5 and no render offset
    // lands on pixel 10.
    projection *= translate;
    projection *= scale;
    projection *= clip.matrix;
    // On the whole product the shift is half a target pixel whatever the clip's scale.
    ApplyHalfTexelOffset(false, projection);
    device.SetProjectionMatrix(projection.m_Data);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.m_Data);
    SetGUIClipRect(clip.visibleRect);
}

} // namespace GUIClip
