#pragma once
// The alliance screens' prefabs: the alliance screen ("AllianceScreen") and its action row
// ("AllianceActionItem"), the landing page without an alliance ("AllianceNonMemberView") and its
// alliance row ("AllianceInfoItemViewNew"), the member list ("AllianceMemberListScreen") with its
// rank group ("AllianceRankedGroup"), member row ("AllianceMemberItem"), applicants group
// ("AllianceApplicantsGroup") and applicant row ("AllianceApplicantItem"), and the ally and
// applicant dialogs ("AllyActionsView", "ApplicantsActionsView"), the founding, donating,
// renaming and summary screens ("CreateAllianceScreen", "DonateScreen", "EditAllianceNameScreen",
// "EditSummaryScreen") and the search ("SearchAllianceScreen"), each laid out from its view's
// fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleAlliancePrefabDeclarations();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleAllianceClassFields();
bool SampleAlliancePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddAlliancePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
