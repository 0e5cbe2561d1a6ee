#pragma once
// The procedural material system: the one process-wide object that moves procedural
// materials through linking and generation on its worker and brings the generated images
// back into their textures on the main thread. Keeps a link queue, pending input changes, a
// generation queue, the worker's current job, finished jobs and the time-driven materials,
// each behind its own lock, and a semaphore that wakes the worker.
//
// The player never creates the system (GetProceduralMaterialSystem is null there and every
// caller tests for that); CreateProceduralMaterialSystem makes one, before the first
// procedural material is constructed.
//
// Lock order: the animated lock, then ProceduralMaterial::InputMutex, then the queue locks.
// RemoveMaterial nests the animated, link and link-queue locks in this order; QueueGeneration
// the generation lock inside the pending lock.

#include "Procedural/ProceduralMaterial.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore.h>
#include <string>
#include <thread>
#include <vector>

class ProceduralTexture;
struct SubstanceEngineContext;

// A generated image: a complete mip chain in the texture's format (procedural label).
struct ProceduralOutputImage {
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0; // 0: the full chain of the size
};

struct ProceduralMaterialJob {
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> values;
    std::map<ProceduralTexture*, ProceduralOutputImage> outputs;

    ~ProceduralMaterialJob(); // frees the images' pixels
};

// Where WaitForAll reports its progress.
struct ProceduralProgress {
    float* output = nullptr;
    float weight = 1.0f;
    float total = 0.0f;
    float done = 0.0f;

    // One pass of the wait: `left` materials left the link queue since the last pass (fewer
    // than none when it grew); done stays within total, and the output gets 1 for a total of 0.
    void Advance(float left);
};

class ProceduralMaterialSystem {
public:
    // The most finished jobs one Update integrates.
    static constexpr int kMaxIntegratedJobsPerUpdate = 41;

    // With startWorker false the worker's steps run only through RunWorkerOnce.
    explicit ProceduralMaterialSystem(bool startWorker);
    ~ProceduralMaterialSystem();
    ProceduralMaterialSystem(const ProceduralMaterialSystem&) = delete;
    ProceduralMaterialSystem& operator=(const ProceduralMaterialSystem&) = delete;

    void Update(int mode);
    bool IsCurrentLoadDone();
    void WaitForAll(ProceduralProgress* progress);
    bool HasNoWork();
    void SetInputDeferred(ProceduralMaterial& material, const std::string& name,
                          const SubstanceValue& value);
    void QueueGeneration(ProceduralMaterial& material);
    void QueueLink(ProceduralMaterial& material);
    void RegisterAnimated(ProceduralMaterial& material);
    void RemoveMaterial(ProceduralMaterial& material);
    void RemoveTexture(ProceduralTexture& texture);

    // Level loading counts its loading operations; a new material copies the count.
    int GetLoadCounter() const { return m_LoadCounter.load(); }
    void IncrementLoadCounter() { ++m_LoadCounter; }
    SubstanceEngineContext* GetEngineContext() const { return m_EngineContext; }

    // One pass of the worker: links the whole link queue, then generates every queued job.
    void RunWorkerOnce();

    // Queue sizes (diagnostics and tests).
    std::size_t GetLinkQueueSize();
    std::size_t GetPendingCount();
    std::size_t GetGenerationQueueSize();
    std::size_t GetFinishedCount();
    std::size_t GetAnimatedCount();
    // Adds a finished job as the worker would (tests and the worker).
    void AppendFinished(std::unique_ptr<ProceduralMaterialJob> job);

private:
    using JobList = std::list<std::unique_ptr<ProceduralMaterialJob>>;

    bool IsOfCurrentLoad(const ProceduralMaterial* material) const;
    static ProceduralMaterialJob* FindJob(JobList& list, const ProceduralMaterial* material);
    void WorkerMain();
    void GenerateJob(ProceduralMaterialJob& job);
    void SignalWorker();

    SubstanceEngineContext* m_EngineContext = nullptr;
    std::atomic<int> m_LoadCounter{0};

    std::mutex m_PendingLock;
    JobList m_Pending;
    std::mutex m_GenerationLock;
    JobList m_Generation;
    std::mutex m_FinishedLock;
    JobList m_Finished;
    std::mutex m_LinkQueueLock;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    std::mutex m_CurrentJobLock;
    std::unique_ptr<ProceduralMaterialJob> m_CurrentJob;
    std::mutex m_CurrentMaterialLock;
    ProceduralMaterial* m_CurrentMaterial = nullptr;
    std::recursive_mutex m_AnimatedLock;
    std::vector<ProceduralMaterial*> m_Animated;
    std::mutex m_LinkLock;
    // Held by the worker for a whole pass, so that two links never run at once.
    std::mutex m_WorkerPassLock;

    std::atomic<uint8_t> m_Waiting{0};
    sem_t m_WorkerSemaphore{};
    bool m_SemaphoreValid = false;
    std::atomic<int32_t> m_WakeFlag{0};
    std::atomic<bool> m_Quit{false};
    std::thread m_Worker;
};

ProceduralMaterialSystem* GetProceduralMaterialSystem();
// Creates the process-wide system (with its worker thread unless told otherwise); a second
// call returns the existing one.
ProceduralMaterialSystem* CreateProceduralMaterialSystem(bool startWorker = true);
void DestroyProceduralMaterialSystem();
