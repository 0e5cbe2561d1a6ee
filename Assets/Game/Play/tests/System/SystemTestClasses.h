// The doubles and the typed configuration class of the system operations' tests.
#pragma once

#include "ClientKit/Orders/OrderExecutor.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/SystemOperationsSeams.h"

namespace Vorn::Tarnwick::Game::Play::Tests {

#define VORN_RECORDINGCONFIGEVENT_FIELDS(F) F(ferrox::StringRef, url, ferrox::kFieldPublic)
// Records the end of one load in g_ConfigEvents (the factory records its start).
class RecordingConfigEvent final : public System::Object, public Services::IConfigEvent {
    FERROX_CLASS(RecordingConfigEvent, System::Object)
public:
    VORN_RECORDINGCONFIGEVENT_FIELDS(FERROX_DECLARE_FIELD)
    RecordingConfigEvent() = default;
    void Success() override;
    void Failure(ferrox::ExceptionRef error) override;
};

// Counts the orders it is asked to run (the system operations never run one).
class RecordingOrderExecutor final : public System::Object,
                                     public ClientKit::Orders::OrderExecutor {
    FERROX_CLASS(RecordingOrderExecutor, System::Object)
public:
    RecordingOrderExecutor() = default;
    ferrox::ObjectRef Execute(ferrox::Ref<ClientKit::Orders::Order>) override;
};

#define VORN_RECORDINGABTEST_FIELDS(F) F(ferrox::StringRef, abTesting, ferrox::kFieldPublic)
class RecordingABTest final : public System::Object,
                              public Services::IABTestingEvent,
                              public Services::ISettings {
    FERROX_CLASS(RecordingABTest, System::Object)
public:
    VORN_RECORDINGABTEST_FIELDS(FERROX_DECLARE_FIELD)
    RecordingABTest() = default;
    void Success(ferrox::StringRef) override {}
    void Failure(ferrox::ExceptionRef) override {}
    ferrox::StringRef get_abTesting() override { return abTesting; }
    void set_abTesting(ferrox::StringRef value) override { abTesting = std::move(value); }
};

// The typed configuration of the tests.
#define VORN_CLIENTCONF_FIELDS(F)                                                                  \
    F(ferrox::StringRef, server, ferrox::kFieldPublic)                                             \
    F(std::int32_t, version, ferrox::kFieldPublic)
class ClientConf final : public System::Object {
    FERROX_CLASS(ClientConf, System::Object)
public:
    VORN_CLIENTCONF_FIELDS(FERROX_DECLARE_FIELD)
    ClientConf() = default;
};

} // namespace Vorn::Tarnwick::Game::Play::Tests
