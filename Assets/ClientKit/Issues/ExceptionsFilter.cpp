/*
 * Picks out the log records that count as exception reports and hands their text to a script
 * object that makes and dispatches the issue. On the main thread this happens inside the logging
 * call; on any other thread the finished text goes into a mutex-guarded queue that the timer's
 * early update empties. The queue is the state shared between threads, while the factory and the
 * dispatcher are used on the main thread.
 */
#include "ClientKit/Issues/ExceptionsFilter.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/ITimer.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

namespace Vorn::ClientKit::Issues {

namespace {
constexpr std::string_view kCurveEvaluation = "OndraEngine.AnimationCurve:Evaluate(Single)";
}

FERROX_DESCRIBE(UnhandledExceptionIssues) {
    VORN_UNHANDLEDEXCEPTIONISSUES_FIELDS(FERROX_RECORD_FIELD)
}

void UnhandledExceptionIssues::Raise(const std::string& details) {
    auto* dispatcher = dynamic_cast<IIssueDispatcher*>(_issueDispatcher.Get());
    // Checked before the factory runs, so a report that arrives while the dispatcher is busy is
    // dropped without making an issue.
    if (!dispatcher || dispatcher->IsDispatching())
        return;
    ferrox::Ref<Issue> issue =
        ferrox::Ref<IssueFactory>(_issueFactory)->Invoke(ferrox::NewString("UnhandledException"));
    issue->Details = ferrox::NewString(details);
    dispatcher->Dispatch(issue);
}

void UnhandledExceptionIssues::Queue(std::string details) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued.push_back(std::move(details));
}

void UnhandledExceptionIssues::RaiseQueued() {
    for (;;) {
        std::string details;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Queued.empty())
                return;
            details = std::move(m_Queued.front());
            m_Queued.pop_front();
        }
        // Called with the lock released, so logging threads can queue while a dialog opens. With
        // two reports queued, the first is dispatched and the second is dropped if the first is
        // still unanswered.
        Raise(details);
    }
}

ExceptionsFilter::ExceptionsFilter(ferrox::Ref<IssueFactory> issueFactory,
                                   ferrox::Ref<System::Object> issueDispatcher,
                                   ferrox::Ref<System::Object> timer)
    : m_Issues(ferrox::New<UnhandledExceptionIssues>()), m_Timer(std::move(timer)) {
    m_Issues->_issueFactory = std::move(issueFactory);
    m_Issues->_issueDispatcher = std::move(issueDispatcher);
    // Without an ITimer m_FrameCallback stays empty, which Filter reads as "nobody will empty the
    // queue".
    if (auto* frames = dynamic_cast<Common::ITimer*>(m_Timer.Get())) {
        m_FrameCallback =
            System::Action<>::Create<&UnhandledExceptionIssues::RaiseQueued>(m_Issues);
        frames->add_OnEarlyUpdate(m_FrameCallback);
    }
}

ExceptionsFilter::~ExceptionsFilter() {
    if (auto* frames = dynamic_cast<Common::ITimer*>(m_Timer.Get()))
        frames->remove_OnEarlyUpdate(m_FrameCallback);
}

bool ExceptionsFilter::IsReportedException(const Diagnostics::LogRecord& record,
                                           std::string* text) {
    // ERROR needs the marker in the format itself, not in its arguments: "{0}\nStack:\n{1}"
    // passes, "{0}" does not. CRITICAL passes with any format.
    const bool report = record.Level == Diagnostics::CRITICAL ||
                        (record.Level == Diagnostics::ERROR &&
                         record.Format.find("Stack:") != std::string_view::npos);
    if (!report)
        return false;
    // The second argument is the stack text; a record with fewer arguments skips this test. On
    // false, *text is left untouched.
    if (record.Args && record.Args->size() >= 2 &&
        Plexa::ArgumentText((*record.Args)[1]).find(kCurveEvaluation) != std::string::npos)
        return false;
    static const Plexa::FormatArgs kNoArgs;
    try {
        *text = Plexa::CompositeFormat(record.Format, record.Args ? *record.Args : kNoArgs);
    } catch (const ferrox::ScriptException&) {
        *text = std::string(record.Format); // a format that cannot be applied is kept as it is
    }
    return true;
}

bool ExceptionsFilter::Filter(const Diagnostics::LogRecord& record) {
    // Formatted on the logging thread, because the record merely points to its arguments; the
    // queue then owns a complete string.
    std::string text;
    if (!IsReportedException(record, &text))
        return true;
    if (ferrox::IsMainThread())
        m_Issues->Raise(text);
    else if (m_FrameCallback)
        m_Issues->Queue(std::move(text));
    return true;
}

} // namespace Vorn::ClientKit::Issues
