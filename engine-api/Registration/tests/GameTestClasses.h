// Script classes of the engine API tests: behaviours that record what reaches them, coroutine
// bodies, attribute chains and a scriptable asset.
#pragma once

#include "ClientKit/Timer/EngineScriptApi.h"
#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/ScriptableObject.h"

#include <cstdint>
#include <string>

namespace apitest {

// Records into s_Log ("Update;Ping;...").
class Recorder : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Recorder, OndraEngine::FerroxBehaviour)
public:
    Recorder() = default;
    void Update();
    void Ping() { Note("Ping"); }
    void TakesFloat(float value);
    void TakesOne(System::Object* value);
    void Boom();
    // Coroutines.
    ferrox::ObjectRef Quick();
    ferrox::ObjectRef YieldNull();
    ferrox::ObjectRef YieldNumber();
    ferrox::ObjectRef WaitZero();
    ferrox::ObjectRef YieldText();
    ferrox::ObjectRef WaitShort(); // WaitForSeconds(0.05)
    ferrox::ObjectRef Forever();
    ferrox::ObjectRef WaitFor();
    static void Note(const std::string& what) { s_Log += what + ";"; }
    static inline std::string s_Log;
    // A coroutine started from Start (the next step must wait for the next frame).
    static inline bool s_StartYieldsInStart = false;
    static inline ferrox::Ref<OndraEngine::Coroutine> s_Awaited;
    void Start();
};

// Another behaviour, for searches by type.
class Marker : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Marker, OndraEngine::FerroxBehaviour)
public:
    Marker() = default;
};

// Attribute chains: Direct (one RequireComponent, directly below FerroxBehaviour), Deep (two
// levels below), Single/SingleChild (both disallow multiple), EditBase/EditChild.
class Direct : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Direct, OndraEngine::FerroxBehaviour)
public:
    Direct() = default;
};
class DeepBase : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(DeepBase, OndraEngine::FerroxBehaviour)
public:
    DeepBase() = default;
};
class Deep : public DeepBase {
    FERROX_CLASS(Deep, DeepBase)
public:
    Deep() = default;
};
class Single : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Single, OndraEngine::FerroxBehaviour)
public:
    Single() = default;
};
class SingleChild : public Single {
    FERROX_CLASS(SingleChild, Single)
public:
    SingleChild() = default;
};
class EditBase : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(EditBase, OndraEngine::FerroxBehaviour)
public:
    EditBase() = default;
};
class EditChild : public EditBase {
    FERROX_CLASS(EditChild, EditBase)
public:
    EditChild() = default;
};

// A frame-message receiver that is no component (as the client kit's timer): counts Update and
// notes pauses ("P") and resumes ("R").
class FrameCounter : public System::Object, public Vorn::ClientKit::Common::IEngineBehaviour {
    FERROX_CLASS(FrameCounter, System::Object)
public:
    FrameCounter() = default;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses += paused ? "P" : "R"; }
    int updates = 0;
    std::string pauses;
};

class Settings : public OndraEngine::ScriptableObject {
    FERROX_CLASS(Settings, OndraEngine::ScriptableObject)
public:
    Settings() = default;
};

} // namespace apitest

namespace ferrox {
class Image;
}
void RegisterGameTestClasses(ferrox::Image& image);
