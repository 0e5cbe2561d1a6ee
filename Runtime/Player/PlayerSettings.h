/*
 * Declares the settings object as a set of public fields with defaults, plus the two small structs
 * it stores by value. A new object is usable at once, and a transfer then overwrites the defaults
 * with loaded values. Fields are mostly read directly; accessors exist where an answer needs a
 * lookup or depends on the hardware.
 */
#pragma once
// The player settings (class 129, manager slot 0): orientation and autorotation, display
// buffers, rendering path and colour space, audio-session options, the default cursor, the
// bundle identifier and options of other platforms carried along unread.

#include "Core/BaseObject/GameManager.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <string>

// A two-float value as the type tree names it ("Vector2f" with "x" and "y").
struct SerializedVector2f {
    float x = 0.0f;
    float y = 0.0f;
    // The transfer code takes the type's name from here, so the text belongs to the data format
    // and is independent of the C++ struct name.
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

struct AspectRatios {
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;
    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        // These ratio texts are the stored keys. They could not be C++ identifiers, which is why
        // the members are named differently.
        transfer.Transfer(ratio4x3, "4:3");
        transfer.Transfer(ratio5x4, "5:4");
        transfer.Transfer(ratio16x10, "16:10");
        transfer.Transfer(ratio16x9, "16:9");
        transfer.Transfer(others, "Others");
        // Five flags leave the position unaligned, so the struct pads itself and its user can go
        // straight on to the next field.
        transfer.Align();
    }
};

class PlayerSettings : public GlobalGameManager {
public:
    static constexpr int kClassID = 129;
    // Transfer announces this number before the class's own fields on every pass.
    static constexpr int kVersion = 3;

    PlayerSettings(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Clamps m_RenderingPath to 0..2 and m_ActiveColorSpace to 0..1.
    void CheckConsistency() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // Class callbacks: the field renames, and the default cursor once graphics are up.
    static void InitializeClass();
    static void PostInitializeClass();

    // 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left.
    bool GetAutorotationAllowed(int orientation) const;
    // May differ from m_ActiveColorSpace: hardware without sRGB support gets gamma.
    int GetDesiredColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    void ApplyDefaultCursor() const;

    bool AndroidProfiler = false;
    // The default lies outside the 0 to 3 that GetAutorotationAllowed accepts.
    int defaultScreenOrientation = 4;
    int targetDevice = 2;
    int targetGlesGraphics = 1;
    // A stored 9000 arrives here as 4.
    int targetIOSGraphics = -1;
    // Never 1 or 2 after a transfer, as those old values are turned into 6 and 0.
    int targetResolution = 0;
    int accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    // Resolved each time the cursor is applied. A reference to a missing object, or to one that is
    // not a Texture2D, leaves the current cursor in place.
    ObjectReference defaultCursor;
    SerializedVector2f cursorHotspot;
    int defaultScreenWidth = 1024;
    int defaultScreenHeight = 768;
    // This width and the height below were once stored under other names, which InitializeClass
    // registers so that such data still loads.
    int defaultScreenWidthWeb = 960;
    int defaultScreenHeightWeb = 600;
    int m_RenderingPath = 1;
    int m_MobileRenderingPath = 1;
    // Ask GetDesiredColorSpace for the value to render with, since this is only the project's
    // choice.
    int m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int iosShowActivityIndicatorOnLoading = -1;
    int androidShowActivityIndicatorOnLoading = -1;
    int displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    // Stored as "Override IPod Music"; the next field likewise has a key with spaces.
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool enableHWStatistics = true;
    bool usePlayerLog = true;
    bool stripPhysics = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool reservedFlag = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int macFullscreenMode = 2;
    int d3d9FullscreenMode = 1;
    bool d3d11ForceExclusiveMode = false;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int videoMemoryForVertexBuffers = 0;
    AspectRatios m_SupportedAspectRatios;
    std::string iPhoneBundleIdentifier = "com.Company.ProductName";
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;

private:
    // Holds the field list and the corrections. It is defined in the source file, so only code
    // there can instantiate it.
    template <class TransferFunction> void TransferFixedUp(TransferFunction& transfer);
};

// Null while no settings are loaded.
PlayerSettings* GetPlayerSettingsPtr();
// Dereferences the pointer above without a test, so call it only once the settings are known to be
// loaded.
PlayerSettings& GetPlayerSettings();
// Installs (removes) the engine's active-colour-space answer from the loaded player settings.
void InstallPlayerSettingsColorSpace(bool install);
