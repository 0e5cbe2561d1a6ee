// Icon services: where and how the icon of an id and type is drawn. Services over registries
// shipped as resources, over downloaded registries, and two fixed ones (gear pictures, plain
// textures); the default registration of the shipped ones; and the process-wide sharing of
// downloaded registries, one download per registry path. Main thread only.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "UI/Shell/Icons/IconOperations.h"
#include "UI/Shell/Icons/IconRegistry.h"

#include <cstddef>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService {

class IIconService {
    FERROX_INTERFACE(IIconService)
public:
    virtual ~IIconService() = default;
    // System.Collections.Generic.KeyNotFoundException "Icon '{id}' of type '{type}' was not
    // found" when the service does not list the pair.
    virtual IconDescription GetIcon(const System::String* id, const System::String* iconType) = 0;
};

// The icon service named by the container (null when the object is not one).
IIconService* AsIconService(const ferrox::ObjectRef& service);

#define VORN_ICONSERVICE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, _searchPath, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::IconsService::IconRegistry>, _registry,   \
      ferrox::kFieldPrivate)

// Over a registry among the built-in resources; pictures lie in the registry's folder.
class IconService final : public System::Object, public IIconService {
    FERROX_CLASS(IconService, System::Object)
public:
    VORN_ICONSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    IconService() = default;
    // Reads and checks the text resource; InvalidOperationException when it is missing.
    static ferrox::Ref<IconService> New(const System::String* registryFilename,
                                        System::Object* serializer);
    IconDescription GetIcon(const System::String* id, const System::String* iconType) override;
};

// "Gear/" + id, the whole picture, for any type.
class GearIconService final : public System::Object, public IIconService {
    FERROX_CLASS(GearIconService, System::Object)
public:
    GearIconService() = default;
    IconDescription GetIcon(const System::String* id, const System::String* iconType) override;
};

// "Characters" and "Locations" over their shipped registries, and "Gears"; all shared.
class IconServiceRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(IconServiceRegistration, System::Object)
public:
    IconServiceRegistration() = default;
    void Register(DI::Container* container) override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

using IconsService::IconDescription;
using IconsService::IIconService;

// Over a downloaded registry; pictures are named by the registry alone.
class DlcIconService final : public System::Object, public IIconService {
    FERROX_CLASS(DlcIconService, System::Object)
public:
    VORN_ICONSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    DlcIconService() = default;
    // `origin` names the registry in errors.
    static ferrox::Ref<DlcIconService> New(const System::String* searchPath,
                                           OndraEngine::TextAsset* registry,
                                           System::Object* serializer, const std::string& origin);
    IconDescription GetIcon(const System::String* id, const System::String* iconType) override;
};

// The id itself as the picture, whole, for any type.
class TexturesIconService final : public System::Object, public IIconService {
    FERROX_CLASS(TexturesIconService, System::Object)
public:
    TexturesIconService() = default;
    IconDescription GetIcon(const System::String* id, const System::String* iconType) override;
};

class IconServiceAsset final {
public:
    // The service of a downloaded registry. Requests for one path share one operation and one
    // download while it is pending or has succeeded; a failed one (download, missing asset or a
    // refused registry) is forgotten when it fails, so the next request downloads again.
    // `textAssetFactory` is a TextAssetFactory, `serializer` an ISerializer.
    static std::shared_ptr<IconServiceLoad> CreateIconService(const std::string& registryPath,
                                                              System::Object* textAssetFactory,
                                                              ferrox::ObjectRef serializer);
    // The paths with a pending or finished service (tests).
    static std::size_t SharedCount();
    static void ResetForTests();
};

void RegisterIconServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
