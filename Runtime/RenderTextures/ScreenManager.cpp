/*
 * Holds the platform-neutral screen state and the one global manager. Resolution changes are
 * stored as requests and carried out later by HandleResolutionRequests, with -1 meaning that
 * nothing is pending. Most steps go through virtual methods, so a platform subclass made by the
 * factory can take over the real work.
 */
#include "RenderTextures/ScreenManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Player/PlayerSettings.h"
#include "seams/ServiceSlot.h"

#include <algorithm>
#include <limits>

ONDRA_DEFINE_SERVICE_SLOT(ScreenOrientationServicesSlot, ScreenOrientationServices,
                          NullScreenOrientationServices)

namespace {

ScreenManager* g_ScreenManager = nullptr;
// Must be set before CreateScreenManager runs, since it is read only there.
ScreenManagerFactory g_Factory = nullptr;

} // namespace

LowerResBlitTexture::LowerResBlitTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode) {}

ScreenManager::~ScreenManager() {
    // The blit texture is kept for the process: the object model destroys it with everything
    // else; forgetting it here is enough.
    m_BlitTexture = nullptr;
}

// Overwrites any earlier request, so only the last one before the next handling counts.
void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate) {
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen ? 1 : 0;
    m_RequestedRefreshRate = refreshRate;
}

// A size request carries its own full-screen flag and clears all four fields, so the second block
// is then skipped. For example, 1280 x 720 full screen makes one SetResolutionImmediate call. A
// lone SetFullscreen reaches the second block and keeps the current size. The result is true when
// a request was consumed, even if the mode already matched.
bool ScreenManager::HandleResolutionRequests() {
    bool changed = false;
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1) {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen == 1,
                               m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = -1;
        changed = true;
    }
    if (m_RequestedFullScreen != -1) {
        if ((m_RequestedFullScreen == 1) != IsFullScreen())
            SetResolutionImmediate(GetWidth(), GetHeight(), m_RequestedFullScreen == 1, 0);
        m_RequestedFullScreen = -1;
        changed = true;
    }
    return changed;
}

// The base has no window to resize, so it changes nothing and reports false.
bool ScreenManager::SetResolutionImmediate(int, int, bool, int) {
    return false;
}

void ScreenManager::SetCursorInsideWindow(bool inside) {
    m_CursorInsideWindow = inside;
    // Applies the unchanged visibility again so that an override can react to the new cursor
    // position.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetWindowSize(float width, float height) {
    // A size beyond the int fields holds at their largest instead of overflowing the conversion;
    // not a number gives 0.
    auto round = [](float v) {
        const float r = v + 0.5f;
        // Written as a negated comparison because every comparison with NaN is false, which sends
        // NaN here too.
        if (!(r > 0.0f))
            return 0;
        // The limit is 2 to the power 31, which a float holds exactly, unlike the largest int. An
        // input of 799.5 becomes 800, and 3e9 becomes 2147483647.
        if (r >= 2147483648.0f)
            return std::numeric_limits<int>::max();
        return static_cast<int>(static_cast<unsigned>(r));
    };
    m_Width = round(width);
    m_Height = round(height);
}

// The re-evaluation is requested on each call, even when the bit already had that value.
void ScreenManager::SetAllowedAutorotation(int orientationBit, bool allowed) {
    if (allowed)
        m_AllowedAutorotation |= orientationBit;
    else
        m_AllowedAutorotation &= ~orientationBit;
    ScreenOrientationServicesSlot().Get().AttemptRotationToDeviceOrientation();
}

void ScreenManager::SetAllowCursorLock(bool allow) {
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

// The pointer is stored only after set-up is complete, and later calls return the same object.
LowerResBlitTexture& ScreenManager::GetLowerResBlitTexture() {
    if (m_BlitTexture == nullptr) {
        auto* texture = new LowerResBlitTexture(kMemTexture, kCreateObjectDefault);
        AssignInstanceID(texture);
        texture->Reset();
        texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
        texture->SetHideFlags(kHideAndDontSave);
        m_BlitTexture = texture;
    }
    return *m_BlitTexture;
}

// Without player settings all four orientations are cleared. The indices do not follow bit order:
// index 2 is landscape right (8) and index 3 landscape left (4), so allowing 0 and 2 gives 1 + 8 =
// 9.
void ScreenManager::ApplyAutorotationSettings() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    auto allowed = [settings](int index) {
        return settings != nullptr && settings->GetAutorotationAllowed(index);
    };
    SetAllowedAutorotation(kAutorotatePortrait, allowed(0));
    SetAllowedAutorotation(kAutorotatePortraitUpsideDown, allowed(1));
    SetAllowedAutorotation(kAutorotateLandscapeRight, allowed(2));
    SetAllowedAutorotation(kAutorotateLandscapeLeft, allowed(3));
}

// Setting numbers are not orientation codes: 2 becomes code 4 and 3 becomes code 3. Other values
// leave the request unchanged.
void ScreenManager::SetRequestedOrientation(int setting) {
    switch (setting) {
    case 0:
        RequestOrientation(kScreenPortrait);
        break;
    case 1:
        RequestOrientation(kScreenPortraitUpsideDown);
        break;
    case 2:
        RequestOrientation(kScreenLandscapeRight);
        break;
    case 3:
        RequestOrientation(kScreenLandscapeLeft);
        break;
    default:
        break;
    }
}

void SetScreenManagerFactory(ScreenManagerFactory factory) {
    g_Factory = factory;
}

// A second call keeps the existing manager. A factory must return an object made with new, because
// ReleaseScreenManager deletes it.
void CreateScreenManager() {
    if (g_ScreenManager != nullptr)
        return;
    g_ScreenManager = g_Factory != nullptr ? g_Factory() : new ScreenManager();
}

void ReleaseScreenManager() {
    delete g_ScreenManager;
    g_ScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr() {
    return g_ScreenManager;
}

ScreenManager& GetScreenManager() {
    // Outside start-up..shutdown callers get a manager with the base defaults.
    static ScreenManager fallback;
    return g_ScreenManager != nullptr ? *g_ScreenManager : fallback;
}
