/*
 * Supplies the runtime side of the shared delegate header: how a result line is made and compared,
 * how the shared faces and delegate types are described, and how they enter the image. A type
 * takes two steps here, a describe entry at namespace scope and a register call in the function at
 * the end, and both lists must be kept in step. Delegates that return a type which the header only
 * forward-declares are left to the screen that declares it.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Takes the text by value and moves it into the new line, so no further reference is made on the
// way. A null text is accepted and stays null, a case that Same handles.
ferrox::Ref<ResultSidebar> ResultSidebar::New(ferrox::StringRef text, std::int32_t hitId) {
    auto line = ferrox::New<ResultSidebar>();
    line->Text = std::move(text);
    line->HitId = hitId;
    return line;
}

// Compares by content, so two separately made lines can count as one. Lines for hits 7 and 8 that
// both read "Miss" differ, while two "Miss" lines for hit 7 are the same.
bool ResultSidebar::Same(ferrox::Ref<ResultSidebar> a, ferrox::Ref<ResultSidebar> b) {
    // With at least one side null, comparing the raw pointers gives true just when both are null,
    // and nothing is dereferenced.
    if (!a || !b)
        return a.Get() == b.Get();
    if (a->HitId != b->HitId)
        return false;
    // A null text equals another null text but not an empty string.
    if (!a->Text || !b->Text)
        return !a->Text && !b->Text;
    return a->Text->View() == b->Text->View();
}

FERROX_DESCRIBE(IDeploymentListViewModel) {
    // This face declares no pure virtual method of its own, so the flag is what states in its
    // description that it is abstract.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStructureAttackSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAttackResultSidebarViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStructureAttackViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The same field macro declares the members in the class, so a field added to it reaches both the
// object and its description.
FERROX_DESCRIBE(ResultSidebar){VORN_RESULTSIDEBAR_FIELDS(FERROX_RECORD_FIELD)}
// The delegate types whose results are declared by the screens are described there.
VORN_DESCRIBE_SHELL_DELEGATE(OnAttackDelegate) VORN_DESCRIBE_SHELL_DELEGATE(
    StructureAttackSlotViewModelFactory) VORN_DESCRIBE_SHELL_DELEGATE(AssignKeycard)
    VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAssignKeycard) VORN_DESCRIBE_SHELL_DELEGATE(AssignSoldier)
        VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAssignSoldier) VORN_DESCRIBE_SHELL_DELEGATE(
            ShowScheduleDialog) VORN_DESCRIBE_SHELL_DELEGATE(ExitScheduleDialog)
            VORN_DESCRIBE_SHELL_DELEGATE(ShowSelectAttack) VORN_DESCRIBE_SHELL_DELEGATE(
                CloseSelectAttack) VORN_DESCRIBE_SHELL_DELEGATE(ShowStructureUpgrade)
                VORN_DESCRIBE_SHELL_DELEGATE(ExitStructureUpgrade) VORN_DESCRIBE_SHELL_DELEGATE(
                    StructureUpgradeUIStateFactory)
                    VORN_DESCRIBE_SHELL_DELEGATE(StructureUpgradeNotificationUIStateFactory)
                        VORN_DESCRIBE_SHELL_DELEGATE(ShowStructureUpgradeNotification)
                            VORN_DESCRIBE_SHELL_DELEGATE(HideUpgradeNotification)

                                void RegisterAllianceBastionDelegateClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterEnum<StructureDeploymentMode>(image, ns);
    ferrox::RegisterEnum<EventType>(image, ns);
    ferrox::RegisterClass<ResultSidebar>(image, ns);
    ferrox::RegisterClass<IDeploymentListViewModel>(image, ns);
    ferrox::RegisterClass<IStructureAttackSlotViewModel>(image, ns);
    ferrox::RegisterClass<IAttackResultSidebarViewModel>(image, ns);
    ferrox::RegisterClass<IStructureAttackViewModel>(image, ns);
    // The sixteen delegate types from here on are the ones described above.
    ferrox::RegisterClass<OnAttackDelegate>(image, ns);
    ferrox::RegisterClass<StructureAttackSlotViewModelFactory>(image, ns);
    ferrox::RegisterClass<AssignKeycard>(image, ns);
    ferrox::RegisterClass<ExitFromAssignKeycard>(image, ns);
    ferrox::RegisterClass<AssignSoldier>(image, ns);
    ferrox::RegisterClass<ExitFromAssignSoldier>(image, ns);
    ferrox::RegisterClass<ShowScheduleDialog>(image, ns);
    ferrox::RegisterClass<ExitScheduleDialog>(image, ns);
    ferrox::RegisterClass<ShowSelectAttack>(image, ns);
    ferrox::RegisterClass<CloseSelectAttack>(image, ns);
    ferrox::RegisterClass<ShowStructureUpgrade>(image, ns);
    ferrox::RegisterClass<ExitStructureUpgrade>(image, ns);
    ferrox::RegisterClass<StructureUpgradeUIStateFactory>(image, ns);
    ferrox::RegisterClass<StructureUpgradeNotificationUIStateFactory>(image, ns);
    ferrox::RegisterClass<ShowStructureUpgradeNotification>(image, ns);
    ferrox::RegisterClass<HideUpgradeNotification>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
