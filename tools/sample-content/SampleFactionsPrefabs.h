#pragma once
// The factions screen's dialog prefabs: the assistance-granted dialog
// ("FactionsAssistanceGranted"), the rewards list ("FactionRewardsList"), its row
// ("FactionRewardItem") and the reward details ("FactionRewardDetails"). Each is a root carrying
// the view, with one child per stored field of the view, named after the field, carrying the
// widget kit's component the view binds (game-object fields an empty child, curves a scale curve
// of their own). Written as prefab resources of "sharedassets0.assets" like the faction
// selection's; every record is checked against its class's stored field list.
#include "DataFolderWriter.h"
#include "SampleLayout.h"

#include <string>
#include <vector>

namespace sample_content {

struct FactionsPrefab {
    std::string path; // the resource path, also the root object's name
    LayoutNode root;
};

// A button's caption on the dialogs and rows (every button of the same field name carries it):
// its catalogue key and English text.
struct FactionsButtonCaption {
    const char* button;
    const char* key;
    const char* english;
};
const std::vector<FactionsButtonCaption>& FactionsButtonCaptions();

// A figure's caption on a dialog or a row: the label of `field` in `prefab` gets a caption
// `x` units left of its middle, `width` wide, right-aligned against the figure.
struct FactionsLabelCaption {
    const char* prefab;
    const char* field;
    const char* key;
    const char* english;
    float x;
    int32_t width;
};
const std::vector<FactionsLabelCaption>& FactionsLabelCaptions();

// The stored field lists of the classes whose records these prefabs write.
LayoutClassFields SampleFactionsClassFields();

// The four prefabs, in resource order. False with an error naming the class and field when a
// record does not match its class's list in `classes`.
bool SampleFactionsPrefabs(std::vector<FactionsPrefab>& prefabs, std::string& error);
bool SampleFactionsPrefabs(std::vector<FactionsPrefab>& prefabs, const LayoutClassFields& classes,
                           std::string& error);

// Appends the prefabs to `resources` as resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddFactionsPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
