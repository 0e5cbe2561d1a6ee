/*
 * Builds the world the icon tests run in, with downloads that finish only when a test says so. A
 * request made through the container reaches Store, which queues a StoreDownload; Arrive marks the
 * name as arrived and finishes its downloads; from then on StoreProvider hands out the object.
 * Store and provider are linked by a static pointer that Build sets and TearDown clears. The
 * remaining helpers make text assets, textures, atlases and widgets without any asset files.
 */
#include "IconsTestWorld.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "DLC/Registration/NativeServices.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Foundation/Async/AOps/Operations.h"
#include "Foundation/DI/DIRegistration.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Icons/IconServices.h"
#include "UI/Shell/Icons/NativeDelegate.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and shared by later ones. It bundles the class registrations, a
    // reset of the icon service's static state and the native binding modules for textures and
    // shaders.
    static const EngineApiTestImage image{
        "UiShellIconsTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::AOps::RegisterAOpsClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::JSON::RegisterJSONClasses(image);
            Vorn::MarlJSON::RegisterMarlJSONClasses(image);
            Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::ClientKit::DLC::Services::RegisterNativeServiceClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterAssetFactoryClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconRegistrationClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests::RegisterIconTestClasses(image);
        },
        [] { Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconServiceAsset::ResetForTests(); },
        {&TextureBindingsModule(), &ShaderBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests {

int StoreDownload::add_OnStatusChanged(StatusHandler handler) {
    handlers.emplace_back(static_cast<int>(handlers.size()) + 1, std::move(handler));
    return static_cast<int>(handlers.size());
}

void StoreDownload::remove_OnStatusChanged(int handle) {
    std::erase_if(handlers, [handle](const auto& e) { return e.first == handle; });
}

// The status changes first, so a handler that reads it sees Finalized. The loop runs over a copy
// because a handler may add or remove handlers, which would invalidate iterators into the live
// list; one removed during the loop is therefore still called this time.
void StoreDownload::Finish() {
    status = DLC::OperationStatus::Finalized;
    const auto copy = handlers;
    for (const auto& [handle, handler] : copy)
        handler(status);
}

std::shared_ptr<DLC::IAssetsDownloading>
Store::RequestDownloading(DLC::AssetType, const std::string& name, const DLC::OptionalString&,
                          DLC::QueuePriority priority, DLC::QueuePosition position) {
    // Thrown before anything is counted or queued, so a refused name leaves no trace in requests
    // or pending.
    if (name == refuse)
        ferrox::corlib::ThrowInvalidOperation("undeclared '" + name + "'");
    ++requests[name];
    // Latches: one request that is not both immediate and at the head turns it false, and later
    // requests cannot turn it back.
    allImmediate = allImmediate && priority == DLC::QueuePriority::Immidiate &&
                   position == DLC::QueuePosition::Head;
    auto download = std::make_shared<StoreDownload>();
    // Requests are not merged. Asking twice for one name gives a count of 2 and two pending
    // downloads, and a single Arrive finishes both.
    pending.emplace_back(name, download);
    return download;
}

void Store::Arrive(const std::string& name) {
    // A download whose object the store lacks failed: nothing arrived, the next asks again.
    if (objects.count(name))
        arrived.insert(name);
    // The matching downloads are moved out of pending before any is finished, because a handler
    // may request again and so change pending. The name is already marked as arrived by then, so a
    // handler can load the object at once.
    std::vector<std::shared_ptr<StoreDownload>> finishing;
    std::erase_if(pending, [&](const auto& p) {
        if (p.first != name)
            return false;
        finishing.push_back(p.second);
        return true;
    });
    for (const auto& download : finishing)
        download->Finish();
}

FERROX_DESCRIBE(StoreProvider) {
    builder.AddInterface(ferrox::ClassOf<DLC::IAssetsProvider>());
}

// Being in the store is not enough: until Arrive has run for the name the result is null, just as
// for an unknown name or with no store set. The requested type is ignored.
ferrox::Ref<OndraEngine::Object> StoreProvider::LoadObject(System::String* name, System::Type*) {
    const std::string key = ferrox::ToUtf8(name);
    if (!store || !store->arrived.count(key))
        return nullptr;
    auto found = store->objects.find(key);
    return found == store->objects.end() ? nullptr : found->second;
}

// The text is set on the native object, and the caller gets the scripting wrapper around it.
ferrox::Ref<OndraEngine::TextAsset> NewTextAsset(const std::string& text) {
    auto* native = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
    native->SetScriptDirect(text);
    return OndraEngine::As<OndraEngine::TextAsset>(GetScriptingWrapperForObject(native));
}

ferrox::Ref<OndraEngine::Texture2D> NewTexture(int width, int height) {
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(width, height);
    return texture;
}

// Makes an atlas object whose material carries the given texture and whose sprite list copies the
// given rectangles. The caller owns the result; it is not put on the fixture's list of objects to
// destroy.
ferrox::Ref<OndraEngine::GameObject> NewAtlasPrefab(ferrox::Ref<OndraEngine::Texture2D> texture,
                                                    const std::vector<SpriteRect>& sprites) {
    auto go = OndraEngine::GameObject::New(S("Atlas").Get());
    auto atlas = go->AddComponent<UIAtlas>();
    // A material of any shader carries the atlas texture.
    if (!GetScriptMapper())
        SetManagerInContext(kScriptMapper,
                            CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID));
    // Added only when the lookup fails, so a second atlas reuses the shader that the first one
    // registered.
    if (!OndraEngine::Shader::Find(S("Tests/Atlas").Get()))
        GetScriptMapper()->AddShader(CreateObjectOfClass<::Shader>(::Shader::kClassID),
                                     "Tests/Atlas");
    atlas->material =
        OndraEngine::Material::New(OndraEngine::Shader::Find(S("Tests/Atlas").Get()).Get());
    // The stand-in shader declares no properties: the material keeps its main texture anyway.
    auto* native =
        static_cast<Ondra::Material*>(GetScriptingObjectCachedPtr(atlas->material.Get()));
    // The bare subscript is there for its side effect: it creates an empty _MainTex entry for the
    // set_mainTexture call at the end to fill, so it has to run before that call.
    native->GetSavedProperties().texEnvs[OndraEngine::Shader::PropertyToID(S("_MainTex").Get())];
    atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
    for (const SpriteRect& r : sprites) {
        auto sprite = ferrox::New<UISpriteData>();
        sprite->name = S(r.name);
        sprite->x = r.x;
        sprite->y = r.y;
        sprite->width = r.width;
        sprite->height = r.height;
        atlas->mSprites->Add(sprite);
    }
    atlas->get_spriteMaterial()->set_mainTexture(texture.Get());
    return go;
}

// Build is a separate method so that a script exception thrown anywhere in it ends up as a test
// failure naming the exception class and message.
void IconsTest::SetUp() {
    EngineApiTest::SetUp();
    try {
        Build();
    } catch (const ferrox::ScriptException& e) {
        FAIL() << e.Get()->GetClass()->FullName() << ": " << ferrox::ExceptionMessage(e.Get());
    }
}

// Static state is reset before anything is registered, so icons cached by an earlier test cannot
// leak into this one.
void IconsTest::Build() {
    IconServiceAsset::ResetForTests();
    store = std::make_shared<Store>();
    // The provider's factory below passes no arguments, so every StoreProvider finds the store
    // through this static. It is a raw pointer and does not keep the store alive.
    StoreProvider::store = store.get();
    // One pack with a texture of each kind: agent7 lies inside agents_atlas, while portrait stands
    // on its own.
    map = std::make_shared<DLC::AssetsMap>(R"(<AssetsMap>
  <Pack name="icons" hash="01" size="10">
    <Atlas name="agents_atlas"><Texture name="agent7" ext=".png" /></Atlas>
    <Texture name="portrait" ext=".png" />
  </Pack>
</AssetsMap>)");
    container = DI::Container::New();
    AssetRegistrations().Register(container.Get());
    namespace Svc = ::Vorn::ClientKit::DLC::Services;
    // Local copies let the lambdas capture the shared pointers by value, without capturing the
    // fixture, so store and map live as long as the factories do.
    auto storeRef = store;
    auto mapRef = map;
    RegisterFactory<Svc::IAssetsDownloader>(
        container.Get(), {},
        [storeRef](ferrox::Ref<DI::Container>) { return Svc::IAssetsDownloader::New(storeRef); });
    RegisterFactory<Svc::IAssetsMap>(container.Get(), {}, [mapRef](ferrox::Ref<DI::Container>) {
        return Svc::IAssetsMap::New(mapRef);
    });
    container->Register<DLC::IAssetsProvider>([](ferrox::Ref<DI::Container>) -> ferrox::ObjectRef {
        return ferrox::New<StoreProvider>();
    });
    container
        ->Register<ClientKit::Common::ISerializer>(
            [](ferrox::Ref<DI::Container>) -> ferrox::ObjectRef {
                return ClientKit::Serialization::MarlJSONSerializer::New(
                    nullptr, std::vector<const ferrox::Class*>{});
            })
        ->Scoped(DI::Scope::Container);
    // The placeholder and the indicator prefab are game resources; here they are made.
    auto placeholder = NewTexture(2, 2);
    // The factory returns the one captured texture on each call, so a test can recognise the
    // placeholder by identity.
    RegisterFactory<OndraEngine::Texture>(container.Get(), S("Dummy"),
                                          [placeholder](ferrox::Ref<DI::Container>) {
                                              return ferrox::Ref<OndraEngine::Texture>(placeholder);
                                          });
    auto prefab = OndraEngine::GameObject::New(S("ProgressIndicator").Get());
    prefab->AddComponent<UIWidget>()->set_width(40);
    prefab->SetActive(false);
    // Listed so that TearDown destroys it along with the widgets the tests make.
    objects.push_back(prefab);
    RegisterFactory<OndraEngine::Object>(
        container.Get(), S("ProgressIndicator"),
        [prefab](ferrox::Ref<DI::Container>) { return ferrox::Ref<OndraEngine::Object>(prefab); });
}

void IconsTest::TearDown() {
    // A test may have destroyed some of these itself, hence the check for each one.
    for (auto& go : objects)
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
    objects.clear();
    container = nullptr;
    // Runs after the objects and the container are gone and before the engine fixture shuts down.
    // The store pointer is cleared next, since the store it points to belongs to this fixture.
    IconServiceAsset::ResetForTests();
    StoreProvider::store = nullptr;
    EngineApiTest::TearDown();
}

// Only places the asset in the store, replacing any earlier one at that path. It cannot be loaded
// until Arrive is called with the same path.
void IconsTest::Serve(const std::string& path, const std::string& json) {
    store->objects[path] = NewTextAsset(json);
}

ferrox::Ref<UITexture> IconsTest::NewTextureWidget(int width, int height) {
    auto go = OndraEngine::GameObject::New(S("Icon").Get());
    // Puts the widget's object on the destroy list, so the caller need not clean it up.
    objects.push_back(go);
    auto texture = go->AddComponent<UITexture>();
    texture->set_width(width);
    texture->set_height(height);
    return texture;
}

void RegisterIconTestClasses(ferrox::Image& image) {
    // StoreDownload and Store are held by std::shared_ptr as plain C++ objects; the provider is
    // the one class here with a ferrox description.
    ferrox::RegisterClass<StoreProvider>(image, "Vorn.Tests.Icons");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests
