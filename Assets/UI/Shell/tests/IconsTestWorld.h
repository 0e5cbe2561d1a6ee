// What the icon tests stand on: a content store that serves engine objects by name once their
// download has arrived (an arrival without the object is a failed fetch), the container with
// the icon registrations over it, a real asset map, and small engine-object makers.
#pragma once

#include "DLC/AssetsMap.h"
#include "DLC/Providers/AssetsProviders.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Resources/TextAsset.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests {

namespace DLC = ::Vorn::ClientKit::DLC;

// A download the store finishes when its asset arrives.
class StoreDownload final : public DLC::IAssetsDownloading {
public:
    DLC::OperationStatus status = DLC::OperationStatus::Executing;
    std::vector<std::pair<int, StatusHandler>> handlers;
    float progress = 0.25f;
    DLC::OperationStatus Status() override { return status; }
    int add_OnStatusChanged(StatusHandler handler) override;
    void remove_OnStatusChanged(int handle) override;
    void Terminate() override {}
    float Progress() override { return progress; }
    std::int64_t TotalSize() override { return 0; }
    int add_onError(ErrorHandler) override { return 0; }
    void remove_onError(int) override {}
    void StartDownloading() override {}
    void StopDownloading() override {}
    void InvalidateDownloading() override {}
    DLC::PackNames GetLoadedPacks() override { return {}; }
    DLC::PackNames GetRemainingPacks() override { return {}; }
    void Finish();
};

// The content: what has arrived, what it holds, and every download asked for.
class Store final : public DLC::IAssetsDownloader {
public:
    std::map<std::string, ferrox::Ref<OndraEngine::Object>> objects;
    std::set<std::string> arrived;
    std::map<std::string, int> requests;
    std::vector<std::pair<std::string, std::shared_ptr<StoreDownload>>> pending;

    bool IsAssetDownloaded(DLC::AssetType, const std::string& name,
                           const DLC::OptionalString&) override {
        return arrived.count(name) != 0;
    }
    std::int64_t EstimateSizeToDownloadContent(DLC::AssetType, const std::string&,
                                               const DLC::OptionalString&) override {
        return 0;
    }
    std::shared_ptr<DLC::IAssetsDownloading>
    RequestDownloading(DLC::AssetType, const std::string& name, const DLC::OptionalString&,
                       DLC::QueuePriority priority, DLC::QueuePosition position) override;
    const DLC::DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const DLC::PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override {}
    // Finishes the pending downloads of the name (the store may or may not hold the object).
    void Arrive(const std::string& name);
    // A name whose download cannot even be asked for (as an undeclared asset).
    std::string refuse;
    // Every request was immediate and at the head of the queue.
    bool allImmediate = true;

private:
    DLC::DownloadingQueues queues;
    DLC::PackNames packs;
};

// The provider over the store's objects (only those that have arrived).
class StoreProvider final : public System::Object, public DLC::IAssetsProvider {
    FERROX_CLASS(StoreProvider, System::Object)
public:
    StoreProvider() = default;
    ferrox::Ref<OndraEngine::Object> LoadObject(System::String* name, System::Type* type) override;
    static inline Store* store = nullptr;
};

ferrox::Ref<OndraEngine::TextAsset> NewTextAsset(const std::string& text);
ferrox::Ref<OndraEngine::Texture2D> NewTexture(int width, int height);
// A prefab object with an atlas of one texture and the named sprites (x, y, w, h in pixels).
struct SpriteRect {
    const char* name;
    int x, y, width, height;
};
ferrox::Ref<OndraEngine::GameObject> NewAtlasPrefab(ferrox::Ref<OndraEngine::Texture2D> texture,
                                                    const std::vector<SpriteRect>& sprites);

// The container of the icon registrations over a store and a map document.
class IconsTest : public EngineApiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Build();
    // A downloaded registry, served as a text asset under `path`.
    void Serve(const std::string& path, const std::string& json);
    ferrox::Ref<UITexture> NewTextureWidget(int width, int height);

    std::shared_ptr<Store> store;
    std::shared_ptr<DLC::AssetsMap> map;
    ferrox::Ref<DI::Container> container;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
};

void RegisterIconTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Asset::Tests
