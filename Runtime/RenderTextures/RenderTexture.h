#pragma once
// RenderTexture (class 84): a texture the graphics device renders into. A description (size,
// colour and depth formats, anti-aliasing, dimension, mip and sRGB options) plus, once
// created, up to three device surfaces (colour, resolve for anti-aliased colour, depth).
// Creation is lazy and validated against the device's capabilities; activation makes the
// surfaces the device's targets, resolves anti-aliased targets being left, keeps the list of
// active render textures and sets viewport and projection orientation. Every live render
// texture is in one global list so that a device reset can drop all surfaces. Main thread
// only.

#include "Textures/Texture.h"

#include <cstdint>

enum : int { ClassID_RenderTexture = 84 };

// Depth-buffer formats.
enum : int { kDepthFormatNone = 0, kDepthFormat16 = 1, kDepthFormat24 = 2 };

// Activation flags of RenderTexture::SetActive / SetActiveBuffers.
enum : int {
    kRTFlagDontSetViewport = 1,
    kRTFlagExplicitResolve = 2,
    kRTFlagDevice0 = 4,
    kRTFlagDevice1 = 8,
};

// Options handed to the device's surface creation.
enum : uint32_t {
    kSurfaceOptionCreatedFromScript = 1,
    kSurfaceOptionMips = 2,
    kSurfaceOptionSRGB = 4,
    kSurfaceOptionShadowCompare = 8,
    kSurfaceOptionPoolDepth = 32,
    kSurfaceOptionNoTexture = 64,
    kSurfaceOptionGenerateMips = 128,
};

class RenderTexture : public Texture {
public:
    RenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~RenderTexture() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "RenderTexture"; }
    int GetClassID() const override { return ClassID_RenderTexture; }

    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    std::size_t GetRuntimeMemorySize() const override;

    DECLARE_OBJECT_SERIALIZE();

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference*, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Render textures usable on the current device.
    static bool IsEnabled();
    // Creates the device surfaces (destroying existing ones first). False, logged, when the
    // description cannot be created on this device.
    bool Create();
    // The texture when it has (or now gets) a colour or depth surface; null otherwise.
    static RenderTexture* EnsureCreated(RenderTexture* texture);
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    void Release();
    void DestroySurfaces();
    // Selects the back buffer, then releases every render texture (device reset).
    static void ReleaseAll();

    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, int flags = 0);
    static bool SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                 RenderTexture** textures, int mipLevel, int face, int flags);
    static RenderTexture* GetActive();
    // The active render texture of slot i (0..3) and the number of active slots.
    static RenderTexture* GetActive(int index);
    static int GetActiveCount();
    static void SetSRGBWriteForTarget(const RenderTexture* texture);

    // Settings: logged and ignored on a created texture.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool on);
    void SetSRGBReadWrite(bool on);
    void SetGenerateMips(bool on) { m_GenerateMips = on; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    // The pool's request flag 4 (depth-surface option 32).
    void SetPoolDepthOption(bool on) { m_PoolDepthOption = on; }
    // Made by a script constructor: both device surfaces carry the mark (option 1).
    void SetCreatedFromScript(bool on) { m_CreatedFromScript = on; }
    // The script setter: bits < 1 none, 1..16 16-bit, more 24-bit.
    static int DepthFormatFromBits(int bits);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetPoolDepthOption() const { return m_PoolDepthOption; }
    bool IsCreatedFromScript() const { return m_CreatedFromScript; }
    bool IsDepthTextureInUse() const { return m_DepthTextureInUse; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }

    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolveSurfaceHandle() const { return m_ResolveHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    int GetRegisteredMemory() const { return m_RegisteredMemory; }

    void UpdateTexelSize();
    void CorrectVerticalTexelSize(bool positive);
    void GrabPixels(int x, int y, int width, int height);
    void DiscardContents();
    void DiscardContents(bool color, bool depth);
    // The same for a texture or, for null, the back buffer's colour and depth surfaces.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    void SetGlobalProperty(int nameID);

    static int EstimateMemorySize(int width, int height, int volumeDepth, int colorFormat,
                                  int depthFormat, int dimension, bool mipMap);
    // The render texture owning a surface (colour, resolve or depth), or null.
    static RenderTexture* FindBySurface(const RenderSurfaceBase* surface);
    // Bytes the created render textures hold on the device, and grabs made so far.
    static int64_t GetTotalMemory();
    static int GetGrabCount();
    // Number of render textures alive (the global list).
    static int CountAlive();

private:
    friend struct RenderTextureList;
    // Flags checked by the setters (logged when created).
    bool RefuseChange(const char* message) const;
    bool IsDepthTexture() const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = kDepthFormat24;
    int m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_PoolDepthOption = false;
    bool m_CreatedFromScript = false;
    bool m_DepthTextureInUse = false;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_ResolveHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
    int m_RegisteredMemory = 0;
    // Global list links.
    RenderTexture* m_Prev = nullptr;
    RenderTexture* m_Next = nullptr;
    bool m_Listed = false;
};
