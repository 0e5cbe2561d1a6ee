// The scene-object utilities and component lookups over real game objects.
#include "EngineApiTest.h"
#include "UI/Framework/Views/OndraUtils.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::GameObject;
using OndraEngine::Transform;

// These tests call the OndraUtils functions on small trees of real game objects and check which
// object, component or value comes back. Root creates a top-level object and records it in made,
// while Child hangs an object under a given parent without recording it, because it is destroyed
// along with that parent. TearDown destroys the recorded objects that are still alive, so a test
// may destroy some itself. Objects left behind would matter, since several of the lookups search
// the whole scene by name or by type.
class OndraUtilsTest : public EngineApiTest {
protected:
    void TearDown() override {
        for (auto& o : made)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        EngineApiTest::TearDown();
    }
    // A root made in any other way has to be added to made by the test, or it stays in the scene
    // after the test.
    ferrox::Ref<GameObject> Root(const char* name) {
        made.push_back(GameObject::New(S(name).Get()));
        return made.back();
    }
    ferrox::Ref<GameObject> Child(const ferrox::Ref<GameObject>& parent, const char* name) {
        return OndraUtils::CreateEmptyChild(parent.Get(), S(name).Get());
    }
    std::vector<ferrox::Ref<GameObject>> made;
};

TEST_F(OndraUtilsTest, PathsAndNameSearches) {
    auto a = Root("A");
    auto b = Child(a, "B");
    auto c = Child(b, "C");
    auto hidden = Child(b, "Hidden");
    hidden->SetActive(false);
    EXPECT_EQ(Text(OndraUtils::GetPath(c->get_transform().Get())), "/A/B/C");
    EXPECT_EQ(OndraUtils::FindChild(a.Get(), S("A").Get()).Get(), a.Get()); // itself
    EXPECT_EQ(OndraUtils::FindChild(a.Get(), S("C").Get()).Get(), c.Get());
    // FindChild passes over inactive objects unless its third argument is true, while FindObject
    // below finds the hidden one without being asked to.
    EXPECT_FALSE(OndraUtils::FindChild(a.Get(), S("Hidden").Get()));
    EXPECT_EQ(OndraUtils::FindChild(a.Get(), S("Hidden").Get(), true).Get(), hidden.Get());
    EXPECT_EQ(OndraUtils::FindObject(a.Get(), S("Hidden").Get()).Get(), hidden.Get());
    EXPECT_FALSE(OndraUtils::FindObject(nullptr, S("A").Get()));
    EXPECT_FALSE(OndraUtils::FindChild(a.Get(), S("c").Get())); // case counts
    // This search covers the whole scene, so it runs while there is only one object named "C"; a
    // second one is created just below.
    EXPECT_EQ(OndraUtils::FindObjectInSceneLong(S("C").Get()).Get(), c.Get());
    // Never the transform itself, even when its name matches.
    auto again = Child(c, "C");
    EXPECT_EQ(OndraUtils::FindTransformInParents(again->get_transform().Get(), S("C").Get()).Get(),
              c->get_transform().Get());
    // A is at the top, so there is no parent to look at, and its own matching name doesn't count.
    EXPECT_FALSE(OndraUtils::FindTransformInParents(a->get_transform().Get(), S("A").Get()));
    // An existing root of that name is returned as it is, and a new one is made only when none is
    // found, as for "Fresh".
    EXPECT_EQ(OndraUtils::GetOrCreateRootNode(S("A").Get()).Get(), a.Get());
    auto fresh = OndraUtils::GetOrCreateRootNode(S("Fresh").Get());
    made.push_back(fresh);
    EXPECT_EQ(Text(fresh->get_name()), "Fresh");
}

TEST_F(OndraUtilsTest, ChildrenAreResetAndRemovedAtOnce) {
    auto a = Root("A");
    // With the parent at scale 2, a child that kept its world size would get a local scale of 0.5.
    // The expected 1 shows that the local scale is reset instead.
    a->get_transform()->set_localScale({2, 2, 2});
    auto b = Child(a, "B");
    EXPECT_EQ(b->get_transform()->get_localScale().x, 1.0f);
    EXPECT_EQ(b->get_transform()->get_parent().Get(), a->get_transform().Get());
    Child(a, "C");
    // The count is read in the same frame, so the children must be gone when the call returns. The
    // second call shows that an empty parent is accepted.
    OndraUtils::RemoveChildrens(a->get_transform().Get());
    EXPECT_EQ(a->get_transform()->get_childCount(), 0);
    OndraUtils::RemoveChildrens(a->get_transform().Get());
    ferrox::Ref<GameObject> held = Root("Gone");
    // The function clears the caller's reference, and calling it again with the empty one does
    // nothing. The list made still refers to the destroyed object, which is why TearDown checks
    // for life first.
    OndraUtils::DestroyGameObjectSafely(held);
    EXPECT_FALSE(held);
    OndraUtils::DestroyGameObjectSafely(held);
}

TEST_F(OndraUtilsTest, ValuesAndRandomVectors) {
    const auto v = OndraUtils::VectorScale({1, 2, 3}, {4, 5, 6});
    // Scaling is done component by component, so z is 3 * 6 = 18.
    EXPECT_EQ(v.z, 18.0f);
    // The y of the input is dropped and its z takes that place: {1, 2, 3} gives y = 3. VectorCut,
    // tested further down, keeps y = 2.
    EXPECT_EQ(OndraUtils::CutYAxis({1, 2, 3}).y, 3.0f);
    EXPECT_EQ(OndraUtils::RGBA_to_RGB({0.1f, 0.2f, 0.3f, 0.4f}).a, 1.0f);
    // One draw could fall inside the range by chance, so many are taken. Both ends of the range
    // are allowed.
    for (int i = 0; i < 200; ++i) {
        const auto r = OndraUtils::RandomVector3();
        for (float x : {r.x, r.y, r.z}) {
            EXPECT_GE(x, -100.0f);
            EXPECT_LE(x, 100.0f);
        }
    }
}

TEST_F(OndraUtilsTest, PrefabCopiesLayersRaysAndRenderers) {
    // A copy of a prefab is named, placed under its parent and reset, its own children kept.
    auto prefab = Root("Prefab");
    // Scale and position are moved away from their defaults so that a copy that kept them would be
    // noticed.
    prefab->get_transform()->set_localScale({3, 3, 3});
    prefab->get_transform()->set_localPosition({4, 5, 6});
    Child(prefab, "Inner");
    auto parent = Root("Parent");
    auto copy = OndraUtils::InstantiatePrefabAsChild(parent.Get(), prefab.Get(), S("Copy").Get());
    EXPECT_EQ(Text(copy->get_name()), "Copy");
    EXPECT_EQ(copy->get_transform()->get_parent().Get(), parent->get_transform().Get());
    EXPECT_EQ(copy->get_transform()->get_localScale().y, 1.0f);
    EXPECT_EQ(copy->get_transform()->get_localPosition().z, 0.0f);
    EXPECT_TRUE(OndraUtils::FindChild(copy.Get(), S("Inner").Get()));
    EXPECT_EQ(Text(OndraUtils::GetPath(copy->get_transform().Get())), "/Parent/Copy");

    // The copy is active both times and only its layer changes, so visibility here is decided by
    // the layer: not on the one it starts with, but on layer 5.
    EXPECT_FALSE(OndraUtils::GetVisible(copy.Get()));
    copy->set_layer(5);
    EXPECT_TRUE(OndraUtils::GetVisible(copy.Get()));

    // The second argument is the end of the line and not a direction: (1, 1, 4) - (1, 1, 1) = (0,
    // 0, 3), which has length 3 and becomes (0, 0, 1).
    const auto ray = OndraUtils::LineToRay({1, 1, 1}, {1, 1, 4});
    EXPECT_EQ(ray.origin().x, 1.0f);
    EXPECT_EQ(ray.direction().z, 1.0f); // normalised
    EXPECT_EQ(OndraUtils::VectorCut({1, 2, 3}).y, 2.0f);
    EXPECT_EQ(OndraUtils::RGB_to_RGBA({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f).a, 0.5f);
    EXPECT_FALSE(OndraUtils::FindObjectInSceneLong(S("Nowhere").Get()));

    // Mesh renderers first, then skinned ones, of the object and its active descendants.
    auto model = Root("Model");
    // The skinned renderer is added first and sits higher in the tree, so finding it second shows
    // that the order goes by kind and not by age or depth.
    auto skinned = model->AddComponent<OndraEngine::SkinnedMeshRenderer>();
    auto mesh = Child(model, "Mesh")->AddComponent<OndraEngine::MeshRenderer>();
    auto off = Child(model, "Off");
    off->AddComponent<OndraEngine::MeshRenderer>();
    off->SetActive(false);
    auto renderers = OndraUtils::GetAllRenderers(model.Get());
    ASSERT_EQ(renderers->Count(), 2);
    EXPECT_EQ((*renderers)[0].Get(), mesh.Get());
    EXPECT_EQ((*renderers)[1].Get(), skinned.Get());
}

TEST_F(OndraUtilsTest, UpwardLookupsSkipTheTopLevelObject) {
    auto root = Root("Root");
    auto a = Child(root, "A");
    auto b = Child(a, "B");
    auto onRoot = root->AddComponent<UIButton>();
    auto onA = a->AddComponent<UIButton>();
    auto onB = b->AddComponent<UIButton>();
    // The search begins at the given object itself, so b's own button is found first.
    EXPECT_EQ(OndraUtils::FindComponentInParents<UIButton>(b.Get()).Get(), onB.Get());
    // The root has a button, yet starting from it finds none, because an object without a parent
    // is not examined. The list below ends at A for the same reason.
    EXPECT_FALSE(OndraUtils::FindComponentInParents<UIButton>(root.Get()));
    auto all = OndraUtils::FindComponentsUpwardInParents<UIButton>(b.Get());
    ASSERT_EQ(all->Count(), 2);
    EXPECT_EQ((*all)[0].Get(), onB.Get());
    EXPECT_EQ((*all)[1].Get(), onA.Get());
    (void)onRoot;
    EXPECT_EQ(Raised([] { OndraUtils::FindComponentInParents<UIButton>(nullptr); }),
              "System.NullReferenceException: ");
}

TEST_F(OndraUtilsTest, NamedAndAddingLookups) {
    auto root = Root("Root");
    auto hidden = Child(root, "N");
    auto toggle = hidden->AddComponent<UIToggle>();
    hidden->SetActive(false);
    // The name matches, but the object is inactive, so the default search misses it; passing true
    // includes it.
    EXPECT_FALSE(OndraUtils::FindComponent<UIToggle>(root->get_transform().Get(), S("N").Get()));
    EXPECT_EQ(
        OndraUtils::FindComponent<UIToggle>(root->get_transform().Get(), S("N").Get(), true).Get(),
        toggle.Get());
    // This lookup adds the component when the object has none. The next call returns the same
    // button, so repeated calls don't pile up copies.
    auto added = OndraUtils::GetComponent<UIButton>(root.Get());
    EXPECT_TRUE(OndraEngine::IsAlive(added));
    EXPECT_EQ(OndraUtils::GetComponent<UIButton>(root.Get()).Get(), added.Get());
    EXPECT_EQ(OndraUtils::GetComponentInscene<UIButton>().Get(), added.Get());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
