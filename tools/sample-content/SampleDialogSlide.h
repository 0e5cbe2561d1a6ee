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

// For the dialogs the shell opens with their own tweens in place (no slide): a tween player, a
// scale tween growing the dialog to its size (off until played) and the plain tweened appearance.
bool AppendDialogPop(std::vector<LayoutComponent>& root, const LayoutClassFields& classes,
                     std::string& error);

// The stored field lists of the slide's three classes and the pop's.
LayoutClassFields DialogSlideClassFields();

} // namespace sample_content
