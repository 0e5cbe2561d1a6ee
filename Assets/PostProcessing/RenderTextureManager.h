#pragma once
// The post-processing's intermediate storage: every effect registers demands (size, pass,
// whether the compose step reads the result) and gets a wrapper at once; when all effects
// are initialised the manager works out which demands of one size can share storage (pass
// i writes, pass i + 1 reads), packs the textures of even and of odd passes into at most two
// render textures with the rectangle packer and binds every wrapper to its cell. It also
// holds the full-screen drawing functions every effect uses. Script code over the engine's
// script classes.

#include "PostProcessing/RenderTextureWrapper.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/RenderTextureFormat.h"
#include "engine-api/Values/Vector4.h"

#include <map>
#include <memory>
#include <vector>

namespace OndraEngine {
class Mesh;
}

namespace PostProcessing {

// What both storages give shaders: texture `paramName` and its scale-and-offset vector, on a
// material (null raises the null reference) or as global properties.
void ApplyTextureToMaterial(OndraEngine::Material* mat, const std::string& paramName,
                            const std::string& paramNameST, OndraEngine::Texture* texture,
                            const OndraEngine::Vector4& scaleOffset);
void ApplyTextureToGlobal(const std::string& paramName, const std::string& paramNameST,
                          OndraEngine::Texture* texture, const OndraEngine::Vector4& scaleOffset);

class UberRenderTexture;

// One cell of an uber texture.
class UberCellRenderTextureImpl final : public IRenderTextureImpl {
public:
    UberCellRenderTextureImpl(int index, UberRenderTexture* owner) : _idx(index), _owner(owner) {}
    void ApplyToMaterial(OndraEngine::Material* mat, const std::string& paramName,
                         const std::string& paramNameST) override;
    void ApplyToGlobal(const std::string& paramName, const std::string& paramNameST) override;
    void SetAsDestination() override;
    RenderBuffer ColorBuffer() override;
    RenderBuffer DepthBuffer() override;
    int Width() override;
    int Height() override;
    UberRenderTexture* Owner() const { return _owner; }
    int Index() const { return _idx; }
    // The owner is going: the cell then raises the null reference instead of reaching it.
    void Detach() { _owner = nullptr; }

private:
    int _idx;
    UberRenderTexture* _owner;
};

// One packed render texture ("_UberRenderTexture") with its cells.
class UberRenderTexture {
public:
    static constexpr const char* TEXTURE_NAME = "_UberRenderTexture";

    UberRenderTexture(int sizeX, int sizeY, std::vector<OndraEngine::Rect> rectArray);
    ~UberRenderTexture();
    void Init(int sizeX, int sizeY);
    std::shared_ptr<UberCellRenderTextureImpl> GetUberCell(int index);
    const OndraEngine::Rect& GetCellRect(int cellIndex) const;
    void ReleaseCells();
    bool Empty() const;
    void Release() { DestroyResources(); }
    void DestroyResources();
    // The render texture; null once it was destroyed.
    OndraEngine::RenderTexture* Texture() const;
    int CellCount() const { return static_cast<int>(_rectArray.size()); }
    // The size the texture was made with; kept when the texture is gone.
    int SizeX() const { return _sizeX; }
    int SizeY() const { return _sizeY; }

private:
    ferrox::Ref<OndraEngine::RenderTexture> renderTexture;
    int _sizeX = 0;
    int _sizeY = 0;
    std::vector<OndraEngine::Rect> _rectArray;
    std::vector<std::shared_ptr<UberCellRenderTextureImpl>> _allocatedCells;
    // Every cell handed out, detached when this texture goes (wrappers outlive it).
    std::vector<std::weak_ptr<UberCellRenderTextureImpl>> _handedOut;
};

class RenderTextureManager {
public:
    struct PassDemandStruct {
        int PassIndex = 0;
        PostEffectTextureRequirement Req;
        std::shared_ptr<RenderTextureWrapper> Wrapper;
    };
    struct TexDemandStruct {
        bool final = false;
        int id = 0;
        int uberCellIndex = 0;
        std::vector<std::shared_ptr<RenderTextureWrapper>> wrappers;
    };
    struct PassTextureUsageListStruct {
        std::vector<std::shared_ptr<TexDemandStruct>> Free;
        std::vector<std::shared_ptr<TexDemandStruct>> Occupied;
    };

    RenderTextureManager() = default;
    ~RenderTextureManager();

    std::shared_ptr<RenderTextureWrapper>
    RegisterRenderTextureDemand(const PostEffectTextureRequirement& req);
    void CreateAllRenderTextures();
    void DestroyAllRenderTextures();
    // Index 0: even passes; 1: odd passes.
    std::vector<PassTextureUsageListStruct> CreateRenderTextureForTag(int tag);

    static bool FalseFinder(const TexDemandStruct& t) { return !t.final; }
    static bool NonFinal(const TexDemandStruct& t) { return !t.final; }

    // A new engine render texture, hidden (13), filtered as asked, clamped, created; false when
    // the device could not create it (the texture is made all the same).
    static bool CreateRenderTexture(ferrox::Ref<OndraEngine::RenderTexture>& renderTexture,
                                    const std::string& name, int width, int height,
                                    OndraEngine::RenderTextureFormat format, int depthBits,
                                    OndraEngine::FilterMode filterMode);
    // dst (null: the back buffer; its viewport stays when the back buffer is already active)
    // <- material pass over src. A null source or material raises the null reference.
    static void Blit(RenderTextureWrapper* src, RenderTextureWrapper* dst,
                     OndraEngine::Material* material, int materialPassIndex);
    static void DrawMeshNow(RenderTextureWrapper* src, RenderTextureWrapper& dst,
                            OndraEngine::Mesh* mesh, OndraEngine::Material* material,
                            int materialPassIndex, const OndraEngine::Matrix4x4& transformMatrix);
    // A 0..1 four-vertex strip with texture coordinates equal to positions.
    static void DrawScreenQuad();

    const std::vector<std::unique_ptr<UberRenderTexture>>& UberTextures() const {
        return _uberTextures;
    }
    int MaxPassIndex() const { return _maxPassIndex; }

private:
    std::vector<std::unique_ptr<UberRenderTexture>> _uberTextures;
    std::vector<int> _tagOrder; // keys in first-registration order
    std::map<int, std::vector<PassDemandStruct>> _tagToReqMap;
    int _maxPassIndex = 0;
};

} // namespace PostProcessing
