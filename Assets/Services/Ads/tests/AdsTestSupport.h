// Doubles the advertising services' tests share: preferences kept in memory, an audio manager
// with two switches, a coroutine starter that keeps its coroutines for the test to step, and a
// recording log handler on the root logger.
#pragma once

#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/Logging.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/String.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

// Integers and strings live in separate maps, so one key can hold both. Tests seed and read the
// maps directly, by the UTF-8 form of the key.
class MemoryPrefs final : public System::Object, public NullPlayerPrefsMembers {
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, std::string> strings;

    std::int32_t GetInt(ferrox::StringRef key) override {
        auto it = ints.find(ferrox::ToUtf8(key.Get()));
        // A missing key reads as 0 and is not inserted, so a test can still check that nothing was
        // written.
        return it == ints.end() ? 0 : it->second;
    }
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        ints[ferrox::ToUtf8(key.Get())] = value;
    }
    std::int32_t AddDelta(ferrox::StringRef key, std::int32_t delta) override {
        // A missing key starts at 0: a first delta of 1 stores and returns 1.
        return ints[ferrox::ToUtf8(key.Get())] += delta;
    }
    void SetString(ferrox::StringRef key, ferrox::StringRef value) override {
        strings[ferrox::ToUtf8(key.Get())] = ferrox::ToUtf8(value.Get());
    }
    ferrox::StringRef GetString(ferrox::StringRef key) override {
        auto it = strings.find(ferrox::ToUtf8(key.Get()));
        // A missing key gives a null reference, not an empty string.
        return it == strings.end() ? ferrox::StringRef() : ferrox::NewString(it->second);
    }
};

using UIIoC::Game::Audio::Testing::RecordingAudioManager;

class SteppedCoroutines final : public AsyncOperations::Coroutines::ICoroutineStarter {
public:
    // Holds each coroutine until the test clears the list; one that has finished stays in it and
    // is stepped again.
    std::vector<ferrox::Ref<System::Object>> started;
    ferrox::Ref<System::Object> StartCoroutine(const ferrox::Ref<System::Object>& e) override {
        started.push_back(e);
        return e;
    }
    // Stopping does nothing, so a stopped coroutine is still stepped while it is in the list.
    void StopCoroutine(const ferrox::Ref<System::Object>&) override {}
    // One step of every coroutine.
    void Step() {
        for (auto& e : started)
            dynamic_cast<System::Collections::Iterator&>(*e).MoveNext();
    }
};

class LogLines final : public Diagnostics::HandlerBase {
public:
    void Emit(const Diagnostics::LogRecord& record) override {
        // Formatted at once, as "logger name|message", so the record's arguments are not needed
        // afterwards.
        lines.push_back(std::string(record.Name) + "|" +
                        Diagnostics::SimpleFormatter::FormatMessage(record.Format, *record.Args));
    }
    std::string All() const {
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

// Captures every log record for one scope, whatever the configured levels.
class ScopedLogCapture {
public:
    ScopedLogCapture() : handler(std::make_shared<LogLines>()) {
        // Each old setting is read before it is overwritten, because the destructor puts these
        // values back.
        previousDisable = Diagnostics::Logging::GetDisableLevel();
        Diagnostics::Logging::Disable(0);
        root = Diagnostics::Logging::Root();
        previousLevel = root->GetLevel();
        root->SetLevel(0);
        handler->SetLevel(0);
        root->AddHandler(handler);
    }
    // Undoes the constructor. Captures that overlap must end in reverse order, or an outer one's
    // settings are restored too early.
    ~ScopedLogCapture() {
        root->RemoveHandler(handler);
        root->SetLevel(previousLevel);
        Diagnostics::Logging::Disable(previousDisable);
    }
    std::shared_ptr<LogLines> handler;

private:
    // Borrowed from the logging module and not deleted here.
    Diagnostics::Logger* root = nullptr;
    std::int32_t previousLevel = 0;
    std::int32_t previousDisable = 0;
};

} // namespace Vorn::Tarnwick::Services::Tests
