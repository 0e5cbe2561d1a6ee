/*
 * Answers an icon's id and type with the picture to load and the part of it to show.
 * Registry-backed services go through Lookup, which joins a search path and the registry's picture
 * name; the others build the name from the id alone and show the whole picture. Shipped registries
 * are read from resources when the container creates their service. Downloaded ones come through
 * CreateIconService, which shares one load per registry path across the process and forgets it if
 * it fails.
 */
#include "UI/Shell/Icons/IconServices.h"

#include "ClientKit/Common/ISerializer.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "Foundation/DI/Container.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Icons/NativeDelegate.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <map>

namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService {

namespace {

// Both texts go into the message, so a missing icon can be traced to the id and type that were
// asked for.
[[noreturn]] void ThrowNotListed(const System::String* id, const System::String* type) {
    ferrox::Raise(ferrox::corlib::NewException<System::Collections::Generic::KeyNotFoundException>(
        "Icon '" + ferrox::ToUtf8(id) + "' of type '" + ferrox::ToUtf8(type) + "' was not found"));
}

// The registry's description of (id, type) with the picture named `folder` + separator + name.
IconDescription Lookup(const IconRegistry* registry, const System::String* searchPath,
                       const char* separator, const System::String* id,
                       const System::String* type) {
    // A missing registry is treated like a missing icon: both raise KeyNotFoundException, and no
    // empty description is returned.
    const ImageItem* item = registry ? registry->Find(id, type) : nullptr;
    if (!item)
        ThrowNotListed(id, type);
    IconDescription d = registry->Describe(*item);
    // Describe leaves the filename unset, so it is composed here. The id stands in when the item
    // names no picture: search path "Characters", separator "/" and id "knight" give
    // "Characters/knight".
    d.filename = ferrox::ToUtf8(searchPath) + separator +
                 ferrox::ToUtf8(item->filename ? item->filename.Get() : item->id.Get());
    return d;
}

} // namespace

// Gives null for a null reference as well as for an object that is not an icon service, so the
// caller has to test the result.
IIconService* AsIconService(const ferrox::ObjectRef& service) {
    return dynamic_cast<IIconService*>(service.Get());
}

FERROX_DESCRIBE(IIconService) {}

FERROX_DESCRIBE(IconService) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IIconService>());
    VORN_ICONSERVICE_FIELDS(FERROX_RECORD_FIELD)
}

// Loads and checks the registry during construction, so an unusable one fails here and not at the
// first GetIcon. The resource name also serves as the origin in the registry's error messages.
ferrox::Ref<IconService> IconService::New(const System::String* registryFilename,
                                          System::Object* serializer) {
    if (!registryFilename)
        ferrox::corlib::ThrowArgumentNull("registryFilename");
    const std::string name = ferrox::ToUtf8(registryFilename);
    ferrox::Ref<OndraEngine::TextAsset> text =
        OndraEngine::Resources::Load<OndraEngine::TextAsset>(ferrox::NewString(name).Get());
    if (!text)
        ferrox::corlib::ThrowInvalidOperation("Icon registry resource '" + name + "' is missing");
    ferrox::Ref<IconService> service = ferrox::New<IconService>();
    service->_registry = ReadRegistry(serializer, text->get_text().Get(), name);
    // Pictures are looked for beside their registry: "Locations/LocationRegistry" has its last
    // slash at index 9, so the search path is "Locations".
    const std::size_t slash = name.rfind('/');
    service->_searchPath =
        ferrox::NewString(slash == std::string::npos ? "" : name.substr(0, slash));
    return service;
}

IconDescription IconService::GetIcon(const System::String* id, const System::String* iconType) {
    return Lookup(_registry.Get(), _searchPath.Get(), "/", id, iconType);
}

FERROX_DESCRIBE(GearIconService) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IIconService>());
}

// Consults no list and ignores the type, so an unknown id is not refused here: "sword" gives
// "Gear/sword", and a missing picture shows only when it is loaded.
IconDescription GearIconService::GetIcon(const System::String* id, const System::String*) {
    return IconDescription::Full("Gear/" + ferrox::ToUtf8(id));
}

FERROX_DESCRIBE(IconServiceRegistration) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void IconServiceRegistration::Register(DI::Container* container) {
    using ContainerRef = ferrox::Ref<DI::Container>;
    // Makes a creation function for one resource. The inner lambda keeps the bare pointer and runs
    // later, so the name must outlive the registration, as the string literals below do. The
    // serializer is resolved from the container passed in at creation, not from the one being
    // registered into.
    const auto shipped = [](const char* resource) {
        return [resource](ContainerRef from) -> ferrox::ObjectRef {
            ferrox::ObjectRef serializer = from->Resolve<ClientKit::Common::ISerializer>();
            return IconService::New(ferrox::NewString(resource).Get(), serializer.Get());
        };
    };
    Asset::RegisterFactory<IIconService>(container, ferrox::NewString("Characters"),
                                         shipped("Characters/Registry"))
        ->Scoped(DI::Scope::Hierarchy);
    Asset::RegisterFactory<IIconService>(container, ferrox::NewString("Locations"),
                                         shipped("Locations/LocationRegistry"))
        ->Scoped(DI::Scope::Hierarchy);
    // This service needs neither a registry nor a serializer, so it is registered with a plain
    // creation function.
    container
        ->Register<IIconService>(
            ferrox::NewString("Gears"),
            [](ContainerRef) -> ferrox::ObjectRef { return ferrox::New<GearIconService>(); })
        ->Scoped(DI::Scope::Hierarchy);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::IconsService

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

FERROX_DESCRIBE(DlcIconService) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IIconService>());
    VORN_ICONSERVICE_FIELDS(FERROX_RECORD_FIELD)
}

// Takes a text asset that is already loaded, unlike IconService, which fetches its own. The origin
// only names the document in error messages. A null asset is refused before anything is created,
// and a bad document throws before the service is returned.
ferrox::Ref<DlcIconService> DlcIconService::New(const System::String* searchPath,
                                                OndraEngine::TextAsset* registry,
                                                System::Object* serializer,
                                                const std::string& origin) {
    if (!registry)
        ferrox::corlib::ThrowArgumentNull("registry");
    ferrox::Ref<DlcIconService> service = ferrox::New<DlcIconService>();
    service->_searchPath = ferrox::NewString(ferrox::ToUtf8(searchPath));
    service->_registry = IconsService::ReadRegistry(serializer, registry->get_text().Get(), origin);
    return service;
}

IconDescription DlcIconService::GetIcon(const System::String* id, const System::String* iconType) {
    return IconsService::Lookup(_registry.Get(), _searchPath.Get(), "", id, iconType);
}

FERROX_DESCRIBE(TexturesIconService) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IIconService>());
}

// The id is itself the picture's name, used unchanged; the type is ignored and no list is
// consulted.
IconDescription TexturesIconService::GetIcon(const System::String* id, const System::String*) {
    return IconDescription::Full(ferrox::ToUtf8(id));
}

namespace {

// Never destroyed: at exit the run time that its services belong to may be gone already.
std::map<std::string, std::shared_ptr<IconServiceLoad>>& Shared() {
    static auto* shared = new std::map<std::string, std::shared_ptr<IconServiceLoad>>();
    return *shared;
}

} // namespace

std::shared_ptr<IconServiceLoad>
IconServiceAsset::CreateIconService(const std::string& registryPath,
                                    System::Object* textAssetFactory,
                                    ferrox::ObjectRef serializer) {
    auto& shared = Shared();
    // The path alone is the key. On a hit the factory and serializer of this call are not looked
    // at, not even for null; the service keeps those of the first request. A load still running is
    // shared as well, so two early requests cause one download.
    if (auto found = shared.find(registryPath); found != shared.end())
        return found->second;
    auto* factory = dynamic_cast<TextAssetFactory*>(textAssetFactory);
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("textAssetFactory");
    std::shared_ptr<TextLoad> text =
        LoadOf<TextLoadOperation>(factory->Invoke(ferrox::NewString(registryPath)));
    // LoadOf gives null both for an object that is not a text load carrier and for a carrier that
    // holds no load.
    if (!text)
        ferrox::corlib::ThrowInvalidOperation("The text asset factory gave no load for '" +
                                              registryPath + "'");
    // The result shows the text load's progress as its own and makes the service from the loaded
    // text. The serializer is captured by reference object, so it stays available until then.
    std::shared_ptr<IconServiceLoad> service = AOps::Transformation::ToFunc(
        text, [](const std::shared_ptr<TextLoad>& t) { return t->progress(); },
        [registryPath, serializer](const std::shared_ptr<TextLoad>& t) -> ferrox::ObjectRef {
            return DlcIconService::New(ferrox::NewString("").Get(), t->result().Get(),
                                       serializer.Get(), registryPath);
        });
    // Stored before the handler is added, so that the handler finds the entry even if it runs at
    // once.
    shared[registryPath] = service;
    // A failed service is not kept: the next request for the path downloads again.
    std::weak_ptr<IconServiceLoad> weak = service;
    service->add_finished([registryPath, weak] {
        auto done = weak.lock();
        auto& map = Shared();
        // Compares the entry with this load before erasing: after a reset the same path may
        // already belong to a newer load, which has to stay.
        if (auto it = map.find(registryPath);
            done && done->exception() && it != map.end() && it->second == done)
            map.erase(it);
    });
    return service;
}

// Counts loads still running as well as finished ones, since an entry is made when the load
// starts.
std::size_t IconServiceAsset::SharedCount() {
    return Shared().size();
}

// Drops only the map's references. A load held elsewhere goes on, and its handler then finds no
// entry or a different one and changes nothing.
void IconServiceAsset::ResetForTests() {
    Shared().clear();
}

// Registers the registry's classes first and then the services of both namespaces, so one call
// covers the registry-backed and the id-only services.
void RegisterIconServiceClasses(ferrox::Image& image) {
    using namespace IconsService;
    RegisterIconRegistryClasses(image);
    ferrox::RegisterInterface<IIconService>(image, kIconsServiceNamespace);
    ferrox::RegisterClass<IconService>(image, kIconsServiceNamespace);
    ferrox::RegisterClass<GearIconService>(image, kIconsServiceNamespace);
    ferrox::RegisterClass<DlcIconService>(image, kAssetNamespace);
    ferrox::RegisterClass<TexturesIconService>(image, kAssetNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
