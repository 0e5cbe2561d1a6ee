/*
 * Serves the screens' icon requests from the sample's generated art, with no real loading. A
 * request passes through two nested delegates, the outer taking a registry name and the inner an
 * id and type, and becomes a crop description, then a texture, then an operation that already
 * holds its result or its error. Each container keeps its own cache of registries and textures,
 * shared by its delegates. One further container is held in a static slot for views that take no
 * state, so it has to be started before such a view asks and ended afterwards.
 */
#include "SamplePictures.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "EngineApiTest.h"
#include "Foundation/Async/AOps/Operation.h"
#include "SampleArt.h"
#include "SampleArtLookup.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Shell/Icons/IconOperations.h"
#include "UI/Shell/Icons/IconRegistry.h"
#include "UI/Shell/Icons/IconServices.h"
#include "UI/Shell/Icons/NativeDelegate.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <map>
#include <memory>

namespace Screenshots {

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Asset = Vorn::Tarnwick::UIIoC::Game::Common::Asset;
namespace Icons = Vorn::Tarnwick::UIIoC::Game::Common::IconsService;
using CRef = ferrox::Ref<Vorn::DI::Container>;
using ObjectRef = ferrox::ObjectRef;
using ferrox::StringRef;

// A null reference reads as "", so the error messages below can quote an id or type that was not
// given.
std::string Utf8(const StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

// The registries the sample declares, by the names the bindings ask for.
std::string RegistryText(const std::string& registry) {
    if (registry == sample_content::kCharacterRegistry)
        return sample_content::CharacterRegistryText();
    if (registry == sample_content::kBackgroundRegistry)
        return sample_content::BackgroundRegistryText();
    if (registry == sample_content::kMissionRegistry)
        return sample_content::MissionRegistryText();
    if (registry == sample_content::kFactionRegistry)
        return sample_content::FactionRegistryText();
    // Empty text stands for an unknown registry; Describe turns it into an exception.
    return std::string();
}

// What one container has read and drawn: each registry read once, each picture made into a
// texture once (a screen asks for the same portrait on many tiles).
struct Loaded {
    std::map<std::string, ferrox::Ref<Icons::IconRegistry>> registries;
    // Keyed by filename rather than by icon id, so icons cropped from the same picture share one
    // texture.
    std::map<std::string, ferrox::Ref<OndraEngine::Texture2D>> textures;
};

// Where an icon lies: "Textures" names a whole texture, "Gears" a whole "Gear/" picture (as their
// services do), any other registry the crop it lists for the id and type.
Icons::IconDescription Describe(Loaded& loaded, const std::string& registry, const StringRef& id,
                                const StringRef& type) {
    if (registry == "Textures")
        return Icons::IconDescription::Full(Utf8(id));
    if (registry == "Gears")
        return Icons::IconDescription::Full("Gear/" + Utf8(id));
    // The lookup adds an empty entry on first use and the reference fills it in place. If reading
    // throws, the entry stays null and the next request for this registry tries again.
    ferrox::Ref<Icons::IconRegistry>& read = loaded.registries[registry];
    if (!read) {
        const std::string text = RegistryText(registry);
        if (text.empty())
            ferrox::corlib::ThrowInvalidOperation("The sample has no icon registry '" + registry +
                                                  "'");
        auto serializer = Vorn::ClientKit::Serialization::MarlJSONSerializer::New(
            nullptr, std::vector<const ferrox::Class*>{});
        read = Icons::ReadRegistry(serializer.Get(), ferrox::NewString(text).Get(), registry);
    }
    const Icons::ImageItem* item = read->Find(id.Get(), type.Get());
    if (!item)
        ferrox::corlib::ThrowInvalidOperation("The sample's " + registry + " lists no icon '" +
                                              Utf8(id) + "' of type '" + Utf8(type) + "'");
    Icons::IconDescription d = read->Describe(*item);
    // An item without a filename is drawn from the picture named like its id. This name is also
    // the texture cache's key and the name SamplePictureTexture looks up.
    d.filename = Utf8(item->filename ? item->filename : item->id);
    return d;
}

// The finished load of the icon, or the failed one (and a failure of the test).
ObjectRef LoadIcon(Loaded& loaded, const std::string& registry, const StringRef& id,
                   const StringRef& type) {
    ferrox::Ref<Asset::Icon> icon;
    // What Describe or the missing picture check throws ends up in `error`, so a bad icon becomes
    // a failed operation instead of an exception in the view that asked.
    Vorn::AOps::Error error = Vorn::AOps::Capture([&] {
        Icons::IconDescription d = Describe(loaded, registry, id, type);
        // A picture that was not found leaves a null entry here, so it is looked up again, and
        // reported again, at the next request.
        ferrox::Ref<OndraEngine::Texture2D>& texture = loaded.textures[d.filename];
        if (!texture)
            texture = SamplePictureTexture(d.filename);
        if (!texture)
            ferrox::corlib::ThrowInvalidOperation("The sample draws no picture '" + d.filename +
                                                  "'");
        // Last step of the capture: `icon` is still null whenever `error` is set. The description
        // is moved only here because the message above still needs its filename.
        icon = Asset::Icon::New(texture, std::move(d));
    });
    // The failure is recorded but does not stop the code: the view still gets its operation, and
    // the test fails with the icon's id, type and registry named.
    if (error)
        ADD_FAILURE() << "icon '" << Utf8(id) << "' (" << Utf8(type) << ") of " << registry << ": "
                      << ferrox::ToUtf8(error->get_Message().Get());
    return Asset::IconOperation::New(
        Vorn::AOps::Operation::ConstantFunc<Asset::Progress, ferrox::Ref<Asset::Icon>>(
            std::make_shared<Vorn::ClientKit::DLC::AssetProgress>(), icon, error));
}

// The slot behind StartShownPictures, EndShownPictures and ShownPictures. It is null until the
// first start and again after each end.
ferrox::Ref<Vorn::DI::Container>& Shown() {
    static ferrox::Ref<Vorn::DI::Container> shown;
    return shown;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Starting again replaces the previous container, so the new one begins with an empty cache.
void StartShownPictures() {
    TARNWICK_TEST_UNIT::Shown() = NewSamplePictures();
}

// May be called when nothing was started or after an earlier end; the slot then simply stays null.
void EndShownPictures() {
    TARNWICK_TEST_UNIT::Shown() = nullptr;
}

// Returns null after recording the failure, so callers have to check the result, as
// ShownPictureFactory does.
ferrox::Ref<Vorn::DI::Container> ShownPictures() {
    if (!TARNWICK_TEST_UNIT::Shown())
        ADD_FAILURE() << "a view asked for pictures while none are shown";
    return TARNWICK_TEST_UNIT::Shown();
}

ferrox::Ref<OndraEngine::Texture2D> SamplePictureTexture(const std::string& name) {
    sample_content::LookedUpPicture picture;
    if (!sample_content::FindSamplePicture(name, picture))
        return nullptr;
    // Creation and construction are separate steps here: Ctor gives the new object its size before
    // any pixel is set.
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(picture.width, picture.height);
    const uint8_t* rgba = picture.pixels.data();
    // The source holds four bytes a pixel, row after row, and the pointer advances with x, so y
    // has to stay the outer loop. Rows keep their index, and bytes are scaled to 0..1: 51 becomes
    // 0.2 and 255 becomes 1.
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x, rgba += 4)
            texture->SetPixel(x, y,
                              OndraEngine::Color(rgba[0] / 255.0f, rgba[1] / 255.0f,
                                                 rgba[2] / 255.0f, rgba[3] / 255.0f));
    texture->Apply(true, false);
    return texture;
}

void RegisterSamplePictures(Vorn::DI::Container& container) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::New<Asset::AssetRegistrations>()->Register(&container);
    container
        .Register<Asset::IconAssetFactoryFactory>([](CRef) {
            // Made once for each container because of the scope below. The delegates capture the
            // shared pointer, so the cache lives as long as any of them does.
            auto loaded = std::make_shared<Loaded>();
            return Asset::NativeDelegate<Asset::IconAssetFactoryFactory,
                                         ferrox::Ref<Asset::IconAssetFactory>, StringRef>(
                [loaded](StringRef registry) {
                    // The registry's name is converted once and kept by value, since the inner
                    // delegate runs later, when an icon is asked for.
                    return Asset::NativeDelegate<Asset::IconAssetFactory, ObjectRef, StringRef,
                                                 StringRef>(
                        [loaded, name = Utf8(registry)](StringRef id, StringRef type) {
                            return LoadIcon(*loaded, name, id, type);
                        });
                });
        })
        ->Scoped(Vorn::DI::Scope::Container);
    // Every load has finished when it is asked for: no indicator shows, no placeholder is drawn.
    container.Register<Asset::IProgressIndicator>(
        [](CRef) -> ObjectRef { return Asset::ProgressIndicator::New(nullptr); });
    // The icon named "Dummy" has no texture and a description without a picture name, so it needs
    // nothing from the sample.
    container.Register<Asset::Icon>(ferrox::NewString("Dummy"), [](CRef) {
        return Asset::Icon::New(nullptr, Icons::IconDescription::Full());
    });
}

ferrox::Ref<Vorn::DI::Container> NewSamplePictures() {
    ferrox::Ref<Vorn::DI::Container> container = Vorn::DI::Container::New();
    RegisterSamplePictures(*container);
    return container;
}

} // namespace Screenshots
