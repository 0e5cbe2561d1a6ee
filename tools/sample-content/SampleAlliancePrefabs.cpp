#include "SampleAlliancePrefabs.h"

#include "SampleViewParts.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"
#include "UI/Screens/AllianceNew/EditSummary.h"
#include "UI/Screens/AllianceNew/MemberActions.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace alliance = Vorn::Tarnwick::UIIoC::Game::AllianceNew;

#define SAMPLE_ALLIANCE_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)     \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

const std::vector<ViewPrefabDeclaration>& SampleAlliancePrefabDeclarations() {
    using alliance::kAllianceNewNamespace;
    using alliance::MemberList::kMemberListNamespace;
    using alliance::SearchAlliance::kSearchAllianceNamespace;
    // The virtual lists' rows lie under their grid scroll, whose panel clips them.
    static const std::vector<ViewPrefabDeclaration> declarations = WithScrolledContent(
        WithDialogs(
            {
                SAMPLE_ALLIANCE_PREFAB("AllianceScreen", "AllianceScreenView",
                                       kAllianceNewNamespace, VORN_ALLIANCESCREENVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("AllianceActionItem", "AllianceActionView",
                                       kAllianceNewNamespace, VORN_ALLIANCEACTIONVIEW_FIELDS,
                                       600.0f, 90.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllianceNonMemberView", "AllianceNonMemberView",
                                       kAllianceNewNamespace, VORN_ALLIANCENONMEMBERVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("AllianceInfoItemViewNew", "AllianceInfoItemView",
                                       kAllianceNewNamespace, VORN_ALLIANCEINFOITEMVIEW_FIELDS,
                                       600.0f, 120.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllianceMemberListScreen", "MemberListView",
                                       kMemberListNamespace, VORN_MEMBERLISTVIEW_FIELDS, 1280.0f,
                                       720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("AllianceRankedGroup", "RankedGroupView",
                                       kMemberListNamespace, VORN_RANKEDGROUPVIEW_FIELDS, 600.0f,
                                       124.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllianceMemberItem", "MemberView", kMemberListNamespace,
                                       VORN_MEMBERVIEW_FIELDS, 580.0f, 250.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllianceApplicantsGroup", "ApplicantsGroupView",
                                       kAllianceNewNamespace, VORN_APPLICANTSGROUPVIEW_FIELDS,
                                       600.0f, 124.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllianceApplicantItem", "ApplicantView",
                                       kAllianceNewNamespace, VORN_APPLICANTVIEW_FIELDS, 580.0f,
                                       250.0f, false),
                SAMPLE_ALLIANCE_PREFAB("AllyActionsView", "AllyActionsView", kAllianceNewNamespace,
                                       VORN_ALLYACTIONSVIEW_FIELDS, 520.0f, 420.0f, true),
                SAMPLE_ALLIANCE_PREFAB("ApplicantsActionsView", "ApplicantsActionsView",
                                       kAllianceNewNamespace, VORN_APPLICANTSACTIONSVIEW_FIELDS,
                                       520.0f, 380.0f, true),
                SAMPLE_ALLIANCE_PREFAB("CreateAllianceScreen", "CreateAllianceView",
                                       kAllianceNewNamespace, VORN_CREATEALLIANCEVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("DonateScreen", "DonateScreenView", kAllianceNewNamespace,
                                       VORN_DONATESCREENVIEW_FIELDS, 1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("EditAllianceNameScreen", "EditAllianceNameView",
                                       kAllianceNewNamespace, VORN_EDITALLIANCENAMEVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("EditSummaryScreen", "EditSummaryView",
                                       kAllianceNewNamespace, VORN_EDITSUMMARYVIEW_FIELDS, 1280.0f,
                                       720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("SearchAllianceScreen", "SearchAllianceView",
                                       kSearchAllianceNamespace, VORN_SEARCHALLIANCEVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
            },
            {"AllyActionsView", "ApplicantsActionsView"}),
        {{"AllianceNonMemberView", "ItemsRoot", "ItemVisibilityProvider"},
         {"SearchAllianceScreen", "ItemsLayout", "VisibilityProvider"}});
    return declarations;
}
#undef SAMPLE_ALLIANCE_PREFAB

LayoutClassFields SampleAllianceClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : SampleAlliancePrefabDeclarations())
        classes[declared.className] = declared.storedNames;
    return classes;
}

bool SampleAlliancePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleAllianceClassFields();
    prefabs.clear();
    for (const ViewPrefabDeclaration& declared : SampleAlliancePrefabDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddAlliancePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleAlliancePrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
