#include "SampleAlliancePrefabs.h"

#include "SampleGridScrolledLists.h"
#include "SampleLayout.h"
#include "SampleTextInputs.h"
#include "SampleViewParts.h"
#include "ScriptFieldBytes.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"
#include "UI/Screens/AllianceNew/EditSummary.h"
#include "UI/Screens/AllianceNew/MemberActions.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"

#include <cstring>

namespace sample_content {

// The views' field lists name some classes relative to the game's namespace.
namespace UIIoC = Vorn::Tarnwick::UIIoC;
namespace alliance = Vorn::Tarnwick::UIIoC::Game::AllianceNew;

#define SAMPLE_ALLIANCE_PREFAB(path_, class_, namespace_, fields_, width_, height_, backdrop_)     \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, namespace_, {fields_(SAMPLE_VIEW_PART_FIELD)},                              \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, backdrop_    \
    }

namespace {

// The alliance page's action rows: one a line, each as high as its title label (the row's left
// edge is the table's origin). The row is its button: a face as wide as the row with the title
// on its left and the extra text on its right, so the title reads as what the button does.
constexpr float kActionRowPitch = 46.0f;
constexpr int32_t kActionRowWidth = 600;

PlacedField ActionRowButton() {
    PlacedField button{"Button", 0.0f, 0.0f, kActionRowWidth,
                       static_cast<int32_t>(kActionRowPitch) - 6};
    button.sprite = "PanelLight";
    button.sizesButton = true;
    return button;
}

std::vector<PlacedField> ActionRowPlaces() {
    return {
        ActionRowButton(),
        // The title as high as the row: the rows' table stacks them by their widgets' bounds.
        {"TitleLabel", -285.0f, 0.0f, 400, static_cast<int32_t>(kActionRowPitch), LookPivot::Left,
         22, 0, 1},
        {"AdditionalInfoLabel", 210.0f, 0.0f, 160, 30, LookPivot::Center, 18},
        {"TutorialArrowDummy", -230.0f, 0.0f},
    };
}

constexpr float kDonationSliderWidth = 400.0f;

// The donation under the bar: name and level over the experience and funds, the amount with its
// slider, the daily limit and the button, down the middle; the banner and rank on the left.
std::vector<PlacedField> DonatingPlaces() {
    return {
        {"NameLevelLabel", 0.0f, 160.0f, 600, 34, LookPivot::Center, 26},
        {"BannerTexture", -450.0f, 60.0f, 120, 120, LookPivot::Center},
        {"RankIcon", -450.0f, -40.0f, 50, 50, LookPivot::Center},
        {"XpLabel", 0.0f, 110.0f, 400, 28, LookPivot::Center, 20},
        {"FundsLabel", 0.0f, 76.0f, 400, 28, LookPivot::Center, 20},
        {"AmountInput", 0.0f, 30.0f, 200, 32, LookPivot::Center, 24},
        {"AmountSlider", 0.0f, -10.0f, static_cast<int32_t>(kDonationSliderWidth), 14,
         LookPivot::Center},
        {"LimitLabel", 0.0f, -50.0f, 500, 28, LookPivot::Center, 18},
        {"DonateButton", 0.0f, -110.0f},
        {"HelpButton", 545.0f, -150.0f},
    };
}

// Renaming under the bar: name and level over the banner, the new name with its reset, the price
// and the buttons.
std::vector<PlacedField> RenamingPlaces() {
    return {
        {"NameLevelLabel", 0.0f, 160.0f, 600, 34, LookPivot::Center, 26},
        {"BannerTexture", -450.0f, 60.0f, 120, 120, LookPivot::Center},
        {"NameInput", 0.0f, 90.0f, 400, 36, LookPivot::Center, 24},
        {"InvalidNameIndicator", 0.0f, 60.0f},
        {"ResetNameButton", 300.0f, 90.0f},
        {"CostLabel", 0.0f, 20.0f, 300, 28, LookPivot::Center, 20},
        {"ApplyChangesButton", -100.0f, -60.0f},
        {"CancelButton", 100.0f, -60.0f},
    };
}

// The member list under the bar: the alliance's header down the left side (name and level,
// members against the cap with the league's icon, the banner, the policy, the sort and the
// donations switch), the list's window on the right of it from just under the title down to
// above the bar's bottom strip, where the ranked groups and the contribution rows scroll.
constexpr float kMemberWindowLeft = -160.0f;
constexpr float kMemberWindowTop = 190.0f;

// The lists start at the window's top left: the groups' table lays its groups out down from its
// origin, the contribution rows (about their middles) one a cell down from the first's middle.
std::vector<PlacedField> MemberListPlaces() {
    constexpr float rowMiddle = alliance::MemberList::kGroupItemSize / 2.0f;
    return {
        {"AllianceNameLevelLabel", -620.0f, 165.0f, 380, 34, LookPivot::Left, 24, 0, 1},
        {"MembersCountLabel", -620.0f, 128.0f, 160, 28, LookPivot::Left, 20, 0, 1},
        {"RankIcon", -420.0f, 128.0f, 40, 40, LookPivot::Center},
        {"Banner", -540.0f, 35.0f, 120, 120, LookPivot::Center},
        {"ApplicationPolicySprite", -610.0f, -50.0f, 20, 20, LookPivot::Center},
        {"ApplicationPolicyLabel", -590.0f, -50.0f, 250, 28, LookPivot::Left, 20, 0, 1},
        {"SortedByLabel", -620.0f, -88.0f, 300, 28, LookPivot::Left, 20, 0, 1},
        {"SortButton", -550.0f, -135.0f},
        {"IncludeDonationsToggle", -390.0f, -135.0f},
        {"HelpButton", 545.0f, -150.0f},
        // Both lists draw in the screen's own queue: the member's and the applicant's dialogs
        // and the main bar stand over their rows.
        {.field = "GroupsScroll",
         .x = kMemberWindowLeft,
         .y = kMemberWindowTop,
         .width = 600,
         .height = 390,
         .drawsAfterScreen = false},
        {"GroupsTable", 0.0f, 0.0f, 600, 390},
        {"MembersScroll", 0.0f, -2000.0f, 10, 10},
        // The grid scroll's first cell lies a cell below its origin.
        {.field = "MembersVisibilityProvider",
         .x = kMemberWindowLeft + 300.0f,
         .y = kMemberWindowTop - rowMiddle + alliance::MemberList::kGroupItemSize,
         .width = 580,
         .height = alliance::MemberList::kGroupItemSize,
         .drawsAfterScreen = false},
        {"MembersLayout", 0.0f, 0.0f, 580, alliance::MemberList::kGroupItemSize},
    };
}

// A group of the member list (its frame 600 wide about its middle): the title and the expand
// arrow on its header along the top, the bounds from the top edge down (the view sets their
// height), the rows' table under the header.
std::vector<PlacedField> GroupPlaces() {
    constexpr float top = 62.0f;
    return {
        {"TitleLabel", -280.0f, top - 30.0f, 320, 36, LookPivot::Left, 26, 0, 1},
        {"ExpandButton", 200.0f, top - 30.0f},
        {"ArrowSprite", 200.0f, top - 30.0f, 30, 30, LookPivot::Center},
        {"BoundsWidget", 0.0f, top, 600, alliance::MemberList::kGroupHeaderSize, LookPivot::Top, 20,
         0, 2, "Panel", "", -20},
        // The table lays its rows out down from its origin, their left edges on it.
        {"Grid", -290.0f, top - alliance::MemberList::kGroupHeaderSize},
    };
}

// A member's or an applicant's row (its frame 580 x 250 about its middle): the portrait on the
// left, the name, level, rank and training level beside it, the league icon at the top right, the
// contribution (when the list shows one) along the bottom and the button that opens the member's
// actions at the bottom right.
std::vector<PlacedField> MemberRowPlaces() {
    return {
        {"PhotoBackground", -200.0f, 10.0f, 160, 160, LookPivot::Center},
        {"Photo", -200.0f, 10.0f, 150, 150, LookPivot::Center},
        {"NameLabel", -100.0f, 75.0f, 360, 36, LookPivot::Left, 28, 0, 1},
        {"LevelLabel", -100.0f, 30.0f, 180, 28, LookPivot::Left, 22, 0, 1},
        {"RankLabel", -100.0f, -10.0f, 200, 28, LookPivot::Left, 22, 0, 1},
        {"TrainingLevelLabel", 110.0f, 30.0f, 120, 28, LookPivot::Left, 22, 0, 1},
        {"BattleRankIcon", 240.0f, 75.0f, 40, 40, LookPivot::Center},
        {"ContributionsGroup", -100.0f, -60.0f},
        {"ContributionsCaption", 0.0f, 0.0f, 170, 28, LookPivot::Left, 20, 0, 1, "",
         "ContributionsGroup"},
        {"ContributionsLabel", 175.0f, 0.0f, 140, 28, LookPivot::Left, 20, 0, 1, "",
         "ContributionsGroup"},
        {"OpenButton", 200.0f, -95.0f},
    };
}

// An applicant's row: a member's without the rank and the contribution.
std::vector<PlacedField> ApplicantRowPlaces() {
    std::vector<PlacedField> places;
    for (PlacedField& place : MemberRowPlaces())
        if (place.field != "RankLabel" && place.field.rfind("Contributions", 0) != 0)
            places.push_back(std::move(place));
    return places;
}

// The node named `name` in the tree under `node` (depth first), or null.
LayoutNode* FindNode(LayoutNode& node, const std::string& name) {
    if (node.name == name)
        return &node;
    for (LayoutNode& child : node.children)
        if (LayoutNode* found = FindNode(child, name))
            return found;
    return nullptr;
}

// The donation's slider takes touches: the box the event camera hits over its track (as wide,
// and a finger's height), and the kit's touch behaviour that sets the slider where its track
// is pressed or dragged.
bool MakeSliderTouchable(ViewPrefab& prefab, const std::string& field, float width,
                         std::string& error) {
    LayoutNode* node = FindNode(prefab.root, field);
    if (!node) {
        error = prefab.path + ": no " + field + " to take touches";
        return false;
    }
    node->components.push_back(BoxColliderOf(width, 40.0f));
    LayoutComponent touch = Behaviour("UISliderTouch", "");
    FieldRecord(touch.fields).Reference("slider", 0, 0); // the slider on its own object
    node->components.push_back(std::move(touch));
    return true;
}

// The member's and the applicant's dialogs draw in a panel of their own after the member list's
// (whose rows draw in the screen's queue): they open over its rows.
constexpr int32_t kMemberDialogQueue = 3200;

void DrawAfterTheMemberList(ViewPrefab& prefab) {
    LayoutComponent panel = Behaviour("UIPanel", "");
    FieldRecord record(panel.fields);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                kMemberDialogQueue);
    prefab.root.components.push_back(std::move(panel));
}

} // namespace

const std::vector<ViewPrefabDeclaration>& SampleAlliancePrefabDeclarations() {
    using alliance::kAllianceNewNamespace;
    using alliance::MemberList::kMemberListNamespace;
    using alliance::SearchAlliance::kSearchAllianceNamespace;
    // The virtual lists' rows lie under their grid scroll, whose panel clips them.
    static const std::vector<ViewPrefabDeclaration> declarations = WithScrolledContent(
        WithDialogs(
            {
                // Laid out by its layout file (layouts/AllianceScreen.layout).
                SAMPLE_ALLIANCE_PREFAB("AllianceScreen", "AllianceScreenView",
                                       kAllianceNewNamespace, VORN_ALLIANCESCREENVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB(
                               "AllianceActionItem", "AllianceActionView", kAllianceNewNamespace,
                               VORN_ALLIANCEACTIONVIEW_FIELDS, static_cast<float>(kActionRowWidth),
                               kActionRowPitch, false),
                           ActionRowPlaces()),
                // Laid out by its layout file (layouts/AllianceNonMemberView.layout).
                SAMPLE_ALLIANCE_PREFAB("AllianceNonMemberView", "AllianceNonMemberView",
                                       kAllianceNewNamespace, VORN_ALLIANCENONMEMBERVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                SAMPLE_ALLIANCE_PREFAB("AllianceInfoItemViewNew", "AllianceInfoItemView",
                                       kAllianceNewNamespace, VORN_ALLIANCEINFOITEMVIEW_FIELDS,
                                       600.0f, 120.0f, false),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("AllianceMemberListScreen", "MemberListView",
                                                  kMemberListNamespace, VORN_MEMBERLISTVIEW_FIELDS,
                                                  1280.0f, 720.0f, true),
                           MemberListPlaces()),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("AllianceRankedGroup", "RankedGroupView",
                                                  kMemberListNamespace, VORN_RANKEDGROUPVIEW_FIELDS,
                                                  600.0f, 124.0f, false),
                           GroupPlaces()),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("AllianceMemberItem", "MemberView",
                                                  kMemberListNamespace, VORN_MEMBERVIEW_FIELDS,
                                                  580.0f, 250.0f, false),
                           MemberRowPlaces()),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("AllianceApplicantsGroup", "ApplicantsGroupView",
                                                  kMemberListNamespace,
                                                  VORN_APPLICANTSGROUPVIEW_FIELDS, 600.0f, 124.0f,
                                                  false),
                           GroupPlaces()),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("AllianceApplicantItem", "ApplicantView",
                                                  kMemberListNamespace, VORN_APPLICANTVIEW_FIELDS,
                                                  580.0f, 250.0f, false),
                           ApplicantRowPlaces()),
                // Laid out by their layout files (layouts/AllyActionsView.layout and
                // layouts/ApplicantsActionsView.layout).
                SAMPLE_ALLIANCE_PREFAB("AllyActionsView", "AllyActionsView", kAllianceNewNamespace,
                                       VORN_ALLYACTIONSVIEW_FIELDS, 520.0f, 420.0f, true),
                SAMPLE_ALLIANCE_PREFAB("ApplicantsActionsView", "ApplicantsActionsView",
                                       kAllianceNewNamespace, VORN_APPLICANTSACTIONSVIEW_FIELDS,
                                       520.0f, 380.0f, true),
                // Laid out by layouts/CreateAllianceScreen.layout.
                SAMPLE_ALLIANCE_PREFAB("CreateAllianceScreen", "CreateAllianceView",
                                       kAllianceNewNamespace, VORN_CREATEALLIANCEVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB(
                               "DonateScreen", "DonateScreenView", kAllianceNewNamespace,
                               VORN_DONATESCREENVIEW_FIELDS, 1280.0f, 720.0f, true),
                           DonatingPlaces()),
                WithPlaced(SAMPLE_ALLIANCE_PREFAB("EditAllianceNameScreen", "EditAllianceNameView",
                                                  kAllianceNewNamespace,
                                                  VORN_EDITALLIANCENAMEVIEW_FIELDS, 1280.0f, 720.0f,
                                                  true),
                           RenamingPlaces()),
                // Laid out by its layout file (layouts/EditSummaryScreen.layout).
                SAMPLE_ALLIANCE_PREFAB("EditSummaryScreen", "EditSummaryView",
                                       kAllianceNewNamespace, VORN_EDITSUMMARYVIEW_FIELDS, 1280.0f,
                                       720.0f, true),
                // Laid out by its layout file (layouts/SearchAllianceScreen.layout).
                SAMPLE_ALLIANCE_PREFAB("SearchAllianceScreen", "SearchAllianceView",
                                       kSearchAllianceNamespace, VORN_SEARCHALLIANCEVIEW_FIELDS,
                                       1280.0f, 720.0f, true),
            },
            {"AllyActionsView", "ApplicantsActionsView"}),
        {{"AllianceMemberListScreen", "MembersLayout", "MembersVisibilityProvider"}});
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
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error) ||
            !ScrollTheGridsList(prefabs.back(), error))
            return false;
        ShowInputsOnTheirLabels(prefabs.back().root, "");
        if (!MakeInputsFocusable(prefabs.back(), declared, error))
            return false;
        if (declared.path == "AllyActionsView" || declared.path == "ApplicantsActionsView")
            DrawAfterTheMemberList(prefabs.back());
        if (declared.path == "DonateScreen" &&
            !MakeSliderTouchable(prefabs.back(), "AmountSlider", kDonationSliderWidth, error))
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
