#pragma once
// The engine component that carries a script (class 114): a behaviour bound to one script
// instance of its script's class, through which the engine calls Awake, OnEnable, Start, the
// per-frame methods, OnDisable, OnDestroy and the engine messages. Scriptable objects are
// script behaviours without a game object.

#include "Core/Seams/ScriptingHandles.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <string>
#include <vector>

class FerroxScript;
struct Coroutine;
class ScriptCache;
struct MessageData;

class FerroxBehaviour : public Behaviour {
public:
    static constexpr int kClassID = 114;
    static const char* GetClassStringStatic() { return "FerroxBehaviour"; }

    FerroxBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~FerroxBehaviour() override;
    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    int GetClassID() const override { return kClassID; }
    bool IsScriptBehaviour() const override { return true; }
    DECLARE_OBJECT_SERIALIZE();
    unsigned GetSupportedMessages() override;
    void WillDestroyComponent() override;
    // A whole game object going away destroys its script behaviours the same way.
    void WillDestroyGameObject() override { WillDestroyComponent(); }
    void Deactivate(DeactivateOperation mode) override;
    void Update() override { CallUpdateMethod(0); }
    void FixedUpdate() override { CallUpdateMethod(2); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void AddToManager() override;
    void RemoveFromManager() override;

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    // Instance set-up.
    void SetScript(int scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    void CreateScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    void CopyScriptFrom(FerroxBehaviour& other);
    ScriptingClassPtr GetScriptClassOrReportMissing();
    // Reset, the script's Reset, then the awake of objects created from code.
    void ResetAndAwake();

    ScriptingClassPtr GetClass() const;
    int GetScriptType() const;
    FerroxScript* GetScript() const;
    int GetScriptInstanceID() const { return m_Script; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    ScriptingObjectPtr GetInstance() const { return GetCachedScriptingObject(); }
    // Whether the script instance is still bound to this behaviour.
    bool IsInstanceAlive() const;
    ScriptingMethodPtr GetMethod(int entry) const;
    ScriptingMethodPtr FindMethod(const char* name) const;
    bool IsDestroying() const { return m_Destroying; }
    bool WasAwakeCalled() const { return m_AwakeCalled; }
    int GetExecutionOrder() const;

    // Calling script methods.
    bool TryCallMethod(ScriptingMethodPtr method);
    ferrox::ObjectRef InvokeMethodChecked(ScriptingMethodPtr method, System::Object* argument,
                                          ferrox::ExceptionRef* exception);
    // Runs the method and, when it returns an enumerator, starts it as a coroutine: the
    // coroutine's record while it waits for something, else none.
    Coroutine* CallMethodOrCoroutine(ScriptingMethodPtr method, System::Object* argument = nullptr);
    bool CallMethodByName(const char* name);
    void CallReset();
    void CallAwake();
    void CallUpdateMethod(int entry);
    // Before the unused-asset collector deletes a scriptable object: OnDisable and
    // OnDisableINTERNAL for script types 1 and 2; whether the instance is still alive.
    bool DisableScriptableObjectForUnload();

    // Called by the render manager for the behaviours in its OnRenderObject list.
    void CallOnRenderObject();
    // Still in the OnRenderObject list (enabled, with that method).
    bool IsListedForRenderObject() const { return m_RenderObjectNode.IsInList(); }
    // The camera's image-filter callback (source and destination render textures).
    static void RenderImageCallback(Object* behaviour, Object* source, Object* destination);
    // Called by the GUI manager for each GUI event: 1 when the event was used, else 0.
    int CallOnGUI(int layoutMode, int skinMode);
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void* GetOrCreateGUIKeyboardState();

    // The audio module's custom filter that feeds OnAudioFilterRead: its DSP, made on first
    // request for an active behaviour whose script has the method; none without audio. The
    // const form makes neither filter nor DSP (null when there is none).
    void* GetOrCreateAudioCustomFilter();
    void* GetAudioCustomFilterDSP() const;
    void SetAudioFilterBypass(bool bypass);
    // Runs OnAudioFilterRead on `length` interleaved samples of `channels` channels, in place;
    // false when the method is missing or raised (the exception is logged).
    bool CallOnAudioFilterRead(float* samples, int length, int channels);

    // Coroutines.
    Coroutine* CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr creatingMethod);
    Coroutine* StartCoroutineIfEnumerator(ScriptingMethodPtr method, ScriptingObjectPtr result);
    Coroutine* StartCoroutineByName(const char* name, System::Object* argument = nullptr);
    // The script side's StartCoroutine forms: a script Coroutine object, or null.
    ferrox::ObjectRef StartCoroutineManaged(const char* name, System::Object* argument);
    ferrox::ObjectRef StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopAllCoroutines();
    Coroutine* GetNewestCoroutine() const { return m_Coroutines; }
    void LinkCoroutine(Coroutine* coroutine);
    static void UnlinkCoroutine(Coroutine* coroutine);

    // Delayed invokes of the script's methods by name (Invoke, InvokeRepeating, CancelInvoke).
    // A repeat rate in (0, 0.00001] or below 0 raises the engine's script exception.
    void InvokeDelayed(System::String* methodName, float delay, float repeatRate);
    void CancelInvoke(System::String* methodName);
    static void DelayedInvokeCallback(Object* object, void* userData);

    // Engine messages (the message handler of class 114).
    static void HandleMessage(Object* receiver, int messageID, MessageData& data);
    static bool WillHandleMessage(Object* receiver, int messageID, MessageData& data);

private:
    void RebuildAndReregister(ScriptingClassPtr klass, ScriptingObjectPtr instance,
                              FerroxScript* script);
    void RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance,
                               FerroxScript* script);
    void ReleaseScriptInstance();
    void CallStartIfNeeded();
    void UnlinkNodes();
    Component* GetCameraComponent() const;
    static void DelayedStartCallback(Object* object, void* userData);

    std::int32_t m_Script = 0;
    std::string m_Name;
    ScriptCache* m_Cache = nullptr;
    const std::vector<ScriptingMethodPtr>* m_Methods = nullptr;
    Coroutine* m_Coroutines = nullptr; // newest first
    ListNode m_UpdateNode{this};
    ListNode m_FixedUpdateNode{this};
    ListNode m_LateUpdateNode{this};
    ListNode m_GUINode{this};
    ListNode m_RenderObjectNode{this};
    void* m_GUIKeyboardState = nullptr;
    void* m_AudioCustomFilter = nullptr;
    bool m_AwakeCalled = false;
    bool m_StartCalled = false;
    // A delayed start is scheduled and has neither run nor been cancelled.
    bool m_StartScheduled = false;
    bool m_UseGUILayout = true;
    bool m_Destroying = false;
};

FerroxBehaviour* AsFerroxBehaviour(Object* object);
// The object as a script asset, or null.
FerroxScript* IsFerroxScript(Object* object);
// The component classes the script class requires (script-side
// AttributeHelperEngine.GetRequiredComponents); empty without the script manager.
std::vector<ScriptingClassPtr> InvokeAttributeHelperForClass(ScriptingClassPtr klass);
