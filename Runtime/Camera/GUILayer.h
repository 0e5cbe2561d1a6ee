#pragma once
// The GUI layer of a camera: after the camera's scene, the enabled GUILayer (class 92) of the
// camera's game object draws every registered screen-space GUI element on a layer of the
// camera's culling mask, in ascending transform local z, and answers hit tests with the
// topmost element under a screen point. Elements live in one registry for the whole engine;
// they join and leave it through pending changes that the next render applies.
// Main thread only.

#include "Core/Math/Rect.h"
#include "Scene/Behaviour.h"

#include <cstdint>
#include <set>
#include <vector>

class MemoryPool;

// A screen-space element (textures and texts derive from it). It joins the registry while
// it is enabled and its game object active.
class GUIElement : public Behaviour {
public:
    GUIElement(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    virtual void DrawForCamera(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRectForCamera(const Rectf& cameraRect) = 0;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The drawing-order and hit-test key: the transform's local z.
    float GetDepthKey();
};

// True when the point lies in the element's screen rectangle for that camera pixel rectangle
// (left and bottom edges inside, right and top edges outside).
bool RectContainsPoint(GUIElement& element, const Vector2f& point, const Rectf& cameraRect);

class GUIElementRegistry {
public:
    void QueueAdd(int instanceID) { m_Pending.push_back({1, instanceID}); }
    void QueueRemove(int instanceID) { m_Pending.push_back({0, instanceID}); }
    void ApplyPendingChanges();
    const std::set<int>& GetElements() const { return m_Elements; }
    std::size_t GetPendingCount() const { return m_Pending.size(); }

private:
    struct Change {
        std::uint8_t add;
        int instanceID;
    };
    std::set<int> m_Elements;
    std::vector<Change> m_Pending;
};
// Null before the GUILayer class initialisation and after its clean-up.
GUIElementRegistry* GetGUIElementRegistry();

class GUILayer : public Behaviour {
public:
    static constexpr int kClassID = 92;
    GUILayer(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    void RenderGUILayer();
    // The topmost element under the screen point, or null.
    GUIElement* HitTest(float screenX, float screenY);

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
};
void RegisterGUILayerClasses();

// The shared pool of 20-byte tree nodes ("mempoolalloc", 32768-byte bubbles), made once.
MemoryPool& GetTreeNodeMemoryPool();
