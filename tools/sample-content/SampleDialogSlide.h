#pragma once
// The shell opens every dialog and pop-up with the slide on the dialog's root: a tween player, its
// position tween (off until played; the shell's factory sets the limits and the duration) and
// the up-tweened appearance, bounded by one of the dialog's widgets when it names one.
#include "SampleLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// Appends the three behaviours to `root` (the root object's components; the appearance refers to
// the other two by their places there). `boundingNode` names the node whose first component is
// the bounding widget; empty: none. False with an error when a field list differs from its
// class's (the list in `classes`, where it has one).
bool AppendDialogSlide(std::vector<LayoutComponent>& root, const std::string& boundingNode,
                       const LayoutClassFields& classes, std::string& error);

// The main bar's two strips as the sample draws them (SampleHomePrefabs.cpp), about the 2D
// root's centre: the top bar's lower edge and the bottom bar's upper edge. A dialog rests in the
// frame between them.
inline constexpr float kTopBarLowerEdge = 250.0f;
inline constexpr float kBottomBarUpperEdge = -260.0f;

// The gold rim around a dialog's frame, `width` x `height` about (0, `middleY`) of the node the
// edges are made children of: each edge's node name, middle and size.
struct DialogRimEdge {
    const char* name;
    float x, y;
    int32_t width, height;
};
inline constexpr int32_t kDialogRim = 4;
std::array<DialogRimEdge, 4> DialogRimEdges(float width, float height, float middleY);

// The node of a slid dialog's bounding widget when the frame is not its own: it draws nothing.
inline constexpr const char* kSlideBounds = "Bounds";

// The height between the main bar's strips: the room a slid dialog's frame rests in.
inline constexpr float kRoomBetweenTheBars = kTopBarLowerEdge - kBottomBarUpperEdge;

// The shell slides a full dialog's root up from its start (the 2D root's centre) by `room`: the
// screen's height less the main bar's top height (RoomUnderTheMainBar), or the whole screen's
// height for a full-screen dialog (kUIHeight), and makes its bounding widget `room` high. Lays
// the root's children out (about the root, the frame `frameHeight` high with its top edge at
// `frameTop`) so that where the slide ends the frame's middle lies on the middle of the frame
// between the main bar's strips (a full-screen dialog: on the screen's middle): a frame taller
// than `fitIn` is shrunk about its middle to fit it, every child but the bounding widget's
// node `boundingNode`, which is to be pivoted at its top edge (that edge stays put when the
// shell sets its height to the room's). The small dialogs the shell slides to the screen's
// centre keep their frame about the root instead.
void HangBelowTheScreen(LayoutNode& root, float frameTop, float frameHeight,
                        const std::string& boundingNode, float room, float fitIn);
// The same for a frame that is its own bounding widget: it fits in the room the shell gives it.
void HangBelowTheScreen(LayoutNode& root, float frameTop, float frameHeight,
                        const std::string& boundingNode, float room);
// The height a slid dialog's frame keeps at rest for a slide of `room`: the frame between the
// main bar's strips, the whole screen for a full-screen dialog. A frame that keeps it needs a
// bounding widget of its own (the shell makes that one `room` high).
float FrameRoom(float room);
// The room under the main bar a full dialog fills, in the 2D root's units.
float RoomUnderTheMainBar();
// Where a slid dialog's frame of `room` rests: the y of its middle about the 2D root's centre.
float RestingMiddle(float room);

// A small dialog the shell slides two ways: to the screen's centre (its small-dialog factory:
// from far below up to 0, the bounding widget the screen's height, kUIHeight) and under the main
// bar (its plain dialog factory: from 0 up by RoomUnderTheMainBar, the bounding widget that
// high). Pivoted at its bottom edge, the bounding widget keeps that edge where it stands about
// the root; the point CentredRestFraction() of its height above that edge comes to rest at the
// same height after either slide when the edge stands CentredBoundsBottom() about the root:
// RestingMiddle of the room under the main bar, the middle between the main bar's strips.
float CentredRestFraction();
float CentredBoundsBottom();
// The node of a small dialog's widgets, which follows that point of the bounding widget.
inline constexpr const char* kSlideContent = "Content";
// Appends to `components` (a widget's node, `height` units high and pivoted at its middle) the
// kit's anchor that keeps the widget's middle on that point of the bounding widget of node
// `boundingNode` (a path about the prefab's root). False with an error when the anchor's field
// list differs from its class's (the list in `classes`, where it has one).
bool AppendSlideRestAnchor(std::vector<LayoutComponent>& components,
                           const std::string& boundingNode, int32_t height,
                           const LayoutClassFields& classes, std::string& error);

// For the dialogs the shell opens with their own tweens in place (no slide): a tween player, a
// scale tween growing the dialog to its size (off until played) and the plain tweened appearance.
bool AppendDialogPop(std::vector<LayoutComponent>& root, const LayoutClassFields& classes,
                     std::string& error);

// The stored field lists of the slide's three classes and the pop's.
LayoutClassFields DialogSlideClassFields();

} // namespace sample_content
