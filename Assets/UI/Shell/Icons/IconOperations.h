// The loads icons travel through: native operations of the asynchronous-operation library with
// the content kind of progress, each carried to and from the container in a script object of
// its own; the loaded icon; and the container's keys for the content kit's load functions.
#pragma once

#include "DLC/Providers/AssetsProviders.h"
#include "Foundation/Async/AOps/Operations.h"
#include "UI/Shell/Icons/IconRegistry.h"
#include "engine-api/Resources/TextAsset.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/Declare.h"

#include <memory>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

using IconsService::IconDescription;
using Progress = std::shared_ptr<ClientKit::DLC::IAssetProgress>;
template <class T> using Load = AOps::IProgressFunc<Progress, T>;

#define VORN_ICON_FIELDS(F) F(ferrox::Ref<OndraEngine::Texture>, texture, ferrox::kFieldPublic)

// A loaded picture and where on it the icon lies.
class Icon final : public System::Object {
    FERROX_CLASS(Icon, System::Object)
public:
    VORN_ICON_FIELDS(FERROX_DECLARE_FIELD)
    Icon() = default;
    static ferrox::Ref<Icon> New(ferrox::Ref<OndraEngine::Texture> texture,
                                 IconsService::IconDescription description) {
        ferrox::Ref<Icon> icon = ferrox::New<Icon>();
        icon->texture = std::move(texture);
        icon->iconDescription = std::move(description);
        return icon;
    }
    IconsService::IconDescription iconDescription;
};

using TextLoad = Load<ferrox::Ref<OndraEngine::TextAsset>>;
// Yields the IIconService object.
using IconServiceLoad = Load<ferrox::ObjectRef>;
using IconLoad = Load<ferrox::Ref<Icon>>;

// A script object carrying one native value (a load, or a function of the content kit).
#define VORN_ICON_CARRIER(Name_, ...)                                                              \
    class Name_ final : public System::Object {                                                    \
        FERROX_CLASS(Name_, System::Object)                                                        \
    public:                                                                                        \
        using Value = __VA_ARGS__;                                                                 \
        Name_() = default;                                                                         \
        static ferrox::Ref<Name_> New(Value v) {                                                   \
            ferrox::Ref<Name_> carrier = ferrox::New<Name_>();                                     \
            carrier->value = std::move(v);                                                         \
            return carrier;                                                                        \
        }                                                                                          \
        Value value{};                                                                             \
    };

VORN_ICON_CARRIER(TextLoadOperation, std::shared_ptr<TextLoad>)
VORN_ICON_CARRIER(IconServiceOperation, std::shared_ptr<IconServiceLoad>)
VORN_ICON_CARRIER(IconOperation, std::shared_ptr<IconLoad>)

// The native load inside a carrier object, or null (any other object).
template <class Carrier> typename Carrier::Value LoadOf(const ferrox::ObjectRef& carrier) {
    if (auto* c = dynamic_cast<Carrier*>(carrier.Get()))
        return c->value;
    return {};
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset

// The content kit's load functions as container keys (resolve `->value`).
namespace Vorn::ClientKit::DLC::Services {
VORN_ICON_CARRIER(TextureAssetFactory, DLC::TextureAssetFactory)
VORN_ICON_CARRIER(AtlasAssetFactory, DLC::AtlasAssetFactory)
VORN_ICON_CARRIER(LoadText, DLC::LoadText)
VORN_ICON_CARRIER(LoadPrefab, DLC::LoadPrefab)
VORN_ICON_CARRIER(LoadTexture, DLC::LoadTexture)
} // namespace Vorn::ClientKit::DLC::Services

#undef VORN_ICON_CARRIER

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {
void RegisterIconOperationClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
