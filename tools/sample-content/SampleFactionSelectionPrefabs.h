#pragma once
// The faction selection's prefabs: the screen ("FactionSelectionScreen": the view, the grid the
// cards go in, the delayed-call component, a backdrop) and a card ("FactionItem": the view with
// its two appear curves on the root, the picture, emblem, name and choose button as children).
// Written as prefab resources of "sharedassets0.assets" like the home screen's; every record is
// checked against its class's stored field list.
#include "DataFolderWriter.h"
#include "SampleLayout.h"

#include <string>
#include <vector>

namespace sample_content {

struct FactionSelectionPrefab {
    std::string path; // the resource path, also the root object's name
    LayoutNode root;
};

// The grid lays the four cards out in one column, centred on the screen (720 units high, the
// origin at its centre, y up; a portrait phone is about 405 units wide): each card's choose
// button is kChooseButtonWidth x kChooseButtonHeight, centred across the card, the first card's
// at (kFirstChooseButtonX, kFirstChooseButtonY).
inline constexpr int kFactionCards = 4;
inline constexpr float kFactionCardWidth = 380.0f;
inline constexpr float kFactionCardHeight = 160.0f;
inline constexpr float kFactionGridCellWidth = 380.0f;
inline constexpr float kFactionGridCellHeight = 170.0f;
inline constexpr float kFactionGridY = -10.0f;
inline constexpr float kChooseButtonWidth = 220.0f;
inline constexpr float kChooseButtonHeight = 80.0f;
inline constexpr float kChooseButtonY = -30.0f; // in the card
// A card rises this far into its cell while it appears: less than half a button, so a tap at a
// button's resting centre hits it at any time.
inline constexpr float kCardSlideFrom = -30.0f;
inline constexpr float kFirstChooseButtonX = 0.0f;
inline constexpr float kFirstChooseButtonY =
    kFactionGridY + (kFactionCards - 1) * kFactionGridCellHeight / 2.0f + kChooseButtonY;

// The stored field lists of the classes whose records these prefabs write.
LayoutClassFields SampleFactionSelectionClassFields();

// The two prefabs, screen first. False with an error naming the class and field when a record
// does not match its class's list in `classes`.
bool SampleFactionSelectionPrefabs(std::vector<FactionSelectionPrefab>& prefabs,
                                   std::string& error);
bool SampleFactionSelectionPrefabs(std::vector<FactionSelectionPrefab>& prefabs,
                                   const LayoutClassFields& classes, std::string& error);

// Appends the prefabs to `resources` as resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddFactionSelectionPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
