// Vorn.ClientKit.Issues.ExceptionsFilter: a filter of the logger "OndraLog" (which receives the
// engine's own log) that turns an exception report into the issue "UnhandledException" unless
// an issue is already on screen or waiting. It never suppresses the record.
//
// The engine calls its log callback on the thread that logs, while issues are made and shown on
// the main thread only: a report that reaches the filter on another thread is queued, and the
// timer's next frame raises its issue on the main thread.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "Foundation/Logging/LogRecord.h"

#include <deque>
#include <mutex>
#include <string>

namespace Vorn::ClientKit::Issues {

// The issue source of the filter: the factory, the dispatcher and the reports queued by other
// threads. A script object, so that the timer's frame event can call it.
#define VORN_UNHANDLEDEXCEPTIONISSUES_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory>, _issueFactory, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _issueDispatcher, ferrox::kFieldPrivate)

class UnhandledExceptionIssues final : public System::Object {
    FERROX_CLASS(UnhandledExceptionIssues, System::Object)
public:
    VORN_UNHANDLEDEXCEPTIONISSUES_FIELDS(FERROX_DECLARE_FIELD)
    UnhandledExceptionIssues() = default;

    // Main thread: no issue while one is on screen or waiting; otherwise a new
    // "UnhandledException" with these details, dispatched.
    void Raise(const std::string& details);
    // Any thread: keeps the details for RaiseQueued.
    void Queue(std::string details);
    // Main thread (the timer's frame): raises the queued reports in order.
    void RaiseQueued();

private:
    std::mutex m_Mutex;
    std::deque<std::string> m_Queued;
};

class ExceptionsFilter final : public Diagnostics::IFilter {
public:
    // issueDispatcher: an IIssueDispatcher object; timer: the ITimer whose frames raise reports
    // queued by other threads (none: such reports are dropped). Made on the main thread.
    ExceptionsFilter(ferrox::Ref<IssueFactory> issueFactory,
                     ferrox::Ref<System::Object> issueDispatcher,
                     ferrox::Ref<System::Object> timer = {});
    ~ExceptionsFilter() override;

    bool Filter(const Diagnostics::LogRecord& record) override;

    // The text of a record whose Level and Format mark it as an exception report, formatted
    // with its arguments, and not one of the ignored curve-evaluation errors; else empty.
    static bool IsReportedException(const Diagnostics::LogRecord& record, std::string* text);

private:
    ferrox::Ref<UnhandledExceptionIssues> m_Issues;
    ferrox::Ref<System::Object> m_Timer;
    ferrox::Ref<System::Action<>> m_FrameCallback;
};

} // namespace Vorn::ClientKit::Issues
