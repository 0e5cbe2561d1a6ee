// The scripted game's classes, the UI framework's view models, the shell commands the screens
// take, the screens' own classes and the doubles of their tests.
#include "AllianceBastionTestSupport.h"

#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionClasses.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

void RegisterScriptedGameClasses(ferrox::Image& image);
// Defined in AllianceBastionTestSupport.cpp, because two of the classes it registers, NamedAction
// and SlotMaker, are in that file's unnamed namespace.
void RegisterAllianceBastionTestDoubles(ferrox::Image& image);

// For a program that starts from an image without these classes. One whose image already holds the
// game's classes calls RegisterAllianceBastionTestDoubles alone, since this function would
// register the others again.
void RegisterAllianceBastionTestClasses(ferrox::Image& image) {
    namespace C = Vorn::Tarnwick::UIIoC::Game::Common;
    RegisterScriptedGameClasses(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    // One namespace string serves the eight shell classes below, so they are registered under the
    // same name.
    constexpr const char* common = "Vorn.Tarnwick.UIIoC.Game.Common";
    ferrox::RegisterClass<C::EnableScreenCommand>(image, common);
    ferrox::RegisterClass<C::MessageDialogCommand>(image, common);
    ferrox::RegisterClass<C::AllianceBastionValidityPredicate>(image, common);
    ferrox::RegisterClass<C::AllianceStructureAttackValidityPredicate>(image, common);
    ferrox::RegisterClass<C::AllianceStructureDeploymentValidityPredicate>(image, common);
    ferrox::RegisterClass<C::NavigateToStructureAttack>(image, common);
    ferrox::RegisterClass<C::NavigateToHQDeployment>(image, common);
    ferrox::RegisterClass<C::NavigateToStructureDeployment>(image, common);
    // The recording audio manager stands for the shell's.
    namespace Audio = Vorn::Tarnwick::UIIoC::Game::Audio;
    ferrox::RegisterInterface<Audio::IAudioManager>(image, Audio::kAudioNamespace);
    Audio::Testing::RegisterRecordingAudioManager(image);
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::RegisterAllianceBastionClasses(
        image);
    // The doubles come last, after the framework's and the screens' classes; some of them derive
    // from the screens' own types, such as TestSlotsList from IStructureSlotsListViewModel.
    RegisterAllianceBastionTestDoubles(image);
}
