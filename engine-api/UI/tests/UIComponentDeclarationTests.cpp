// The class-level declarations of the UI components: an input module added to an object without
// an event system brings one, a graphic raycaster brings its canvas, and neither adds a second
// one where it is already present; every component names its place in the component menu.
#include "UIDrawingTest.h"

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScript.h"

#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/EventTrigger.h"
#include "engine-api/UI/InputModules.h"
#include "engine-api/UI/RawImage.h"
#include "engine-api/UI/Raycasters.h"

#include <functional>
#include <string>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
namespace ES = OndraEngine::EventSystems;

// Tests what the component classes declare, not how they behave: one test adds components to
// objects and counts what came with them, the other reads the menu attribute straight from each
// class record. Both run a table of cases under a trace, so a failure names its row. Objects made
// through Fresh join the list the drawing fixture destroys at the end. The first test empties that
// list itself, so that its objects are gone before the script asset it created is destroyed.
class UIComponentDeclarationTest : public UIDrawingTest {
protected:
    Ref<GameObject> Fresh(const char* name) {
        Ref<GameObject> go = GameObject::New(S(name).Get());
        made.push_back(go);
        return go;
    }
    // Lists the components by their base class and counts those that As<T> accepts, so a duplicate
    // shows up as 2 where a plain lookup would only say that one is there.
    template <class T> static std::int32_t CountOf(GameObject* go) {
        auto list = OndraEngine::UI::ComponentList::New();
        go->GetComponents<OndraEngine::Component>(list.Get());
        std::int32_t count = 0;
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (OndraEngine::As<T>(list->get_Item(i).Get()))
                ++count;
        return count;
    }
};

TEST_F(UIComponentDeclarationTest, AddingAComponentBringsTheOneItNeeds) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
        std::function<std::int32_t(GameObject*)> needed;
    };
    const Case cases[] = {
        {"standalone module", [](GameObject* go) { go->AddComponent<ES::StandaloneInputModule>(); },
         &CountOf<ES::EventSystem>},
        {"touch module", [](GameObject* go) { go->AddComponent<ES::TouchInputModule>(); },
         &CountOf<ES::EventSystem>},
        {"graphic raycaster",
         [](GameObject* go) { go->AddComponent<OndraEngine::UI::GraphicRaycaster>(); },
         &CountOf<OndraEngine::Canvas>},
    };
    // A required script component needs its script asset (in a game, from data; here made for
    // the class), as the engine skips a requirement without one.
    FerroxScript* systemScript = CreateFerroxScript(ferrox::ClassOf<ES::EventSystem>());
    // Fatal, because without the asset the requirement is skipped and the two input module cases
    // would fail for that reason alone.
    ASSERT_NE(systemScript, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case: an event system brought by the standalone module would
        // otherwise satisfy the touch module's count as well.
        Ref<GameObject> bare = Fresh("bare");
        c.add(bare.Get());
        EXPECT_EQ(c.needed(bare.Get()), 1);
    }
    // Already there: kept, none added beside it.
    Ref<GameObject> events = Fresh("events");
    // Added by hand before two modules that both need it; if each brought its own, the count would
    // be 3.
    events->AddComponent<ES::EventSystem>();
    events->AddComponent<ES::StandaloneInputModule>();
    events->AddComponent<ES::TouchInputModule>();
    EXPECT_EQ(CountOf<ES::EventSystem>(events.Get()), 1);
    // The root object already got its canvas in SetUp, so the raycaster has nothing to add.
    rootObject->AddComponent<OndraEngine::UI::GraphicRaycaster>();
    EXPECT_EQ(CountOf<OndraEngine::Canvas>(rootObject.Get()), 1);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        OndraEngine::Object::DestroyImmediate(it->Get());
    // TearDown walks the same list, so leaving the entries in would destroy these objects a second
    // time.
    made.clear();
    DestroySingleObject(systemScript);
}

TEST_F(UIComponentDeclarationTest, ComponentsNameTheirMenuPath) {
    struct Case {
        const ferrox::Class* cls;
        const char* path;
    };
    const Case cases[] = {
        {ferrox::ClassOf<ES::EventSystem>(), "Event/Event System"},
        {ferrox::ClassOf<ES::StandaloneInputModule>(), "Event/Standalone Input Module"},
        {ferrox::ClassOf<ES::TouchInputModule>(), "Event/Touch Input Module"},
        {ferrox::ClassOf<ES::PhysicsRaycaster>(), "Event/Physics Raycaster"},
        {ferrox::ClassOf<ES::Physics2DRaycaster>(), "Event/Physics 2D Raycaster"},
        {ferrox::ClassOf<OndraEngine::UI::GraphicRaycaster>(), "Event/Graphic Raycaster"},
        {ferrox::ClassOf<ES::EventTrigger>(), "Event/Event Trigger"},
        {ferrox::ClassOf<OndraEngine::UI::RawImage>(), "UI/Raw Image"},
        {ferrox::ClassOf<OndraEngine::UI::Shadow>(), "UI/Effects/Shadow"},
        {ferrox::ClassOf<OndraEngine::UI::Outline>(), "UI/Effects/Outline"},
        {ferrox::ClassOf<OndraEngine::UI::PositionAsUV1>(), "UI/Effects/Position As UV1"},
    };
    const ferrox::Class* menu = ferrox::ClassOf<OndraEngine::AddComponentMenu>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string found;
        std::int32_t count = 0;
        // Attributes are matched by class pointer, and the check for arguments keeps the read of
        // args[0] in range. A second menu attribute would overwrite the path found but also raise
        // the count to 2, so both a missing and a repeated declaration fail.
        for (const ferrox::Attribute& attribute : c.cls->attributes)
            if (attribute.cls == menu && !attribute.args.empty()) {
                found = attribute.args[0].s;
                ++count;
            }
        EXPECT_EQ(count, 1);
        EXPECT_EQ(found, c.path);
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
