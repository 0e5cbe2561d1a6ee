#pragma once
// What script behaviours ask of the engine modules that call their GUI, rendering, audio and
// physics methods: the GUI manager's script list and GUI state, the render manager's
// OnRenderObject list, a camera's image filters, the audio module's custom filters and the
// managed collisions of the physics modules. Those modules install their implementation;
// without them no behaviour is listed, no filter exists and no collision is made (the methods
// then simply never run).

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

struct ListNode;
struct MessageData;
class Component;
class FerroxBehaviour;
class Object;

// The camera's image-filter callback: the behaviour, the source and destination render
// textures.
using ScriptRenderImageCallback = void (*)(Object* behaviour, Object* source, Object* destination);

class ScriptBehaviourModules {
public:
    virtual ~ScriptBehaviourModules() = default;

    // GUI manager (GUIManager::AddGUIScript): links the behaviour's GUI node into its script
    // list; the behaviour unlinks the node itself.
    virtual void AddGUIScript(ListNode& node) = 0;
    // Immediate-mode GUI state around one OnGUI call: a new keyboard and window state for a
    // behaviour (owned by the behaviour, freed with DestroyGUIKeyboardState); resetting the
    // clip stack for the current event and installing the keyboard state; ending the GUI state
    // and checking the clip stack after the call (clearClipStack after an exception); the
    // current event's type (12: used).
    virtual void* CreateGUIKeyboardState() = 0;
    virtual void DestroyGUIKeyboardState(void* state) = 0;
    virtual void BeginScriptGUI(void* keyboardState) = 0;
    virtual void EndScriptGUI(bool clearClipStack) = 0;
    virtual int GetCurrentEventType() = 0;

    // Render manager: links the behaviour's node into the OnRenderObject list.
    virtual void AddRenderObjectScript(ListNode& node) = 0;

    // Camera::AddImageFilter / RemoveImageFilter on the game object's camera component.
    virtual void AddImageFilter(Component& camera, FerroxBehaviour& behaviour,
                                ScriptRenderImageCallback callback, bool transformsToLDR,
                                bool opaque) = 0;
    virtual void RemoveImageFilter(Component& camera, FerroxBehaviour& behaviour,
                                   ScriptRenderImageCallback callback) = 0;

    // Audio module: whether there is one; the custom filter feeding the behaviour's
    // OnAudioFilterRead (owned by the behaviour, freed with DestroyAudioCustomFilter); its DSP,
    // made again when it was released, or only the one it has (null when none); its bypass.
    virtual bool HasAudio() = 0;
    virtual void* CreateAudioCustomFilter(FerroxBehaviour& behaviour) = 0;
    virtual void DestroyAudioCustomFilter(void* filter) = 0;
    virtual void* GetOrCreateCustomFilterDSP(void* filter) = 0;
    virtual void* GetCustomFilterDSP(void* filter) = 0;
    virtual void SetAudioFilterBypass(void* filter, bool bypass) = 0;

    // Physics modules: the managed collision for a collision message's data (message
    // parameter kinds 100004 and 100007); null when none can be made. The caller owns one
    // count.
    virtual ScriptingObjectPtr MakeCollision(const MessageData& data) = 0;
    virtual ScriptingObjectPtr MakeCollision2D(const MessageData& data) = 0;
};

class NullScriptBehaviourModules : public ScriptBehaviourModules {
public:
    void AddGUIScript(ListNode&) override {}
    void* CreateGUIKeyboardState() override { return nullptr; }
    void DestroyGUIKeyboardState(void*) override {}
    void BeginScriptGUI(void*) override {}
    void EndScriptGUI(bool) override {}
    int GetCurrentEventType() override { return 0; }
    void AddRenderObjectScript(ListNode&) override {}
    void AddImageFilter(Component&, FerroxBehaviour&, ScriptRenderImageCallback, bool,
                        bool) override {}
    void RemoveImageFilter(Component&, FerroxBehaviour&, ScriptRenderImageCallback) override {}
    bool HasAudio() override { return false; }
    void* CreateAudioCustomFilter(FerroxBehaviour&) override { return nullptr; }
    void DestroyAudioCustomFilter(void*) override {}
    void* GetOrCreateCustomFilterDSP(void*) override { return nullptr; }
    void* GetCustomFilterDSP(void*) override { return nullptr; }
    void SetAudioFilterBypass(void*, bool) override {}
    ScriptingObjectPtr MakeCollision(const MessageData&) override { return nullptr; }
    ScriptingObjectPtr MakeCollision2D(const MessageData&) override { return nullptr; }
};

// Passes every call on to `next` (the services installed before it) or, when there were none,
// to the null answers: a module installs one in front of the others and overrides its own side.
class ForwardingScriptBehaviourModules : public ScriptBehaviourModules {
public:
    ScriptBehaviourModules* next = nullptr;
    ScriptBehaviourModules& Next() { return next != nullptr ? *next : m_Fallback; }

    void AddGUIScript(ListNode& node) override { Next().AddGUIScript(node); }
    void* CreateGUIKeyboardState() override { return Next().CreateGUIKeyboardState(); }
    void DestroyGUIKeyboardState(void* state) override { Next().DestroyGUIKeyboardState(state); }
    void BeginScriptGUI(void* state) override { Next().BeginScriptGUI(state); }
    void EndScriptGUI(bool clearClipStack) override { Next().EndScriptGUI(clearClipStack); }
    int GetCurrentEventType() override { return Next().GetCurrentEventType(); }
    void AddRenderObjectScript(ListNode& node) override { Next().AddRenderObjectScript(node); }
    void AddImageFilter(Component& camera, FerroxBehaviour& behaviour,
                        ScriptRenderImageCallback callback, bool transformsToLDR,
                        bool opaque) override {
        Next().AddImageFilter(camera, behaviour, callback, transformsToLDR, opaque);
    }
    void RemoveImageFilter(Component& camera, FerroxBehaviour& behaviour,
                           ScriptRenderImageCallback callback) override {
        Next().RemoveImageFilter(camera, behaviour, callback);
    }
    bool HasAudio() override { return Next().HasAudio(); }
    void* CreateAudioCustomFilter(FerroxBehaviour& behaviour) override {
        return Next().CreateAudioCustomFilter(behaviour);
    }
    void DestroyAudioCustomFilter(void* filter) override {
        Next().DestroyAudioCustomFilter(filter);
    }
    void* GetOrCreateCustomFilterDSP(void* filter) override {
        return Next().GetOrCreateCustomFilterDSP(filter);
    }
    void* GetCustomFilterDSP(void* filter) override { return Next().GetCustomFilterDSP(filter); }
    void SetAudioFilterBypass(void* filter, bool bypass) override {
        Next().SetAudioFilterBypass(filter, bypass);
    }
    ScriptingObjectPtr MakeCollision(const MessageData& data) override {
        return Next().MakeCollision(data);
    }
    ScriptingObjectPtr MakeCollision2D(const MessageData& data) override {
        return Next().MakeCollision2D(data);
    }

private:
    NullScriptBehaviourModules m_Fallback;
};

ServiceSlot<ScriptBehaviourModules>& ScriptBehaviourModulesSlot();
