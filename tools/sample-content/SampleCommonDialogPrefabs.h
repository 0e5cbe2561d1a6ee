#pragma once
// The shared dialogs' prefabs: the agent level-up dialog ("AgentLvlUpNotification"), the
// not-enough-money pop-up ("NotEnoughMoneyView") and the not-enough-gold notice
// ("NotEnoughGoldNotificationView") and the bundle dialog ("BundleDialog", its content tile
// "BundleContentItemView" and its gain row "BundleItemStat"). Each is a root carrying the view, a
// panel, and one child object per widget the view's stored fields name, carrying the widget kit's
// components the view binds. Written as prefab resources of "sharedassets0.assets"; every record is
// checked against its class's stored field list.
#include "DataFolderWriter.h"
#include "SampleLayout.h"

#include <string>
#include <vector>

namespace sample_content {

struct CommonDialogPrefab {
    std::string path; // the resource path, also the root object's name
    LayoutNode root;
    // References from the view's fields to a node's game object (the layout's own references
    // name components only), completed when the prefab is placed.
    struct ObjectReference {
        size_t pathIDAt = 0; // in the view's record
        std::string target;  // the node's path below the root
    };
    std::vector<ObjectReference> objectReferences;
};

// The stored field lists of the classes whose records these prefabs write.
LayoutClassFields SampleCommonDialogClassFields();

// The prefabs, in resource order. False with an error naming the class and field when a record
// does not match its class's list in `classes`.
bool SampleCommonDialogPrefabs(std::vector<CommonDialogPrefab>& prefabs, std::string& error);
bool SampleCommonDialogPrefabs(std::vector<CommonDialogPrefab>& prefabs,
                               const LayoutClassFields& classes, std::string& error);

// Appends the prefabs to `resources` as resource objects, each in the block of path IDs its
// place in the list gives it.
bool AddCommonDialogPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
