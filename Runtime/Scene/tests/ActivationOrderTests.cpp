// The order in which an activation wakes a subtree's components through the persistence
// layer's awake queue: other components in the walk's order (children before their parents,
// each object's list in order), then the script behaviours by execution order, ties by the
// larger instance ID. Fresh, re-activated, partly new and re-parented subtrees all follow it.
#include "SceneTestWorld.h"

#include "Persistence/PersistentManagerHooksAdapter.h"
#include "Scene/DestroyObject.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class ActivationOrderTest : public SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        InstallPersistentManagerHooks();
    }
    void TearDown() override {
        UninstallPersistentManagerHooks();
        SceneTest::TearDown();
    }

    // An object with a transform, a plain component when asked and a traced script behaviour
    // of the given execution order; a root is left inactive, a child is active itself.
    GameObject* Make(const std::string& name, int order, bool component,
                     GameObject* parent = nullptr) {
        GameObject* go = MakeObject(name, {Transform::kClassID}, false);
        if (component)
            AddRaw(*go, kMeshFilter);
        auto* behaviour = static_cast<TestBehaviour*>(AddRaw(*go, ClassID_FerroxBehaviour));
        behaviour->tag = name;
        behaviour->executionOrder = order;
        behaviour->traceAwake = true;
        behaviour->SetEnabledFlagInternal(true);
        behaviours.push_back(behaviour);
        if (parent != nullptr) {
            TransformOf(go)->SetParent(TransformOf(parent), 0);
            go->SetSelfActiveInternal(true);
        }
        return go;
    }

    // The awake and enable lines traced since the last call.
    std::vector<std::string> Taken() {
        std::vector<std::string> lines;
        for (const std::string& line : Trace())
            if (line.rfind("awake ", 0) == 0 || line.rfind("enable ", 0) == 0)
                lines.push_back(line);
        Trace().clear();
        return lines;
    }

    TestBehaviour* Behaviour(const std::string& tag) {
        for (TestBehaviour* behaviour : behaviours)
            if (behaviour->tag == tag)
                return behaviour;
        return nullptr;
    }

    // The lines of behaviours awoken in the given order.
    static std::vector<std::string> Woken(const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        for (const std::string& name : names) {
            lines.push_back("awake " + name + "/" + name + " 8");
            lines.push_back("enable " + name + "/" + name);
        }
        return lines;
    }

    std::vector<TestBehaviour*> behaviours;
};

std::vector<std::string> JoinLines(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// root (component, order 0) with a (order 10: a1 (component, -5), a2 (0)) and b (component, 3).
// The two behaviours of order 0 wake the larger instance ID first.
TEST_F(ActivationOrderTest, FreshReactivatedAndPartlyNewSubtreesWakeInTheSameOrder) {
    GameObject* root = Make("root", 0, true);
    GameObject* a = Make("a", 10, false, root);
    Make("a1", -5, true, a);
    Make("a2", 0, false, a);
    Make("b", 3, true, root);
    const bool a2First = Behaviour("a2")->GetInstanceID() > Behaviour("root")->GetInstanceID();
    const std::vector<std::string> zeros =
        a2First ? std::vector<std::string>{"a2", "root"} : std::vector<std::string>{"root", "a2"};
    const std::vector<std::string> components = {"awake a1/33 8", "awake b/33 8",
                                                 "awake root/33 8"};
    const std::vector<std::string> expected =
        JoinLines(components, Woken({"a1", zeros[0], zeros[1], "b", "a"}));

    struct Case {
        const char* name;
        void (*change)(ActivationOrderTest&, GameObject* root, GameObject* a);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"fresh", [](ActivationOrderTest&, GameObject*, GameObject*) {}, expected},
        {"re-activated", [](ActivationOrderTest&, GameObject*, GameObject*) {}, expected},
        {"partly new",
         [](ActivationOrderTest& test, GameObject*, GameObject* parent) {
             test.Make("c", -10, true, parent);
         },
         JoinLines({"awake a1/33 8", "awake c/33 8", "awake b/33 8", "awake root/33 8"},
                   Woken({"c", "a1", zeros[0], zeros[1], "b", "a"}))},
        {"re-activated again", [](ActivationOrderTest&, GameObject*, GameObject*) {},
         JoinLines({"awake a1/33 8", "awake c/33 8", "awake b/33 8", "awake root/33 8"},
                   Woken({"c", "a1", zeros[0], zeros[1], "b", "a"}))},
    };
    for (const Case& c : cases) {
        root->Deactivate(kNormalDeactivate);
        c.change(*this, root, a);
        Trace().clear();
        root->Activate();
        EXPECT_EQ(Taken(), c.expected) << c.name;
        for (TestBehaviour* behaviour : behaviours)
            EXPECT_TRUE(behaviour->IsAddedToManager()) << c.name << " " << behaviour->tag;
    }
}

// A kept subtree put under an active parent, then parked again, as a pool of rows does it.
TEST_F(ActivationOrderTest, AKeptSubtreeReparentedIntoAnActiveHierarchyWakesInOrder) {
    GameObject* dialog = Make("dialog", 0, false);
    dialog->Activate();
    GameObject* row = Make("row", 2, true);
    Make("cell", -1, false, row);
    Make("label", 4, true, row);
    Trace().clear();
    row->Activate();
    const std::vector<std::string> expected =
        JoinLines({"awake label/33 8", "awake row/33 8"}, Woken({"cell", "row", "label"}));
    EXPECT_EQ(Taken(), expected);
    for (int round = 0; round < 3; ++round) {
        // Parked: deactivated, then taken off its parent.
        row->Deactivate(kNormalDeactivate);
        TransformOf(row)->SetParent(nullptr, 0);
        Trace().clear();
        // Taken again: under the dialog first (still inactive), then activated.
        TransformOf(row)->SetParent(TransformOf(dialog), 0);
        EXPECT_TRUE(Taken().empty()) << round;
        row->Activate();
        EXPECT_EQ(Taken(), expected) << round;
        // The same subtree active on its own, moved under an inactive parent and back.
        GameObject* hidden = Make("hidden", 0, false);
        TransformOf(row)->SetParent(TransformOf(hidden), 0);
        EXPECT_FALSE(Behaviour("cell")->IsAddedToManager()) << round;
        Trace().clear();
        TransformOf(row)->SetParent(TransformOf(dialog), 0);
        EXPECT_EQ(Taken(), expected) << round;
    }
}

// A behaviour that activates another subtree while it is awoken: the inner activation has a
// queue of its own and the outer one goes on with its remaining behaviours.
TEST_F(ActivationOrderTest, AnActivationFromAnAwakeRunsWholeInsideTheOuterOne) {
    GameObject* outer = Make("outer", 0, false);
    Make("first", -1, false, outer);
    Make("last", 5, false, outer);
    GameObject* inner = Make("inner", 3, true);
    Make("innerchild", -3, false, inner);
    Behaviour("first")->onAwake = [inner] { inner->Activate(); };
    Trace().clear();
    outer->Activate();
    // "first" traces its awake, then enables, then the inner subtree runs whole.
    const std::vector<std::string> expected =
        JoinLines(JoinLines(Woken({"first"}),
                            JoinLines({"awake inner/33 8"}, Woken({"innerchild", "inner"}))),
                  Woken({"outer", "last"}));
    EXPECT_EQ(Taken(), expected);
    // Once more, both deactivated: the kept queues serve both levels again.
    outer->Deactivate(kNormalDeactivate);
    inner->Deactivate(kNormalDeactivate);
    Trace().clear();
    outer->Activate();
    EXPECT_EQ(Taken(), expected);
}

// A large activation (more components than a kept queue holds) and a small one after it.
TEST_F(ActivationOrderTest, ASmallActivationAfterALargeOneWakesInOrder) {
    GameObject* level = Make("level", 0, false);
    for (int i = 0; i < 2100; ++i) {
        GameObject* go = MakeObject("piece", {Transform::kClassID, kMeshFilter}, false);
        TransformOf(go)->SetParent(TransformOf(level), 0);
        go->SetSelfActiveInternal(true);
    }
    Trace().clear();
    level->Activate();
    EXPECT_EQ(CountTrace("awake piece/33 8"), 2100);
    GameObject* row = Make("row", 2, true);
    Make("cell", -1, false, row);
    Trace().clear();
    row->Activate();
    EXPECT_EQ(Taken(), JoinLines({"awake row/33 8"}, Woken({"cell", "row"})));
}

// Moves of a subtree that holds a self-inactive branch and a child not woken yet, each step
// from the state the one before left: the calls each move makes and their order, every
// object's activity against its own flag and its ancestors', each behaviour's place in the
// managers, and the active list's order of the subtree: after a move each object after its
// parent, after an activation each after its children.
TEST_F(ActivationOrderTest, ReparentingASubtreeWakesAndDisablesEachObjectOnceInOrder) {
    GameObject* dialog = Make("dialog", 0, false);
    dialog->Activate();
    GameObject* hidden = Make("hidden", 0, false);
    // row (2, component): cell (-1), nested (1, inactive itself): deep (3), label (4,
    // component): mark (0).
    GameObject* row = Make("row", 2, true);
    GameObject* cell = Make("cell", -1, false, row);
    GameObject* nested = Make("nested", 1, false, row);
    Make("deep", 3, false, nested);
    GameObject* label = Make("label", 4, true, row);
    Make("mark", 0, false, label);
    nested->SetSelfActiveInternal(false);
    row->Activate();

    const auto deactivated = [](const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        for (const std::string& name : names)
            lines.push_back("deactivate " + name + "/" + std::to_string(ClassID_FerroxBehaviour) +
                            " 0");
        return lines;
    };
    struct Case {
        const char* name;
        std::function<void()> move;
        std::vector<std::string> calls;
        std::vector<std::string> activeOrder; // the subtree's objects in the active list
    };
    GameObject* fresh = nullptr;
    const Case cases[] = {
        {"under the active dialog",
         [&] { TransformOf(row)->SetParent(TransformOf(dialog), 0); },
         {},
         {"row", "cell", "label", "mark"}},
        {"under the hidden parent",
         [&] { TransformOf(row)->SetParent(TransformOf(hidden), 0); },
         deactivated({"cell", "mark", "label", "row"}),
         {}},
        {"its inactive branch shown while hidden", [&] { nested->SetActive(true); }, {}, {}},
        {"a new child while hidden", [&] { fresh = Make("fresh", -2, false, cell); }, {}, {}},
        {"back under the dialog",
         [&] { TransformOf(row)->SetParent(TransformOf(dialog), 0); },
         JoinLines({"awake label/33 8", "awake row/33 8"},
                   Woken({"fresh", "cell", "mark", "nested", "row", "deep", "label"})),
         {"row", "cell", "fresh", "nested", "deep", "label", "mark"}},
        {"a branch moved within the active dialog",
         [&] { TransformOf(label)->SetParent(TransformOf(nested), 0); },
         {},
         {"row", "cell", "fresh", "nested", "deep", "label", "mark"}},
        {"the branch's parent hidden",
         [&] { nested->SetActive(false); },
         deactivated({"deep", "mark", "label", "nested"}),
         {"row", "cell", "fresh"}},
        {"the hidden branch moved out under the dialog",
         [&] { TransformOf(label)->SetParent(TransformOf(dialog), 0); },
         JoinLines({"awake label/33 8"}, Woken({"mark", "label"})),
         {"row", "cell", "fresh", "label", "mark"}},
        {"the whole subtree to the top, itself inactive",
         [&] {
             row->SetActive(false);
             TransformOf(row)->SetParent(nullptr, 0);
         },
         deactivated({"fresh", "cell", "row"}),
         {"label", "mark"}},
        {"and active again under the dialog",
         [&] {
             TransformOf(row)->SetParent(TransformOf(dialog), 0);
             row->SetActive(true);
         },
         JoinLines({"awake row/33 8"}, Woken({"fresh", "cell", "row"})),
         {"label", "mark", "fresh", "cell", "row"}},
    };
    for (const Case& c : cases) {
        Trace().clear();
        c.move();
        std::vector<std::string> calls;
        for (const std::string& line : Trace())
            if (line.rfind("awake ", 0) == 0 || line.rfind("enable ", 0) == 0 ||
                line.rfind("deactivate ", 0) == 0)
                calls.push_back(line);
        EXPECT_EQ(calls, c.calls) << c.name;
        for (TestBehaviour* behaviour : behaviours) {
            GameObject* go = behaviour->GetGameObjectPtr();
            bool shown = true;
            for (Transform* t = TransformOf(go); t != nullptr; t = t->GetParent())
                shown = shown && t->GetGameObjectPtr()->IsSelfActive();
            EXPECT_EQ(go->IsActiveInHierarchy(), shown) << c.name << " " << behaviour->tag;
            EXPECT_EQ(behaviour->IsAddedToManager(), shown) << c.name << " " << behaviour->tag;
            EXPECT_EQ(go->GetActiveNode().IsLinked(), shown) << c.name << " " << behaviour->tag;
        }
        std::vector<std::string> order;
        const ActiveGameObjectList& list = GetActiveGameObjectList()->untagged;
        for (const ActiveGameObjectNode* node = list.head.next; node != &list.head;
             node = node->next) {
            const std::string name = node->owner->GetName();
            if (name != "dialog" && name != "hidden")
                order.push_back(name);
        }
        EXPECT_EQ(order, c.activeOrder) << c.name;
    }
    ASSERT_NE(fresh, nullptr);
}

// Each kind of move, from a fresh world: every message each object's components get (the
// transform messages recorded by a mesh filter on every object, the behaviours' wake and
// disable calls), in order, and each object's activity after it.
TEST_F(ActivationOrderTest, EachKindOfMoveSendsEveryMessageOnceInOrder) {
    struct World {
        GameObject* dialog; // active root
        GameObject* hidden; // inactive root
        GameObject* row;    // a root: cell, and nested (inactive itself): deep
        GameObject* cell;
        GameObject* nested;
        GameObject* deep;
    };
    const auto make = [this](bool rowActive) {
        World w{};
        w.dialog = Make("dialog", 0, true);
        w.dialog->Activate();
        w.hidden = Make("hidden", 0, true);
        w.row = Make("row", 0, true);
        w.cell = Make("cell", 0, true, w.row);
        w.nested = Make("nested", 0, true, w.row);
        w.deep = Make("deep", 0, true, w.nested);
        w.nested->SetSelfActiveInternal(false);
        if (rowActive)
            w.row->Activate();
        return w;
    };
    const auto moved = [](const std::vector<std::string>& names, int mask) {
        std::vector<std::string> lines;
        for (const std::string& name : names)
            lines.push_back(name + " OnBeforeTransformParentChanged");
        bool first = true;
        for (const std::string& name : names) {
            lines.push_back(name + " OnTransformChanged " + std::to_string(first ? mask : 299));
            lines.push_back(name + " OnTransformParentChanged");
            first = false;
        }
        return lines;
    };
    struct Case {
        const char* name;
        bool rowActive;
        std::function<void(World&)> move;
        std::vector<std::string> trace;
        std::vector<const char*> activeAfter;
    };
    const auto deactivate = [](const char* name) {
        return std::string("deactivate ") + name + "/" + std::to_string(ClassID_FerroxBehaviour) +
               " 0";
    };
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"an active root under an active parent",
         true,
         [](World& w) { TransformOf(w.row)->SetParent(TransformOf(w.dialog), 0); },
         join(moved({"row", "cell", "nested", "deep"}, 43), {"dialog OnTransformChildrenChanged"}),
         {"dialog", "row", "cell"}},
        {"an active root under an inactive parent",
         true,
         [](World& w) { TransformOf(w.row)->SetParent(TransformOf(w.hidden), 0); },
         join({"row OnBeforeTransformParentChanged", "cell OnBeforeTransformParentChanged",
               "nested OnBeforeTransformParentChanged", "deep OnBeforeTransformParentChanged",
               "row OnTransformChanged 43", deactivate("cell"), deactivate("row"),
               "row OnTransformParentChanged"},
              {"cell OnTransformChanged 299", "cell OnTransformParentChanged",
               "nested OnTransformChanged 299", "nested OnTransformParentChanged",
               "deep OnTransformChanged 299", "deep OnTransformParentChanged",
               "hidden OnTransformChildrenChanged"}),
         {"dialog"}},
        // The children under the never-woken root had no activity yet: the walk settles theirs
        // (inactive) and tells their behaviours.
        {"an inactive root under an active parent",
         false,
         [](World& w) { TransformOf(w.row)->SetParent(TransformOf(w.dialog), 0); },
         {"row OnBeforeTransformParentChanged", "cell OnBeforeTransformParentChanged",
          "nested OnBeforeTransformParentChanged", "deep OnBeforeTransformParentChanged",
          "row OnTransformChanged 43", deactivate("cell"), deactivate("deep"), deactivate("nested"),
          "row OnTransformParentChanged", "cell OnTransformChanged 299",
          "cell OnTransformParentChanged", "nested OnTransformChanged 299",
          "nested OnTransformParentChanged", "deep OnTransformChanged 299",
          "deep OnTransformParentChanged", "dialog OnTransformChildrenChanged"},
         {"dialog"}},
        {"an inactive child moved out under an active parent",
         true,
         [](World& w) { TransformOf(w.nested)->SetParent(TransformOf(w.dialog), 0); },
         join(moved({"nested", "deep"}, 43),
              {"row OnTransformChildrenChanged", "dialog OnTransformChildrenChanged"}),
         {"dialog", "row", "cell"}},
        {"a child of a nested inactive branch moved out under an active parent",
         true,
         [](World& w) { TransformOf(w.deep)->SetParent(TransformOf(w.dialog), 0); },
         {"deep OnBeforeTransformParentChanged", "deep OnTransformChanged 43",
          "deep OnTransformChanged 75", "awake deep/33 8", "awake deep/deep 8", "enable deep/deep",
          "deep OnTransformParentChanged", "nested OnTransformChildrenChanged",
          "dialog OnTransformChildrenChanged"},
         {"dialog", "row", "cell", "deep"}},
        {"an active child under the parent it already has",
         true,
         [](World& w) { TransformOf(w.cell)->SetParent(TransformOf(w.row), 0); },
         join(moved({"cell"}, 43),
              {"row OnTransformChildrenChanged", "row OnTransformChildrenChanged"}),
         {"dialog", "row", "cell"}},
    };
    for (const Case& c : cases) {
        World w = make(c.rowActive);
        Trace().clear();
        c.move(w);
        std::vector<std::string> trace;
        for (const std::string& line : Trace())
            if (line.rfind("awake ", 0) == 0 || line.rfind("enable ", 0) == 0 ||
                line.rfind("deactivate ", 0) == 0 ||
                line.find(" OnTransform") != std::string::npos ||
                line.find(" OnBeforeTransform") != std::string::npos)
                trace.push_back(line);
        EXPECT_EQ(trace, c.trace) << c.name;
        for (GameObject* go : {w.dialog, w.hidden, w.row, w.cell, w.nested, w.deep}) {
            bool expected = false;
            for (const char* name : c.activeAfter)
                expected = expected || std::string(name) == go->GetName();
            EXPECT_EQ(go->IsActiveInHierarchy(), expected) << c.name << " " << go->GetName();
        }
        if (std::string(c.name).find("already has") != std::string::npos) {
            // Taken out and put back at the end of the same parent's children.
            EXPECT_EQ(TransformOf(w.row)->GetChild(0), TransformOf(w.nested)) << c.name;
            EXPECT_EQ(TransformOf(w.row)->GetChild(1), TransformOf(w.cell)) << c.name;
        }
    }
}

} // namespace

// Large subtrees woken again and again, in turns and changed between: each wakes its script
// behaviours by execution order, ties by the larger instance ID, as when it was first sorted.
TEST_F(ActivationOrderTest, LargeSubtreesWokenAgainInTurnsWakeInOrder) {
    // Of one size, their orders in other patterns.
    const auto subtree = [&](const std::string& name, int step, int kinds) {
        GameObject* root = Make(name, 1, false);
        for (int i = 0; i < 40; ++i)
            Make(name + std::to_string(i), (i * step) % kinds - 2, false, root);
        return root;
    };
    GameObject* first = subtree("f", 7, 5);
    GameObject* second = subtree("s", 3, 4);
    // The lines of a subtree's behaviours in the expected order.
    const auto expected = [&](GameObject* root) {
        std::vector<TestBehaviour*> woken;
        for (TestBehaviour* behaviour : behaviours)
            if (TransformOf(behaviour->GetGameObjectPtr())->IsChildOf(TransformOf(root)))
                woken.push_back(behaviour);
        std::sort(woken.begin(), woken.end(), [](TestBehaviour* a, TestBehaviour* b) {
            if (a->executionOrder != b->executionOrder)
                return a->executionOrder < b->executionOrder;
            return a->GetInstanceID() > b->GetInstanceID();
        });
        std::vector<std::string> names;
        for (TestBehaviour* behaviour : woken)
            names.push_back(behaviour->tag);
        return Woken(names);
    };
    struct Step {
        const char* name;
        std::function<GameObject*()> make; // the subtree to wake
    };
    const std::vector<Step> steps = {
        {"first, fresh", [&] { return first; }},
        {"first again", [&] { return first; }},
        {"second", [&] { return second; }},
        {"first after the second", [&] { return first; }},
        {"first with a new child",
         [&] {
             Make("fnew", -3, false, first);
             return first;
         }},
        {"first again after the new child", [&] { return first; }},
        {"second again", [&] { return second; }},
    };
    for (const Step& step : steps) {
        GameObject* root = step.make();
        Trace().clear();
        root->Activate();
        EXPECT_EQ(Taken(), expected(root)) << step.name;
        root->Deactivate(kNormalDeactivate);
    }
}

// A behaviour whose awake destroys another one of the same activation, queued after it and not
// yet woken: the destroyed one is not woken, and the ones after it are.
TEST_F(ActivationOrderTest, ABehaviourDestroyedByAnEarlierAwakeIsNotWoken) {
    GameObject* root = Make("root", 0, false);
    Make("first", -2, false, root);
    Make("doomed", -1, false, root);
    Make("last", 1, false, root);
    Behaviour("first")->onAwake = [this] {
        TestBehaviour* doomed = Behaviour("doomed");
        behaviours.erase(std::find(behaviours.begin(), behaviours.end(), doomed));
        DestroyObjectHighLevel(doomed);
    };
    Trace().clear();
    root->Activate();
    EXPECT_EQ(Taken(), Woken({"first", "root", "last"}));
}
