// A test operation whose status the test sets; Terminate finalizes it and calls back.
#pragma once

#include "ClientKit/Operations/DelegateOperation.h"

#include <string>

namespace Vorn::ClientKit::Operations::Tests {

// The one list of script fields, expanded here to declare them and in the test main to record
// them, so the two can't drift apart.
#define VORN_SCRIPTEDOPERATION_FIELDS(F)                                                           \
    F(::Vorn::ClientKit::Operations::OperationStatus, status, ferrox::kFieldPublic)
class ScriptedOperation final : public DelegateOperation {
    FERROX_CLASS(ScriptedOperation, DelegateOperation)
public:
    VORN_SCRIPTEDOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<ScriptedOperation> Make(OperationStatus s, float progress = 0.0f) {
        // New only creates the object; Ctor then sets up the DelegateOperation base, here without
        // a callback.
        auto op = ferrox::New<ScriptedOperation>();
        op->Ctor({});
        op->status = s;
        op->progress = progress;
        return op;
    }
    // Returns the field as it stands, so changing it raises no status event.
    OperationStatus Status() override { return status; }
    float Progress() override { return progress; }
    ferrox::StringRef ProgressLabelLocalized() override {
        return ferrox::NewString("scripted " + std::to_string(progress));
    }
    std::int64_t TotalSize() override { return 10; }
    void Terminate(ferrox::Ref<TerminatedHandler> onTerminated) override {
        // Set before the callback, which therefore already sees a finalized operation.
        status = OperationStatus::Finalized;
        if (onTerminated)
            onTerminated->Invoke(ferrox::Ref<System::Object>(this));
    }
    // A plain C++ member outside the field list, so it isn't recorded with the script class.
    float progress = 0.0f;
};

} // namespace Vorn::ClientKit::Operations::Tests
