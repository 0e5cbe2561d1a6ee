#pragma once
// The sample's lists laid out by a grid scroll: the view's custom scroll view field is the
// scroll view on the grid scroll's own object (the one whose extent the grid scroll sets), its
// content box spanning the grid's window across the list, so the view's reset brings the list
// back to its start.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// A list: the prefab's path, the view's scroll view field and its grid scroll field; whether the
// view springs the panel to a place counted from its parent's origin (the grid scroll's object
// then rests at the origin of a holder, "<grid>Place", that stands in its stead).
struct GridScrolledList {
    const char* path;
    const char* scroll;
    const char* grid;
    bool heldAtRest;
};
const std::vector<GridScrolledList>& GridScrolledLists();

// For a prefab of the table: points its view's scroll view field at the grid scroll's own
// scroll view, gives that one side margins spanning the grid's window, drops the scroll field's
// own object and either holds the grid scroll's at rest where the list asks it or starts the list
// where the view's reset puts it (its first line a soft edge below the window's top, the window
// where it was placed). Other prefabs are left as they are. False with the error when a listed
// prefab lacks its parts.
bool ScrollTheGridsList(ViewPrefab& prefab, std::string& error);

} // namespace sample_content
