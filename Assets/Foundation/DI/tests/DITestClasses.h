// Services and registration classes of the container tests.
#pragma once

#include "Foundation/DI/Injector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::DI::Tests {

void EnsureRuntime();
extern std::vector<std::string> g_RegistrationLog;
extern std::vector<std::string> g_DisposeLog;

// A value struct service: missing, it resolves to its default like a primitive.
struct Spot {
    std::int32_t x;
    std::int32_t y;
};
FERROX_VALUE_TYPE(Spot);

class Service final : public System::Object, public System::IDisposable {
    FERROX_CLASS(Service, System::Object)
public:
    Service() = default;
    void Dispose() override;
    int disposed = 0;
    std::string label;
    Container* madeBy = nullptr;
};

class Other final : public System::Object {
    FERROX_CLASS(Other, System::Object)
public:
    Other() = default;
    int tag = 0;
};

class FirstRegistration : public System::Object, public IRegistrator {
    FERROX_CLASS(FirstRegistration, System::Object)
public:
    FirstRegistration() = default;
    void Register(Container* c) override;
};
class SecondRegistration final : public System::Object, public IRegistrator {
    FERROX_CLASS(SecondRegistration, System::Object)
public:
    SecondRegistration() = default;
    void Register(Container* c) override;
};
// Derives from a marked class without carrying the marker itself: not run.
class InheritedMarkerRegistration final : public FirstRegistration {
    FERROX_CLASS(InheritedMarkerRegistration, FirstRegistration)
public:
    InheritedMarkerRegistration() = default;
    void Register(Container* c) override;
};
class UnmarkedRegistration final : public System::Object, public IRegistrator {
    FERROX_CLASS(UnmarkedRegistration, System::Object)
public:
    UnmarkedRegistration() = default;
    void Register(Container* c) override;
};
// Only a constructor with a parameter: skipped silently.
class NeedsArgumentRegistration final : public System::Object, public IRegistrator {
    FERROX_CLASS(NeedsArgumentRegistration, System::Object)
public:
    NeedsArgumentRegistration() = default;
    void Ctor(std::int32_t) {}
    void Register(Container* c) override;
};

class DITest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureRuntime();
        g_DisposeLog.clear();
    }
};

} // namespace Vorn::DI::Tests
