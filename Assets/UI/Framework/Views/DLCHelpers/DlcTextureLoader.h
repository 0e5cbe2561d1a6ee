// Vorn.Tarnwick.UIIoC.Common.Views.DLCHelpers: the component beside a texture widget whose
// picture is downloadable content. It asks the shell's icon setter to load its icon (id and type
// set in the editor) into the texture, with the progress indicator and the placeholder icon while
// the content is not there; its setter, indicator and placeholder come by injection.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "UI/Shell/Icons/IconSetter.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers {

namespace ShellAsset = ::Vorn::Tarnwick::UIIoC::Game::Common::Asset;

#define VORN_DLCTEXTURELOADER_FIELDS(F)                                                            \
    F(ferrox::Ref<System::String>, IconId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, IconType, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Object>, _iconSetter,                                                    \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::Icon>, _fallbackIcon,              \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class DlcTextureLoader final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(DlcTextureLoader, OndraEngine::FerroxBehaviour)
public:
    VORN_DLCTEXTURELOADER_FIELDS(FERROX_DECLARE_FIELD)
    DlcTextureLoader() = default;

    // Makes the setter of the texture widget on this object (an IProgressIndicator object as
    // the indicator) and keeps the fallback.
    void Setup(ferrox::Ref<ShellAsset::IconSetterFactory> iconSetterFactory,
               ferrox::Ref<System::Object> progressIndicator,
               ferrox::Ref<ShellAsset::Icon> fallbackIcon);
    // Injected from the process-wide container (its failure is raised here).
    void Awake();
    // Asks for the icon once.
    void Start();
    // Disposes the setter: a load under way no longer touches the texture, the indicator goes.
    void OnDestroy();
};

// Injects DlcTextureLoader with the setter factory "Textures", the progress indicator and the
// icon "Dummy".
class DlcTextureLoaderRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(DlcTextureLoaderRegistration, System::Object)
public:
    DlcTextureLoaderRegistration() = default;
    void Register(DI::Container* container) override;
};

// Needs the container's classes (Vorn.DI) in the image before it.
void RegisterDlcTextureLoaderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers
