/*
 * Exercises the downloader's queues and the pack list loader with a hand-driven operation, so
 * order, pausing and retirement can be checked without a real transfer. The fixtures pass in a
 * factory that builds a fake, keeps a pointer to it and aims it at the fixture's log. A test then
 * plays the download by calling Set on a fake, which runs the handlers registered on it before it
 * returns. State can therefore be asserted on the very next line, with no waiting. The same holds
 * for packs added to the shared cache.
 */
#include "DLC/AssetsDownloader.h"
#include "DLC/PackListLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vorn::ClientKit::DLC::Tests {
namespace TARNWICK_TEST_UNIT {

// A downloading operation driven by hand; its log shows what the downloader told it.
class FakeDownloading final : public IAssetsDownloading {
public:
    // The log is borrowed and Set writes through it unchecked, so it must be non-null and outlive
    // every call that changes the status.
    explicit FakeDownloading(PackNames packs, std::vector<std::string>* log)
        : packs(std::move(packs)), log(log) {}
    OperationStatus Status() override { return status; }
    // The id is the new handler count, so the first handler gets 1. Removal ignores ids, so a
    // handler keeps firing for the life of the fake.
    int add_OnStatusChanged(StatusHandler handler) override {
        handlers.push_back(std::move(handler));
        return static_cast<int>(handlers.size());
    }
    void remove_OnStatusChanged(int) override {}
    void Terminate() override { Set(OperationStatus::Finalized, "terminate"); }
    float Progress() override { return progress; }
    // Fixed for each fake, so a list of three children must report 30.
    std::int64_t TotalSize() override { return 10; }
    int add_onError(ErrorHandler handler) override {
        errorHandlers.push_back(std::move(handler));
        return static_cast<int>(errorHandlers.size());
    }
    void remove_onError(int) override {}
    void StartDownloading() override { Set(OperationStatus::Executing, "start"); }
    // Stopping goes back to Pending, not Finalized, so the same operation can be started again
    // later.
    void StopDownloading() override { Set(OperationStatus::Pending, "stop"); }
    // The throw comes before Set, so a failed invalidation leaves the status and the log as they
    // were.
    void InvalidateDownloading() override {
        if (failInvalidate)
            throw std::runtime_error("invalidate failed");
        Set(OperationStatus::Finalized, "invalidate");
    }
    PackNames GetLoadedPacks() override { return {}; }
    PackNames GetRemainingPacks() override { return packs; }
    void Set(OperationStatus next, const std::string& what) {
        // Logged before the equality check, so a call that changes nothing still leaves a trace:
        // stopping a pending fake for a_1 logs "stop a_1" but runs no handler.
        log->push_back(what + " " + Name());
        if (status == next)
            return;
        // Stored before the handlers run, so a handler that asks for Status() sees the new value.
        status = next;
        // A handler may register another one on this fake, and growing the vector while it is
        // being walked would invalidate the loop.
        const auto copy = handlers;
        for (const auto& handler : copy)
            handler(next);
    }
    // Joins the packs with "+": {"a_1", "b_2"} gives "a_1+b_2".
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
    std::vector<ErrorHandler> errorHandlers;
    // Set by the tests directly; a status change does not touch it.
    float progress = 0;
    bool failInvalidate = false;
};

class AssetsDownloaderTest : public ::testing::Test {
protected:
    // Each pack's hashed name is name_hash, so these are a_1, b_2 and c_3, and the set "ab" adds
    // up to 10 + 20 = 30.
    void SetUp() override {
        map->ParseMap(R"(<AssetsMap>
          <Pack name="a" hash="1" size="10"><Prefab name="A1" /></Pack>
          <Pack name="b" hash="2" size="20"><Prefab name="B1" /></Pack>
          <Pack name="c" hash="3" size="30" />
          <Set name="ab"><Pack name="a" /><Pack name="b" /></Set>
        </AssetsMap>)");
        // The cache is shared with the downloader, so a test that adds a pack to it acts as if
        // some other code had loaded that pack.
        downloader = AssetsDownloader::Create(
            map,
            [this](const PackNames& packs) {
                auto made = std::make_shared<FakeDownloading>(packs, &log);
                made_.push_back(made);
                return made;
            },
            cache);
    }
    // The cast is unchecked and relies on the factory above building nothing but FakeDownloading.
    // The result is null when the pack is already cached, so callers must request packs that are
    // still missing.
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
    // The cache takes hashed names. With a_1 present only b's 20 is left to load, and the set
    // still counts as missing until b_2 arrives too.
    cache->Add("a_1");
    EXPECT_EQ(downloader->EstimateSizeToDownloadContent(AssetType::Set, "ab", std::nullopt), 20);
    EXPECT_FALSE(downloader->IsAssetDownloaded(AssetType::Set, "ab", std::nullopt));
    cache->Add("b_2");
    EXPECT_TRUE(downloader->IsAssetDownloaded(AssetType::Set, "ab", std::nullopt));
    // Nothing is left to load, so the result is null and the factory is not called.
    EXPECT_FALSE(downloader->RequestDownloading(AssetType::Set, "ab", std::nullopt,
                                                QueuePriority::Normal, QueuePosition::Tail));
    EXPECT_TRUE(made_.empty());
    EXPECT_EQ(downloader->GetDownloadedPacks(), (PackNames{"a_1", "b_2"}));
    // An undeclared pack is an error, not simply "not downloaded".
    EXPECT_THROW(downloader->IsAssetDownloaded(AssetType::Pack, "nowhere", std::nullopt),
                 ferrox::ScriptException);
}

TEST_F(AssetsDownloaderTest, EachQueueRunsOneOperationInOrder) {
    auto first = Request("a", QueuePriority::Normal);
    auto second = Request("b", QueuePriority::Normal);
    // Head puts c before the waiting b but does not interrupt a, which is already running.
    auto head = Request("c", QueuePriority::Normal, QueuePosition::Head);
    EXPECT_EQ(first->status, OperationStatus::Executing);
    EXPECT_EQ(second->status, OperationStatus::Pending);
    first->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(head->status, OperationStatus::Executing); // the head runs before older ones
    EXPECT_EQ(second->status, OperationStatus::Pending);
    head->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(second->status, OperationStatus::Executing);
    // Finished operations leave the list: of the three requested, only b remains.
    EXPECT_EQ(downloader->GetDonwloadingStatus().at(QueuePriority::Normal).size(), 1u);
}

TEST_F(AssetsDownloaderTest, ImmediateWorkPausesTheLowerQueues) {
    auto normal = Request("a", QueuePriority::Normal);
    auto background = Request("b", QueuePriority::Background);
    EXPECT_EQ(background->status, OperationStatus::Executing); // another queue
    // An immediate request starts at once and sends both running operations back to Pending,
    // though they sit in different queues.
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
    // This one operation covers a_1 and b_2, so it may retire only when both are cached.
    auto set = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Set, "ab", std::nullopt, QueuePriority::Background, QueuePosition::Tail));
    auto single = Request("a", QueuePriority::Normal);
    cache->Add("a_1");
    EXPECT_EQ(single->status, OperationStatus::Finalized); // its one pack is here
    EXPECT_NE(set->status, OperationStatus::Finalized);    // b is still missing
    cache->Add("b_2");
    EXPECT_EQ(set->status, OperationStatus::Finalized);
    // The priority keeps its entry with an empty list; at() would throw if the key were gone.
    EXPECT_TRUE(downloader->GetDonwloadingStatus().at(QueuePriority::Background).empty());
}

TEST_F(AssetsDownloaderTest, AFailedRevalidationDoesNotStopLaterOnes) {
    auto failing = Request("a", QueuePriority::Normal);
    auto later = Request("b", QueuePriority::Background);
    failing->failInvalidate = true;
    // The exception from InvalidateDownloading passes out through Add to whoever added the pack.
    EXPECT_THROW(cache->Add("a_1"), std::runtime_error);
    EXPECT_NE(failing->status, OperationStatus::Finalized);
    failing->failInvalidate = false;
    // Adding b_2 also makes the downloader look at the operation for a again, which is how the one
    // that failed gets its second chance.
    cache->Add("b_2");
    EXPECT_EQ(later->status, OperationStatus::Finalized);
    EXPECT_EQ(failing->status, OperationStatus::Finalized); // its pack is here too
}

TEST_F(AssetsDownloaderTest, ResolutionsAreKeptByNameAndResetForgetsThem) {
    auto first = Request("a", QueuePriority::Background);
    auto second = Request("b", QueuePriority::Normal);
    // Reset ends operations whether they run or wait: here b runs in the normal queue while a is
    // paused in the background.
    downloader->Reset();
    EXPECT_EQ(first->status, OperationStatus::Finalized);
    EXPECT_EQ(second->status, OperationStatus::Finalized);
    for (const auto& [priority, list] : downloader->GetDonwloadingStatus())
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(cache->AllCached().empty());

    // The name "A1" resolved in pack a; asked again as another type, the first answer holds.
    auto prefab = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Prefab, "A1", std::string("a"), QueuePriority::Normal, QueuePosition::Tail));
    // The factory receives hashed names, not the names used in the request.
    EXPECT_EQ(prefab->packs, PackNames{"a_1"});
    // The map declares no texture "A1", so a fresh lookup could not succeed; a_1 can only come
    // from the remembered answer.
    auto again = std::static_pointer_cast<FakeDownloading>(downloader->RequestDownloading(
        AssetType::Texture, "A1", std::nullopt, QueuePriority::Normal, QueuePosition::Tail));
    EXPECT_EQ(again->packs, PackNames{"a_1"});
}

class PackListLoaderTest : public ::testing::Test {
protected:
    std::shared_ptr<PackListLoader> Make(const PackNames& packs) {
        // The factory runs once per pack during Create, so children[i] matches the i-th pack as
        // soon as Make returns.
        return PackListLoader::Create(packs, [this](const std::string& pack) {
            auto child = std::make_shared<FakeDownloading>(PackNames{pack}, &log);
            children.push_back(child);
            return child;
        });
    }
    std::vector<std::shared_ptr<FakeDownloading>> children;
    std::vector<std::string> log;
};

TEST_F(PackListLoaderTest, ChildrenRunOneAtATimeAndResumeWhereTheyStopped) {
    auto list = Make({"a_1", "b_2", "c_3"});
    std::vector<OperationStatus> seen;
    list->add_OnStatusChanged([&seen](OperationStatus s) { seen.push_back(s); });
    EXPECT_TRUE(log.empty()); // nothing starts at construction
    list->StartDownloading();
    EXPECT_EQ(children[0]->status, OperationStatus::Executing);
    EXPECT_EQ(children[1]->status, OperationStatus::Pending);
    children[0]->progress = 1.0f;
    children[0]->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(children[1]->status, OperationStatus::Executing);
    children[1]->progress = 0.5f;
    // Mean of the three children, which all have size 10: (1.0 + 0.5 + 0) / 3 = 0.5.
    EXPECT_FLOAT_EQ(list->Progress(), 0.5f);

    list->StopDownloading();
    EXPECT_EQ(children[1]->status, OperationStatus::Pending);
    children[1]->progress = 0.0f; // restarted from nothing
    // The children now average 1/3, yet the list still reports 0.5: its progress does not fall
    // back when a child restarts.
    EXPECT_FLOAT_EQ(list->Progress(), 0.5f);
    children[2]->Set(OperationStatus::Finalized, "done"); // loaded while stopped: counted
    EXPECT_EQ(children[1]->status, OperationStatus::Pending);
    EXPECT_EQ(list->GetRemainingPacks(), PackNames{"b_2"});

    list->StartDownloading(); // resumes with the first pending child
    EXPECT_EQ(children[1]->status, OperationStatus::Executing);
    children[1]->Set(OperationStatus::Finalized, "done");
    EXPECT_EQ(list->Status(), OperationStatus::Finalized);
    // Loaded packs are listed in the order they finished, not in list order: c_3 ended during the
    // pause, before b_2.
    EXPECT_EQ(list->GetLoadedPacks(), (PackNames{"a_1", "c_3", "b_2"}));
    // Listeners hear of the list's own changes only; a child ending while others remain adds no
    // entry.
    EXPECT_EQ(seen, (std::vector<OperationStatus>{
                        OperationStatus::Executing, OperationStatus::Pending,
                        OperationStatus::Executing, OperationStatus::Finalized}));
    EXPECT_EQ(list->TotalSize(), 30);
}

TEST_F(PackListLoaderTest, ErrorsPassOnAndTerminateEndsForGood) {
    auto list = Make({"a_1", "b_2"});
    std::vector<std::string> errors;
    list->add_onError([&errors](const ferrox::ExceptionRef&) { errors.push_back("error"); });
    // Calls the child's handler by hand. Index 0 exists only because the loader subscribes to its
    // children while it is being created.
    children[0]->errorHandlers[0](ferrox::ExceptionRef());
    EXPECT_EQ(errors.size(), 1u);

    int statusChanges = 0;
    list->add_OnStatusChanged([&statusChanges](OperationStatus) { ++statusChanges; });
    bool called = false;
    list->Terminate([&called, &statusChanges](PackListLoader&) {
        called = true;
        EXPECT_EQ(statusChanges, 0); // the callback comes before the change
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(statusChanges, 1);
    list->StartDownloading();
    list->Execute();
    // Terminate on a child would have logged "terminate a_1", so the empty log shows that the
    // children were neither started nor terminated.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->Status(), OperationStatus::Finalized);

    // With no child to wait for, starting must finish the list at once, or it would stay
    // unfinished for good.
    auto empty = Make({});
    empty->StartDownloading();
    EXPECT_EQ(empty->Status(), OperationStatus::Finalized);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::DLC::Tests
