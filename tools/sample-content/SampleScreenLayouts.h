#pragma once
// The screens' layouts as data: a small text file a prefab ("layouts/<prefab path>.layout",
// built into the tool), read over the prefab's declaration before the general builder lays it
// out, so that a layout change is a change of that file. Each line is one directive ('#' starts
// a comment):
//
//   frame WIDTH HEIGHT               the frame the view's widgets are laid out in
//   backdrop yes|no                  whether the frame shows its backdrop
//   place FIELD X Y WIDTH HEIGHT [OPTION...]
//                                    the field's widget at X,Y about the root, of that size;
//                                    options: pivot=top|left|... font=N align=left|center|right
//                                    overflow=shrink|clamp|resize|grow sprite=NAME under=FIELD
//                                    depth=N step=N clip sideways fromstart (a sideways list
//                                    reset to its first item) behind (a list drawn in the
//                                    screen's own queue) middle (a list's lines, a sideways
//                                    row, about the place's middle) clear (a button drawing
//                                    nothing: a hidden tap area)
//   title "TEXT"                     a title along the frame's top
//   caption FIELD [at=X,Y] [size=W,H] [font=N] "TEXT"
//                                    a label reading TEXT on the field's widget (a button's
//                                    caption, a group's name), under a key of its own
//   scroll CONTENT X Y               a list's content, which the view's declaration scrolls in a
//                                    scroll view from the scroll view's origin, at X,Y in it
//                                    instead (a list clipped to a window away from its rows)
//
// A field the view does not have, an unknown directive or option, or a number that does not read
// fails the writing with the file and line.

#include "SampleContent.h"
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// Applies the layout file of `declared`'s path, if there is one, to the declaration; false with
// an error ("layouts/X.layout:LINE: what") when it does not read or names a field the view
// lacks.
bool ApplyScreenLayout(ViewPrefabDeclaration& declared, std::string& error);

// The same over a layout's text, as the file `fileName` (what errors name).
bool ApplyScreenLayoutText(ViewPrefabDeclaration& declared, const std::string& fileName,
                           const std::string& text, std::string& error);

// The caption keys of every layout file with their texts, sorted by key. A file that does not
// read gives none (the writing fails on it).
std::vector<CatalogueKey> LayoutCaptionCatalogueKeys();

// The names of the layout files built into the tool (their prefab paths), sorted.
std::vector<std::string> ScreenLayoutNames();

} // namespace sample_content
