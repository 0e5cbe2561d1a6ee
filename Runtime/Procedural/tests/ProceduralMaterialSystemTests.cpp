// The procedural material system: the integration bound of Update, the generation queue on
// finishing loads, input values deferred with and without a generation, the link queue,
// WaitForAll and its progress record, removal from every stage, and a whole run through
// linking and generation with and without the worker thread.
#include "ProceduralTestSupport.h"

#include "Player/PlayerSeams.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using ProceduralSystemTest = ProceduralTest;

TEST_F(ProceduralSystemTest, OneUpdateIntegratesAtMost41Jobs) {
    ProceduralMaterial* material = MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)});
    for (int i = 0; i < 50; ++i) {
        auto job = std::make_unique<ProceduralMaterialJob>();
        job->material = material;
        system->AppendFinished(std::move(job));
    }
    system->Update(0);
    EXPECT_EQ(system->GetFinishedCount(), 9u);
    system->Update(0);
    EXPECT_EQ(system->GetFinishedCount(), 0u);
}

TEST_F(ProceduralSystemTest, FinishingALoadEmptiesTheGenerationQueue) {
    ProceduralMaterial* material = MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)});
    PackSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    system->QueueGeneration(*material);
    system->QueueGeneration(*material); // already queued
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
    system->Update(0);
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
    system->Update(1);
    EXPECT_EQ(system->GetGenerationQueueSize(), 0u);
}

TEST_F(ProceduralSystemTest, DeferredValuesTravelWithAGenerationOrAreDropped) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)}, {Input("a", 10)});
    PackSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    const float one[4] = {1, 0, 0, 0};
    const float two[4] = {2, 0, 0, 0};

    material->SetInput("a", one); // in no queue: pending
    EXPECT_EQ(system->GetPendingCount(), 1u);
    EXPECT_EQ(material->FindInput("a")->value.scalar[0], 0.0f);
    system->QueueGeneration(*material); // the pending job moves to generation
    EXPECT_EQ(system->GetPendingCount(), 0u);
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
    material->SetInput("a", two); // joins the queued job, replacing nothing older
    system->RunWorkerOnce();
    EXPECT_EQ(material->FindInput("a")->value.scalar[0], 2.0f);
    EXPECT_EQ(system->GetFinishedCount(), 1u);

    material->SetInput("a", one);
    EXPECT_EQ(system->GetPendingCount(), 1u);
    system->Update(0);
    EXPECT_EQ(system->GetPendingCount(), 0u);
    system->RunWorkerOnce();
    EXPECT_EQ(material->FindInput("a")->value.scalar[0], 2.0f);
}

TEST_F(ProceduralSystemTest, ValuesOfMaterialsWaitingForALinkApplyAtOnce) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)}, {Input("a", 10)});
    system->QueueGeneration(*material); // not linked: it waits for a link
    EXPECT_EQ(system->GetLinkQueueSize(), 1u);
    system->QueueLink(*material); // at most once
    EXPECT_EQ(system->GetLinkQueueSize(), 1u);
    const float three[4] = {3, 0, 0, 0};
    material->SetInput("a", three);
    EXPECT_EQ(material->FindInput("a")->value.scalar[0], 3.0f);
    EXPECT_EQ(system->GetPendingCount(), 0u);
}

TEST_F(ProceduralSystemTest, BrokenMaterialsAreNeverQueued) {
    ProceduralMaterial* material =
        MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)}, {}, ProceduralMaterial::kBroken);
    system->QueueGeneration(*material);
    system->QueueLink(*material);
    EXPECT_TRUE(system->HasNoWork());
}

TEST_F(ProceduralSystemTest, WaitForAllAndTheCurrentLoad) {
    float output = -1.0f;
    ProceduralProgress progress{&output, 0.9f, 0.0f, 0.0f};
    system->WaitForAll(&progress);
    EXPECT_EQ(output, -1.0f); // nothing pending: returns at once and writes nothing
    EXPECT_TRUE(system->IsCurrentLoadDone());

    ProceduralMaterial* older = MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)});
    system->QueueLink(*older);
    EXPECT_FALSE(system->IsCurrentLoadDone());
    system->IncrementLoadCounter(); // a new loading operation starts
    EXPECT_TRUE(system->IsCurrentLoadDone());
    system->WaitForAll(&progress); // the older material does not hold it
    EXPECT_FALSE(system->HasNoWork());
}

// A wait that found 4 materials in the link queue (its total) and sees them leave one per pass
// reports 0.225, 0.45, 0.675 and 0.9 at weight 0.9; done never passes the total, and a total of
// 0 reports 1.
TEST(ProceduralProgress, EachPassReportsTheShareOfTheLinkQueueThatLeft) {
    float output = -1.0f;
    ProceduralProgress progress{&output, 0.9f, 4.0f, 0.0f};
    for (const float expected : {0.225f, 0.45f, 0.675f, 0.9f}) {
        progress.Advance(1.0f);
        EXPECT_FLOAT_EQ(output, expected);
    }
    progress.Advance(3.0f);
    EXPECT_FLOAT_EQ(progress.done, 4.0f);
    EXPECT_FLOAT_EQ(output, 0.9f);
    ProceduralProgress empty{&output, 0.9f, 0.0f, 0.0f};
    empty.Advance(0.0f);
    EXPECT_EQ(output, 1.0f);
    ProceduralProgress silent{nullptr, 0.9f, 2.0f, 0.0f};
    silent.Advance(1.0f);
    EXPECT_FLOAT_EQ(silent.done, 1.0f);
}

// The player's loading reaches the system through the module's hooks: a load is counted, the
// preload step updates the system while the load is not done (mode 1 when finishing), and the
// wait reports its progress.
TEST_F(ProceduralSystemTest, ThePlayersLoadingReachesTheSystemThroughTheModule) {
    ASSERT_TRUE(PlayerProceduralModuleSlot().IsInstalled());
    PlayerProceduralModule& hooks = PlayerProceduralModuleSlot().Get();
    const int loads = system->GetLoadCounter();
    hooks.CountLevelLoad();
    EXPECT_EQ(system->GetLoadCounter(), loads + 1);

    ProceduralMaterial* material = MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)});
    PackSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    system->QueueGeneration(*material);
    ASSERT_FALSE(system->IsCurrentLoadDone());
    hooks.UpdateWhileLoading(false);
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
    hooks.UpdateWhileLoading(true); // finishing the load generates what it queued
    EXPECT_EQ(system->GetGenerationQueueSize(), 0u);

    system->QueueLink(*MakeMaterial(MakePackage({2}, {}), {MakeTexture(2)}));
    ASSERT_FALSE(system->IsCurrentLoadDone());
    // The loading thread waits while this thread runs the worker's steps and the preload step.
    float progress = 0.0f;
    std::atomic<bool> waited{false};
    std::thread loader([&] {
        hooks.WaitForAll(&progress, 0.9f);
        waited = true;
    });
    while (!waited) {
        system->RunWorkerOnce();
        hooks.UpdateWhileLoading(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loader.join();
    EXPECT_TRUE(system->IsCurrentLoadDone());
    // done x weight / total, or 1 when nothing was counted (the worker may have linked the
    // material before the wait began).
    EXPECT_TRUE(progress == 1.0f || (progress >= 0.0f && progress <= 0.9f)) << progress;
}

TEST_F(ProceduralSystemTest, WithoutASystemTheModuleCountsUpdatesAndWaitsForNothing) {
    DestroyProceduralMaterialSystem(); // before any material exists
    system = nullptr;
    PlayerProceduralModule& hooks = PlayerProceduralModuleSlot().Get();
    hooks.CountLevelLoad();
    hooks.UpdateWhileLoading(true);
    float progress = 0.25f;
    hooks.WaitForAll(&progress, 1.0f);
    EXPECT_EQ(progress, 0.25f);
    EXPECT_EQ(GetProceduralMaterialSystem(), nullptr);
}

TEST_F(ProceduralSystemTest, RemovalTakesAMaterialOutOfEveryStageOnce) {
    SubstanceArchive* package = MakePackage({1, 2}, {});
    ProceduralMaterial* linked = MakeMaterial(package, {MakeTexture(1)});
    PackSubstances({linked});
    ProceduralMaterial* waiting =
        MakeMaterial(package, {MakeTexture(2)}, {}, ProceduralMaterial::kAnimated, 1, "h");
    system->RegisterAnimated(*waiting);
    system->RegisterAnimated(*waiting);
    EXPECT_EQ(system->GetAnimatedCount(), 1u);
    system->QueueLink(*waiting);
    system->QueueGeneration(*linked);
    auto finished = std::make_unique<ProceduralMaterialJob>();
    finished->material = linked;
    system->AppendFinished(std::move(finished));

    system->RemoveMaterial(*linked);
    system->RemoveMaterial(*waiting);
    EXPECT_TRUE(system->HasNoWork());
    EXPECT_EQ(system->GetAnimatedCount(), 0u);
    EXPECT_NE(linked->GetFlags() & ProceduralMaterial::kRemovedFromSystem, 0u);
    // Removed: a second removal does nothing, even after the material was queued again.
    system->QueueGeneration(*linked);
    system->RemoveMaterial(*linked);
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
}

TEST_F(ProceduralSystemTest, ADestroyedMaterialLeavesEveryQueue) {
    SubstanceArchive* package = MakePackage({1}, {});
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material = MakeMaterial(package, {texture});
    PackSubstances({material});
    DestroySingleObject(texture); // removes the owner once: bit 0x4000
    ASSERT_NE(material->GetFlags() & ProceduralMaterial::kRemovedFromSystem, 0u);
    material->RebuildTextures(); // queued again
    EXPECT_EQ(system->GetGenerationQueueSize(), 1u);
    DestroySingleObject(material);
    EXPECT_TRUE(system->HasNoWork());
}

TEST_F(ProceduralSystemTest, TexturesAndMaterialsForgetEachOtherWhenDestroyed) {
    SubstanceArchive* package = MakePackage({1, 2}, {});
    ProceduralTexture* kept = MakeTexture(1);
    ProceduralTexture* shared = MakeTexture(2);
    ProceduralMaterial* owner = MakeMaterial(package, {kept, shared});
    ProceduralMaterial* other = MakeMaterial(package, {shared}, {}, 0, 1, "h");
    ASSERT_EQ(shared->GetOwner(), owner);
    DestroySingleObject(owner);
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(shared->GetOwner(), nullptr);
    DestroySingleObject(shared); // reaches no destroyed material
    ASSERT_EQ(other->GetTextures().size(), 1u);
    EXPECT_EQ(other->GetTextures()[0], nullptr);
    PackSubstances({other});
    system->QueueGeneration(*other);
    system->RunWorkerOnce(); // a forgotten texture is skipped
    system->Update(0);
    EXPECT_TRUE(system->HasNoWork());
}

TEST_F(ProceduralSystemTest, LinkGenerateAndIntegrateOnThisThread) {
    SubstanceArchive* package = MakePackage({1, 2}, {{10, 0}});
    ProceduralTexture* colour = MakeTexture(1);
    ProceduralTexture* height = MakeTexture(2, 0);
    ProceduralMaterial* material = MakeMaterial(package, {colour, height}, {Input("a", 10)}, 0, 1);
    material->SetSize(3, 2);
    system->QueueLink(*material);
    system->RunWorkerOnce();
    ASSERT_TRUE(material->IsLinked());
    EXPECT_EQ(system->GetFinishedCount(), 1u);
    system->Update(0);
    EXPECT_TRUE(system->HasNoWork());
    EXPECT_EQ(colour->GetUploadState(), ProceduralTexture::kGenerated);
    EXPECT_EQ(colour->GetDataWidth(), 8);
    EXPECT_EQ(colour->GetDataHeight(), 4);
    EXPECT_EQ(colour->CountMipmaps(), 4);
    EXPECT_EQ(height->GetUploadedFormat(), kTexFormatPVRTC_RGBA4);
    auto uploadOf = [this](const ProceduralTexture* texture) {
        Upload2D last; // the texture's latest upload
        for (const Upload2D& upload : Device().uploads)
            if (upload.texture == texture->GetTextureID())
                last = upload;
        return last;
    };
    const std::vector<uint8_t> before = uploadOf(colour).firstBytes;
    ASSERT_EQ(before.size(), 4u);

    // A changed input gives other pixels.
    Device().uploads.clear();
    const float changed[4] = {0.25f, 0, 0, 0};
    material->SetInput("a", changed);
    system->QueueGeneration(*material);
    system->RunWorkerOnce();
    system->Update(0);
    ASSERT_EQ(Device().uploads.size(), 2u);
    EXPECT_EQ(uploadOf(colour).uploadFlags, 0u); // same size and format: refilled
    EXPECT_EQ(uploadOf(colour).firstBytes.size(), 4u);
    EXPECT_NE(uploadOf(colour).firstBytes, before);
}

TEST_F(ProceduralSystemTest, TheWorkerThreadLinksAndGenerates) {
    DestroyProceduralMaterialSystem();
    system = CreateProceduralMaterialSystem(true);
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material = MakeMaterial(MakePackage({1}, {}), {texture});
    system->QueueLink(*material);
    float output = 0.0f;
    ProceduralProgress progress{&output, 0.5f, 0.0f, 0.0f};
    system->WaitForAll(&progress);
    EXPECT_TRUE(material->IsLinked());
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kGenerated);
    EXPECT_EQ(output, 0.5f);
}

} // namespace
