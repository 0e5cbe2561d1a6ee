// The view-handling half of the application controller: the main view, surface recreation
// when the wanted surface changed, and orientation requests turned into rotations of the main
// view and a new root controller.
#include "Classes/DeviceInput.h"
#include "Classes/OndraAppController.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/Orientation.h"
#include "Classes/UI/Keyboard.h"

#include "Core/Log/LogMessage.h"
#include "Device/DeviceProfile.h"
#include "Host/NotificationCenter.h"

#include <algorithm>

namespace {

constexpr float kPointsPerPixel = 0.5f;

} // namespace

void OndraAppController::InitOndraView() {
    const Tarnwick::Platform::DeviceProfile& profile = Tarnwick::Platform::GetDeviceProfile();
    m_View.Init(float(profile.screenWidth) * kPointsPerPixel,
                float(profile.screenHeight) * kPointsPerPixel, 1.0f / kPointsPerPixel);
    m_RootController =
        RootControllerFor(OndraRequestedScreenOrientation(), GetSystemVersionFlags().atLeast80);
}

void OndraAppController::LayoutMainView(float widthPoints, float heightPoints) {
    m_View.LayoutSubviews(widthPoints, heightPoints);
}

void OndraAppController::RecreateGLESSurfaceIfNeeded() {
    int renderWidth = 0, renderHeight = 0, systemWidth = 0, systemHeight = 0;
    OndraGetRenderingResolution(renderWidth, renderHeight);
    OndraGetSystemResolution(systemWidth, systemHeight);
    const OndraDisplaySurfaceGLES& surface = m_Displays.MainSurface();
    bool matches = m_Displays.HasMainSurface() &&
                   surface.use32bitColor == OndraUse32BitDisplayBuffer() &&
                   surface.use24bitDepth == OndraUse24BitDepthBuffer() &&
                   surface.targetWidth == renderWidth && surface.targetHeight == renderHeight &&
                   surface.systemWidth == systemWidth && surface.systemHeight == systemHeight;
    if (m_Displays.Caps().multisample)
        matches = matches && surface.msaaSamples == OndraGetDesiredMSAASampleCount(0);
    if (matches && !m_View.RecreateView())
        return;
    RecreateGLESSurface();
}

void OndraAppController::RecreateGLESSurface() {
    if (!m_RenderingReady) {
        m_View.ClearRecreateView();
        return;
    }
    RenderingSurfaceParams params;
    params.msaaSampleCount = OndraGetDesiredMSAASampleCount(0);
    OndraGetRenderingResolution(params.renderW, params.renderH);
    params.use32bitColor = OndraUse32BitDisplayBuffer();
    params.use24bitDepth = OndraUse24BitDepthBuffer();
    OndraRenderDelegateSendWithArg(RenderEvent::kBeforeMainDisplaySurfaceRecreate, &params);

    int systemWidth = 0, systemHeight = 0;
    OndraGetSystemResolution(systemWidth, systemHeight);
    m_Displays.SetSystemResolution(systemWidth, systemHeight);
    m_Displays.RequestRenderingResolution(params.renderW, params.renderH);
    if (!m_Displays.RecreateMainSurface(m_RenderingAPI, params))
        PrintConsole("The main display's surface could not be created\n");
    ++m_SurfaceRecreations;
    // The rendering size is the surface's; touches map onto it.
    ScreenRecord& screen = GetScreenRecord();
    screen.renderingWidth = m_Displays.RenderingWidth();
    screen.renderingHeight = m_Displays.RenderingHeight();
    SetTouchViewGeometry(float(systemWidth) * kPointsPerPixel,
                         float(systemHeight) * kPointsPerPixel, float(screen.renderingWidth),
                         float(screen.renderingHeight));
    KeyboardDelegate::SetMainViewSize(float(systemWidth) * kPointsPerPixel,
                                      float(systemHeight) * kPointsPerPixel);
    OndraRenderDelegateSend(RenderEvent::kAfterMainDisplaySurfaceRecreate);

    if (m_Started) {
        m_SkipPresent = true;
        if (!OndraIsPaused())
            RunFrame(false);
        m_SkipPresent = false;
    }
    m_View.ClearRecreateView();
}

void OndraAppController::CheckOrientationRequest() {
    const int requested = OndraRequestedScreenOrientation();
    if (requested == kAutoRotation) {
        // The new autorotating controller may not allow the orientation the view is in: the
        // view turns to one it allows.
        if (!m_AutorotationApplied) {
            TransitionToViewController(
                RootControllerFor(requested, GetSystemVersionFlags().atLeast80));
            AttemptRotationToDeviceOrientation();
        }
        m_AutorotationApplied = true;
        return;
    }
    if (requested != m_View.ContentOrientation())
        OrientOndra(requested);
    m_AutorotationApplied = false;
}

void OndraAppController::AttemptRotationToDeviceOrientation() {
    if (!m_Started || m_RootController != RootController::kAutorotating)
        return;
    const int supported = ::SupportedInterfaceOrientations(m_RootController);
    const int current = m_View.ContentOrientation();
    if (current >= kPortrait && current <= kLandscapeRight && (supported & (2 << (current - 1))))
        return;
    for (int orientation = kPortrait; orientation <= kLandscapeRight; ++orientation)
        if (supported & (2 << (orientation - 1))) {
            OrientOndra(orientation);
            return;
        }
}

void OndraAppController::OrientOndra(int orientation) {
    if (m_Started)
        OndraFinishRendering();
    KeyboardDelegate::StartReorientation();
    OnForcedOrientation(orientation);
    KeyboardDelegate::FinishReorientation();
}

void OndraAppController::OnForcedOrientation(int orientation) {
    m_View.WillRotateTo(orientation);
    TransitionToViewController(
        RootControllerFor(OndraRequestedScreenOrientation(), GetSystemVersionFlags().atLeast80));
    // The window turns: the main view is laid out with its sides in the new orientation.
    const Tarnwick::Platform::DeviceProfile& profile = Tarnwick::Platform::GetDeviceProfile();
    const bool landscape = orientation == kLandscapeLeft || orientation == kLandscapeRight;
    const float shortSide = float(std::min(profile.screenWidth, profile.screenHeight));
    const float longSide = float(std::max(profile.screenWidth, profile.screenHeight));
    m_View.LayoutSubviews((landscape ? longSide : shortSide) * kPointsPerPixel,
                          (landscape ? shortSide : longSide) * kPointsPerPixel);
    // Did rotate: the turned surface is drawn by the display link's next frame (a frame drawn
    // here would run beside the link's own, outside the count of frames a run is given).
    if (m_View.RecreateView())
        RecreateGLESSurface();
    Tarnwick::Platform::DefaultNotificationCenter().Post("kOndraViewDidRotate");
}

void OndraAppController::UpdateOrientationFromController(int orientation) {
    int code = orientation;
    OndraRenderDelegateSendWithArg(RenderEvent::kOrientationChange, &code);
    OrientOndra(orientation);
}

void OndraAppController::TransitionToViewController(RootController controller) {
    // Every installation is a new controller object, even of the same kind.
    if (m_RootControllerInWindow)
        PostMainViewDisappear();
    m_RootController = controller;
    if (m_RootControllerInWindow)
        PostMainViewAppear();
}
