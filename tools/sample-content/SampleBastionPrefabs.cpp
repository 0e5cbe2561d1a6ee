#include "SampleBastionPrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"

namespace sample_content {

// The screen's sub-views, the sub-views' map, the attack slot's following health bar and the
// attack screen's centring behaviour are parts the layout builder does not make: the sample
// stores them as empty references (each view skips an unassigned part), the sub-views and the
// map being prefabs of their own.
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionPreparationView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionWarView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::FollowingProgressBar>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <> struct ViewPartOf<ferrox::Ref<OndraEngine::FerroxBehaviour>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
// The deployment screens' two tab lists, likewise.
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureSlotsListView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};
template <>
struct ViewPartOf<ferrox::Ref<
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureUpgradesListView>> {
    static constexpr ViewPart value = ViewPart::Asset;
};

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;

#define SAMPLE_BASTION_PREFAB(path_, class_, fields_, width_, height_, backdrop_)                  \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, bastion::kAllianceBastionNamespace, {fields_(SAMPLE_VIEW_PART_FIELD)},      \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleBastionPrefabDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = {
        SAMPLE_BASTION_PREFAB("AllianceBastionScreenView", "AllianceBastionScreenView",
                              VORN_ALLIANCEBASTIONSCREENVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("BastionPreparationView", "BastionPreparationView",
                              VORN_BASTIONPREPARATIONVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("BastionWarView", "BastionWarView", VORN_BASTIONWARVIEW_FIELDS,
                              1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("BastionMapView", "BastionMapView", VORN_BASTIONMAPVIEW_FIELDS,
                              1280.0f, 560.0f, false),
        SAMPLE_BASTION_PREFAB("BastionMapItemView", "BastionMapItemView",
                              VORN_BASTIONMAPITEMVIEW_FIELDS, 200.0f, 200.0f, false),
        SAMPLE_BASTION_PREFAB("ScheduleDialog", "ScheduleDialog", VORN_SCHEDULEDIALOG_FIELDS,
                              680.0f, 560.0f, true),
        SAMPLE_BASTION_PREFAB("ScheduleSlotView", "ScheduleSlotView", VORN_SCHEDULESLOTVIEW_FIELDS,
                              600.0f, 80.0f, false),
        SAMPLE_BASTION_PREFAB("AssignSoldierView", "AssignSoldierView",
                              VORN_ASSIGNSOLDIERVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("SoldierSlotView", "SoldierSlotView", VORN_SOLDIERSLOTVIEW_FIELDS,
                              640.0f, 120.0f, false),
        SAMPLE_BASTION_PREFAB("AssignKeycardView", "AssignKeycardView",
                              VORN_ASSIGNKEYCARDVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("KeycardSlotView", "KeycardSlotView", VORN_KEYCARDSLOTVIEW_FIELDS,
                              640.0f, 100.0f, false),
        SAMPLE_BASTION_PREFAB("SelectAttackView", "SelectAttackView", VORN_SELECTATTACKVIEW_FIELDS,
                              680.0f, 560.0f, true),
        SAMPLE_BASTION_PREFAB("AttackItemView", "AttackItemView", VORN_ATTACKITEMVIEW_FIELDS,
                              600.0f, 120.0f, false),
        SAMPLE_BASTION_PREFAB("StructureAttackView", "StructureAttackView",
                              VORN_STRUCTUREATTACKVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("StructureAttackSlotView", "StructureAttackSlotView",
                              VORN_STRUCTUREATTACKSLOTVIEW_FIELDS, 300.0f, 400.0f, false),
        SAMPLE_BASTION_PREFAB("StructureDeploymentView", "StructureDeploymentView",
                              VORN_STRUCTUREDEPLOYMENTVIEW_FIELDS, 1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("HQDeploymentView", "HQDeploymentView", VORN_HQDEPLOYMENTVIEW_FIELDS,
                              1280.0f, 720.0f, true),
        SAMPLE_BASTION_PREFAB("SoldierDeploymentSlotView", "SoldierDeploymentSlotView",
                              VORN_SOLDIERDEPLOYMENTSLOTVIEW_FIELDS, 300.0f, 400.0f, false),
        SAMPLE_BASTION_PREFAB("StructureUpgradeSlotView", "StructureUpgradeSlotView",
                              VORN_STRUCTUREUPGRADESLOTVIEW_FIELDS, 640.0f, 120.0f, false),
        SAMPLE_BASTION_PREFAB("StructureUpgradeDialog", "StructureUpgradeView",
                              VORN_STRUCTUREUPGRADEVIEW_FIELDS, 680.0f, 560.0f, true),
        SAMPLE_BASTION_PREFAB("StructureUpgradeNotificationDialog",
                              "StructureUpgradeNotificationView",
                              VORN_STRUCTUREUPGRADENOTIFICATIONVIEW_FIELDS, 680.0f, 400.0f, true),
        SAMPLE_BASTION_PREFAB("PostAttackDialog", "PostAttackDialog", VORN_POSTATTACKDIALOG_FIELDS,
                              680.0f, 560.0f, true),
    };
    return declarations;
}
#undef SAMPLE_BASTION_PREFAB

LayoutClassFields SampleBastionClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleBastionPrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleBastionPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleBastionClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleBastionPrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddBastionPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleBastionPrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
