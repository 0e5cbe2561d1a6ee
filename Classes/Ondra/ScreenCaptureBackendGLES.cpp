/*
 * Answers the screen capture's requests by passing them on to the render manager, graphics device,
 * cameras, textures and GUI. Cameras and textures are named by instance ID and looked up again on
 * each call, so no object pointer is kept between calls. An ID that no longer finds a fitting
 * object makes a setter do nothing and a getter return a default value.
 */
#include "Classes/Ondra/ScreenCaptureBackendGLES.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "IMGUI/GUIManager.h"
#include "Player/PlayerLoop.h"
#include "Textures/Texture.h"

namespace {

// The class is checked before the cast, because an instance ID may belong to any kind of object.
// Null stands for both a missing object and one of another class.
Camera* FindCaptureCamera(int id) {
    Object* object = FindObjectByInstanceIDLocked(id);
    return object != nullptr && object->IsDerivedFrom(Camera::kClassID)
               ? static_cast<Camera*>(object)
               : nullptr;
}

// Accepts classes derived from the texture class too, so the result is used only through the base
// interface.
Texture* FindCaptureTexture(int id) {
    Object* object = FindObjectByInstanceIDLocked(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture)
               ? static_cast<Texture*>(object)
               : nullptr;
}

ScreenCaptureBackendGLES g_CaptureBackendGLES;

} // namespace

ScreenCaptureBackendGLES& GetScreenCaptureBackendGLES() {
    return g_CaptureBackendGLES;
}

Rectf ScreenCaptureBackendGLES::GetWindowRect() {
    return GetRenderManager().GetWindowRect();
}

bool ScreenCaptureBackendGLES::ReadbackPixels(int x, int y, int width, int height,
                                              std::uint8_t* rgba) {
    // Without a graphics device the read fails and the caller's buffer is left untouched.
    if (!IsGfxDevice())
        return false;
    return GetGfxDevice().CaptureScreenshot(x, y, width, height, rgba);
}

std::vector<int> ScreenCaptureBackendGLES::GetCameraIDs() {
    return GetRenderManager().GetOnscreenCameras();
}

bool ScreenCaptureBackendGLES::CameraExists(int camera) {
    return FindCaptureCamera(camera) != nullptr;
}

// A missing camera yields a default rectangle, which looks like an ordinary answer; CameraExists
// tells the two apart.
Rectf ScreenCaptureBackendGLES::GetNormalizedViewportRect(int camera) {
    Camera* found = FindCaptureCamera(camera);
    return found != nullptr ? found->GetNormalizedViewportRect() : Rectf{};
}

void ScreenCaptureBackendGLES::SetNormalizedViewportRect(int camera, const Rectf& rect) {
    if (Camera* found = FindCaptureCamera(camera))
        found->SetNormalizedViewportRect(rect);
}

void ScreenCaptureBackendGLES::ResetToImplicitProjection(int camera) {
    if (Camera* found = FindCaptureCamera(camera))
        found->ResetProjectionMatrix();
}

Rectf ScreenCaptureBackendGLES::GetCameraTargetRect(int camera) {
    Camera* found = FindCaptureCamera(camera);
    return found != nullptr ? found->GetCameraTargetRect(true) : Rectf{};
}

Matrix4x4f ScreenCaptureBackendGLES::GetProjectionMatrix(int camera) {
    Camera* found = FindCaptureCamera(camera);
    return found != nullptr ? found->GetProjectionMatrix() : Matrix4x4f{};
}

// False also covers a camera that is gone.
bool ScreenCaptureBackendGLES::IsOrthographic(int camera) {
    Camera* found = FindCaptureCamera(camera);
    return found != nullptr && found->GetOrthographic();
}

void ScreenCaptureBackendGLES::SetProjectionMatrix(int camera, const Matrix4x4f& projection) {
    if (Camera* found = FindCaptureCamera(camera))
        found->SetProjectionMatrix(projection);
}

std::vector<int> ScreenCaptureBackendGLES::GetTextureIDs() {
    std::vector<int> ids;
    FindInstanceIDsOfClass(ClassID_Texture, &ids, true);
    return ids;
}

bool ScreenCaptureBackendGLES::TextureExists(int texture) {
    return FindCaptureTexture(texture) != nullptr;
}

float ScreenCaptureBackendGLES::GetMipBias(int texture) {
    Texture* found = FindCaptureTexture(texture);
    // A missing texture reads as 0, the same as a texture with no bias.
    return found != nullptr ? found->GetMipMapBias() : 0.0f;
}

// Several settings can be changed this way before one ApplyTextureSettings call puts them into
// effect.
void ScreenCaptureBackendGLES::SetMipBias(int texture, float bias) {
    // The field itself: the setter would apply the settings, which the capture does next.
    if (Texture* found = FindCaptureTexture(texture))
        found->GetSettings().m_MipBias = bias;
}

bool ScreenCaptureBackendGLES::HasMipMaps(int texture) {
    Texture* found = FindCaptureTexture(texture);
    return found != nullptr && found->HasMipMap();
}

void ScreenCaptureBackendGLES::ApplyTextureSettings(int texture) {
    if (Texture* found = FindCaptureTexture(texture))
        found->ApplySettings();
}

// The leading :: reaches the engine's global function. Without it the name would find this method,
// which would call itself without end.
void ScreenCaptureBackendGLES::GetAnisoLimits(int& minimum, int& maximum) {
    ::GetAnisoLimits(minimum, maximum);
}

// Qualified for the same reason as the getter.
void ScreenCaptureBackendGLES::SetAnisoLimits(int minimum, int maximum) {
    ::SetAnisoLimits(minimum, maximum);
}

void ScreenCaptureBackendGLES::RenderCameras() {
    GetRenderManager().RenderCameras();
}

// The slot is read at each call, so a callback filled in or removed later is respected. An empty
// slot draws nothing.
void ScreenCaptureBackendGLES::RenderOverlayCanvases() {
    if (PlayerLoopCallback overlays = GetPlayerLoopCallbacks().slots[kCanvasRenderOverlays])
        overlays();
}

// The GUI manager may not exist, in which case there is nothing to repaint.
void ScreenCaptureBackendGLES::RepaintGUI() {
    if (GUIManager* gui = GetGUIManagerPtr())
        gui->Repaint();
}
