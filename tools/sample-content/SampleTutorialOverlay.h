#pragma once
// The tutorial's four overlays in the scene layout, over every screen and dialog: the dialog (a
// speaker's portrait, a title and a text on a plate along the screen's foot; while it blocks, a
// dim over the screen and the box that closes it on any tap), the arrow (pointing down at the
// marker it follows, its tip on the marker), the highlight and the text box. Every record is
// checked against its class's stored field list.
#include "SampleLayout.h"

#include <string>

namespace sample_content {

// The overlays' node, to go under "UI2D" of the scene layout (its references name nodes from
// the layout's root: "UI2D/TutorialOverlay/...", the layout's "Atlas").
bool SampleTutorialOverlay(LayoutNode& overlay, std::string& error);

// The stored field lists of the classes the overlays' records are written for.
LayoutClassFields SampleTutorialOverlayClassFields();

} // namespace sample_content
