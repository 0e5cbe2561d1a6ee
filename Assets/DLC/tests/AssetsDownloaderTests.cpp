#include "DLC/AssetsDownloader.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::DLC::Tests {
namespace TARNWICK_TEST_UNIT {

// A downloading operation driven by hand; its log shows what the downloader told it.
class FakeDownloading final : public IAssetsDownloading {
public:
    explicit FakeDownloading(PackNames packs, std::vector<std::string>* log)
        : packs(std::move(packs)), log(log) {}
    OperationStatus Status() override { return status; }
    int add_OnStatusChanged(StatusHandler handler) override {
        handlers.push_back(std::move(handler));
        return static_cast<int>(handlers.size());
    }
    void remove_OnStatusChanged(int) override {}
    void Terminate() override { Set(OperationStatus::Finalized, "terminate"); }
    int add_onError(ErrorHandler) override { return 0; }
    void remove_onError(int) override {}
    void StartDownloading() override { Set(OperationStatus::Executing, "start"); }
    void StopDownloading() override { Set(OperationStatus::Pending, "stop"); }
    void InvalidateDownloading() override { Set(OperationStatus::Finalized, "invalidate"); }
    PackNames GetLoadedPacks() override { return {}; }
    PackNames GetRemainingPacks() override { return packs; }
    void Set(OperationStatus next, const std::string& what) {
        log->push_back(what + " " + Name());
        if (status == next)
            return;
        status = next;
        const auto copy = handlers;
        for (const auto& handler : copy)
            handler(next);
    }
    std::string Name() const {
        std::string name;
        for (const auto& p : packs)
            name += (name.empty() ? "" : "+") + p;
        return name;
    }
    PackNames packs;
    std::vector<std::string>* log;
    OperationStatus status = OperationStatus::Pending;
    std::vector<StatusHandler> handlers;
};

class AssetsDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        map->ParseMap(R"(<AssetsMap>
          <Pack name="a" hash="1" size="10"><Prefab name="A1" /></Pack>
          <Pack name="b" hash="2" size="20"><Prefab name="B1" /></Pack>
          <Pack name="c" hash="3" size="30" />
          <Set name="ab"><Pack name="a" /><Pack name="b" /></Set>
        </AssetsMap>)");
        downloader = AssetsDownloader::Create(
            map,
            [this](const PackNames& packs) {
                auto made = std::make_shared<FakeDownloading>(packs, &log);
                made_.push_back(made);
                return made;
            },
            cache);
    }
    std::shared_ptr<FakeDownloading> Request(const std::string& pack, QueuePriority priority,
                                             QueuePosition position = QueuePosition::Tail) {
        return std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
            AssetType::Pack, pack, std::nullopt, priority, position));
    }
    std::shared_ptr<AssetsMap> map = std::make_shared<AssetsMap>();
    std::shared_ptr<PacksCache> cache = std::make_shared<PacksCache>();
    std::shared_ptr<AssetsDownloader> downloader;
    std::vector<std::shared_ptr<FakeDownloading>> made_;
    std::vector<std::string> log;
};

TEST_F(AssetsDownloaderTest, LoadedPacksNeedNoOperation) {
    EXPECT_EQ(downloader->EstimateSizeToDownloadContent(AssetType::Set, "ab", std::nullopt), 30);
    cache->Add("a_1");
    EXPECT_EQ(downloader->EstimateSizeToDownloadContent(AssetType::Set, "ab", std::nullopt), 20);
    EXPECT_FALSE(downloader->IsAssetDownloaded(AssetType::Set, "ab", std::nullopt));
    cache->Add("b_2");
    EXPECT_TRUE(downloader->IsAssetDownloaded(AssetType::Set, "ab", std::nullopt));
    EXPECT_FALSE(downloader->RequestDownloading(AssetType::Set, "ab", std::nullopt,
                                                QueuePriority::Normal, QueuePosition::Tail));
    EXPECT_TRUE(made_.empty());
    EXPECT_EQ(downloader->GetDownloadedPacks(), (PackNames{"a_1", "b_2"}));
    EXPECT_THROW(downloader->IsAssetDownloaded(AssetType::Pack, "nowhere", std::nullopt),
                 ferrox::ScriptException);
}

TEST_F(AssetsDownloaderTest, EachQueueRunsOneOperationInOrder) {
    auto first = Request("a", QueuePriority::Normal);
    auto second = Request("b", QueuePriority::Normal);
    auto head = Request("c", QueuePriority::Normal, QueuePosition::Head);
    EXPECT_EQ(first->status, OperationStatus::Executing);
    EXPECT_EQ(second->status, OperationStatus::Pending);
    first->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(head->status, OperationStatus::Executing); // the head runs before older ones
    EXPECT_EQ(second->status, OperationStatus::Pending);
    head->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(second->status, OperationStatus::Executing);
    EXPECT_EQ(downloader->GetDonwloadingStatus().at(QueuePriority::Normal).size(), 1u);
}

TEST_F(AssetsDownloaderTest, ImmediateWorkPausesTheLowerQueues) {
    auto normal = Request("a", QueuePriority::Normal);
    auto background = Request("b", QueuePriority::Background);
    EXPECT_EQ(background->status, OperationStatus::Executing); // another queue
    auto now = Request("c", QueuePriority::Immidiate);
    EXPECT_EQ(now->status, OperationStatus::Executing);
    EXPECT_EQ(normal->status, OperationStatus::Pending);
    EXPECT_EQ(background->status, OperationStatus::Pending);
    now->Set(OperationStatus::Finalized, "done");
    // Starting the normal one stops lower work again: the background one waits for a pass
    // without a running normal operation.
    EXPECT_EQ(normal->status, OperationStatus::Executing);
    EXPECT_EQ(background->status, OperationStatus::Pending);
    normal->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(background->status, OperationStatus::Executing);
}

TEST_F(AssetsDownloaderTest, PacksLoadedElsewhereRetireQueuedOperations) {
    auto set = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Set, "ab", std::nullopt, QueuePriority::Background, QueuePosition::Tail));
    auto single = Request("a", QueuePriority::Normal);
    cache->Add("a_1");
    EXPECT_EQ(single->status, OperationStatus::Finalized); // its one pack is here
    EXPECT_NE(set->status, OperationStatus::Finalized);    // b is still missing
    cache->Add("b_2");
    EXPECT_EQ(set->status, OperationStatus::Finalized);
    EXPECT_TRUE(downloader->GetDonwloadingStatus().at(QueuePriority::Background).empty());
}

TEST_F(AssetsDownloaderTest, ResolutionsAreKeptByNameAndResetForgetsThem) {
    auto first = Request("a", QueuePriority::Background);
    auto second = Request("b", QueuePriority::Normal);
    downloader->Reset();
    EXPECT_EQ(first->status, OperationStatus::Finalized);
    EXPECT_EQ(second->status, OperationStatus::Finalized);
    for (const auto& [priority, list] : downloader->GetDonwloadingStatus())
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(cache->AllCached().empty());

    // The name "A1" resolved in pack a; asked again as another type, the first answer holds.
    auto prefab = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Prefab, "A1", std::string("a"), QueuePriority::Normal, QueuePosition::Tail));
    EXPECT_EQ(prefab->packs, PackNames{"a_1"});
    auto again = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Texture, "A1", std::nullopt, QueuePriority::Normal, QueuePosition::Tail));
    EXPECT_EQ(again->packs, PackNames{"a_1"});
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::DLC::Tests
