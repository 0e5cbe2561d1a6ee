/*
 * Turns application notifications into virtual calls on listeners, and hands render events to the
 * controller's render delegate. Registering asks a listener which events it handles, adds an
 * observer for each of those and keeps the tokens in the listener, whose destructor removes them.
 * Render events do not pass through the notification centre: they go straight to the delegate, and
 * an array delegate passes them on to its members.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Classes/ApplicationSeams.h"

namespace {

struct EventName {
    LifeCycleEvent event;
    const char* name;
};
constexpr EventName kEventNames[] = {
    {LifeCycleEvent::kDidFinishLaunching, kApplicationDidFinishLaunchingNotification},
    {LifeCycleEvent::kDidBecomeActive, kApplicationDidBecomeActiveNotification},
    {LifeCycleEvent::kWillResignActive, kApplicationWillResignActiveNotification},
    {LifeCycleEvent::kDidEnterBackground, kApplicationDidEnterBackgroundNotification},
    {LifeCycleEvent::kWillEnterForeground, kApplicationWillEnterForegroundNotification},
    {LifeCycleEvent::kWillTerminate, kApplicationWillTerminateNotification}};

struct AppDelegateName {
    AppDelegateEvent event;
    const char* name;
};
// The life-cycle events are absent here because OndraRegisterAppDelegateListener registers them
// first through kEventNames.
constexpr AppDelegateName kAppDelegateNames[] = {
    {AppDelegateEvent::kDidRegisterForRemoteNotificationsWithDeviceToken,
     kOndraDidRegisterForRemoteNotificationsWithDeviceToken},
    {AppDelegateEvent::kDidFailToRegisterForRemoteNotificationsWithError,
     kOndraDidFailToRegisterForRemoteNotificationsWithError},
    {AppDelegateEvent::kDidReceiveRemoteNotification, kOndraDidReceiveRemoteNotification},
    {AppDelegateEvent::kDidReceiveLocalNotification, kOndraDidReceiveLocalNotification},
    {AppDelegateEvent::kOnOpenURL, kOndraOnOpenURL},
    {AppDelegateEvent::kDidReceiveMemoryWarning, kApplicationDidReceiveMemoryWarningNotification},
    {AppDelegateEvent::kSignificantTimeChange, kApplicationSignificantTimeChangeNotification},
    {AppDelegateEvent::kWillChangeStatusBarFrame, kApplicationWillChangeStatusBarFrameNotification},
    {AppDelegateEvent::kWillChangeStatusBarOrientation,
     kApplicationWillChangeStatusBarOrientationNotification}};

} // namespace

// The observers hold the listener's bare address, so they must leave the centre before the object
// is gone. The list also holds the tokens added by Observe.
LifeCycleListener::~LifeCycleListener() {
    for (int token : m_ObserverTokens)
        Tarnwick::Platform::DefaultNotificationCenter().RemoveObserver(token);
}

void OndraRegisterLifeCycleListener(LifeCycleListener* listener) {
    if (listener == nullptr)
        return;
    for (const EventName& entry : kEventNames) {
        // Handles is asked at registration only, so a later change of its answer has no effect on
        // the observers. Register a listener once: a second call adds a second set.
        if (!listener->Handles(entry.event))
            continue;
        const LifeCycleEvent event = entry.event;
        listener->m_ObserverTokens.push_back(
            Tarnwick::Platform::DefaultNotificationCenter().AddObserver(
                entry.name,
                [listener, event](const std::string&, const Tarnwick::Platform::UserInfo& info) {
                    listener->OnLifeCycleEvent(event, info);
                }));
    }
}

// Differs from the life-cycle path in that the handler gets a PlatformValue instead of a UserInfo.
// The token goes into the base class's private list, open to this class as a friend, so one
// destructor clears both kinds.
void AppDelegateListener::Observe(const char* name, AppDelegateEvent event) {
    m_ObserverTokens.push_back(Tarnwick::Platform::DefaultNotificationCenter().AddValueObserver(
        name, [this, event](const std::string&, const Tarnwick::Platform::PlatformValue& info) {
            OnAppDelegateEvent(event, info);
        }));
}

void OndraRegisterAppDelegateListener(AppDelegateListener* listener) {
    if (listener == nullptr)
        return;
    OndraRegisterLifeCycleListener(listener);
    for (const AppDelegateName& entry : kAppDelegateNames)
        if (listener->HandlesAppDelegateEvent(entry.event))
            listener->Observe(entry.name, entry.event);
}

void RenderPluginDelegate::MainDisplayInited(const OndraDisplaySurfaceGLES* surface) {
    // The address is kept, not a copy, so the surface must live as long as MainDisplaySurface is
    // used.
    m_MainDisplaySurface = surface;
    OndraRegisterLifeCycleListener(this);
}

void RenderPluginArrayDelegate::MainDisplayInited(const OndraDisplaySurfaceGLES* surface) {
    RenderPluginDelegate::MainDisplayInited(surface);
    // Members register for life-cycle events themselves here, so the array does not forward those.
    // A delegate added to the array after this call gets render events but no surface and no
    // registration. The array does not own its members.
    for (RenderPluginDelegate* delegate : delegateArray)
        if (delegate != nullptr)
            delegate->MainDisplayInited(surface);
}

void RenderPluginArrayDelegate::OnRenderEvent(RenderEvent event, const void* argument) {
    // The array claims to handle every render event, so the real choice is made here, member by
    // member.
    for (RenderPluginDelegate* delegate : delegateArray)
        if (delegate != nullptr && delegate->HandlesRenderEvent(event))
            delegate->OnRenderEvent(event, argument);
}

void OndraRenderDelegateSend(RenderEvent event) {
    OndraRenderDelegateSendWithArg(event, nullptr);
}

void OndraRenderDelegateSendWithArg(RenderEvent event, const void* argument) {
    // The delegate is looked up at each send, so a replaced one gets the next event. Without a
    // delegate the event is dropped.
    RenderPluginDelegate* delegate = ApplicationControllerSlot().Get().RenderDelegate();
    if (delegate != nullptr && delegate->HandlesRenderEvent(event))
        delegate->OnRenderEvent(event, argument);
}
