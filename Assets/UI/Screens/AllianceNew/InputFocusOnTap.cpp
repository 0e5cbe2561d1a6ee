/*
 * Turns a tap on an object into keyboard focus for the text input on that same object, provided
 * this behaviour and the input are both enabled.
 */
#include "UI/Screens/AllianceNew/InputFocusOnTap.h"

#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

FERROX_DESCRIBE(InputFocusOnTap) {
    FERROX_METHOD(builder, OnClick);
}

void InputFocusOnTap::OnClick() {
    if (!get_enabled())
        return;
    ferrox::Ref<UIInput> input = get_gameObject()->GetComponent<UIInput>();
    // The liveness test comes first, so a missing or destroyed input is not asked whether it is
    // enabled.
    if (OndraEngine::IsAlive(input) && input->get_enabled())
        input->set_isSelected(true);
}

void RegisterInputFocusOnTapClasses(ferrox::Image& image) {
    ferrox::RegisterClass<InputFocusOnTap>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
