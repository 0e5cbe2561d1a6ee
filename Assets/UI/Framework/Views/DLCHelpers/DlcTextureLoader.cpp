/*
 * Loads one icon into the texture widget beside the component, in steps driven by the engine's
 * callbacks. Awake asks the injector, whose registered lambda calls Setup to build the setter;
 * Start sends the request through it, and OnDestroy disposes it. The steps share _iconSetter, and
 * while that is null the later ones do nothing.
 */
#include "UI/Framework/Views/DLCHelpers/DlcTextureLoader.h"

#include "Foundation/DI/Injector.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers {

inline constexpr const char* kDlcHelpersNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.DLCHelpers";

FERROX_DESCRIBE(DlcTextureLoader) {
    VORN_DLCTEXTURELOADER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnDestroy);
}

void DlcTextureLoader::Setup(ferrox::Ref<ShellAsset::IconSetterFactory> iconSetterFactory,
                             ferrox::Ref<System::Object> progressIndicator,
                             ferrox::Ref<ShellAsset::Icon> fallbackIcon) {
    // Raised before a field is changed, so a refused Setup leaves no setter for Start to use.
    if (!iconSetterFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<UITexture> texture = GetComponent<UITexture>();
    _iconSetter = iconSetterFactory->Invoke(texture, std::move(progressIndicator));
    _fallbackIcon = std::move(fallbackIcon);
}

void DlcTextureLoader::Awake() {
    DI::Injector::Inject<DlcTextureLoader>(ferrox::Ref<DlcTextureLoader>(this));
}

void DlcTextureLoader::Start() {
    // The field holds a plain object, so the interface is found by a cast. A null field casts to
    // null, which makes Start do nothing when the injection failed.
    if (auto* setter = dynamic_cast<ShellAsset::IIconSetter*>(_iconSetter.Get()))
        setter->SetIcon(IconId.Get(), IconType.Get(), _fallbackIcon);
}

void DlcTextureLoader::OnDestroy() {
    // The field is emptied before Dispose, so code that comes back here meanwhile finds no setter,
    // while the local reference keeps the object alive until Dispose returns.
    ferrox::Ref<System::Object> setter = std::move(_iconSetter);
    _iconSetter = nullptr;
    if (auto* disposable = dynamic_cast<System::IDisposable*>(setter.Get()))
        disposable->Dispose();
}

FERROX_DESCRIBE(DlcTextureLoaderRegistration) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void DlcTextureLoaderRegistration::Register(DI::Container* container) {
    container->RegisterInjection<DlcTextureLoader>({}, [](ferrox::Ref<DI::Container> from,
                                                          ferrox::Ref<DlcTextureLoader> loader) {
        // The names choose among registrations of one type; the indicator is found by type alone.
        // C++ leaves the order of the three Resolve calls open, so none may depend on another.
        loader->Setup(from->Resolve<ShellAsset::IconSetterFactory>(ferrox::NewString("Textures")),
                      from->Resolve<ShellAsset::IProgressIndicator>(),
                      from->Resolve<ShellAsset::Icon>(ferrox::NewString("Dummy")));
    });
}

void RegisterDlcTextureLoaderClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DlcTextureLoader>(image, kDlcHelpersNamespace);
    ferrox::RegisterClass<DlcTextureLoaderRegistration>(image, kDlcHelpersNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers
