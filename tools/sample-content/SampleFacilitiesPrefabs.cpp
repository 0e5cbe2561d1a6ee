/*
 * Turns the field lists of the facilities' views into prefabs and appends them to a data folder's
 * resources. One static table of declarations drives everything: the class field lists are
 * gathered from it, and each prefab is built from its declaration against those lists. Two of the
 * built prefabs are then changed so that drags starting on a row or a button still scroll the
 * list. Failures come back as false with a message in `error`, and the first one ends the run.
 */
#include "SampleFacilitiesPrefabs.h"

#include "SampleLayout.h"
#include "SampleViewParts.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"

#include <algorithm>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace facilities = Vorn::Tarnwick::UIIoC::Game::Facilities;

// The field-list macro is expanded twice, once into the view's parts and once into its stored
// field names, so both follow the same list and a field added there reaches both.
#define SAMPLE_FACILITIES_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)   \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleFacilitiesPrefabDeclarations() {
    // Built on the first call and kept, so callers may hold the reference. The closing list
    // repeats two paths from the table, so a renamed dialog has to be renamed there too.
    static const std::vector<ViewPrefabDeclaration> declarations = WithDialogs(
        {
            SAMPLE_FACILITIES_PREFAB("FacilityListScreen", "FacilityListView",
                                     facilities::kFacilitiesNamespace, VORN_FACILITYLISTVIEW_FIELDS,
                                     1280.0f, 720.0f, true),
            SAMPLE_FACILITIES_PREFAB("FacilityGroup", "FacilityGroupView",
                                     facilities::kFacilitiesNamespace,
                                     VORN_FACILITYGROUPVIEW_FIELDS, 680.0f, 108.0f, false),
            SAMPLE_FACILITIES_PREFAB("FacilityItem", "FacilityItemView",
                                     facilities::kFacilitiesNamespace, VORN_FACILITYITEMVIEW_FIELDS,
                                     680.0f, 200.0f, false),
            SAMPLE_FACILITIES_PREFAB("FacilityDetailsDialog", "DetailsView",
                                     facilities::Details::kDetailsNamespace,
                                     VORN_DETAILSVIEW_FIELDS, 680.0f, 600.0f, true),
            SAMPLE_FACILITIES_PREFAB("UpgradeNotificationDialog", "UpgradeNotificationView",
                                     facilities::UpgradeNotification::kUpgradeNotificationNamespace,
                                     VORN_UPGRADENOTIFICATIONVIEW_FIELDS, 680.0f, 300.0f, true),
        },
        {"FacilityDetailsDialog", "UpgradeNotificationDialog"});
    return declarations;
}
#undef SAMPLE_FACILITIES_PREFAB

namespace {

// A press, drag or wheel turn on the node goes on to the list's scroll view (the first up its
// parents when the finger goes down: a pooled row finds the list it serves).
void ForwardDrags(LayoutNode& node) {
    LayoutComponent forwarder = Behaviour("UIDragScrollView", "");
    // No entry in `references` goes with this field, so it stays empty in the prefab and the
    // scroll view is looked up at run time.
    FieldRecord(forwarder.fields).Reference("scrollView", 0, 0);
    node.components.push_back(std::move(forwarder));
}

// A facility's row takes the touches its button does not (a box over its 320-unit line) and,
// like its button and its category's expand button, passes their drags on to the list, which
// scrolls.
bool DragsTheList(ViewPrefab& prefab, std::string& error) {
    // Looks at the root's direct children only and gives null when none has the name. The pointer
    // goes into the children vector, so it holds only until a child is added or removed.
    auto child = [&](const char* name) -> LayoutNode* {
        auto found = std::find_if(prefab.root.children.begin(), prefab.root.children.end(),
                                  [&](const LayoutNode& n) { return n.name == name; });
        return found == prefab.root.children.end() ? nullptr : &*found;
    };
    // The other prefabs fall through unchanged and count as success.
    if (prefab.path == "FacilityItem") {
        LayoutNode* button = child("OpenButton");
        if (!button) {
            error = prefab.path + ": no OpenButton to pass drags on";
            return false;
        }
        ForwardDrags(*button);
        // Appended behind the components the build put on the root, so indices that refer to those
        // stay as they were.
        prefab.root.components.push_back(BoxColliderOf(660.0f, 320.0f));
        ForwardDrags(prefab.root);
    } else if (prefab.path == "FacilityGroup") {
        LayoutNode* button = child("ExpandButton");
        if (!button) {
            error = prefab.path + ": no ExpandButton to pass drags on";
            return false;
        }
        ForwardDrags(*button);
    }
    return true;
}

} // namespace

LayoutClassFields SampleFacilitiesClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    // A view whose class name is already among the kit's replaces that entry.
    for (const ViewPrefabDeclaration& declared : SampleFacilitiesPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

// After a failure `prefabs` still holds what was built so far, the failed one last, so it is of
// use only when this returns true.
bool SampleFacilitiesPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleFacilitiesClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleFacilitiesPrefabDeclarations()) {
        prefabs.emplace_back();
        // The order matters: the drag step looks for buttons that exist only once the build has
        // succeeded.
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !DragsTheList(prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddFacilitiesPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    // Nothing is appended to `resources` unless every prefab was built.
    return SampleFacilitiesPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
