// What the panels draw, in screen space, as text: the record the layout check reads. One line a
// record, fields separated by tabs; rectangles are "x0 y0 x1 y1" in pixels from the screen's top
// left corner, "-" for none.
//
//   screen  WIDTH HEIGHT
//   panel   ORDER PATH DEPTH FIRSTQUEUE CALLS CLIP
//   widget  ORDER KIND PATH RECT DRAWN CLIP ALPHA TEXT
//   button  PATH FACE RECT CAPTION ICON     (FACE: the drawn widget of the button; CAPTION
//                                           and ICON, "icon" or "-": drawn below its object)
//   tap     PATH RECT                        (a button without a drawn face: its collider's box)
//   dialog  PATH                             (a dialog's root: an object with a dialog
//                                            appearance, or named "...Dialog")
//
// ORDER is the drawing order across all panels (later draws over earlier); DRAWN the bounds of
// the widget's quads (a label's text); CLIP the region its panel and the clipping panels above
// it leave visible; TEXT a label's text with markup removed and tabs and line breaks as spaces.
#pragma once

#include <string>

namespace Vorn::UI::Widgets {

// The records of every widget drawn by an enabled panel of an active object, seen through the
// camera that draws the panel's layer (the deepest one that does), in drawing order. The render
// queues are numbered first (UIPanel::NumberRenderQueues), so a record made in the middle of a
// frame gives the queues that frame draws with.
std::string DescribeDrawnWidgets();

} // namespace Vorn::UI::Widgets
