#pragma once
// The shell opens every dialog and pop-up with the slide on the dialog's root: a tween player, its
// position tween (off until played; the shell's factory sets the limits and the duration) and
// the up-tweened appearance, bounded by one of the dialog's widgets when it names one.
#include "SampleLayout.h"

#include <string>
#include <vector>

namespace sample_content {

// Appends the three behaviours to `root` (the root object's components; the appearance refers to
// the other two by their places there). `boundingNode` names the node whose first component is
// the bounding widget; empty: none. False with an error when a field list differs from its
// class's (the list in `classes`, where it has one).
bool AppendDialogSlide(std::vector<LayoutComponent>& root, const std::string& boundingNode,
                       const LayoutClassFields& classes, std::string& error);

// The shell slides a full dialog's root from its rest place (the 2D root's centre) up by the
// screen's height less the main bar's top height, and makes its bounding widget as tall as the
// room left under the bar. So at rest the dialog's frame hangs below the screen, its top edge on
// the screen's bottom edge, and the slide brings that edge up to the bar's line. Moves the root's
// children (laid out about the root, the frame `frameHeight` high with its top edge at
// `frameTop`) down to that rest place; a frame taller than the room is shrunk about its top edge
// to fit it, every child but the bounding widget's node `boundingNode`, which is to be pivoted at
// its top edge (that edge stays put when the shell sets its height). A full-screen dialog slides
// up by the whole screen's height and fills it (`room` kUIHeight). The small dialogs the shell
// slides to the screen's centre keep their frame about the root instead.
void HangBelowTheScreen(LayoutNode& root, float frameTop, float frameHeight,
                        const std::string& boundingNode, float room);
// The room under the main bar a full dialog fills, in the 2D root's units.
float RoomUnderTheMainBar();

// For the dialogs the shell opens with their own tweens in place (no slide): a tween player, a
// scale tween growing the dialog to its size (off until played) and the plain tweened appearance.
bool AppendDialogPop(std::vector<LayoutComponent>& root, const LayoutClassFields& classes,
                     std::string& error);

// The stored field lists of the slide's three classes and the pop's.
LayoutClassFields DialogSlideClassFields();

} // namespace sample_content
