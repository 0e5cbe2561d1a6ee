// Native rendering plug-ins: the render delegate the application controller may hold (it
// follows the main display's surface, its recreation, orientation changes and each resolved
// frame), a fan-out delegate forwarding to several, and the registration of application
// life-cycle and application-delegate listeners on the default notification centre.
#pragma once

#include "Host/NotificationCenter.h"
#include "Host/PlatformValue.h"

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
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
// The host posts none of these three.
inline constexpr const char* kApplicationSignificantTimeChangeNotification =
    "UIApplicationSignificantTimeChangeNotification";
inline constexpr const char* kApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
inline constexpr const char* kApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";

// What the application controller passes on (the user information is the object it received).
inline constexpr const char* kOndraDidReceiveLocalNotification =
    "kOndraDidReceiveLocalNotification";
inline constexpr const char* kOndraDidReceiveRemoteNotification =
    "kOndraDidReceiveRemoteNotification";
inline constexpr const char* kOndraDidRegisterForRemoteNotificationsWithDeviceToken =
    "kOndraDidRegisterForRemoteNotificationsWithDeviceToken";
inline constexpr const char* kOndraDidFailToRegisterForRemoteNotificationsWithError =
    "kOndraDidFailToRegisterForRemoteNotificationsWithError";
inline constexpr const char* kOndraOnOpenURL = "kOndraOnOpenURL";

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
    friend class AppDelegateListener;
    std::vector<int> m_ObserverTokens;
};
// Observes the application notifications of every event the listener handles.
void OndraRegisterLifeCycleListener(LifeCycleListener* listener);

enum class AppDelegateEvent {
    kDidRegisterForRemoteNotificationsWithDeviceToken,
    kDidFailToRegisterForRemoteNotificationsWithError,
    kDidReceiveRemoteNotification,
    kDidReceiveLocalNotification,
    kOnOpenURL,
    kDidReceiveMemoryWarning,
    kSignificantTimeChange,
    kWillChangeStatusBarFrame,
    kWillChangeStatusBarOrientation,
};

// A native plug-in's listener of the application delegate: the life-cycle events and these
// (all optional), each with the object the controller received (the token's data, the error's
// text, the payload, the notification's fields, the URL's fields).
class AppDelegateListener : public LifeCycleListener {
public:
    virtual bool HandlesAppDelegateEvent(AppDelegateEvent) const { return false; }
    virtual void OnAppDelegateEvent(AppDelegateEvent, const Tarnwick::Platform::PlatformValue&) {}

private:
    friend void OndraRegisterAppDelegateListener(AppDelegateListener* listener);
    void Observe(const char* name, AppDelegateEvent event);
};
// Registers the life-cycle events, then observes the notification of every other event the
// listener handles; the listener is taken out when destroyed.
void OndraRegisterAppDelegateListener(AppDelegateListener* listener);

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
