// What the navigation needs of the screens, declared here until the screens' own libraries
// land and take these declarations over: the screens' navigation events, the validity
// predicates with which the alliance and war screens tell the back stack whether they can
// still be shown, and the boss digest the boss fight carries. Fields the navigation only
// carries (digests, help topics, operations) are held as objects.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

// Validity predicates (the alliance digest travels as its object).
#define VORN_VALIDITY_PREDICATES(X)                                                                \
    X(AllianceValidityPredicate, bool, ferrox::Ref<System::Object>)                                \
    X(AllianceNonMemberValidityPredicate, bool)                                                    \
    X(CreateAllianceValidityPredicate, bool)                                                       \
    X(SearchAllianceValidityPredicate, bool)                                                       \
    X(AllianceDonateValidityPredicate, bool)                                                       \
    X(AllianceMemberListValidityPredicate, bool, ferrox::Ref<System::Object>)                      \
    X(AllianceEditSummaryValidityPredicate, bool)                                                  \
    X(AllianceEditNameValidityPredicate, bool)                                                     \
    X(AllianceLeaderboardValidityPredicate, bool, ferrox::Ref<System::Object>)                     \
    X(AllianceBastionValidityPredicate, bool)                                                      \
    X(AllianceStructureDeploymentValidityPredicate, bool)                                          \
    X(AllianceStructureAttackValidityPredicate, bool)

VORN_VALIDITY_PREDICATES(VORN_SHELL_DELEGATE)

// The boss data a boss fight carries, not looked into by the navigation.
class IBossDigest {
    FERROX_INTERFACE(IBossDigest)
public:
    virtual ~IBossDigest() = default;
};

#define VORN_PLAIN_SCREEN_EVENTS(X)                                                                \
    X(EvtStartAgentsScreen)                                                                        \
    X(EvtNavigateToEditAllianceSummary)                                                            \
    X(EvtNavigateToEditAllianceName)                                                               \
    X(EvtShowMailbox)                                                                              \
    X(EvtShowChat)                                                                                 \
    X(EvtShowObjectives)                                                                           \
    X(EvtShowSettings)

VORN_PLAIN_SCREEN_EVENTS(VORN_NAVIGATION_EVENT)

// mysteryBox: the MysteryBoxRef the dialog shows; justOpen: the dialog opens straight into the
// box's opening.
#define VORN_EVTSHOWMYSTERYBOX_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, mysteryBox, ferrox::kFieldPublic)                               \
    F(bool, justOpen, ferrox::kFieldPublic)

class EvtShowMysteryBox final : public System::Object {
    FERROX_CLASS(EvtShowMysteryBox, System::Object)
public:
    VORN_EVTSHOWMYSTERYBOX_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowMysteryBox() = default;
};

// alliance: the IAllianceDigest.
#define VORN_ALLIANCEEVENT_FIELDS(F) F(ferrox::Ref<System::Object>, alliance, ferrox::kFieldPublic)

#define VORN_ALLIANCE_EVENT(Name_)                                                                 \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        VORN_ALLIANCEEVENT_FIELDS(FERROX_DECLARE_FIELD)                                            \
        Name_() = default;                                                                         \
    };

#define VORN_ALLIANCE_EVENTS(X)                                                                    \
    X(EvtNavigateToAllianceScreen)                                                                 \
    X(EvtNavigateToAllianceLeaderboard)

VORN_ALLIANCE_EVENTS(VORN_ALLIANCE_EVENT)

// The member list of `alliance`; going back compares recorded lists by the very same digest, so
// the list of another alliance is a place of its own.
class EvtShowMemberList final : public System::Object {
    FERROX_CLASS(EvtShowMemberList, System::Object)
public:
    VORN_ALLIANCEEVENT_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowMemberList() = default;
    bool Equals(ferrox::Ref<System::Object> other) {
        auto* list = dynamic_cast<EvtShowMemberList*>(other.Get());
        return list && list->alliance.Get() == alliance.Get();
    }
};

#define VORN_STRUCTUREEVENT_FIELDS(F) F(ferrox::StringRef, structureId, ferrox::kFieldPublic)

#define VORN_STRUCTURE_EVENT(Name_)                                                                \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        VORN_STRUCTUREEVENT_FIELDS(FERROX_DECLARE_FIELD)                                           \
        Name_() = default;                                                                         \
        /* The same structure: the same class and an equal id (two none are equal). */             \
        bool Equals(ferrox::Ref<System::Object> other) {                                           \
            auto* same = dynamic_cast<Name_*>(other.Get());                                        \
            if (!same)                                                                             \
                return false;                                                                      \
            if (!structureId || !same->structureId)                                                \
                return !structureId && !same->structureId;                                         \
            return structureId->View() == same->structureId->View();                               \
        }                                                                                          \
    };

VORN_STRUCTURE_EVENT(EvtNavigateToStructureDeployment)
VORN_STRUCTURE_EVENT(EvtNavigateToHQDeployment)

#define VORN_EVTNAVIGATETOSTRUCTUREATTACK_FIELDS(F)                                                \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)

class EvtNavigateToStructureAttack final : public System::Object {
    FERROX_CLASS(EvtNavigateToStructureAttack, System::Object)
public:
    VORN_EVTNAVIGATETOSTRUCTUREATTACK_FIELDS(FERROX_DECLARE_FIELD)
    EvtNavigateToStructureAttack() = default;
};

#define VORN_EVTSHOWNOTENOUGHGOLDNOTIFICATION_FIELDS(F)                                            \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)

class EvtShowNotEnoughGoldNotification final : public System::Object {
    FERROX_CLASS(EvtShowNotEnoughGoldNotification, System::Object)
public:
    VORN_EVTSHOWNOTENOUGHGOLDNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowNotEnoughGoldNotification() = default;
};

// topicId: the HelpTextLink.
#define VORN_EVTSTARTHELP_FIELDS(F) F(ferrox::Ref<System::Object>, topicId, ferrox::kFieldPublic)

class EvtStartHelp final : public System::Object {
    FERROX_CLASS(EvtStartHelp, System::Object)
public:
    VORN_EVTSTARTHELP_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartHelp() = default;
};

// operation: the client kit's IOperation, carried without being looked into.
#define VORN_EVTSTARTDOWNLOADINGDIALOG_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, operation, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::Action<>>, success, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::Action<>>, cancel, ferrox::kFieldPublic)

class EvtStartDownloadingDialog final : public System::Object {
    FERROX_CLASS(EvtStartDownloadingDialog, System::Object)
public:
    VORN_EVTSTARTDOWNLOADINGDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartDownloadingDialog() = default;
};

void RegisterScreenSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
