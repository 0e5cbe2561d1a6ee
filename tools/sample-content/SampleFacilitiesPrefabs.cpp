#include "SampleFacilitiesPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace facilities = Vorn::Tarnwick::UIIoC::Game::Facilities;

#define SAMPLE_FACILITIES_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)   \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleFacilitiesPrefabDeclarations() {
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

LayoutClassFields SampleFacilitiesClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleFacilitiesPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleFacilitiesPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleFacilitiesClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleFacilitiesPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddFacilitiesPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleFacilitiesPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
