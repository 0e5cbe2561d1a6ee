#pragma once
// The tutorial's arrow finds what it points at by name ("MissionsButton_ArrowDummy"): the
// markers of the elements that are one of a kind on their screen, each a bare child at the
// middle of the button it names. (The items of a list, a map's missions, a globe's places,
// goals, duels and facilities, carry a marker their views name after the item; a goal's view
// puts its id before the name its marker is stored under.)
#include "SampleLayout.h"

#include <string>

namespace sample_content {

// Adds the markers that belong to the prefab at `path`; false with an error when the prefab
// lacks the button a marker goes on.
bool AddTutorialMarkers(const std::string& path, LayoutNode& root, std::string& error);

// Names the markers a view names by putting an item's id before the stored name (a goal's claim
// button: "obj030" + "ClaimObjectiveRewardButton_ArrowDummy"). Run once the prefab's references
// are complete: they name the marker's object by its field's name.
bool NameTutorialMarkers(const std::string& path, LayoutNode& root, std::string& error);

} // namespace sample_content
