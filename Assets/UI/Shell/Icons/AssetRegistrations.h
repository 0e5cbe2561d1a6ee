// Vorn.Tarnwick.UIIoC.Game.Common.Asset.AssetRegistrations: puts icon loading into the
// container: the "Textures" icon service, the indicator prefab, the binding factories of each
// icon family, the four texture setters, the setter and icon-asset factories over a registry
// name, the content loads of texts, textures and atlases, the shared registry services, the
// provider's loads, the progress indicator and the "Dummy" placeholder texture and icon. A
// registration class: the composition root finds it by its attribute.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Icons/IconSetter.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

// (iconRegistryName, iconToTextureSetter) → the setter factory over that registry.
VORN_SHELL_DELEGATE(IconSetterFactoryFactory, ferrox::Ref<IconSetterFactory>, ferrox::StringRef,
                    ferrox::Ref<SetIconToTexture>)
// (iconRegistryName) → the icon-asset factory over that registry ("Textures": plain textures).
VORN_SHELL_DELEGATE(IconAssetFactoryFactory, ferrox::Ref<IconAssetFactory>, ferrox::StringRef)

class AssetRegistrations final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AssetRegistrations, System::Object)
public:
    AssetRegistrations() = default;
    void Register(DI::Container* container) override;
    static UIBasicSpriteFlip GetFlip(bool flipX, bool flipY) {
        return ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::GetFlip(flipX, flipY);
    }
};

// Every class of the icon services, loads, setters and bindings.
void RegisterIconClasses(ferrox::Image& image);
// The two registration classes; needs the container's classes (Vorn.DI) in the image before it.
void RegisterIconRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
