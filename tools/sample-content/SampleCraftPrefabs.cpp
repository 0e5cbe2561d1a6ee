/*
 * Turns a table of view declarations into the craft screens' prefabs and hands them to the data
 * folder's resource list. The table is built once and feeds both later steps: the class map takes
 * its stored field names from it, and the prefab builder walks it in order with that map.
 * AddCraftPrefabResources runs the whole chain, so it needs no earlier call. A failing step ends
 * the chain with false.
 */
#include "SampleCraftPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViews.h"
#include "UI/Screens/Craft/CraftLaboratoryViews.h"
#include "UI/Screens/Craft/CraftNotification/CraftNotification.h"

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace craft = Vorn::Tarnwick::UIIoC::Game::Craft;

// Expands one field-list macro twice, into the parts to lay out and into the names given to
// StoredFieldNames, so a field added to a view's list reaches both without an edit here.
#define SAMPLE_CRAFT_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)        \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleCraftPrefabDeclarations() {
    // The two short name lists repeat the first argument of a table row, so a renamed prefab must
    // be changed in both places. WithDialogs runs first and WithFramedScreens works on its result.
    static const std::vector<ViewPrefabDeclaration> declarations = WithFramedScreens(
        WithDialogs(
            {
                SAMPLE_CRAFT_PREFAB("CraftLaboratoryScreen", "CraftLaboratoryView",
                                    craft::kCraftNamespace, VORN_CRAFTLABORATORYVIEW_FIELDS,
                                    1280.0f, 720.0f, true),
                SAMPLE_CRAFT_PREFAB("CraftAssemblyItem", "CraftAssemblyView",
                                    craft::kCraftNamespace, VORN_CRAFTASSEMBLYVIEW_FIELDS, 220.0f,
                                    320.0f, false),
                SAMPLE_CRAFT_PREFAB("CraftComponentItem", "CraftComponentView",
                                    craft::kCraftNamespace, VORN_CRAFTCOMPONENTVIEW_FIELDS, 220.0f,
                                    320.0f, false),
                SAMPLE_CRAFT_PREFAB("AssemblyDetailsDialog", "AssemblyDetailsView",
                                    craft::AssemblyDetails::kAssemblyDetailsNamespace,
                                    VORN_ASSEMBLYDETAILSVIEW_FIELDS, 680.0f, 560.0f, true),
                SAMPLE_CRAFT_PREFAB("RequiredComponentItem", "RequiredComponentView",
                                    craft::AssemblyDetails::kAssemblyDetailsNamespace,
                                    VORN_REQUIREDCOMPONENTVIEW_FIELDS, 640.0f, 100.0f, false),
                // Shown as a screen over the laboratory (no slide) when a craft starts or ends,
                // framed as a dialog over the dimmed laboratory.
                SAMPLE_CRAFT_PREFAB("CraftNotificationDialog", "CraftNotificationView",
                                    craft::CraftNotification::kCraftNotificationNamespace,
                                    VORN_CRAFTNOTIFICATIONVIEW_FIELDS, 680.0f, 300.0f, true),
            },
            {"AssemblyDetailsDialog"}),
        {"CraftNotificationDialog"});
    return declarations;
}
#undef SAMPLE_CRAFT_PREFAB

LayoutClassFields SampleCraftClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    // The kit's lists go in first, so a view's list replaces a kit entry of the same class name.
    for (const ViewPrefabDeclaration& declared : SampleCraftPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleCraftPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleCraftClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleCraftPrefabDeclarations()) {
        // Built in place at the end, so prefab i belongs to declaration i. After a failure the
        // vector still holds the earlier prefabs and the unfinished one: use it only after a true
        // return.
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddCraftPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    // When a prefab fails to build, the && skips the adding step and resources stays untouched.
    return SampleCraftPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
