// Icon registries and services, the shared downloads of registries, icon loads from pictures
// and atlases, the setters, the progress indicator and the bindings, over an in-memory store.
#include "IconsTestWorld.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Player/ResourceManager.h"

#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Icons/IconAsset.h"
#include "UI/Shell/Icons/IconBindings.h"
#include "UI/Shell/Icons/IconServices.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests {
namespace TARNWICK_TEST_UNIT {

using IconsService::IconRegistry;
using UIIoC::Common::ViewModels::ValueHolder;

// The crops registry most tests share. The third item repeats "a"/"portrait" with another crop, so
// a lookup that took the last match would show. "b" gives no crop at all and so stands for the
// whole picture, with both flips and a signed offset. Items without an uncroppedAspect take the
// defaultAspect of 1.5.
constexpr const char* kCrops = R"({"defaultAspect":1.5,"images":[
  {"id":"a","type":"portrait","left":10,"top":20,"width":30,"height":40},
  {"id":"a","type":"round","filename":"pics/a_round","uncroppedAspect":2},
  {"id":"a","type":"portrait","left":50,"top":50},
  {"id":"b","type":"portrait","flipX":true,"flipY":true,"offsetX":3,"offsetY":-2}]})";

// Flattens a description so one string compare covers every field: file name, aspect, the crop as
// left, bottom, right, top, then the shifts and the two flip flags. Rounding to two decimals
// absorbs float error, so 0.8 computed from 1 - 0.2 still prints as 0.80. Text past 199 characters
// would be cut off by snprintf.
std::string Describe(const IconDescription& d) {
    char text[200];
    std::snprintf(text, sizeof text, "%s %.2f [%.2f %.2f %.2f %.2f] %.1f,%.1f %d%d",
                  d.filename.c_str(), d.aspect, d.left, d.bottom, d.right, d.top, d.horizontalShift,
                  d.verticalShift, d.flipX, d.flipY);
    return text;
}

// Goes through the container's factory as the product code does, then unwraps the returned object
// to the load behind it. The tests compare these shared pointers to tell a shared load from a new
// one.
std::shared_ptr<IconServiceLoad> Request(DI::Container* c, const char* path) {
    return LoadOf<IconServiceOperation>(c->Resolve<IconServiceAssetFactory>()->Invoke(S(path)));
}

// The returned pointer owns nothing, so the caller keeps the load alive for as long as it uses the
// service.
IIconService* ServiceOf(const std::shared_ptr<IconServiceLoad>& load) {
    return IconsService::AsIconService(load->result());
}

// Gives the exception as "type name: message", or an empty string when the operation holds none.
// An operation that is still pending holds none either, so an empty result alone does not prove
// success; a test must finish the load first.
std::string ErrorOf(const std::shared_ptr<AOps::IOperation>& op) {
    AOps::Error e = op->exception();
    return e ? std::string(e->GetClass()->FullName()) + ": " + ferrox::ExceptionMessage(e.Get())
             : "";
}

using RegistryTest = IconsTest;

// Registry crops are hundredths of the picture measured from its top left, while descriptions hold
// fractions measured from the bottom. For top 20 and height 40 the upper edge becomes 1 - 0.20 =
// 0.80 and the lower one 1 - 0.60 = 0.40.
TEST_F(RegistryTest, ItemsBecomeDescriptionsFirstMatchWinning) {
    Serve("Characters/crops", kCrops);
    auto load = Request(container.Get(), "Characters/crops");
    // Serve only puts the object in the store. The load stays pending until its name arrives, so
    // this call has to come before anything reads the result.
    store->Arrive("Characters/crops");
    ASSERT_EQ(ErrorOf(load), "");
    IIconService* service = ServiceOf(load);
    // An assertion that ends the test, since every check below goes through this pointer.
    ASSERT_NE(service, nullptr);
    struct Case {
        const char* id;
        const char* type;
        std::string expected;
    };
    const Case cases[] = {
        // 10, 20, 30, 40 in registry units: left 0.1, right 0.4, top 0.8, bottom 0.4.
        {"a", "portrait", "a 1.50 [0.10 0.40 0.40 0.80] 0.0,0.0 00"},
        {"a", "round", "pics/a_round 2.00 [0.00 0.00 1.00 1.00] 0.0,0.0 00"},
        {"b", "portrait", "b 1.50 [0.00 0.00 1.00 1.00] 3.0,-2.0 11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(service->GetIcon(S(c.id).Get(), S(c.type).Get())), c.expected)
            << c.id << " " << c.type;
    const IconDescription round = service->GetIcon(S("a").Get(), S("round").Get());
    EXPECT_FLOAT_EQ(round.GetCroppedAspect(), round.aspect); // the whole picture
    // The cropped aspect is the picture's aspect times crop width over crop height: 1.5 * 0.3 /
    // 0.4 = 1.125.
    EXPECT_FLOAT_EQ(service->GetIcon(S("a").Get(), S("portrait").Get()).GetCroppedAspect(),
                    1.5f * 0.3f / 0.4f);
    // Types are matched with case, so "Portrait" does not find "portrait". A miss raises an error
    // and does not fall back to some default icon.
    EXPECT_EQ(Raised([&] { service->GetIcon(S("a").Get(), S("Portrait").Get()); }),
              "System.Collections.Generic.KeyNotFoundException: Icon 'a' of type 'Portrait' was "
              "not found");
}

TEST_F(RegistryTest, FixedServicesAndInitialValues) {
    // An uncroppedAspect of zero counts as not given. As this registry has no defaultAspect
    // either, the aspect ends up as 1. A negative one is refused, as the bad registries below
    // show.
    Serve("r", R"({"images":[{"id":"x","type":"t","uncroppedAspect":0}]})");
    auto load = Request(container.Get(), "r");
    store->Arrive("r");
    ASSERT_EQ(ErrorOf(load), "");
    EXPECT_EQ(Describe(ServiceOf(load)->GetIcon(S("x").Get(), S("t").Get())),
              "x 1.00 [0.00 0.00 1.00 1.00] 0.0,0.0 00");
    // This service needs no registry: it puts "Gear/" before the id and gives the same whole
    // picture whatever the type.
    IconsService::GearIconService gears;
    EXPECT_EQ(Describe(gears.GetIcon(S("knife").Get(), S("any").Get())),
              "Gear/knife 1.00 [0.00 0.00 1.00 1.00] 0.0,0.0 00");
    // Here the id is already the full name of the texture, slashes included, and the type may be
    // null.
    TexturesIconService textures;
    EXPECT_EQ(Describe(textures.GetIcon(S("Loading/bg").Get(), nullptr)),
              "Loading/bg 1.00 [0.00 0.00 1.00 1.00] 0.0,0.0 00");
    ferrox::ObjectRef named = container->Resolve<IIconService>(S("Textures"));
    EXPECT_NE(dynamic_cast<TexturesIconService*>(named.Get()), nullptr);
}

// A registry is checked as a whole when it loads: one bad item fails the load, so no half-usable
// service is handed out. The failed load must also leave the shared set, or later requests would
// get the same error back.
TEST_F(RegistryTest, BadRegistriesAreRefusedAndNotKept) {
    struct Case {
        const char* json;
        const char* message; // part of the error
    };
    // The path rules cover ids as well as file names, because an id stands in for a missing
    // filename. In the "a\\..\\b" case the doubled backslashes are JSON escapes, so the id that
    // gets checked is a\..\b.
    const Case cases[] = {
        {R"({"images":[{"id":"a","type":"t","width":0}]})", "must crop a positive width"},
        {R"({"images":[{"id":"a","type":"t","height":-5}]})", "must crop a positive width"},
        {R"({"images":[{"id":"a","type":"t","uncroppedAspect":-1}]})", "negative aspect"},
        {R"({"defaultAspect":0,"images":[]})", "defaultAspect must be positive"},
        {R"({"defaultAspect":-2,"images":[]})", "defaultAspect must be positive"},
        {R"({"defaultVerticalScale":0,"images":[]})", "default scales must be positive"},
        {R"({"images":[{"id":"a","type":"t","filename":"../secret"}]})", "outside its folder"},
        {R"({"images":[{"id":"a","type":"t","filename":"/etc/passwd"}]})", "outside its folder"},
        {R"({"images":[{"id":"a","type":"t","filename":"x/./y"}]})", "outside its folder"},
        {R"({"images":[{"id":"a","type":"t","filename":"x//y"}]})", "outside its folder"},
        {R"({"images":[{"id":"a\\..\\b","type":"t"}]})", "outside its folder"},
        {R"({"images":[{"id":"c:x","type":"t"}]})", "outside its folder"},
        {R"({"images":[{"type":"t"}]})", "needs an id and a type"},
        {R"({"images":[{"id":"a"}]})", "needs an id and a type"},
        {R"({"images":[null]})", "is null"},
        {R"({"defaultAspect":1})", "lists no images"},
        {R"([1, 2])", ""},
        {R"({"images":)", ""},
    };
    for (const Case& c : cases) {
        // All cases use the name "bad", so the shared loads, the stored objects and the arrivals
        // of the previous case are cleared first. Otherwise a case could be answered from the one
        // before it.
        IconServiceAsset::ResetForTests();
        store->objects.clear();
        store->arrived.clear();
        Serve("bad", c.json);
        auto load = Request(container.Get(), "bad");
        store->Arrive("bad");
        // Checked before the error is read, because a load that was still pending would also
        // report no error.
        ASSERT_TRUE(load->isFinished()) << c.json;
        const std::string error = ErrorOf(load);
        EXPECT_NE(error, "") << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave " << error;
        EXPECT_EQ(IconServiceAsset::SharedCount(), 0u) << c.json;
    }
}

// These registries are read from the engine's built-in resources while the service is being
// resolved, with no download. The test therefore installs a resource manager of its own and takes
// it away again at the end.
TEST_F(RegistryTest, ShippedRegistriesComeFromTheBuiltInResourcesAndTheirFolder) {
    auto* resources =
        static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    SetManagerInContext(kResourceManager, resources);
    // The manager's entry below records only the instance id of this asset, so this reference has
    // to stay in scope while the registry is read.
    auto text = NewTextAsset(kCrops);
    resources->m_Container.emplace(
        "characters/registry",
        ObjectReference{
            static_cast<::Object*>(GetScriptingObjectCachedPtr(text.Get()))->GetInstanceID()});
    IconsService::IconServiceRegistration().Register(container.Get());
    ferrox::ObjectRef characters = container->Resolve<IIconService>(S("Characters"));
    // Both resolves must give the same object, so the registry is not parsed again for each user.
    EXPECT_EQ(characters, container->Resolve<IIconService>(S("Characters"))); // shared
    // File names in a shipped registry are relative to its folder: "pics/a_round" comes out as
    // "Characters/pics/a_round". The downloaded registries above get no such prefix.
    EXPECT_EQ(
        Describe(IconsService::AsIconService(characters)->GetIcon(S("a").Get(), S("round").Get())),
        "Characters/pics/a_round 2.00 [0.00 0.00 1.00 1.00] 0.0,0.0 00");
    // Only the characters' registry was put into the resources, so resolving the locations'
    // service fails right there, with an error that names the missing resource.
    EXPECT_EQ(Raised([&] {
                  container->Resolve<IIconService>(S("Locations"));
              }).find("Icon registry resource 'Locations/LocationRegistry' is missing") !=
                  std::string::npos,
              true);
    ferrox::ObjectRef gears = container->Resolve<IIconService>(S("Gears"));
    EXPECT_NE(dynamic_cast<IconsService::GearIconService*>(gears.Get()), nullptr);
    // The context lets go of the manager before it is destroyed, so the global slot never points
    // at a dead object.
    SetManagerInContext(kResourceManager, nullptr);
    DestroySingleObject(resources);
}

using SharingTest = IconsTest;

// A second request made while the first is pending gets the same operation, not a copy. The store
// therefore sees one request, and one arrival finishes the load for both callers.
TEST_F(SharingTest, TwoRequestsShareOneDownload) {
    Serve("Characters/crops", kCrops);
    auto first = Request(container.Get(), "Characters/crops");
    auto second = Request(container.Get(), "Characters/crops");
    EXPECT_EQ(first, second);
    EXPECT_EQ(store->requests["Characters/crops"], 1);
    EXPECT_FALSE(first->isFinished());
    ASSERT_NE(first->progress(), nullptr);
    // 0.25 is the value a StoreDownload starts with, so seeing it here shows that the load passes
    // on the progress of the download beneath it.
    EXPECT_FLOAT_EQ(first->progress()->fraction(), 0.25f); // the download's
    store->Arrive("Characters/crops");
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(ErrorOf(first), "");
    // A load that succeeded stays shared: a later request gets the finished operation at once, and
    // the request count stays at 1.
    EXPECT_EQ(Request(container.Get(), "Characters/crops"), first); // kept once it succeeded
    EXPECT_EQ(store->requests["Characters/crops"], 1);
    EXPECT_TRUE(store->allImmediate);
}

// Only failure removes a load from the shared set. Callers that already hold it keep the failed
// operation with its error, while the next request starts a new operation and a new download.
TEST_F(SharingTest, AFailedFetchIsForgottenAndTheNextRequestDownloadsAgain) {
    auto failed = Request(container.Get(), "Missions/crops");
    auto sharer = Request(container.Get(), "Missions/crops");
    store->Arrive("Missions/crops"); // the store lacks it: the fetch fails
    EXPECT_EQ(
        ErrorOf(failed),
        "System.InvalidOperationException: Asset 'Missions/crops' is not in the loaded content");
    EXPECT_EQ(ErrorOf(sharer), ErrorOf(failed));
    EXPECT_EQ(IconServiceAsset::SharedCount(), 0u);

    // The object is added only now, so the same name that failed above can succeed on the second
    // download.
    Serve("Missions/crops", kCrops);
    auto retried = Request(container.Get(), "Missions/crops");
    EXPECT_NE(retried, failed);
    EXPECT_EQ(store->requests["Missions/crops"], 2);
    store->Arrive("Missions/crops");
    EXPECT_EQ(ErrorOf(retried), "");
    EXPECT_NE(ServiceOf(retried), nullptr);
    EXPECT_EQ(ErrorOf(failed), ErrorOf(sharer)); // the old operation stays failed
}

// Loads through the container's binding factories.
class BindingTest : public IconsTest {
protected:
    // The base SetUp runs first, since the store and container used below come from it. The
    // registry is served here but has not arrived, so each test decides when it loads.
    void SetUp() override {
        IconsTest::SetUp();
        // The four ids play different parts: "portrait" and "other" have pictures in the store,
        // "agent7" is covered by an atlas in its own test, and "lost" is listed here but has no
        // picture until a test adds one.
        Serve("Characters/crops", R"({"images":[
          {"id":"portrait","type":"face","left":10,"top":20,"width":30,"height":40},
          {"id":"other","type":"face"},
          {"id":"agent7","type":"face","left":0,"top":0,"width":100,"height":50},
          {"id":"lost","type":"face"}]})");
        portrait = NewTexture(64, 32);
        other = NewTexture(8, 8);
        store->objects["portrait"] = portrait;
        store->objects["other"] = other;
        dummy = container->Resolve<Icon>(S("Dummy"))->texture;
    }
    // Makes a binding of the "face" type through the factory registered under the name. The caller
    // keeps the returned object and disposes it when done, which detaches it from the id and the
    // widget.
    ferrox::ObjectRef Bind(const ferrox::Ref<ValueHolder<ferrox::StringRef>>& id,
                           const ferrox::Ref<UITexture>& target, const char* name = "Characters") {
        return container->Resolve<IconBindingFactory>(S(name))->Invoke(id, target, S("face"));
    }
    // The indicator shown over the widget, or null.
    static ferrox::Ref<OndraEngine::Transform> IndicatorOf(const ferrox::Ref<UITexture>& target) {
        // Takes the first living child as the indicator, so it suits only widgets that have no
        // other children. A hidden indicator may still be listed as a child until the next frame,
        // which is why tests call Frame() before they expect null.
        auto t = target->get_transform();
        for (std::int32_t i = 0; i < t->get_childCount(); ++i)
            if (OndraEngine::IsAlive(t->GetChild(i)))
                return t->GetChild(i);
        return nullptr;
    }
    // Prints x, y, width and height, unlike Describe, which prints the four edges. A crop with
    // edges 0.10, 0.40, 0.40, 0.80 reads here as "0.10 0.40 0.30 0.40".
    static std::string Uv(const ferrox::Ref<UITexture>& t) {
        const OndraEngine::Rect r = t->get_uvRect();
        char text[80];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", r.x(), r.y(), r.width(),
                      r.height());
        return text;
    }
    ferrox::Ref<OndraEngine::Texture2D> portrait;
    ferrox::Ref<OndraEngine::Texture2D> other;
    ferrox::Ref<OndraEngine::Texture> dummy;
};

TEST_F(BindingTest, APendingIconShowsTheFallbackAndTheIndicatorUntilItArrives) {
    auto target = NewTextureWidget(200, 100);
    // The indicator must be drawn above the widget it covers, so a depth of 3 here makes the check
    // below expect 4.
    target->set_depth(3);
    auto id = ValueHolder<ferrox::StringRef>::New(S("heroes/portrait"));
    ferrox::ObjectRef binding = Bind(id, target);
    // The fallback is set during Invoke itself, so the widget never stays blank while the registry
    // and the picture are on their way.
    EXPECT_EQ(target->get_mainTexture(), dummy);
    auto indicator = IndicatorOf(target);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->get_gameObject()->GetComponent<UIWidget>()->get_depth(), 4);
    EXPECT_TRUE(indicator->get_gameObject()->get_activeSelf());

    // The load has two stages: the picture can be requested only once the registry has given its
    // file name. This arrival therefore starts the second download but leaves the fallback in
    // place.
    store->Arrive("Characters/crops");
    EXPECT_EQ(store->requests["portrait"], 1); // looked up by the part after the last "/"
    EXPECT_EQ(target->get_mainTexture(), dummy);
    store->Arrive("portrait");
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(portrait));
    EXPECT_EQ(Uv(target), "0.10 0.40 0.30 0.40");
    Frame();
    EXPECT_EQ(IndicatorOf(target), nullptr);
    EXPECT_TRUE(store->allImmediate);
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

// The agent icon binding and its second registration, which the item tiles of the mystery box
// and bundle dialogs resolve by name: each shows the characters' crop of the id it is given.
TEST_F(BindingTest, BothAgentIconBindingsShowTheCharactersCrop) {
    // The cast gives both list elements the type const char*; with a bare nullptr the element type
    // could not be deduced. Null stands for the unnamed registration.
    for (const char* name : {static_cast<const char*>(nullptr), "MysteryBoxCommonItems"}) {
        auto target = NewTextureWidget(200, 100);
        auto id = ValueHolder<ferrox::StringRef>::New(S("items/portrait"));
        ferrox::ObjectRef factory =
            container->TryResolve<AgentIconBindingFactory>(name ? S(name) : ferrox::StringRef());
        auto* agentIcons = dynamic_cast<AgentIconBindingFactory*>(factory.Get());
        // Streaming a null char pointer is undefined, so the failure messages use this text
        // instead of the name.
        const std::string label = name ? name : "(unnamed)";
        ASSERT_NE(agentIcons, nullptr) << label;
        ferrox::ObjectRef binding = agentIcons->Invoke(id, target, S("face"));
        store->Arrive("Characters/crops");
        store->Arrive("portrait");
        EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(portrait)) << label;
        dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
    }
}

TEST_F(BindingTest, AnIdChangedWhilePendingIgnoresTheFirstLoad) {
    auto target = NewTextureWidget(100, 100);
    auto id = ValueHolder<ferrox::StringRef>::New(S("portrait"));
    ferrox::ObjectRef binding = Bind(id, target);
    store->Arrive("Characters/crops");
    // The picture for "portrait" has been requested but has not arrived. The binding drops that
    // load and waits for "other", so the late arrival below must change neither the texture nor
    // the indicator.
    id->set_value(S("other"));
    store->Arrive("portrait");
    EXPECT_EQ(target->get_mainTexture(), dummy); // the first load no longer reaches the widget
    EXPECT_NE(IndicatorOf(target), nullptr);
    store->Arrive("other");
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    Frame();
    EXPECT_EQ(IndicatorOf(target), nullptr);

    // An empty id leaves the widget as it is; a loaded one shows at once, without fallback.
    id->set_value(S(""));
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    // This picture arrived earlier, while its load was abandoned, so the new load finishes within
    // set_value. With nothing to wait for, neither the fallback nor the indicator appears.
    id->set_value(S("portrait"));
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(portrait));
    EXPECT_EQ(IndicatorOf(target), nullptr);
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

// The id "nobody" is missing from the registry, so the load fails as soon as the registry arrives.
// The error goes to the log and does not reach the caller, and the widget keeps both the fallback
// and the indicator.
TEST_F(BindingTest, AFailedLoadIsLoggedAndKeepsTheFallback) {
    auto target = NewTextureWidget(100, 100);
    auto id = ValueHolder<ferrox::StringRef>::New(S("nobody"));
    ferrox::ObjectRef binding = Bind(id, target);
    store->Arrive("Characters/crops");
    EXPECT_NE(Logged().find("Icon 'nobody' of type 'face' was not found"), std::string::npos)
        << Logged();
    EXPECT_EQ(target->get_mainTexture(), dummy);
    EXPECT_NE(IndicatorOf(target), nullptr);
    // Disposing hides the indicator; a later arrival does not touch the widget.
    id->set_value(S("lost"));
    // "lost" is in the registry, so this load has passed the lookup and is waiting for its picture
    // when the binding is disposed. Its object is added afterwards, so the arrival brings a usable
    // picture that must still not reach the widget.
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
    Frame();
    EXPECT_EQ(IndicatorOf(target), nullptr);
    store->objects["lost"] = other;
    store->Arrive("lost");
    EXPECT_EQ(target->get_mainTexture(), dummy);
}

TEST_F(BindingTest, AnIconLoadThatCannotStartFailsLikeAnyOther) {
    // The missions' registry is not served, and the store refuses to start its text load.
    store->refuse = "Missions/crops";
    auto target = NewTextureWidget(100, 100);
    auto id = ValueHolder<ferrox::StringRef>::New(S("m1"));
    ferrox::ObjectRef binding =
        container->Resolve<MissionsIconBindingFactory>()->Invoke(id, target, S("face"));
    EXPECT_NE(Logged().find("undeclared 'Missions/crops'"), std::string::npos) << Logged();
    EXPECT_EQ(target->get_mainTexture(), nullptr); // finished at once: no fallback shown
    EXPECT_EQ(IconServiceAsset::SharedCount(), 0u);
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

TEST_F(BindingTest, AtlasIconsMapTheirRectangleIntoTheAtlasTexture) {
    auto atlasTexture = NewTexture(256, 256);
    // The sprite spans 64/256 = 0.25 to 0.50 across and, as y counts down from the top, 0.5 to 1.0
    // upward. The registry's crop for "agent7" is the upper half of that, so v starts at 0.5 + 0.5
    // * 0.5 = 0.75 and is 0.25 high.
    auto atlas = NewAtlasPrefab(atlasTexture, {{"agent7", 64, 0, 64, 128}});
    objects.push_back(atlas);
    store->objects["agents_atlas"] = atlas;
    auto target = NewTextureWidget(100, 100);
    auto id = ValueHolder<ferrox::StringRef>::New(S("agent7"));
    ferrox::ObjectRef binding = Bind(id, target);
    store->Arrive("Characters/crops");
    // For this id the atlas is requested in place of a picture of its own, so nothing is asked for
    // under "agent7".
    EXPECT_EQ(store->requests["agents_atlas"], 1);
    EXPECT_EQ(store->requests.count("agent7"), 0u);
    store->Arrive("agents_atlas");
    EXPECT_EQ(Logged(), "");
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(atlasTexture));
    // Sprite 64..128 across, its top 128 pixels of 256 from the top; the upper half of it.
    EXPECT_EQ(Uv(target), "0.25 0.75 0.25 0.25");

    // A sprite without width has no area to map a crop into, so it must raise an error and not
    // yield an empty rectangle.
    const IconDescription full = IconDescription::Full();
    auto sprite = ferrox::New<UISpriteData>();
    sprite->width = 0;
    sprite->height = 10;
    EXPECT_NE(Raised([&] { IconAsset::MapIntoAtlas(full, *sprite, 256, 256); }), "");
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

// These setters keep the widget's width and set its height to the width divided by the cropped
// aspect, so the crop is not stretched.
TEST_F(BindingTest, HumanSettersTakeTheHeightFromTheCroppedAspect) {
    auto human = container->Resolve<SetIconToTexture>(S("HumanSetTexture"));
    auto shifting = container->Resolve<SetIconToTexture>(S("HumanSetTextureWithShift"));
    struct Case {
        float aspect, left, bottom, right, top;
        bool shift;
        std::int32_t height; // -1: refused, the widget unchanged
    };
    // Worked on a width of 200: 200 / 0.5 = 400, 200 / 2 = 100, and 200 / 3 = 66.67, cut to 66. In
    // the refused rows a crop without height or width would lead to a division by zero, and 200 /
    // 1e-30 is far beyond a 32-bit height.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.5f, 1.0f, false, 400}, // cropped aspect 0.5 on 200 across
        {2.0f, 0.0f, 0.0f, 1.0f, 1.0f, true, 100},
        {3.0f, 0.0f, 0.0f, 1.0f, 1.0f, false, 66}, // truncated toward zero
        {1.0f, 0.0f, 0.5f, 1.0f, 0.5f, false, -1}, // a zero-high crop
        {1.0f, 0.3f, 0.0f, 0.3f, 1.0f, false, -1}, // a zero-wide crop
        {-1.0f, 0.0f, 0.0f, 1.0f, 1.0f, false, -1},
        {1e-30f, 0.0f, 0.0f, 1.0f, 1.0f, false, -1}, // far too tall
    };
    for (const Case& c : cases) {
        // The starting height of 7 matches none of the expected heights, so both a change and a
        // refusal that leaves the widget alone can be seen.
        auto target = NewTextureWidget(200, 7);
        IconDescription d;
        d.aspect = c.aspect;
        d.left = c.left;
        d.bottom = c.bottom;
        d.right = c.right;
        d.top = c.top;
        // Every case carries a shift, so the plain setter is also shown to ignore it and leave the
        // widget at the origin.
        d.horizontalShift = 5;
        d.verticalShift = 6;
        auto icon = Icon::New(portrait, d);
        const std::string raised =
            Raised([&] { (c.shift ? shifting : human)->Invoke(target, icon); });
        // The icon is checked before the widget is touched: after a refusal neither the height nor
        // the texture has changed.
        if (c.height < 0) {
            EXPECT_NE(raised.find("System.ArgumentException"), std::string::npos) << c.aspect;
            EXPECT_EQ(target->get_height(), 7);
            EXPECT_EQ(target->get_mainTexture(), nullptr);
            continue;
        }
        EXPECT_EQ(raised, "");
        EXPECT_EQ(target->get_height(), c.height) << c.aspect;
        EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(portrait));
        const OndraEngine::Vector3 p = target->get_transform()->get_localPosition();
        EXPECT_EQ(p.x, c.shift ? 5.0f : 0.0f);
        EXPECT_EQ(p.y, c.shift ? 6.0f : 0.0f);
    }
    // Indexed by i, where bit 1 means horizontal and bit 0 vertical: 0 is Nothing, 1 Vertically, 2
    // Horizontally and 3 Both.
    const UIBasicSpriteFlip flips[] = {UIBasicSpriteFlip::Nothing, UIBasicSpriteFlip::Vertically,
                                       UIBasicSpriteFlip::Horizontally, UIBasicSpriteFlip::Both};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AssetRegistrations::GetFlip(i & 2, i & 1), flips[i]);
}

// The scale is the smaller of parent width and height over the indicator's 100, but at most 1. A
// 50 x 80 parent gives min(0.5, 0.8) = 0.5, and a 200 x 150 one gives 1.5, held at 1.
TEST_F(BindingTest, TheIndicatorSitsAtTheCentreAndOnlyShrinks) {
    // The indicator prefab is a 100 x 100 widget.
    struct Case {
        int parentWidth, parentHeight;
        float scale;
    };
    for (const Case& c : {Case{50, 80, 0.5f}, Case{200, 150, 1.0f}}) {
        auto prefab = OndraEngine::GameObject::New(S("Spinner").Get());
        objects.push_back(prefab);
        prefab->AddComponent<UIWidget>();
        auto indicator = ProgressIndicator::New(prefab);
        auto parent = NewTextureWidget(c.parentWidth, c.parentHeight);
        // With the pivot in a corner the parent's centre is not its local origin, so the indicator
        // has to be moved by half the size: to 25, 40 in the first case and 100, 75 in the second.
        parent->set_pivot(UIWidgetPivot::BottomLeft);
        indicator->ShowProgress(parent);
        indicator->ShowProgress(parent); // one at a time
        ASSERT_EQ(parent->get_transform()->get_childCount(), 1);
        auto shown = parent->get_transform()->GetChild(0);
        EXPECT_FLOAT_EQ(shown->get_localScale().x, c.scale) << c.parentWidth;
        EXPECT_FLOAT_EQ(shown->get_localScale().y, c.scale) << c.parentWidth;
        EXPECT_FLOAT_EQ(shown->get_localPosition().x, c.parentWidth / 2.0f);
        EXPECT_FLOAT_EQ(shown->get_localPosition().y, c.parentHeight / 2.0f);
        indicator->HideProgress();
        Frame();
        EXPECT_EQ(IndicatorOf(parent), nullptr);
    }
}

// Three ids meet four widgets. A widget with an empty id, or with no id at all, is left untouched,
// and one id that fails does not keep the others from loading.
TEST_F(BindingTest, ArrayBindingsSetEveryWidgetWithAnId) {
    auto ids = System::Collections::Generic::List<ferrox::StringRef>::New();
    ids->Add(S("a/portrait"));
    ids->Add(S(""));
    ids->Add(S("other"));
    auto value = ValueHolder<IconIds>::New(ids);
    auto targets = ferrox::ArrayRef<ferrox::Ref<UITexture>>::New(4);
    for (int i = 0; i < 4; ++i)
        targets[i] = NewTextureWidget(10, 10);
    // The store does hold an object of this name, so the error below comes from the registry
    // lookup and not from a missing picture.
    store->objects["a/portrait"] = portrait;
    ferrox::ObjectRef binding = container->Resolve<IconArrayBindingFactory>(S("Characters"))
                                    ->Invoke(value, targets, S("face"));
    store->Arrive("Characters/crops");
    // Ids are used whole here: "a/portrait" is not in the registry.
    EXPECT_NE(Logged().find("Icon 'a/portrait' of type 'face' was not found"), std::string::npos);
    store->Arrive("other");
    EXPECT_EQ(targets[1]->get_mainTexture(), nullptr);
    EXPECT_EQ(targets[2]->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    EXPECT_EQ(targets[3]->get_mainTexture(), nullptr);
    // One indicator for the whole array.
    int shown = 0;
    for (int i = 0; i < 4; ++i)
        shown += IndicatorOf(targets[i]) != nullptr;
    EXPECT_LE(shown, 1);
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
    value->set_value(nullptr);
    // A null list is refused at once by Invoke. Comparing rfind at position 0 with 0 checks that
    // the error text begins with this type name.
    EXPECT_EQ(Raised([&] {
                  container->Resolve<IconArrayBindingFactory>(S("Characters"))
                      ->Invoke(value, targets, S("face"));
              }).rfind("System.NullReferenceException", 0),
              0u);
}

// A widget listed twice in an array has one setter: its later id is the one it ends showing,
// whichever of the two pictures arrives last.
TEST_F(BindingTest, AWidgetListedTwiceInAnArrayShowsItsLaterId) {
    auto ids = System::Collections::Generic::List<ferrox::StringRef>::New();
    ids->Add(S("portrait"));
    ids->Add(S("other"));
    auto value = ValueHolder<IconIds>::New(ids);
    auto shared = NewTextureWidget(10, 10);
    auto targets = ferrox::ArrayRef<ferrox::Ref<UITexture>>::New(2);
    targets[0] = shared;
    targets[1] = shared;
    ferrox::ObjectRef binding = container->Resolve<IconArrayBindingFactory>(S("Characters"))
                                    ->Invoke(value, targets, S("face"));
    store->Arrive("Characters/crops");
    // The later id's picture comes first on purpose: in this order a first load that was still
    // attached would overwrite it when "portrait" arrives.
    store->Arrive("other");
    EXPECT_EQ(shared->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    store->Arrive("portrait"); // abandoned by the later id
    EXPECT_EQ(shared->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

// Each binding factory loads through its own registry, and all but the texture binding look an
// id up by the part after its last "/".
TEST_F(BindingTest, EachBindingFactoryLoadsThroughItsRegistryByTheIdsFileName) {
    using Bind3 = std::function<ferrox::ObjectRef(ferrox::ObjectRef, ferrox::Ref<UITexture>)>;
    const auto named = [this](const char* name) -> Bind3 {
        return [this, name](ferrox::ObjectRef id, ferrox::Ref<UITexture> t) {
            return container->Resolve<IconBindingFactory>(S(name))->Invoke(id, t, S("face"));
        };
    };
    // The argument is a null pointer that is never followed; its type alone tells the lambda which
    // factory to resolve. Both helpers return the same function type, so factories of different
    // classes fit in one table.
    const auto of = [this](auto* typeTag) -> Bind3 {
        using F = std::remove_pointer_t<decltype(typeTag)>;
        return [this](ferrox::ObjectRef id, ferrox::Ref<UITexture> t) {
            return container->Resolve<F>()->Invoke(id, t, S("face"));
        };
    };
    // Each registry names a picture of its own for "portrait" (the characters' crop: "portrait").
    struct Case {
        const char* label;
        Bind3 bind;
        const char* picture;
    };
    const Case cases[] = {
        {"Factions", named("Factions"), "factions_pic"},
        {"Characters", named("Characters"), "portrait"},
        {"Gears", named("Gears"), "gears_pic"},
        {"HumanCharacter", named("HumanCharacter"), "portrait"},
        {"AgentIconBindingFactory", of(static_cast<AgentIconBindingFactory*>(nullptr)), "portrait"},
        {"CharactersIconBindingWithShiftingFactory",
         of(static_cast<CharactersIconBindingWithShiftingFactory*>(nullptr)), "portrait"},
        {"AgentBackgroundBindingFactory", of(static_cast<AgentBackgroundBindingFactory*>(nullptr)),
         "backgrounds_pic"},
        {"MissionsIconBindingFactory", of(static_cast<MissionsIconBindingFactory*>(nullptr)),
         "missions_pic"},
    };
    // All the registries describe the same id and type but name different pictures, so the texture
    // that ends up on the widget tells which registry the factory used.
    const std::pair<const char*, const char*> registries[] = {
        {"Factions/crops", "factions_pic"},
        {"Gears", "gears_pic"},
        {"Characters/crops_backgrounds", "backgrounds_pic"},
        {"Missions/crops", "missions_pic"}};
    for (const auto& [registry, picture] : registries) {
        Serve(registry, std::string(R"({"images":[{"id":"portrait","type":"face","filename":")") +
                            picture + R"("}]})");
        store->objects[picture] = NewTexture(4, 4);
    }
    for (const Case& c : cases) {
        auto target = NewTextureWidget(100, 100);
        auto id = ValueHolder<ferrox::StringRef>::New(S("group/portrait"));
        ferrox::ObjectRef binding = c.bind(id, target);
        // Every registry arrives for every case, so the table need not say which one a factory
        // waits for. The picture comes last, because it is requested only after its registry has
        // been read.
        for (const auto& registry : registries)
            store->Arrive(registry.first);
        store->Arrive("Characters/crops");
        store->Arrive(c.picture);
        // An empty log shows that no load failed on the way, which the texture check alone would
        // not explain.
        EXPECT_EQ(Logged(), "") << c.label;
        EXPECT_EQ(static_cast<OndraEngine::Object*>(target->get_mainTexture().Get()),
                  store->objects[c.picture].Get())
            << c.label;
        dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
    }
}

TEST_F(BindingTest, TheTextureBindingLoadsTheNamedTextureWhole) {
    auto target = NewTextureWidget(10, 10);
    // Starts from a partial rectangle, so the check below proves that the binding resets it to the
    // whole texture.
    target->set_uvRect(OndraEngine::Rect(0.5f, 0.5f, 0.1f, 0.1f));
    store->objects["Loading/bg"] = other;
    auto id = ValueHolder<ferrox::StringRef>::New(S("Loading/bg"));
    // This binding uses the id whole, slash included, and ignores the third argument. It reads no
    // registry, so the characters' crops are never requested.
    ferrox::ObjectRef binding =
        container->Resolve<TextureBindingFactory>()->Invoke(id, target, S("ignored/prefix/"));
    store->Arrive("Loading/bg");
    EXPECT_EQ(target->get_mainTexture(), ferrox::Ref<OndraEngine::Texture>(other));
    EXPECT_EQ(Uv(target), "0.00 0.00 1.00 1.00");
    EXPECT_EQ(store->requests.count("Characters/crops"), 0u);
    dynamic_cast<System::IDisposable*>(binding.Get())->Dispose();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests
