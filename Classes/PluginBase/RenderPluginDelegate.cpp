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

} // namespace

LifeCycleListener::~LifeCycleListener() {
    for (int token : m_ObserverTokens)
        Tarnwick::Platform::DefaultNotificationCenter().RemoveObserver(token);
}

void OndraRegisterLifeCycleListener(LifeCycleListener* listener) {
    if (listener == nullptr)
        return;
    for (const EventName& entry : kEventNames) {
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

void RenderPluginDelegate::MainDisplayInited(const OndraDisplaySurfaceGLES* surface) {
    m_MainDisplaySurface = surface;
    OndraRegisterLifeCycleListener(this);
}

void RenderPluginArrayDelegate::MainDisplayInited(const OndraDisplaySurfaceGLES* surface) {
    RenderPluginDelegate::MainDisplayInited(surface);
    for (RenderPluginDelegate* delegate : delegateArray)
        if (delegate != nullptr)
            delegate->MainDisplayInited(surface);
}

void RenderPluginArrayDelegate::OnRenderEvent(RenderEvent event, const void* argument) {
    for (RenderPluginDelegate* delegate : delegateArray)
        if (delegate != nullptr && delegate->HandlesRenderEvent(event))
            delegate->OnRenderEvent(event, argument);
}

void OndraRenderDelegateSend(RenderEvent event) {
    OndraRenderDelegateSendWithArg(event, nullptr);
}

void OndraRenderDelegateSendWithArg(RenderEvent event, const void* argument) {
    RenderPluginDelegate* delegate = ApplicationControllerSlot().Get().RenderDelegate();
    if (delegate != nullptr && delegate->HandlesRenderEvent(event))
        delegate->OnRenderEvent(event, argument);
}
