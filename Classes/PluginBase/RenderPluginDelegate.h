// Native rendering plug-ins: the render delegate the application controller may hold (it
// follows the main display's surface, its recreation, orientation changes and each resolved
// frame), a fan-out delegate forwarding to several, and the registration of application
// life-cycle listeners on the default notification centre.
#pragma once

#include "Host/NotificationCenter.h"

#include <vector>

struct OndraDisplaySurfaceGLES;

// Application notifications the controller posts at each life-cycle callback.
inline constexpr const char* kApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

enum class LifeCycleEvent {
    kDidFinishLaunching,
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kWillTerminate,
};

// A listener answers the events it handles (all optional).
class LifeCycleListener {
public:
    virtual ~LifeCycleListener();
    virtual bool Handles(LifeCycleEvent) const { return false; }
    virtual void OnLifeCycleEvent(LifeCycleEvent, const Tarnwick::Platform::UserInfo&) {}

private:
    friend void OndraRegisterLifeCycleListener(LifeCycleListener* listener);
    std::vector<int> m_ObserverTokens;
};
// Observes the application notifications of every event the listener handles.
void OndraRegisterLifeCycleListener(LifeCycleListener* listener);

enum class RenderEvent {
    kBeforeMainDisplaySurfaceRecreate,
    kAfterMainDisplaySurfaceRecreate,
    kOrientationChange,
    kFrameResolved,
};

class RenderPluginDelegate : public LifeCycleListener {
public:
    // Keeps the surface and registers for the life-cycle events handled.
    virtual void MainDisplayInited(const OndraDisplaySurfaceGLES* surface);
    virtual bool HandlesRenderEvent(RenderEvent) const { return false; }
    // The argument: the surface parameters (before recreation) or the orientation code.
    virtual void OnRenderEvent(RenderEvent, const void*) {}
    const OndraDisplaySurfaceGLES* MainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    const OndraDisplaySurfaceGLES* m_MainDisplaySurface = nullptr;
};

// Forwards every event, in order, to the delegates of its array.
class RenderPluginArrayDelegate : public RenderPluginDelegate {
public:
    std::vector<RenderPluginDelegate*> delegateArray;
    void MainDisplayInited(const OndraDisplaySurfaceGLES* surface) override;
    bool HandlesRenderEvent(RenderEvent) const override { return true; }
    void OnRenderEvent(RenderEvent event, const void* argument) override;
};

// Sends an event to the application controller's render delegate when it handles it.
void OndraRenderDelegateSend(RenderEvent event);
void OndraRenderDelegateSendWithArg(RenderEvent event, const void* argument);
