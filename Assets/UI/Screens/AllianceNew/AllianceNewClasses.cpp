/*
 * Gathers the class registration of the alliance screens behind a single call, which hands the
 * same image to the register function of each screen or helper group in turn.
 */
#include "UI/Screens/AllianceNew/AllianceNewClasses.h"

#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"
#include "UI/Screens/AllianceNew/EditSummary.h"
#include "UI/Screens/AllianceNew/InputFocusOnTap.h"
#include "UI/Screens/AllianceNew/MemberActions.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListScreen.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// Adding a class to a group that already has a call here means changing that group's own register
// function, not this one; a new group needs both its header and its call added. The search and
// member list functions sit in nested namespaces, hence the qualified names.
void RegisterAllianceNewClasses(ferrox::Image& image) {
    RegisterAllianceScreenDelegateClasses(image);
    RegisterAllianceScreenSupportClasses(image);
    RegisterInputFocusOnTapClasses(image);
    RegisterAllianceScreenClasses(image);
    RegisterAllianceInfoItemClasses(image);
    RegisterAllianceNonMemberClasses(image);
    RegisterAllianceEditorClasses(image);
    RegisterDonateScreenClasses(image);
    RegisterEditSummaryClasses(image);
    SearchAlliance::RegisterSearchAllianceClasses(image);
    RegisterMemberActionClasses(image);
    MemberList::RegisterMemberListClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
