/*
 * Queues the saving and submitting of analytics records as one sequence of cloud kit tasks, with
 * m_LastEvent as the tail that each new step is hung on. The constructor creates the credentials
 * provider and asks for the identity; success makes the recorder available and has the delegate
 * told on the main run loop. Steps that run before that find no recorder and store nothing. The
 * steps hold the Shared state rather than the wrapper, so they can still run after the wrapper is
 * gone. m_ChainLock guards the tail and the submission time, the lock in Shared guards the
 * recorder.
 */
#include "VornAnalytic/VornAWSWrapper.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"

#include <algorithm>
#include <chrono>

namespace Tarnwick::Plugins {

using Platform::Cloud::Task;
using Platform::Cloud::TaskPtr;

void EngineAnalyticsLog(const std::string& line) {
    ONDRA_LOG(line);
}

// Holds what must outlive the wrapper: a step still queued keeps this state alive through its own
// shared pointer.
struct VornAWSWrapper::Shared {
    std::mutex lock;
    Platform::Cloud::RecordStreamRecorder* kinesisRecorder =
        nullptr; // set once the identity is known
    bool logging = false;
    AnalyticsLogSink log;
    std::shared_ptr<Platform::Cloud::IdentityPoolCredentialsProvider> provider;
    // Cleared by the destructor: a late main-thread block then finds nobody to tell.
    VornAWSWrapper* owner = nullptr;
    VornAWSFeedback* delegate = nullptr;

    // Steps ask for the recorder when they run, not when they are queued, so a record put before
    // the identity was known is still saved if its step runs afterwards.
    Platform::Cloud::RecordStreamRecorder* Recorder() {
        std::lock_guard<std::mutex> guard(lock);
        return kinesisRecorder;
    }
};

VornAWSWrapper::VornAWSWrapper(VornAWSFeedback* delegate, const VornAWSParameters& parameters,
                               std::function<double()> now, AnalyticsLogSink log)
    : m_Shared(std::make_shared<Shared>()), m_Now(std::move(now)) {
    if (!m_Now)
        m_Now = [] {
            return std::chrono::duration<double>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    // With the default in place the sink can be called without a check.
    m_Shared->log = log ? std::move(log) : AnalyticsLogSink(&EngineAnalyticsLog);
    m_Shared->owner = this;
    m_Shared->delegate = delegate;
    // A finished task serves as the first link, so the chain has a tail to continue from right
    // away.
    m_LastEvent = Platform::Cloud::CompletedTask();
    m_Shared->provider = std::make_shared<Platform::Cloud::IdentityPoolCredentialsProvider>(
        Platform::Cloud::CredentialsSettings{parameters.regionType, parameters.accountId,
                                             parameters.identityPoolId, parameters.unauthRoleArn,
                                             parameters.authRoleArn});
    m_Shared->logging = parameters.logging;
    // The configuration gets a bare pointer, while the ownership of the provider stays with
    // Shared.
    Platform::Cloud::SetDefaultServiceConfiguration(
        {parameters.regionType, m_Shared->provider.get()});
    Platform::Cloud::SetLogLevel(parameters.logging ? 5 : 2);

    // Weak, so that the callbacks do not use the state once the wrapper and its steps have let go
    // of it.
    std::weak_ptr<Shared> weak = m_Shared;
    const TaskPtr identity = m_Shared->provider->GetIdentityId();
    identity->OnDone([weak, identity] {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return;
        if (const auto error = identity->Error()) {
            shared->log("[VornAWSWrapper] Error acquiring user id: " + error->message);
            return;
        }
        VornAWSFeedback* delegate = nullptr;
        {
            std::lock_guard<std::mutex> guard(shared->lock);
            // The recorder is set before the delegate is told, so the records sent from
            // CognitoLoggedIn already find it.
            shared->kinesisRecorder = &Platform::Cloud::DefaultRecordStreamRecorder();
            delegate = shared->delegate;
        }
        if (!delegate || !delegate->AnswersCognitoLoggedIn())
            return;
        // The wrapper may be destroyed between this post and its run, which is why the block looks
        // up the state and the owner again.
        Platform::GetMainRunLoop().Post([weak] {
            const std::shared_ptr<Shared> shared = weak.lock();
            if (!shared || !shared->owner)
                return;
            VornAWSWrapper* owner = shared->owner;
            // The observer captures the bare owner pointer, so the destructor has to remove it. A
            // non-zero token marks the subscription.
            owner->m_ObserverToken = Platform::DefaultNotificationCenter().AddObserver(
                Platform::Cloud::kIdentityIdChangedNotification,
                [owner](const std::string&, const Platform::UserInfo& info) {
                    auto get = [&info](const char* key) {
                        const auto found = info.find(key);
                        return found == info.end() ? std::string() : found->second;
                    };
                    owner->IdentityDidChange(get("OLD"), get("NEW"));
                });
            shared->delegate->CognitoLoggedIn();
        });
    });
}

// The observer goes first because it points straight at this object. Clearing the owner then makes
// a block still waiting on the main run loop return early, while queued steps go on with Shared
// alone.
VornAWSWrapper::~VornAWSWrapper() {
    if (m_ObserverToken != 0)
        Platform::DefaultNotificationCenter().RemoveObserver(m_ObserverToken);
    std::lock_guard<std::mutex> guard(m_Shared->lock);
    m_Shared->owner = nullptr;
    m_Shared->delegate = nullptr;
}

// The tail is read and replaced under one lock; otherwise two callers could hang their steps on
// the same task, and the order of calls would be lost.
void VornAWSWrapper::Chain(std::function<TaskPtr(const Task&)> block) {
    std::lock_guard<std::mutex> guard(m_ChainLock);
    m_LastEvent = Platform::Cloud::ContinueWith(m_LastEvent, std::move(block));
}

void VornAWSWrapper::PutRecord(std::string record, const std::string& stream) {
    Chain([shared = m_Shared, record = std::move(record), stream](const Task&) -> TaskPtr {
        // The record's text is the player's data: only its size goes to the log.
        if (shared->logging)
            shared->log("[VornAWSWrapper] recording " + std::to_string(record.size()) + " bytes");
        Platform::Cloud::RecordStreamRecorder* recorder = shared->Recorder();
        if (!recorder)
            return nullptr; // no identity (yet): the record is not stored
        return recorder->SaveRecord(record, stream);
    });
    // The record is already in the chain here, so a submission started below comes after its save
    // and covers it.
    const double now = m_Now();
    bool submit = false;
    {
        std::lock_guard<std::mutex> guard(m_ChainLock);
        // The time starts at 0, so with a clock counting from 1970 the first record submits at
        // once. After a submission at 1000, a record at 1030 starts none, as 1030 < 1030 is false,
        // but one at 1030.5 does.
        if (m_LastAutomaticSubmission + 30 < now) {
            m_LastAutomaticSubmission = now;
            submit = true;
        }
    }
    // Done after the lock is released: SubmitRecords takes the same mutex, which a thread cannot
    // lock twice.
    if (submit)
        SubmitRecords();
}

// Adds two steps, the submission and the look at its outcome, under one lock so that no other
// caller's step gets between them. It leaves m_LastAutomaticSubmission alone, so a submission
// asked for by hand does not put off the automatic one.
void VornAWSWrapper::SubmitRecords() {
    std::lock_guard<std::mutex> guard(m_ChainLock);
    const TaskPtr submitted =
        Platform::Cloud::ContinueWith(m_LastEvent, [shared = m_Shared](const Task&) -> TaskPtr {
            if (shared->logging)
                shared->log("[VornAWSWrapper] Submitting records");
            Platform::Cloud::RecordStreamRecorder* recorder = shared->Recorder();
            return recorder ? recorder->SubmitAllRecords() : nullptr;
        });
    m_LastEvent =
        Platform::Cloud::ContinueWith(submitted, [shared = m_Shared](const Task& task) -> TaskPtr {
            const auto error = task.Error();
            if (!error)
                return nullptr;
            if (shared->logging)
                shared->log("[VornAWSWrapper] Submitting Error: " + error->message);
            const auto type = error->userInfo.find("__type");
            // An expired token is the one error acted on. The credentials are refreshed for later
            // submissions; nothing is retried here.
            if (type != error->userInfo.end() && type->second == "ExpiredTokenException")
                shared->provider->Refresh();
            return nullptr;
        });
}

std::string VornAWSWrapper::UserId() const {
    return m_Shared->provider->IdentityId();
}

Platform::Cloud::IdentityPoolCredentialsProvider& VornAWSWrapper::CredentialsProvider() {
    return *m_Shared->provider;
}

void VornAWSWrapper::IdentityDidChange(const std::string& previous, const std::string& next) {
    m_Shared->log("[VornAWSWrapper] Cognito identity changed from " + previous + " to " + next);
}

} // namespace Tarnwick::Plugins
