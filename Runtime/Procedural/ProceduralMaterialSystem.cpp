/*
 * Moves procedural materials from linking through rendering to their textures. The worker links
 * whatever is in the link queue, queues a job for each linked material whose loading behaviour
 * allows it, renders the jobs one by one and hands them to the finished list, which Update empties
 * into the textures. Update is also the one place that wakes the worker, so queued work stands
 * still until it runs. From the generation queue on, a job changes lists with both locks held, so
 * a scan in the order of the flow cannot miss it. The lists hold bare material pointers, so
 * RemoveMaterial has to run before a material dies.
 */
#include "Procedural/ProceduralMaterialSystem.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/CurrentThread.h"
#include "Procedural/ProceduralTexture.h"
#include "Procedural/SubstanceKit.h"
#include "Procedural/SubstanceLinker.h"
#include "Textures/TextureFormat.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

std::unique_ptr<ProceduralMaterialSystem> g_System;

// Polling interval of the two waits below, WaitForAll and RemoveMaterial; neither has a condition
// variable to sleep on.
void SleepOneMillisecond() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Generated outputs are at most 2048 pixels a side (the size settings are powers of two).
constexpr int kMaxOutputSizeLog2 = 11;

// Turns a size setting, a base 2 logarithm, into pixels. The default setting 9 gives 512; 12 is
// clamped to 11 and gives 2048, and a negative setting becomes 0 and gives 1, so the shift count
// stays valid.
int OutputEdge(int sizeLog2) {
    return 1 << std::clamp(sizeLog2, 0, kMaxOutputSizeLog2);
}

// One level in the texture's format from the kit's RGBA bytes; compressed formats get zeroed
// blocks of the level's size.
void StoreLevel(const std::vector<uint8_t>& rgba, TextureFormat format, uint8_t* out,
                int levelBytes) {
    // The kit's byte order already matches, so the level is copied whole; rgba has to hold at
    // least levelBytes bytes.
    if (format == kTexFormatRGBA32) {
        std::memcpy(out, rgba.data(), static_cast<std::size_t>(levelBytes));
    } else if (format == kTexFormatARGB32) {
        // Moves alpha from the end of each pixel to its front: the bytes 10, 20, 30, 40 are stored
        // as 40, 10, 20, 30.
        for (int i = 0; i < levelBytes; i += 4) {
            out[i] = rgba[i + 3];
            out[i + 1] = rgba[i];
            out[i + 2] = rgba[i + 1];
            out[i + 3] = rgba[i + 2];
        }
    } else {
        std::memset(out, 0, static_cast<std::size_t>(levelBytes));
    }
}

} // namespace

// Frees every image still attached to the job, whether the job was integrated, removed with its
// material or dropped with its list. Code that takes over an image's pixels must therefore set the
// pointer in the map to null.
ProceduralMaterialJob::~ProceduralMaterialJob() {
    for (auto& [texture, image] : outputs)
        if (image.pixels != nullptr)
            FreeWithLabel(image.pixels, kMemSubstance);
}

ProceduralMaterialSystem::ProceduralMaterialSystem(bool startWorker) {
    // A failed context does not stop construction; GetEngineContext then returns null.
    if (SubstanceKitSlot().Get().CreateEngineContext(&m_EngineContext) != 0)
        m_EngineContext = nullptr;
    // The count starts at 0, so a new worker blocks until the first signal.
    m_SemaphoreValid = sem_init(&m_WorkerSemaphore, 0, 0) == 0;
    if (!m_SemaphoreValid)
        ONDRA_ERROR(FormatString("Failed to %s a semaphore (errno:%d)\n", "open", errno));
    // Started last, because the worker waits on the semaphore at once and its passes may need the
    // engine context.
    if (startWorker && m_SemaphoreValid)
        m_Worker = std::thread(&ProceduralMaterialSystem::WorkerMain, this);
}

ProceduralMaterialSystem::~ProceduralMaterialSystem() {
    if (m_Worker.joinable()) {
        // Set before the post, so that the woken worker sees it and leaves its loop. A pass
        // already under way runs to its end first, including all jobs left in the generation
        // queue, and the join waits for that.
        m_Quit = true;
        sem_post(&m_WorkerSemaphore);
        m_Worker.join();
    }
    // With the worker joined nothing else is rendering, so the jobs and their pixels can go before
    // the engine context is released.
    m_Pending.clear();
    m_Generation.clear();
    m_Finished.clear();
    m_CurrentJob.reset();
    if (m_EngineContext != nullptr)
        SubstanceKitSlot().Get().ReleaseEngineContext(m_EngineContext);
    if (m_SemaphoreValid)
        sem_destroy(&m_WorkerSemaphore);
}

ProceduralMaterialSystem* GetProceduralMaterialSystem() {
    return g_System.get();
}

ProceduralMaterialSystem* CreateProceduralMaterialSystem(bool startWorker) {
    if (!g_System)
        g_System = std::make_unique<ProceduralMaterialSystem>(startWorker);
    return g_System.get();
}

void DestroyProceduralMaterialSystem() {
    // reset stores null before it runs the destructor, so GetProceduralMaterialSystem already
    // returns null while the worker is being joined.
    g_System.reset();
}

// A material belongs to the load whose count it copied. One made at count 3 stops holding up the
// wait as soon as IncrementLoadCounter makes the count 4, even if its work is still queued.
bool ProceduralMaterialSystem::IsOfCurrentLoad(const ProceduralMaterial* material) const {
    return material != nullptr && material->GetLoadCounter() == m_LoadCounter.load();
}

// The caller holds the list's lock and may use the result only while holding it, since another
// thread can move or destroy the job afterwards. Materials are compared by address alone.
ProceduralMaterialJob* ProceduralMaterialSystem::FindJob(JobList& list,
                                                         const ProceduralMaterial* material) {
    for (const std::unique_ptr<ProceduralMaterialJob>& job : list)
        if (job->material == material)
            return job.get();
    return nullptr;
}

void ProceduralMaterialSystem::SignalWorker() {
    int32_t expected = 0;
    // One post covers any number of calls until the worker wakes and resets the flag. Without this
    // the semaphore would count up and the worker would run a string of empty passes.
    if (!m_WakeFlag.compare_exchange_strong(expected, 1))
        return;
    if (!m_SemaphoreValid || sem_post(&m_WorkerSemaphore) != 0)
        ONDRA_ERROR(FormatString("Failed to %s a semaphore (errno:%d)\n", "post to", errno));
}

void ProceduralMaterialSystem::Update(int mode) {
    if (!HasNoWork())
        SignalWorker();
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        // Input values that neither QueueGeneration nor QueueLink has picked up by now are
        // discarded with their jobs.
        m_Pending.clear();
    }
    // Time-driven materials stand still during WaitForAll, which calls this function itself in
    // mode 0.
    if (m_Waiting.load() == 0 && mode == 0) {
        std::lock_guard<std::recursive_mutex> lock(m_AnimatedLock);
        if (TimeManager* time = GetTimeManagerPtr()) {
            const float now = static_cast<float>(time->GetCurTime());
            // Indexing with the size read again on each turn stays valid if the vector grows
            // through RegisterAnimated on this same thread, which the recursive lock permits.
            for (std::size_t i = 0; i < m_Animated.size(); ++i)
                m_Animated[i]->UpdateTime(now);
        }
    }
    // The cap spreads a backlog over several frames: 100 finished jobs take three calls, with 41,
    // 41 and 18. Jobs without any output count towards it too.
    for (int integrated = 0; integrated < kMaxIntegratedJobsPerUpdate; ++integrated) {
        std::unique_ptr<ProceduralMaterialJob> job;
        {
            std::lock_guard<std::mutex> lock(m_FinishedLock);
            if (m_Finished.empty())
                break;
            // Taken out under the lock but integrated after its release, so the worker can append
            // finished jobs meanwhile. The job dies at the end of the turn and frees the pixels
            // its map still points to.
            job = std::move(m_Finished.front());
            m_Finished.pop_front();
        }
        for (auto& [texture, image] : job->outputs)
            texture->IntegrateOutput(image);
    }
    // Mode 1 also drops the generation jobs that have not started; the job being rendered is left
    // alone.
    if (mode == 1) {
        std::lock_guard<std::mutex> lock(m_GenerationLock);
        m_Generation.clear();
    }
}

// Looks through the stages in the order in which work passes them, so a job that moves on during
// the check is met again further along. Finished jobs count as well: the load is done only when
// its images have been taken over by Update.
bool ProceduralMaterialSystem::IsCurrentLoadDone() {
    {
        std::lock_guard<std::mutex> lock(m_LinkQueueLock);
        for (const ProceduralMaterial* material : m_LinkQueue)
            if (IsOfCurrentLoad(material))
                return false;
    }
    auto listHasCurrent = [this](std::mutex& mutex, JobList& list) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::unique_ptr<ProceduralMaterialJob>& job : list)
            if (IsOfCurrentLoad(job->material))
                return true;
        return false;
    };
    if (listHasCurrent(m_PendingLock, m_Pending) || listHasCurrent(m_GenerationLock, m_Generation))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_CurrentJobLock);
        if (m_CurrentJob && IsOfCurrentLoad(m_CurrentJob->material))
            return false;
    }
    return !listHasCurrent(m_FinishedLock, m_Finished);
}

// With total 8, done 2 and weight 0.5, a left of 4 makes done 6 and writes 6 * 0.5 / 8 = 0.375.
void ProceduralProgress::Advance(float left) {
    done = std::min(done + left, total);
    if (output != nullptr)
        *output = total == 0.0f ? 1.0f : done * weight / total;
}

// Blocks until the current load has passed through all stages. On the main thread it runs Update
// itself, to wake the worker and to integrate; on another thread it returns only if the main
// thread keeps calling Update. Linking and rendering still need the worker, or someone else
// calling RunWorkerOnce.
void ProceduralMaterialSystem::WaitForAll(ProceduralProgress* progress) {
    m_Waiting = 1;
    std::size_t before = GetLinkQueueSize();
    // Added to the total instead of replacing it, so that one progress object can span several
    // waits.
    if (progress != nullptr)
        progress->total += static_cast<float>(before);
    while (!IsCurrentLoadDone()) {
        if (IsMainThread())
            Update(0);
        if (progress != nullptr) {
            const std::size_t now = GetLinkQueueSize();
            // Only the link queue is measured: a drop from 10 to 7 advances by 3, while rendering
            // and integration leave the figure unchanged.
            progress->Advance(static_cast<float>(before) - static_cast<float>(now));
            before = now;
        }
        SleepOneMillisecond();
    }
    m_Waiting = 0;
}

bool ProceduralMaterialSystem::HasNoWork() {
    {
        std::lock_guard<std::mutex> lock(m_LinkQueueLock);
        if (!m_LinkQueue.empty())
            return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        if (!m_Pending.empty())
            return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_GenerationLock);
        if (!m_Generation.empty())
            return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_FinishedLock);
        if (!m_Finished.empty())
            return false;
    }
    std::lock_guard<std::mutex> lock(m_CurrentJobLock);
    return m_CurrentJob == nullptr;
}

// Chooses where a new value goes by the stage the material is in. An unlinked material takes it
// directly; a linked one gets it through a job, so that the worker applies it just before
// rendering. A second value for the same name replaces the first. The call neither queues
// generation nor wakes the worker.
void ProceduralMaterialSystem::SetInputDeferred(ProceduralMaterial& material,
                                                const std::string& name,
                                                const SubstanceValue& value) {
    if ((material.GetFlags() & ProceduralMaterial::kBroken) != 0)
        return;
    if (!material.IsLinked()) {
        material.ApplyInputValue(name, value);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_GenerationLock);
        // A job that has not started can still take the value, which saves a second render.
        if (ProceduralMaterialJob* job = FindJob(m_Generation, &material)) {
            job->values[name] = value;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        if (ProceduralMaterialJob* job = FindJob(m_Pending, &material)) {
            job->values[name] = value;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_LinkQueueLock);
        // A linked material can still be in the link queue, because RunWorkerOnce takes its batch
        // out only after linking. Its generation job is yet to be queued, so the value goes
        // straight into the material.
        if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), &material) != m_LinkQueue.end()) {
            material.ApplyInputValue(name, value);
            return;
        }
    }
    auto job = std::make_unique<ProceduralMaterialJob>();
    job->material = &material;
    job->values[name] = value;
    std::lock_guard<std::mutex> lock(m_PendingLock);
    m_Pending.push_back(std::move(job));
}

void ProceduralMaterialSystem::QueueGeneration(ProceduralMaterial& material) {
    if ((material.GetFlags() & ProceduralMaterial::kBroken) != 0)
        return;
    if (material.IsLinked()) {
        // Both locks are held across the search and the move, so no other thread finds the job in
        // neither list. They nest in this order everywhere.
        std::lock_guard<std::mutex> pending(m_PendingLock);
        std::lock_guard<std::mutex> generation(m_GenerationLock);
        if (FindJob(m_Generation, &material) != nullptr)
            return;
        for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
            if ((*it)->material == &material) {
                // splice relinks the list node, so the job arrives with its collected values and
                // nothing is copied.
                m_Generation.splice(m_Generation.end(), m_Pending, it);
                return;
            }
        }
        // A job without values renders the material with the inputs it already has.
        auto job = std::make_unique<ProceduralMaterialJob>();
        job->material = &material;
        m_Generation.push_back(std::move(job));
        return;
    }
    // Behaviours 0 and 5 are the ones that RunWorkerOnce links without generating afterwards.
    const int behavior = material.GetLoadingBehavior();
    if (GetPlayStateFlag() && (behavior == 0 || behavior == 5))
        material.AddFlags(ProceduralMaterial::kRegenerateInEditor);
    QueueLink(material);
}

// Values waiting for the material are written into it first, so that linking sees them. The job is
// moved out of the list before that, and its values are applied with no queue lock held, because
// the lock order puts InputMutex ahead of the queue locks.
void ProceduralMaterialSystem::QueueLink(ProceduralMaterial& material) {
    if ((material.GetFlags() & ProceduralMaterial::kBroken) != 0 || material.IsLinked())
        return;
    std::unique_ptr<ProceduralMaterialJob> job;
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
            if ((*it)->material == &material) {
                job = std::move(*it);
                m_Pending.erase(it);
                break;
            }
        }
    }
    if (job) {
        for (const auto& [name, value] : job->values) // ascending name order
            material.ApplyInputValue(name, value);
        job.reset();
    }
    std::lock_guard<std::mutex> lock(m_LinkQueueLock);
    // Keeps each material in the queue once, so a batch never links it twice.
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), &material) == m_LinkQueue.end())
        m_LinkQueue.push_back(&material);
}

void ProceduralMaterialSystem::RegisterAnimated(ProceduralMaterial& material) {
    if ((material.GetFlags() & ProceduralMaterial::kAnimated) == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

// Takes the material out of every stage, in the order of the flow, so that a job moving on
// meanwhile is caught in a later one. It waits for a running link batch and for the material's own
// render, so it must not be called on a thread that is inside RunWorkerOnce: that wait would never
// end.
void ProceduralMaterialSystem::RemoveMaterial(ProceduralMaterial& material) {
    if ((material.GetFlags() & ProceduralMaterial::kRemovedFromSystem) != 0)
        return;
    // The flag decides whether the list is searched, so a registered material must keep kAnimated
    // until here, or its pointer stays in the list.
    if ((material.GetFlags() & ProceduralMaterial::kAnimated) != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_AnimatedLock);
        std::erase(m_Animated, &material);
    }
    {
        // The worker holds the link lock while it links a batch taken from the queue, so
        // this also waits until no batch holds the material.
        std::lock_guard<std::recursive_mutex> animated(m_AnimatedLock);
        std::lock_guard<std::mutex> link(m_LinkLock);
        std::lock_guard<std::mutex> queue(m_LinkQueueLock);
        std::erase(m_LinkQueue, &material);
    }
    auto isMaterials = [&material](const std::unique_ptr<ProceduralMaterialJob>& job) {
        return job->material == &material;
    };
    {
        // Pending values name the material too; they go with it.
        std::lock_guard<std::mutex> lock(m_PendingLock);
        m_Pending.remove_if(isMaterials);
    }
    {
        std::lock_guard<std::mutex> lock(m_GenerationLock);
        m_Generation.remove_if(isMaterials);
    }
    std::unique_lock<std::mutex> current(m_CurrentJobLock);
    while (m_CurrentJob && m_CurrentJob->material == &material) {
        // The worker needs this lock to hand the job over to the finished list, so it is released
        // while sleeping.
        current.unlock();
        SleepOneMillisecond();
        current.lock();
    }
    current.unlock();
    {
        // Every finished job of the material: each one names its textures.
        std::lock_guard<std::mutex> lock(m_FinishedLock);
        m_Finished.remove_if(isMaterials);
    }
    {
        std::lock_guard<std::mutex> lock(m_CurrentMaterialLock);
        if (m_CurrentMaterial == &material)
            m_CurrentMaterial = nullptr;
    }
    // Set last; from then on a repeated call returns at once.
    material.AddFlags(ProceduralMaterial::kRemovedFromSystem);
}

// Withdraws the whole owning material, not just one texture, because jobs use texture pointers as
// keys and rendering walks all of the owner's textures. Work for its other textures is dropped
// too. A texture without an owner needs nothing.
void ProceduralMaterialSystem::RemoveTexture(ProceduralTexture& texture) {
    if (ProceduralMaterial* owner = texture.GetOwner())
        RemoveMaterial(*owner);
}

std::size_t ProceduralMaterialSystem::GetLinkQueueSize() {
    std::lock_guard<std::mutex> lock(m_LinkQueueLock);
    return m_LinkQueue.size();
}

std::size_t ProceduralMaterialSystem::GetPendingCount() {
    std::lock_guard<std::mutex> lock(m_PendingLock);
    return m_Pending.size();
}

std::size_t ProceduralMaterialSystem::GetGenerationQueueSize() {
    std::lock_guard<std::mutex> lock(m_GenerationLock);
    return m_Generation.size();
}

std::size_t ProceduralMaterialSystem::GetFinishedCount() {
    std::lock_guard<std::mutex> lock(m_FinishedLock);
    return m_Finished.size();
}

std::size_t ProceduralMaterialSystem::GetAnimatedCount() {
    std::lock_guard<std::recursive_mutex> lock(m_AnimatedLock);
    return m_Animated.size();
}

void ProceduralMaterialSystem::AppendFinished(std::unique_ptr<ProceduralMaterialJob> job) {
    std::lock_guard<std::mutex> lock(m_FinishedLock);
    m_Finished.push_back(std::move(job));
}

void ProceduralMaterialSystem::WorkerMain() {
    while (!m_Quit.load()) {
        // A wait interrupted by a signal is simply repeated.
        while (sem_wait(&m_WorkerSemaphore) != 0 && errno == EINTR) {
        }
        // Reset before looking for work, so that the next Update may signal again.
        m_WakeFlag = 0;
        if (m_Quit.load())
            break;
        RunWorkerOnce();
    }
}

void ProceduralMaterialSystem::RunWorkerOnce() {
    std::lock_guard<std::mutex> pass(m_WorkerPassLock);
    {
        // The batch stays in the link queue until it is linked and queued for generation, so
        // that a wait for the current load never sees it in no stage.
        std::lock_guard<std::mutex> link(m_LinkLock);
        std::vector<ProceduralMaterial*> batch;
        {
            std::lock_guard<std::mutex> queue(m_LinkQueueLock);
            // Copied so that the queue lock is free during the slow linking. Materials queued
            // meanwhile are not in the batch and stay for the next pass.
            batch = m_LinkQueue;
        }
        if (!batch.empty()) {
            PackSubstances(batch);
            // Linked materials go on to generation unless their loading behaviour keeps them
            // from it.
            for (ProceduralMaterial* material : batch) {
                const int behavior = material->GetLoadingBehavior();
                // A material that failed to link gets no job, yet it leaves the queue below with
                // the rest of the batch.
                if (material->IsLinked() && behavior != 0 && behavior != 5)
                    QueueGeneration(*material);
            }
            std::lock_guard<std::mutex> queue(m_LinkQueueLock);
            std::erase_if(m_LinkQueue, [&batch](const ProceduralMaterial* material) {
                return std::find(batch.begin(), batch.end(), material) != batch.end();
            });
        }
    }
    // The queue is looked at again after each job, so jobs added during the pass are rendered in
    // it as well.
    for (;;) {
        ProceduralMaterialJob* job = nullptr;
        {
            std::lock_guard<std::mutex> generation(m_GenerationLock);
            if (m_Generation.empty())
                break;
            std::lock_guard<std::mutex> current(m_CurrentJobLock);
            m_CurrentJob = std::move(m_Generation.front());
            m_Generation.pop_front();
            // The bare pointer stays valid without the lock, since only this thread moves the job
            // out of m_CurrentJob, after rendering.
            job = m_CurrentJob.get();
        }
        for (const auto& [name, value] : job->values)
            job->material->ApplyInputValue(name, value);
        GenerateJob(*job);
        // Both locks again cover the handover. Jobs that rendered nothing are passed on too.
        std::lock_guard<std::mutex> finished(m_FinishedLock);
        std::lock_guard<std::mutex> current(m_CurrentJobLock);
        m_Finished.push_back(std::move(m_CurrentJob));
    }
}

// Sends the input values to the material's handle, then renders each texture into one block
// holding its mip chain. Textures that could not be rendered are left out of the outputs, so
// Update does not touch them.
void ProceduralMaterialSystem::GenerateJob(ProceduralMaterialJob& job) {
    ProceduralMaterial& material = *job.material;
    SubstanceEngineHandle* handle = material.GetSubstanceHandle();
    if (handle == nullptr || (material.GetFlags() & ProceduralMaterial::kBroken) != 0)
        return;
    SubstanceKit& kit = SubstanceKitSlot().Get();
    {
        // Held only while the values are handed over, so that threads changing inputs need not
        // wait for the renders.
        std::lock_guard<std::recursive_mutex> inputs(ProceduralMaterial::InputMutex());
        for (const SubstanceInput& input : material.GetInputs())
            if (input.internalIndex != 0xFFFFFFFFu)
                kit.SetInputValue(handle, input.internalIndex, input.value.scalar);
    }
    const int width = OutputEdge(material.GetWidth());
    const int height = OutputEdge(material.GetHeight());
    std::vector<uint8_t> rgba;
    for (ProceduralTexture* texture : material.GetTextures()) {
        if (texture == nullptr)
            continue;
        const TextureFormat format = texture->GetTextureFormat();
        const int mipCount =
            material.GetGenerateMipmaps() ? CalculateMipMapCount3D(width, height, 1) : 1;
        const int chainBytes = CalculateMipMapChainSize(width, height, format, mipCount);
        auto* pixels = static_cast<uint8_t*>(MallocWithLabel(chainBytes, kMemSubstance, 16));
        if (pixels == nullptr)
            continue;
        bool rendered = true;
        for (int level = 0; level < mipCount && rendered; ++level) {
            // Keeps the shorter side at one pixel: at level 9 of a 512 by 256 image, 256 >> 9 is 0
            // and becomes 1.
            const int w = std::max(1, width >> level);
            const int h = std::max(1, height >> level);
            rendered = kit.RenderOutput(handle, texture->GetUIDBeforeFormat(), w, h, rgba) == 0;
            // The size of a chain of that many levels is the offset at which the level starts, so
            // level 0 lands at the front of the block.
            if (rendered)
                StoreLevel(rgba, format,
                           pixels + CalculateMipMapChainSize(width, height, format, level),
                           CalculateImageSize(w, h, format));
        }
        // One failed level discards this texture's whole chain, and the other textures carry on.
        // The block is freed by hand because the job does not own it yet.
        if (!rendered) {
            FreeWithLabel(pixels, kMemSubstance);
            continue;
        }
        ProceduralOutputImage image;
        image.pixels = pixels;
        // The narrowing loses nothing, as OutputEdge returns at most 2048.
        image.width = static_cast<uint16_t>(width);
        image.height = static_cast<uint16_t>(height);
        image.mipCount = static_cast<uint8_t>(mipCount);
        // From here the job owns the pixels and its destructor frees them.
        job.outputs[texture] = image;
    }
}
