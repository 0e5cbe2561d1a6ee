/*
 * Moves a mystery box part through Initial, OpenAnimation and Opened, ending with the tap button
 * hidden and the done part shown. Awake resets the part and wires the button to OnTapButton; a tap
 * and PlayOpenAnimation both lead to AnimationDone, where the part becomes Opened. The button and
 * the done part are tested before use, so a prefab may leave either unset.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxObtainUIPart.h"

#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Widgets/EventDelegate.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

FERROX_DESCRIBE(MysteryBoxObtainUIPart) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MYSTERYBOXOBTAINUIPART_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, SetInitialState);
    FERROX_METHOD(builder, OnTapButton);
    FERROX_METHOD(builder, PlayOpenAnimation);
    FERROX_METHOD(builder, AnimationDone);
}

void MysteryBoxObtainUIPart::Awake() {
    SetInitialState();
    if (!TapButton)
        return;
    // A button without a click list gets one first, because Set below fills an existing list.
    if (!TapButton->onClick)
        TapButton->onClick = EventDelegate::List::New();
    EventDelegate::Set(TapButton->onClick.Get(),
                       System::Action<>::Create<&MysteryBoxObtainUIPart::OnTapButton>(
                           ferrox::Ref<MysteryBoxObtainUIPart>(this)));
}

void MysteryBoxObtainUIPart::SetInitialState() {
    inState = ObtainState::Initial;
    if (DoneUIPart)
        DoneUIPart->SetActive(false);
    if (TapButton)
        TapButton->get_gameObject()->SetActive(true);
}

void MysteryBoxObtainUIPart::OnTapButton() {
    switch (inState) {
    case ObtainState::Initial:
        inState = ObtainState::OpenAnimation;
        // inState must already be OpenAnimation here, since AnimationDone returns at once in any
        // other state.
        AnimationDone();
        break;
    case ObtainState::OpenAnimation:
        AnimationDone();
        break;
    case ObtainState::Opened:
        break;
    }
}

void MysteryBoxObtainUIPart::PlayOpenAnimation() {
    inState = ObtainState::OpenAnimation;
    AnimationDone();
}

void MysteryBoxObtainUIPart::AnimationDone() {
    // This keeps a late or repeated call harmless: from Initial or Opened nothing is shown or
    // hidden.
    if (inState != ObtainState::OpenAnimation)
        return;
    inState = ObtainState::Opened;
    if (TapButton)
        TapButton->get_gameObject()->SetActive(false);
    if (DoneUIPart)
        DoneUIPart->SetActive(true);
}

void RegisterMysteryBoxObtainClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<ObtainState>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxObtainUIPart>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
