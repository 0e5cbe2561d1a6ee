#pragma once
// Services beside the rendering code: the cache of physics shapes cooked from a mesh, the
// native bodies of the game-object creation calls, and the remaining-download-time estimate
// of web requests.

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>

class Mesh;
class GameObject;
class Component;

// The physics module's shape operations (a service slot; without physics no shape is made:
// every handle stays 0).
class PhysicsShapeServices {
public:
    virtual ~PhysicsShapeServices() = default;
    virtual std::uintptr_t CookMeshShape(Mesh& mesh, bool convex) = 0;
    virtual std::uintptr_t CreateShapeFromMeshData(Mesh& mesh, bool convex) = 0;
    virtual std::uintptr_t RebuildShape(Mesh& mesh, bool convex, std::uintptr_t oldHandle) = 0;
    virtual void ReleaseTriangleMeshShape(std::uintptr_t handle) = 0;
    virtual void ReleaseConvexShape(std::uintptr_t handle) = 0;
    virtual void ReleaseReplacedShape(std::uintptr_t handle, bool convex) = 0;
};
class NullPhysicsShapeServices : public PhysicsShapeServices {
public:
    std::uintptr_t CookMeshShape(Mesh&, bool) override { return 0; }
    std::uintptr_t CreateShapeFromMeshData(Mesh&, bool) override { return 0; }
    std::uintptr_t RebuildShape(Mesh&, bool, std::uintptr_t) override { return 0; }
    void ReleaseTriangleMeshShape(std::uintptr_t) override {}
    void ReleaseConvexShape(std::uintptr_t) override {}
    void ReleaseReplacedShape(std::uintptr_t, bool) override {}
};
ServiceSlot<PhysicsShapeServices>& PhysicsShapeServicesSlot();

// One per mesh: the cooked convex and triangle-mesh shapes (0 = none) and a stale flag.
class MeshPhysicsShapeCache {
public:
    enum Flags : int {
        kChangeKeepsShapes = 1, // OnMeshChanged: not marked stale
        kRebuildShapes = 2,     // OnMeshChanged: rebuild; CreateFromFlags: convex shape
        kTriangleMeshShape = 4, // CreateFromFlags: triangle-mesh shape
    };
    // Both handles 0, not stale (a new mesh).
    void Clear();
    // Releases the triangle-mesh shape, then the convex shape; both handles 0.
    void Release();
    // Stale when any shape exists (the mesh's vertices or indices changed).
    void MarkStale();
    std::uintptr_t GetTriangleMesh(Mesh& mesh);
    std::uintptr_t GetConvexMesh(Mesh& mesh);
    void CreateFromFlags(Mesh& mesh, int flags);
    void OnMeshChanged(Mesh& mesh, int flags);

    std::uintptr_t GetConvexHandle() const { return m_Convex; }
    std::uintptr_t GetTriangleMeshHandle() const { return m_TriangleMesh; }
    bool IsStale() const { return m_Stale != 0; }

private:
    std::uintptr_t m_Convex = 0;
    std::uintptr_t m_TriangleMesh = 0;
    std::uint8_t m_Stale = 0;
};

// "OndraEngine.GameObject::Internal_CreateGameObject": a game object with a Transform, named
// by the text or "New Game Object" when none is given.
GameObject* CreateGameObjectForScript(const char* name);
// "OndraEngine.GameObject::AddComponent": the new component, or null after logging the add's
// error text (mode 4) with the game object as context.
Component* AddComponentForScript(GameObject& go, const char* className);

// "OndraEngine.GameObject::Internal_AddComponentWithType": a script class deriving from the
// script behaviour base adds a script behaviour with that class's script; any other class adds
// the engine class of the same name. Null after logging the add's error text (mode 4).
Component* AddComponentWithTypeForScript(GameObject& go, ScriptingClassPtr scriptClass);

// Seconds left of a download: elapsed = now - start (at least 0.1 s), rate = received /
// elapsed; result = max(expected - received, 0) / rate. 0 when nothing remains (also when
// nothing was expected); +infinity while nothing has arrived and something remains.
double EstimateRemainingDownloadTime(std::uint32_t bytesReceived, std::uint32_t bytesExpected,
                                     double startTime, double now);
// The same at the current time since start-up.
double EstimateRemainingDownloadTime(std::uint32_t bytesReceived, std::uint32_t bytesExpected,
                                     double startTime);
