/*
 * Fills a container with the factories that lead from an icon id to a picture on a UITexture, and
 * registers the runtime classes they use. A binding factory gets a setter factory for a registry
 * name; the setter it builds gets an icon-asset factory for the same name, and that one starts the
 * load. The load goes through the registry's icon service or, for "Textures", straight to a
 * texture by name. Delegates that need the container later hold it weakly and resolve from it when
 * invoked, so they throw once the container is gone.
 */
#include "UI/Shell/Icons/AssetRegistrations.h"

#include "ClientKit/Common/ISerializer.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/DI/Container.h"
#include "UI/Shell/Icons/IconAsset.h"
#include "UI/Shell/Icons/IconBindings.h"
#include "UI/Shell/Icons/IconServices.h"
#include "UI/Shell/Icons/NativeDelegate.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {

VORN_DESCRIBE_SHELL_DELEGATE(IconSetterFactoryFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconAssetFactoryFactory)

FERROX_DESCRIBE(NativeFunction) {
    builder.AddFlags(ferrox::kClassSealed);
}

FERROX_DESCRIBE(AssetRegistrations) {
    builder.AddFlags(ferrox::kClassSealed);
    // Describing this class asks for the container's interface and attribute classes, which is why
    // those must be in the image before RegisterIconRegistrationClasses runs.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

namespace DLC = ::Vorn::ClientKit::DLC;
namespace S = ::Vorn::ClientKit::DLC::Services;
using ContainerRef = ferrox::Ref<DI::Container>;
using WeakContainer = ferrox::WeakRef<DI::Container>;
using ObjectRef = ferrox::ObjectRef;
using ferrox::StringRef;

ferrox::StringRef Name(const char* name) {
    return ferrox::NewString(name);
}

// Turns a delegate's weak reference into a strong one for the length of a call. Keep the result in
// a local, or within one full expression, while using raw pointers taken from it with Get(), since
// nothing else here guarantees that the container outlives the call.
ContainerRef Lock(const WeakContainer& weak) {
    ContainerRef container = weak.Lock();
    if (!container)
        ferrox::corlib::ThrowInvalidOperation("The icons' container is gone.");
    return container;
}

// Resolves the wrapper object K and returns the native value inside it, which is the form the
// functions of IconAsset.cpp take. The resolved object is dereferenced directly, so K has to be
// registered by the time of the first load. S::IAssetsMap and S::IAssetsDownloader are resolved
// this way but not registered by Register, so the container must get them from another
// registration.
template <class K> typename K::Value Native(DI::Container* from) {
    return from->Resolve<K>()->value;
}

// A null reference becomes an empty string, so the native code below cannot tell a null id, type
// or registry name from "".
std::string Utf8(const StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

// Binding(R, S, M): a binding factory whose bindings use the setter factory over registry R and
// the setter named S, a new indicator and the "Dummy" icon; `fileNameOnly` is M.
template <class F>
void RegisterBinding(DI::Container* container, const char* name, const char* registry,
                     const char* setter, bool fileNameOnly, DI::Scope scope,
                     bool emptyType = false) {
    // A null `name` is passed on as a null reference, not as an empty string. The lambdas capture
    // `registry` and `setter` as bare pointers and read them at each call, so both must outlive
    // the container; Register passes string literals, which do.
    RegisterFactory<F>(
        container, name ? Name(name) : StringRef(),
        [registry, setter, fileNameOnly, emptyType](ContainerRef from) {
            // The container keeps a container-scoped delegate, so a strong capture of `from` would
            // make the two hold each other alive.
            WeakContainer weak(from);
            return NativeDelegate<F, ObjectRef, ObjectRef, ferrox::Ref<UITexture>, StringRef>(
                [weak, registry, setter, fileNameOnly, emptyType](
                    ObjectRef id, ferrox::Ref<UITexture> target, StringRef type) -> ObjectRef {
                    ContainerRef c = Lock(weak);
                    // Resolved for each binding, not once for the factory, so the delegate holds
                    // nothing but names. The "Gears" factory, for example, asks here for a setter
                    // factory over registry "Gears" with the setter named "Default".
                    auto factory = c->Resolve<IconSetterFactoryFactory>()->Invoke(
                        Name(registry), c->Resolve<SetIconToTexture>(Name(setter)));
                    return IconBinding::New(std::move(id), std::move(target),
                                            emptyType ? Name("") : std::move(type), factory,
                                            c->Resolve<IProgressIndicator>(),
                                            c->Resolve<Icon>(Name("Dummy")), fileNameOnly);
                });
        })
        ->Scoped(scope);
}

template <class F>
void RegisterArrayBinding(DI::Container* container, const char* name, const char* setter,
                          DI::Scope scope) {
    // The array form of RegisterBinding. The registry is fixed to "Characters/crops", so callers
    // choose just the delegate type, name, setter and scope. One binding takes all the ids and
    // targets, and they share one setter factory, one indicator and one "Dummy" icon.
    RegisterFactory<F>(container, name ? Name(name) : StringRef(), [setter](ContainerRef from) {
        WeakContainer weak(from);
        return NativeDelegate<F, ObjectRef, ObjectRef, ferrox::ArrayRef<ferrox::Ref<UITexture>>,
                              StringRef>(
            [weak, setter](ObjectRef ids, ferrox::ArrayRef<ferrox::Ref<UITexture>> targets,
                           StringRef type) -> ObjectRef {
                ContainerRef c = Lock(weak);
                auto factory = c->Resolve<IconSetterFactoryFactory>()->Invoke(
                    Name("Characters/crops"), c->Resolve<SetIconToTexture>(Name(setter)));
                return IconArrayBinding::New(std::move(ids), std::move(targets), std::move(type),
                                             factory, c->Resolve<IProgressIndicator>(),
                                             c->Resolve<Icon>(Name("Dummy")));
            });
    })->Scoped(scope);
}

using SetterFn = void (*)(UITexture*, Icon*);
using HumanFn = void (*)(UITexture*, Icon*, SetIconToTexture*);

// Wraps a plain function as a SetIconToTexture delegate. The function needs nothing from the
// container, so no weak reference is captured.
void RegisterSetter(DI::Container* container, const char* name, SetterFn fn) {
    RegisterFactory<SetIconToTexture>(container, Name(name), [fn](ContainerRef) {
        return NativeDelegate<SetIconToTexture, void, ferrox::Ref<UITexture>, ObjectRef>(
            [fn](ferrox::Ref<UITexture> target, ObjectRef icon) {
                // The icon arrives as a plain object. The cast gives null both for a null icon and
                // for an object that is not an Icon, so `fn` has to accept a null Icon.
                fn(target.Get(), dynamic_cast<Icon*>(icon.Get()));
            });
    })->Scoped(DI::Scope::Container);
}

// Like RegisterSetter, but `fn` also receives the "Default" setter as its third argument. It is
// looked up when the delegate is invoked, so "Default" may be registered after this setter, though
// not after the first call.
void RegisterHumanSetter(DI::Container* container, const char* name, HumanFn fn) {
    RegisterFactory<SetIconToTexture>(container, Name(name), [fn](ContainerRef from) {
        WeakContainer weak(from);
        return NativeDelegate<SetIconToTexture, void, ferrox::Ref<UITexture>, ObjectRef>(
            [fn, weak](ferrox::Ref<UITexture> target, ObjectRef icon) {
                // Held in a local because `fn` gets a raw pointer, which has to stay valid until
                // it returns.
                ferrox::Ref<SetIconToTexture> byDefault =
                    Lock(weak)->Resolve<SetIconToTexture>(Name("Default"));
                fn(target.Get(), dynamic_cast<Icon*>(icon.Get()), byDefault.Get());
            });
    })->Scoped(DI::Scope::Container);
}

// Builds the delegate that makes one IconSetter per target. The registry name is kept as a native
// string because the delegate outlives the call that made it. The setter is captured strongly,
// which forms no cycle: the setters registered here hold the container weakly or not at all.
ferrox::Ref<IconSetterFactory> SetterFactoryOf(const WeakContainer& weak,
                                               const std::string& registry,
                                               ferrox::Ref<SetIconToTexture> setter) {
    return NativeDelegate<IconSetterFactory, ObjectRef, ferrox::Ref<UITexture>, ObjectRef>(
        [weak, registry, setter](ferrox::Ref<UITexture> target, ObjectRef indicator) -> ObjectRef {
            // The asset factory is created along with the setter, so each IconSetter has its own,
            // bound to this registry name.
            ferrox::Ref<IconAssetFactory> assets =
                Lock(weak)->Resolve<IconAssetFactoryFactory>()->Invoke(ferrox::NewString(registry));
            return IconSetter::New(std::move(target), assets, std::move(indicator), setter);
        });
}

// Builds the delegate that starts the load of one icon and hands it out as an IconOperation. A
// load that could not start comes back as an operation too, so callers find such errors in the
// operation and need no second path for them.
ferrox::Ref<IconAssetFactory> AssetFactoryOf(const WeakContainer& weak,
                                             const std::string& registry) {
    return NativeDelegate<IconAssetFactory, ObjectRef, StringRef, StringRef>(
        [weak, registry](StringRef id, StringRef type) -> ObjectRef {
            // Outside the capture below: a container that is gone throws to the caller instead of
            // giving a failed load.
            ContainerRef c = Lock(weak);
            std::shared_ptr<IconLoad> load;
            // Starting a load can fail (an asset the map does not declare): the icon's load
            // fails with that error, as a later failure would.
            AOps::Error error = AOps::Capture([&] {
                auto textures = Native<S::TextureAssetFactory>(c.Get());
                // This registry name is special: the id is itself the texture name, no icon
                // service is consulted and `type` is ignored. Another name, such as
                // "Missions/crops", takes the path below, where the registry's service describes
                // the icon first.
                if (registry == "Textures") {
                    load = IconAsset::CreateTextureIconAsset(Utf8(id), textures);
                    return;
                }
                // Starts or joins the registry's service load and takes the native load out of its
                // wrapper. It need not be finished yet, since the icon load subscribes to it.
                auto service = LoadOf<IconServiceOperation>(
                    c->Resolve<IconServiceAssetFactory>()->Invoke(ferrox::NewString(registry)));
                load = IconAsset::CreateIconAsset(Utf8(id), Utf8(type),
                                                  Native<S::IAssetsMap>(c.Get()), service, textures,
                                                  Native<S::AtlasAssetFactory>(c.Get()));
            });
            // Replaces the load with one that carries the error and a null icon. It still has a
            // progress object, so code that reads the progress of a failed load gets a non-null
            // one.
            if (error)
                load = AOps::Operation::ConstantFunc<Progress, ferrox::Ref<Icon>>(
                    std::make_shared<DLC::AssetProgress>(), nullptr, error);
            return IconOperation::New(load);
        });
}

// Returns a raw pointer into the object that `keep` holds, so the caller must keep `keep` alive
// for as long as it uses the pointer. The cast is needed because the provider is resolved as a
// plain object; if it yields null, a null reference error is raised here and not at the later
// call.
DLC::IAssetsProvider* Provider(DI::Container* from, ObjectRef& keep) {
    keep = from->Resolve<DLC::IAssetsProvider>();
    auto* provider = dynamic_cast<DLC::IAssetsProvider*>(keep.Get());
    if (!provider)
        ferrox::RaiseNullReference();
    return provider;
}

// The provider's load of a T by name, resolving the provider at each call.
template <class T>
std::function<ferrox::Ref<T>(const std::string&)> ProviderLoad(const WeakContainer& weak) {
    return [weak](const std::string& name) {
        ObjectRef keep;
        // `keep` is declared outside this expression so that the provider lives through the load.
        // The locked container and the new string are temporaries, which last until the full
        // expression ends, after Load has returned.
        return Provider(Lock(weak).Get(), keep)->template Load<T>(ferrox::NewString(name).Get());
    };
}

} // namespace

// Registers factories without resolving from the container itself. The lambdas look up their
// dependencies when they run, so a name may be used above the place where it is registered, as
// "Dummy" is. An entry is told apart by its type together with its name, so the same name can
// recur under different types.
void AssetRegistrations::Register(DI::Container* container) {
    using DI::Scope;
    // 1-2: the textures' service and the indicator prefab.
    container
        ->Register<IIconService>(
            Name("Textures"),
            [](ContainerRef) -> ObjectRef { return ferrox::New<TexturesIconService>(); })
        ->Scoped(Scope::Container);
    // The IProgressIndicator factory near the end resolves the prefab by this type and name, so a
    // change to either has to be made in both places.
    container
        ->Register<OndraEngine::Object>(
            Name("ProgressIndicator"),
            [](ContainerRef) {
                return OndraEngine::Resources::Load<OndraEngine::Object>(
                    Name("ProgressIndicator").Get());
            })
        ->Scoped(Scope::Container);
    // 3-13: the binding factories.
    RegisterBinding<IconBindingFactory>(container, "Factions", "Factions/crops", "Default", true,
                                        Scope::Container);
    RegisterBinding<IconBindingFactory>(container, "Characters", "Characters/crops", "Default",
                                        true, Scope::Container);
    // Shares the name "Characters" with the entry above without a clash, because the delegate type
    // differs.
    RegisterArrayBinding<IconArrayBindingFactory>(container, "Characters", "Default",
                                                  Scope::Container);
    RegisterBinding<IconBindingFactory>(container, "Gears", "Gears", "Default", true,
                                        Scope::Container);
    // Uses the same registry as "Characters", so an id finds the same crop; what differs is the
    // setter that puts it on the texture.
    RegisterBinding<IconBindingFactory>(container, "HumanCharacter", "Characters/crops",
                                        "HumanSetTexture", true, Scope::Container);
    // Has no name: the delegate type alone identifies it, as with the other null names below.
    RegisterBinding<AgentIconBindingFactory>(container, nullptr, "Characters/crops",
                                             "HumanSetTexture", true, Scope::Container);
    // The same again under the name the mystery box and bundle item tiles resolve theirs by.
    RegisterBinding<AgentIconBindingFactory>(container, "MysteryBoxCommonItems", "Characters/crops",
                                             "HumanSetTexture", true, Scope::Container);
    RegisterBinding<CharactersIconBindingWithShiftingFactory>(
        container, nullptr, "Characters/crops", "HumanSetTextureWithShift", true, Scope::Container);
    RegisterBinding<AgentBackgroundBindingFactory>(
        container, nullptr, "Characters/crops_backgrounds", "Default", true, Scope::Container);
    RegisterBinding<MissionsIconBindingFactory>(container, nullptr, "Missions/crops", "Default",
                                                true, Scope::Container);
    // The texture binding's third argument is a path prefix it does not use; its type is "".
    RegisterBinding<TextureBindingFactory>(container, nullptr, "Textures", "Default", false,
                                           Scope::None, true);
    RegisterArrayBinding<CharactersArrayIconBindingFactory>(container, nullptr, "HumanSetTexture",
                                                            Scope::None);
    // 14-17: the setters.
    RegisterSetter(container, "TextureOnly", &SetTextureOnly);
    // The binding factories above refer to this name and RegisterHumanSetter looks it up itself,
    // so a rename has to cover both.
    RegisterSetter(container, "Default", &SetDefault);
    RegisterHumanSetter(container, "HumanSetTexture", &SetHumanTexture);
    RegisterHumanSetter(container, "HumanSetTextureWithShift", &SetHumanTextureWithShift);
    // 18-21: setter and icon-asset factories over a registry name.
    container
        ->Register<IconSetterFactoryFactory>([](ContainerRef from) {
            // The first of two steps: this delegate takes the registry name and setter and returns
            // a factory, which SetterFactoryOf builds, that takes the target and indicator.
            WeakContainer weak(from);
            return NativeDelegate<IconSetterFactoryFactory, ferrox::Ref<IconSetterFactory>,
                                  StringRef, ferrox::Ref<SetIconToTexture>>(
                [weak](StringRef registry, ferrox::Ref<SetIconToTexture> setter) {
                    return SetterFactoryOf(weak, Utf8(registry), std::move(setter));
                });
        })
        ->Scoped(Scope::Container);
    // A ready-made setter factory for code that needs no choice of registry. `from` is used while
    // the factory is built and not stored; the resulting delegate holds the container weakly
    // through SetterFactoryOf.
    container
        ->Register<IconSetterFactory>(
            Name("Characters"),
            [](ContainerRef from) {
                return from->Resolve<IconSetterFactoryFactory>()->Invoke(
                    Name("Characters/crops"),
                    from->Resolve<SetIconToTexture>(Name("HumanSetTexture")));
            })
        ->Scoped(Scope::Container);
    // The registry name leads to the direct branch of AssetFactoryOf, so setters from this factory
    // take texture names as ids. "TextureOnly" replaces the "HumanSetTexture" used for
    // "Characters".
    container
        ->Register<IconSetterFactory>(Name("Textures"),
                                      [](ContainerRef from) {
                                          return from->Resolve<IconSetterFactoryFactory>()->Invoke(
                                              Name("Textures"),
                                              from->Resolve<SetIconToTexture>(Name("TextureOnly")));
                                      })
        ->Scoped(Scope::Container);
    container
        ->Register<IconAssetFactoryFactory>([](ContainerRef from) {
            WeakContainer weak(from);
            return NativeDelegate<IconAssetFactoryFactory, ferrox::Ref<IconAssetFactory>,
                                  StringRef>(
                [weak](StringRef registry) { return AssetFactoryOf(weak, Utf8(registry)); });
        })
        ->Scoped(Scope::Container);
    // 22-25: content loads and the shared registry services.
    container->Register<TextAssetFactory>([](ContainerRef from) {
        WeakContainer weak(from);
        return NativeDelegate<TextAssetFactory, ObjectRef, StringRef>(
            [weak](StringRef name) -> ObjectRef {
                ContainerRef c = Lock(weak);
                return TextLoadOperation::New(LoadTextContent(Utf8(name),
                                                              Native<S::IAssetsDownloader>(c.Get()),
                                                              Native<S::LoadText>(c.Get())));
            });
    });
    // AssetFactoryOf gets at the function in this object through Native. The downloader and
    // LoadTexture are resolved again for each texture name.
    container->Register<S::TextureAssetFactory>([](ContainerRef from) {
        WeakContainer weak(from);
        return S::TextureAssetFactory::New([weak](const std::string& name) {
            ContainerRef c = Lock(weak);
            return LoadTextureContent(name, Native<S::IAssetsDownloader>(c.Get()),
                                      Native<S::LoadTexture>(c.Get()));
        });
    });
    // Takes LoadPrefab and not a loader of its own, because an atlas is a component on a prefab;
    // LoadAtlasContent picks the component out.
    container->Register<S::AtlasAssetFactory>([](ContainerRef from) {
        WeakContainer weak(from);
        return S::AtlasAssetFactory::New([weak](const std::string& name) {
            ContainerRef c = Lock(weak);
            return LoadAtlasContent(name, Native<S::IAssetsDownloader>(c.Get()),
                                    Native<S::LoadPrefab>(c.Get()));
        });
    });
    container->Register<IconServiceAssetFactory>([](ContainerRef from) {
        WeakContainer weak(from);
        return NativeDelegate<IconServiceAssetFactory, ObjectRef, StringRef>(
            [weak](StringRef name) -> ObjectRef {
                ContainerRef c = Lock(weak);
                // Kept in a local since CreateIconService receives a raw pointer to it.
                ferrox::Ref<TextAssetFactory> texts = c->Resolve<TextAssetFactory>();
                return IconServiceOperation::New(IconServiceAsset::CreateIconService(
                    Utf8(name), texts.Get(), c->Resolve<ClientKit::Common::ISerializer>()));
            });
    });
    // 26-28: the provider's loads.
    container->Register<S::LoadText>([](ContainerRef from) {
        return S::LoadText::New(ProviderLoad<OndraEngine::TextAsset>(WeakContainer(from)));
    });
    container->Register<S::LoadPrefab>([](ContainerRef from) {
        return S::LoadPrefab::New(ProviderLoad<OndraEngine::GameObject>(WeakContainer(from)));
    });
    container->Register<S::LoadTexture>([](ContainerRef from) {
        return S::LoadTexture::New(ProviderLoad<OndraEngine::Texture2D>(WeakContainer(from)));
    });
    // 29-31: the indicator and the placeholder.
    container->Register<IProgressIndicator>([](ContainerRef from) -> ObjectRef {
        return ProgressIndicator::New(
            from->Resolve<OndraEngine::Object>(Name("ProgressIndicator")));
    });
    container
        ->Register<OndraEngine::Texture>(
            Name("Dummy"),
            [](ContainerRef) {
                return OndraEngine::Resources::Load<OndraEngine::Texture>(
                    Name("mock_placeholder").Get());
            })
        ->Scoped(Scope::Container);
    // "Dummy" names both a texture and an icon. The icon is built from the texture and shows the
    // whole of it, and the binding factories resolve it by this name.
    container->Register<Icon>(Name("Dummy"), [](ContainerRef from) {
        return Icon::New(from->Resolve<OndraEngine::Texture>(Name("Dummy")),
                         IconDescription::Full());
    });
}

// Registers the classes that carry native loads and functions through the container. The S::
// wrappers go under the services' namespace, the others under the icons' own.
void RegisterIconOperationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Icon>(image, kAssetNamespace);
    ferrox::RegisterClass<TextLoadOperation>(image, kAssetNamespace);
    ferrox::RegisterClass<IconServiceOperation>(image, kAssetNamespace);
    ferrox::RegisterClass<IconOperation>(image, kAssetNamespace);
    ferrox::RegisterClass<NativeFunction>(image, kAssetNamespace);
    constexpr const char* kServices = "Vorn.ClientKit.DLC.Services";
    ferrox::RegisterClass<S::TextureAssetFactory>(image, kServices);
    ferrox::RegisterClass<S::AtlasAssetFactory>(image, kServices);
    ferrox::RegisterClass<S::LoadText>(image, kServices);
    ferrox::RegisterClass<S::LoadPrefab>(image, kServices);
    ferrox::RegisterClass<S::LoadTexture>(image, kServices);
}

// Already includes RegisterIconOperationClasses, so calling that one too for the same image would
// register its classes twice.
void RegisterIconClasses(ferrox::Image& image) {
    RegisterIconServiceClasses(image);
    RegisterIconOperationClasses(image);
    RegisterIconSetterClasses(image);
    RegisterIconBindingClasses(image);
    ferrox::RegisterClass<IconSetterFactoryFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconAssetFactoryFactory>(image, kAssetNamespace);
}

void RegisterIconRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IconsService::IconServiceRegistration>(
        image, IconsService::kIconsServiceNamespace);
    ferrox::RegisterClass<AssetRegistrations>(image, kAssetNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset

// The carriers have no fields to describe.
namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset {
FERROX_DESCRIBE(Icon) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field list is given the recording macro to apply, so the description follows the list
    // and a field added there needs no change here.
    VORN_ICON_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(TextLoadOperation) {}
FERROX_DESCRIBE(IconServiceOperation) {}
FERROX_DESCRIBE(IconOperation) {}
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset
namespace Vorn::ClientKit::DLC::Services {
FERROX_DESCRIBE(TextureAssetFactory) {}
FERROX_DESCRIBE(AtlasAssetFactory) {}
FERROX_DESCRIBE(LoadText) {}
FERROX_DESCRIBE(LoadPrefab) {}
FERROX_DESCRIBE(LoadTexture) {}
} // namespace Vorn::ClientKit::DLC::Services
