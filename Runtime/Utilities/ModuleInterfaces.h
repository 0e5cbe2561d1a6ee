#pragma once
// The registry through which the engine core reaches its optional modules. Each module,
// when it starts, stores a pointer to its implementation object in its slot and clears the
// slot when it shuts down; callers fetch the pointer and skip the work when it is null.
// The registering module owns the object. Written on the main thread at start-up and
// shut-down only, read freely in between; no lock.

class IAnimationStateNetworkProvider;
class IPhysics;
class IRaycast;
class ITerrainManager;
class IAudio;
class IPhysics2D;
class IAnimation;

// Answers whether the frame time may advance this frame.
class IFrameTimeGate {
public:
    virtual ~IFrameTimeGate() = default;
    virtual int MayAdvanceFrameTime() = 0;
};

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IPhysics* GetPhysicsModuleInterface();
void SetPhysicsModuleInterface(IPhysics* physics);
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
ITerrainManager* GetTerrainManager();
void SetTerrainManager(ITerrainManager* terrain);
IAudio* GetAudioModuleInterface();
void SetAudioModuleInterface(IAudio* audio);
// The 2D physics slot has a setter only: nothing reads it.
void SetPhysics2DInterface(IPhysics2D* physics2D);
IAnimation* GetAnimationInterface();
void SetAnimationInterface(IAnimation* animation);
// No module registers a gate: always null, so the frame time always advances.
IFrameTimeGate* GetFrameTimeGate();

// Called once during engine initialisation without graphics; nothing to do.
void EngineModuleInitHook();
