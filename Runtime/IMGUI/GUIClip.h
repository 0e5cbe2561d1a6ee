#pragma once
// The GUI clip stack: nested clip rectangles already intersected with their parents in
// absolute GUI coordinates, the GUI matrix, and the current event's pointer re-expressed in
// the top rectangle's local space after every change. During Repaint events the device's
// projection is set so that drawing in local coordinates lands in the right place.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"

#include <vector>

class InputEvent;

struct GUIClipEntry {
    Rectf physicalRect{0, 0, 0, 0};
    Vector2f scrollOffset{0, 0};
    Vector2f renderOffset{0, 0};
};

struct GUIClipState {
    GUIClipState();
    std::vector<GUIClipEntry> entries;
    Matrix4x4f matrix;
    Matrix4x4f inverseMatrix;
    Vector2f absoluteMousePosition{0, 0};
    Vector2f previousAbsoluteMousePosition{0, 0};
    Rectf visibleRect{0, 0, 0, 0};
    bool mouseInside = false;
};

namespace GUIClip {
void Reset(GUIClipState& clip, InputEvent& event);
void Push(GUIClipState& clip, InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset,
          Vector2f renderOffset, bool resetOffset);
void Pop(GUIClipState& clip, InputEvent& event);
void SetMatrix(GUIClipState& clip, InputEvent& event, const Matrix4x4f& matrix);
void EndOnGUI(GUIClipState& clip, InputEvent& event);
void Clear(GUIClipState& clip);
Vector2f ToLocal(const GUIClipState& clip, Vector2f absolute);
void Apply(GUIClipState& clip, InputEvent& event, const GUIClipEntry& entry);
} // namespace GUIClip

// The size of the render target GUI drawing covers: the size set here when not 0 x 0, else the
// active render texture's, else the screen's.
void SetGUITargetSize(int width, int height);
Vector2f GetGUITargetSize();
// The GUI clip shader's clip rectangle ("_GUIClipTextureMatrix" is built from it).
const Rectf& GetGUIClipRect();
void SetGUIClipRect(const Rectf& rect);
// The clip texture matrix last set ("_GUIClipTextureMatrix").
const Matrix4x4f& GetGUIClipMatrix();
