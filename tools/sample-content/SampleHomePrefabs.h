#pragma once
// The prefabs of the main bar ("MainBar"), the factions screen ("FactionsScreen", its carousel
// item "FactionItemView") and the home screen ("HomeView", its nine item views and four plate
// views, each named after its view class): a root carrying the view, with one child object per
// widget the view's stored fields name, carrying the widget kit's components the view binds.
// Written as prefab resources of "sharedassets0.assets" from the declarations of the scene
// layout's form; every record is checked against its class's stored field list.
#include "DataFolderWriter.h"
#include "SampleContent.h"
#include "SampleLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

struct HomePrefab {
    std::string path; // the resource path, also the root object's name
    LayoutNode root;
    // References from a behaviour's fields to a node's game object or transform (the layout's
    // own references name components only), completed when the prefab is placed.
    struct ObjectReference {
        std::string owner; // the behaviour's node path ("" for the root)
        size_t component = 0;
        size_t pathIDAt = 0;
        std::string target; // the target node's path ("" for the root)
        bool transform = false;
    };
    std::vector<ObjectReference> objectReferences;
};

// The stored field lists of the classes whose records these prefabs write.
LayoutClassFields SampleHomeClassFields();

// The prefabs, in resource order. False with an error naming the class and field when a record
// does not match its class's list in `classes`.
bool SampleHomePrefabs(std::vector<HomePrefab>& prefabs, std::string& error);
bool SampleHomePrefabs(std::vector<HomePrefab>& prefabs, const LayoutClassFields& classes,
                       std::string& error);

// The keys of the names the prefabs carry (the main bar's big buttons, home's tiles, the factions
// screen's buttons and its dialogs'), with their English texts.
std::vector<CatalogueKey> HomeCaptionCatalogueKeys();

// Appends the prefabs to `resources` as resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddHomePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
