/*
 * Loads, mends and serves the player settings object. Transfer moves the fields in a fixed order
 * and corrects two old values on the way, CheckConsistency clamps two more, and AwakeFromLoad may
 * apply the default cursor. Two small static adapters answer colour space questions from the
 * settings object for engine code that does not know this class. They take effect once
 * InstallPlayerSettingsColorSpace puts them into their slots.
 */
#include "Player/PlayerSettings.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/PlayerSeams.h"
#include "Serialize/TransferMacros.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureServices.h"
#include "Utilities/EngineServices.h"

#include <algorithm>

namespace {

class PlayerSettingsColorSpace final : public ColorSpaceSettings {
public:
    int GetDesiredColorSpace() override {
        // Looked up anew on each question, so settings loaded or replaced after the install are
        // seen at once. Until some are loaded the answer is kUninitializedColorSpace.
        PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetDesiredColorSpace() : kUninitializedColorSpace;
    }
};

// Has static storage because the slot is given its address and uses it for as long as the service
// is installed.
PlayerSettingsColorSpace g_ColorSpace;

// The same answer for the textures, which sit below the utilities library.
class PlayerSettingsTextureColorSpace final : public TextureColorSpaceSource {
public:
    // Forwards to the other adapter, so textures and the rest of the engine cannot get different
    // answers.
    int GetActiveColorSpace() override { return g_ColorSpace.GetDesiredColorSpace(); }
};

PlayerSettingsTextureColorSpace g_TextureColorSpace;

// Values written by older versions, mended in every pass right after the field.
void FixTargetIOSGraphics(int& value) {
    // Harmless to repeat: 9000 becomes 4, and 4 passes through unchanged on the next pass.
    if (value == 9000)
        value = 4;
}

void FixTargetResolution(int& value) {
    // Neither result is itself an input, so a second pass changes nothing: a stored 1 becomes 6
    // and stays 6, a stored 2 becomes 0 and stays 0.
    if (value == 2)
        value = 0;
    else if (value == 1)
        value = 6;
}

} // namespace

PlayerSettings::PlayerSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {}

void PlayerSettings::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "PlayerSettings", sizeof(PlayerSettings),
                    &ProduceObject<PlayerSettings>, false);
}

void PlayerSettings::InitializeClass() {
    // The old name comes first, then the name TransferFixedUp uses now. Without these entries,
    // data saved under the old names would not find its way into the two web size fields.
    RegisterRenamedField("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterRenamedField("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::PostInitializeClass() {
    // With no settings object loaded there is no cursor to apply, and the callback does nothing.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    // Comes after the base class's data and before this class's own fields, so the version is
    // known by the time they are transferred.
    SetTransferVersion(transfer, kVersion);
    TransferFixedUp(transfer);
}

// One body serves every kind of pass, so the order of calls here is the order of the fields in the
// data. Inserting, moving or dropping a call, an Align included, changes the layout and must match
// the data being read.
template <class TransferFunction> void PlayerSettings::TransferFixedUp(TransferFunction& transfer) {
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    FixTargetIOSGraphics(targetIOSGraphics);
    transfer.Transfer(targetResolution, "targetResolution");
    FixTargetResolution(targetResolution);
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Align();
    transfer.Transfer(productName, "productName");
    transfer.Align();
    // Only the instance ID travels. The type string describes the reference but does not check its
    // target; ApplyDefaultCursor does that before use.
    TransferObjectReference(transfer, defaultCursor.instanceID, "PPtr<Texture2D>", "defaultCursor",
                            0);
    transfer.Transfer(cursorHotspot, "cursorHotspot");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading,
                      "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown,
                      "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This key and the next contain spaces and differ from the member names. They are part of the
    // stored format, so renaming the members must leave them alone.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(reservedFlag, "reservedFlag");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    // Closes a run of 19 bools, so the integer that follows starts on an aligned position.
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11ForceExclusiveMode, "d3d11ForceExclusiveMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    // Needs no Align after it, since the struct's own Transfer ends with one.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Align();
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}

// The Transfer templates are defined in this source file alone, so their instantiations have to be
// made here too.
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    const int modeValue = static_cast<int>(mode);
    // Other load modes leave the cursor alone, and so does a load without a graphics device.
    // PostInitializeClass calls ApplyDefaultCursor without either test.
    if ((modeValue == 1 || modeValue == 2) && IsGfxDevice())
        ApplyDefaultCursor();
}

void PlayerSettings::CheckConsistency() {
    // Out-of-range values move to the nearest end: a rendering path of 5 becomes 2 and one of -1
    // becomes 0. GetDesiredColorSpace returns the colour space without a check of its own, so it
    // relies on the second clamp.
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAutorotationAllowed(int orientation) const {
    switch (orientation) {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        // The default of defaultScreenOrientation, 4, would also land here, so that field cannot
        // be passed in unfiltered.
        ONDRA_ERROR("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const {
    // Without sRGB read and write support the answer is gamma whatever the project chose. The
    // stored setting is not altered: a value of 1 stays 1 in m_ActiveColorSpace.
    return gGraphicsCaps.hasSRGBReadWrite ? m_ActiveColorSpace : kGammaColorSpace;
}

void PlayerSettings::ApplyDefaultCursor() const {
    // The reference names a Texture2D; anything else resolves to no cursor, as a missing
    // texture does, and leaves the cursor as it is.
    Object* texture = ResolveInstanceID(defaultCursor.instanceID);
    if (texture == nullptr || !texture->IsDerivedFrom(ClassID_Texture2D))
        return;
    // Does nothing when the null screen module is in the slot.
    PlayerScreenModuleSlot().Get().SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

PlayerSettings* GetPlayerSettingsPtr() {
    // The cast is unchecked and relies on this manager slot holding nothing but a PlayerSettings.
    // The result can be null, as the callers above expect.
    return static_cast<PlayerSettings*>(GetManagerFromContext(kPlayerSettings));
}

PlayerSettings& GetPlayerSettings() {
    return *GetPlayerSettingsPtr();
}

void InstallPlayerSettingsColorSpace(bool install) {
    // Both slots change together, so the engine and the textures switch to or from these settings
    // at the same time. False passes null to each.
    ColorSpaceSettingsSlot().Install(install ? &g_ColorSpace : nullptr);
    TextureColorSpaceSourceSlot().Install(install ? &g_TextureColorSpace : nullptr);
}
