/*
 * Turns a click on a UI element into one request to the current audio manager, which is looked up
 * anew on each click.
 */
#include "Services/UISound/UIElementSound.h"

#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

// OnClick is recorded here because the click can also arrive as a message that names it.
FERROX_DESCRIBE(UIElementSound) {
    VORN_UIELEMENTSOUND_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnClick);
}

void UIElementSound::OnClick() {
    ferrox::Ref<UIIoC::Game::Audio::AudioManager> audio =
        UIIoC::Game::Audio::AudioManager::get_instance();
    if (audio && clickID)
        audio->PlaySound(clickID);
}

void RegisterUIElementSoundClasses(ferrox::Image& image) {
    ferrox::RegisterClass<UIElementSound>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
