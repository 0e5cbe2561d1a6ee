#pragma once
// The pictures content delivery gives the screens, taken from the sample's generated art: the
// shell's own asset registrations (its icon bindings, setters and registry crops), with every
// load finished at once on the sample's picture of the name the registry gives.
#include "Foundation/DI/Container.h"
#include "engine-api/Textures/Texture2D.h"

#include <string>

namespace Screenshots {

// The sample's picture of that name as a texture (none when the sample draws none).
ferrox::Ref<OndraEngine::Texture2D> SamplePictureTexture(const std::string& name);

// Puts the shell's asset registrations into `container`, their loads served from the sample's
// pictures and icon registries; its binding factories (TextureBindingFactory,
// AgentIconBindingFactory, ...) then bind as the game's do. A picture the sample does not draw
// fails the test. Keep the container while the bound views show.
void RegisterSamplePictures(Vorn::DI::Container& container);
// A container of its own with only those.
ferrox::Ref<Vorn::DI::Container> NewSamplePictures();

// The sample pictures of the screen being shown, for the view factories that take no state: the
// fixture starts them before it sets the view up and ends them when it takes the view down (the
// case ends them after it at the latest).
void StartShownPictures();
void EndShownPictures();
ferrox::Ref<Vorn::DI::Container> ShownPictures(); // fails the test when none are started
// The shown pictures' factory of type F (under `name`, as the game's registration names it).
template <class F> Vorn::DI::ServiceValue<F> ShownPictureFactory(const char* name = nullptr) {
    ferrox::Ref<Vorn::DI::Container> pictures = ShownPictures();
    if (!pictures)
        return nullptr;
    return name ? pictures->Resolve<F>(ferrox::NewString(name)) : pictures->Resolve<F>();
}

} // namespace Screenshots
