// Scene core: per-behaviour update overhead, the cached world matrix on chains of depth 1, 8
// and 31 (cold and warm) against a plain GLM recomputation, and cloning a 1,000-object
// hierarchy.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneModule.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr int kBenchBehaviourClass = 20; // registered here as a plain behaviour

// A behaviour whose update is a single increment, so the time of a manager update is almost all
// dispatch and list walking.
class CountingBehaviour : public Behaviour {
public:
    CountingBehaviour(MemLabelId label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_Node(this) {}
    // Unlinks the node if the object dies while still registered; otherwise the manager's list
    // would keep a pointer into freed memory.
    ~CountingBehaviour() override { m_Node.RemoveFromList(); }
    int GetClassID() const override { return kBenchBehaviourClass; }
    void Update() override { ++count; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }
    static inline long count = 0;

private:
    // Embedded in the object, so joining the manager's list needs no allocation of its own.
    ListNode m_Node;
};

void RegisterBenchBehaviour() {
    RegisterClass(kBenchBehaviourClass, Behaviour::kClassID, "Camera", sizeof(CountingBehaviour),
                  &ProduceObject<CountingBehaviour>, false);
}

// The scene module with one behaviour class of the benchmark's own, for the whole run.
EngineWorldOptions BenchWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&SceneModule()};
    // Hands the registration function to the class registry, which is how CreateObjectFromClassID
    // can later build a CountingBehaviour from its number.
    options.registerClasses = [] {
        RegisterClassCallbacks(kBenchBehaviourClass, &RegisterBenchBehaviour, nullptr, nullptr,
                               nullptr);
    };
    return options;
}

void EnsureWorld() {
    // One world shared by all the benchmarks here and kept until the program exits. Each benchmark
    // calls this before creating objects.
    static EngineWorld world(BenchWorldOptions());
}

GameObject* NewObject(bool withBehaviour) {
    auto* go = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    go->Reset();
    go->SetName("n");
    // The Transform goes first and the behaviour second, so they sit at component indexes 0 and 1.
    // BM_BehaviourUpdate10k fetches the behaviour by index 1. The -1 stands for no behaviour and
    // is skipped.
    for (int classID : {Transform::kClassID, withBehaviour ? kBenchBehaviourClass : -1}) {
        if (classID < 0)
            continue;
        auto* c = static_cast<Component*>(
            CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
        c->Reset();
        go->AddComponentInternal(c);
    }
    // Comes after the components are added, so activation finds the object complete.
    go->Activate();
    return go;
}

// Relies on NewObject having given every object a Transform.
Transform* TransformOf(GameObject* go) {
    return static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID));
}

// Returns the objects from root to leaf, each the child of the one before. Depth must be at least
// 1, since the callers use front() and back().
std::vector<GameObject*> MakeChain(int depth) {
    std::vector<GameObject*> chain;
    for (int i = 0; i < depth; ++i) {
        GameObject* go = NewObject(false);
        Transform* t = TransformOf(go);
        t->SetLocalPosition(Vector3f(0.1f * i, 1.0f, 0.5f));
        // Half the rotation angle: (sin h, 0, 0, cos h) is a unit quaternion turning by 2h about
        // x. For i = 0, h is 0.05 and the turn 0.1 radians.
        const float h = 0.05f * (i + 1);
        t->SetLocalRotation(Quaternionf(std::sin(h), 0.0f, 0.0f, std::cos(h)));
        // Odd links are stretched by 1% in y, so the chain mixes unit and non-uniform scales.
        t->SetLocalScale(Vector3f(1.0f, 1.0f + 0.01f * (i % 2), 1.0f));
        if (!chain.empty())
            t->SetParent(TransformOf(chain.back()), kDisableTransformMessage);
        chain.push_back(go);
    }
    return chain;
}

// Destroys only the first object and relies on its descendants going with it, so it suits a single
// hierarchy, not a list of separate objects. The pointers are cleared because they no longer refer
// to anything.
void DestroyAll(std::vector<GameObject*>& objects) {
    if (!objects.empty())
        DestroyObjectHighLevel(objects.front());
    objects.clear();
}

void BM_BehaviourUpdate10k(benchmark::State& state) {
    EnsureWorld();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i)
        objects.push_back(NewObject(true));
    for (GameObject* go : objects)
        static_cast<Behaviour*>(go->GetComponentAtIndex(1))->SetEnabled(true);
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * 10000);
    // These objects have no parent, so each must be destroyed on its own.
    for (GameObject* go : objects)
        DestroyObjectHighLevel(go);
}
BENCHMARK(BM_BehaviourUpdate10k);

void BM_MatrixCold(benchmark::State& state) {
    EnsureWorld();
    std::vector<GameObject*> chain = MakeChain(static_cast<int>(state.range(0)));
    Transform* root = TransformOf(chain.front());
    Transform* leaf = TransformOf(chain.back());
    Matrix4x4f m;
    for (auto _ : state) {
        // Without this only the first iteration would be cold. The walk that marks the chain is
        // part of the measured time.
        root->InvalidateMatrixCacheRecursive();
        benchmark::DoNotOptimize(leaf->CalculateTransformMatrix(m));
        benchmark::DoNotOptimize(m);
    }
    DestroyAll(chain);
}
BENCHMARK(BM_MatrixCold)->Arg(1)->Arg(8)->Arg(31);

void BM_MatrixWarm(benchmark::State& state) {
    EnsureWorld();
    std::vector<GameObject*> chain = MakeChain(static_cast<int>(state.range(0)));
    Transform* leaf = TransformOf(chain.back());
    Matrix4x4f m;
    // Fills the cache before timing starts, so every timed call finds it warm.
    leaf->CalculateTransformMatrix(m);
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->CalculateTransformMatrix(m));
        benchmark::DoNotOptimize(m);
    }
    DestroyAll(chain);
}
BENCHMARK(BM_MatrixWarm)->Arg(1)->Arg(8)->Arg(31);

// The same chain recomposed from scratch with GLM every time (no cache, no type logic).
void BM_MatrixGlm(benchmark::State& state) {
    EnsureWorld();
    std::vector<GameObject*> chain = MakeChain(static_cast<int>(state.range(0)));
    struct Local {
        glm::vec3 p, s;
        glm::quat q;
    };
    // The local values are copied out beforehand, so the timed loop does only GLM arithmetic and
    // touches no Transform.
    std::vector<Local> locals;
    for (GameObject* go : chain) {
        Transform* t = TransformOf(go);
        const Vector3f& p = t->GetLocalPosition();
        const Vector3f& s = t->GetLocalScale();
        const Quaternionf& q = t->GetLocalRotation();
        // glm::quat takes w first, while MakeChain gives Quaternionf its w last.
        locals.push_back(
            {glm::vec3(p.x, p.y, p.z), glm::vec3(s.x, s.y, s.z), glm::quat(q.w, q.x, q.y, q.z)});
    }
    for (auto _ : state) {
        // Multiplies from the root down, parent on the left. Within a link the scale applies
        // first, then the rotation, then the translation.
        glm::mat4 world(1.0f);
        for (const Local& l : locals)
            world = world * (glm::translate(glm::mat4(1.0f), l.p) * glm::mat4_cast(l.q) *
                             glm::scale(glm::mat4(1.0f), l.s));
        benchmark::DoNotOptimize(world);
    }
    DestroyAll(chain);
}
BENCHMARK(BM_MatrixGlm)->Arg(1)->Arg(8)->Arg(31);

void BM_CloneHierarchy1000(benchmark::State& state) {
    EnsureWorld();
    // A root with 999 descendants: 9 branches of 111 (one child and 110 grandchildren).
    std::vector<GameObject*> objects;
    GameObject* root = NewObject(true);
    objects.push_back(root);
    // The root and nine branches of 111 make 1 + 999 = 1,000, so the count ends exactly on a full
    // branch.
    while (objects.size() < 1000) {
        GameObject* branch = NewObject(true);
        TransformOf(branch)->SetParent(TransformOf(root), kDisableTransformMessage);
        objects.push_back(branch);
        for (int i = 0; i < 110 && objects.size() < 1000; ++i) {
            GameObject* leaf = NewObject(true);
            TransformOf(leaf)->SetParent(TransformOf(branch), kDisableTransformMessage);
            objects.push_back(leaf);
        }
    }
    for (auto _ : state) {
        Object* clone = CloneObject(*root);
        // The clone is destroyed with the clock stopped, so only cloning is timed and copies do
        // not pile up between iterations.
        state.PauseTiming();
        DestroyObjectHighLevel(clone);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Takes the 999 descendants with it; the pointers in objects must not be used after this.
    DestroyObjectHighLevel(root);
}
BENCHMARK(BM_CloneHierarchy1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
