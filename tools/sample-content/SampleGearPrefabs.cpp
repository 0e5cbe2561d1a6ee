#include "SampleGearPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/Base/BaseScreenDelegates.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/GearShopViews.h"
#include "UI/Screens/Gear/PurchaseNotification/PurchaseNotification.h"

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace gear = Vorn::Tarnwick::UIIoC::Game::Gear;

#define SAMPLE_GEAR_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)         \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

// A category hangs down from its place in the list (the list puts its top at the row's
// position): the header's button across its first 108 units with the name on it, the arrow (a
// chevron the view turns over while the category is folded) at its right, the items below the
// header one a line (the list's grid puts its first line one item's height below its origin),
// the bounds widget spanning the category's height from its top.
constexpr int32_t kHeader = Vorn::Tarnwick::UIIoC::Game::Gear::GearShopCategoryView::HeaderHeight;
constexpr int32_t kItem = Vorn::Tarnwick::UIIoC::Game::Gear::GearShopCategoryView::ItemHeight;

ViewPrefabDeclaration CategoryDeclaration() {
    return WithPlaced(
        SAMPLE_GEAR_PREFAB("GearShopCategoryView", "GearShopCategoryView", gear::kGearNamespace,
                           VORN_GEARSHOPCATEGORYVIEW_FIELDS, 680.0f, 108.0f, false),
        {
            {.field = "button",
             .y = -kHeader / 2.0f,
             .width = 660,
             .height = kHeader - 8,
             .sprite = "Bar",
             .depth = 1,
             .sizesButton = true},
            {"label", 0.0f, -kHeader / 2.0f, 400, 32, LookPivot::Center, 24},
            {.field = "arrowSprite",
             .x = 290.0f,
             .y = -kHeader / 2.0f,
             .width = 32,
             .height = 32,
             .sprite = "Chevron"},
            {"itemsRoot", 0.0f, kItem / 2.0f - kHeader, 660, kItem},
            {"visibilityProvider", 0.0f, 0.0f, 660, kItem},
            {"boundWidget", 320.0f, 0.0f, 8, kHeader, LookPivot::Top, 20, 0, 2, "Panel"},
        });
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleGearPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = WithFramedScreens(
        WithDialogs(
            {
                // Laid out by its layout file (layouts/GearShopScreenView.layout).
                SAMPLE_GEAR_PREFAB("GearShopScreenView", "GearShopScreenView", gear::kGearNamespace,
                                   VORN_GEARSHOPSCREENVIEW_FIELDS, 1280.0f, 720.0f, true),
                CategoryDeclaration(),
                SAMPLE_GEAR_PREFAB("GearShopItemView", "GearShopItemView", gear::kGearNamespace,
                                   VORN_GEARSHOPITEMVIEW_FIELDS, 660.0f, 320.0f, false),
                SAMPLE_GEAR_PREFAB("GearDetailsDialog", "GearDetailsView",
                                   gear::Details::kGearDetailsNamespace,
                                   VORN_GEARDETAILSVIEW_FIELDS, 680.0f, 480.0f, true),
                SAMPLE_GEAR_PREFAB("GearPurchaseNotificationDialog", "PurchaseNotificationView",
                                   gear::PurchaseNotification::kPurchaseNotificationNamespace,
                                   VORN_PURCHASENOTIFICATIONVIEW_FIELDS, 680.0f, 300.0f, true),
            },
            {"GearDetailsDialog"}),
        // The purchase ribbons show as a screen over the shop (no slide), framed as a dialog
        // over the dimmed shop.
        {"GearPurchaseNotificationDialog"});
    return declarations;
}
#undef SAMPLE_GEAR_PREFAB

LayoutClassFields SampleGearClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleGearPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleGearPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleGearClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleGearPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddGearPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleGearPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
