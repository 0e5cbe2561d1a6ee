// The registrations of the mystery box dialog (its state with the dossier and opening machine,
// the tile factories, the promotional box) and of the opening (its dispatchers, its state and
// its tile and card factories). Registered after the shell's, so the dialog replaces its empty
// state.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

class IMysteryBoxDialogViewModel;

namespace MysteryBoxDialogRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
// The dialog's view model for its start event and close action (the container's services).
ferrox::Ref<IMysteryBoxDialogViewModel> MakeViewModel(DI::Container* container,
                                                      ferrox::Ref<EvtShowMysteryBox> evt,
                                                      DialogTypes::Action onClose);
// The dialog's state: the full-screen dialog and, beside it, the machine of the dossier and
// the opening shown over it.
ferrox::Ref<System::Object> BuildState(DI::Container* container, DialogTypes::Action onClose);
} // namespace MysteryBoxDialogRegistration

// The registration class the composition root runs (a default registrator): the dialog, the
// opening and the dossier's dispatchers.
class MysteryBoxRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MysteryBoxRegistration, System::Object)
public:
    MysteryBoxRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterMysteryBoxClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {
class IMysteryBoxOpenViewModel;
namespace MysteryBoxOpenRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
ferrox::Ref<IMysteryBoxOpenViewModel> MakeViewModel(DI::Container* container,
                                                    ferrox::Ref<EvtShowMysteryBoxOpen> evt,
                                                    DialogTypes::Action onClose);
} // namespace MysteryBoxOpenRegistration
void RegisterMysteryBoxOpenFactoryClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
