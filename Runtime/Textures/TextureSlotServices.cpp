// What material texture slots read of textures: the textures' own answers.
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture.h"
#include "Textures/Texture3D.h"
#include "Textures/TextureServices.h"

namespace {

// Stateless adapter that answers from the texture passed in, or from the built-in textures and the
// device when no texture is given. Holding no data, one shared instance is enough. Code below the
// textures sees just the interface, so it needs no knowledge of the texture classes.
class TexturesSlotServices final : public TexEnvTextureServices {
public:
    int GetTextureID(const Texture& texture) override {
        return static_cast<int>(texture.GetTextureID());
    }
    int GetDimension(const Texture& texture) override { return texture.GetDimension(); }
    // The array parameter is really a pointer, so the caller must supply room for two floats, x
    // first.
    void GetUVScale(const Texture& texture, float out[2]) override {
        out[0] = texture.GetUVScaleX();
        out[1] = texture.GetUVScaleY();
    }
    void GetTexelSize(const Texture& texture, float out[2]) override {
        out[0] = texture.GetTexelSizeX();
        out[1] = texture.GetTexelSizeY();
    }
    int GetDataWidth(const Texture& texture) override { return texture.GetDataWidth(); }
    int GetDataHeight(const Texture& texture) override { return texture.GetDataHeight(); }
    uint32_t GetSamplerState(const Texture& texture) override { return texture.GetSamplerState(); }
    int AddTexEnvUser(Texture& texture, TexEnv& env) override {
        return texture.AddTexEnvUser(&env);
    }
    void RemoveTexEnvUser(Texture& texture, TexEnv& env, int userIndex) override {
        texture.RemoveTexEnvUser(&env, userIndex);
    }
    // The leading :: selects the free function. Without it the name would find this method and
    // call itself without end.
    int GetBuiltinTextureID(int dimension) override {
        return static_cast<int>(::GetBuiltinTextureID(dimension));
    }
    // Without a device nothing is sampled: 3D textures count as supported, as with no
    // textures library.
    bool Supports3DTextures() override {
        // The device test comes first, so the capability question is put only when a device
        // exists.
        return !IsGfxDevice() || Texture3D::DeviceSupports3DTextures();
    }
};

} // namespace

TexEnvTextureServices& TexturesTexEnvTextureServices() {
    // Built on the first call and kept until program exit, so the address installed in the service
    // slot does not go stale between installs.
    static TexturesSlotServices services;
    return services;
}
