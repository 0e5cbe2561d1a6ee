// Test orders with their own step factory: the order registers the steps named by its
// `stepKinds`, each step records itself and hands a context with the player id to the order;
// the step of kind 2 throws.
#pragma once

#include "ClientKit/Orders/OrderExecutor.h"

#include <string>
#include <vector>

namespace Vorn::ClientKit::Orders::Tests {

// One list for the whole test program: the fixture clears it in SetUp, and the table test clears
// it again before each case.
extern std::vector<std::string> g_Trace;

// Carries no data; the factory looks only at which manifest class it is handed.
class RequesterManifest final : public System::Object {
    FERROX_CLASS(RequesterManifest, System::Object)
public:
    RequesterManifest() = default;
};
class FailingManifest final : public System::Object {
    FERROX_CLASS(FailingManifest, System::Object)
public:
    FailingManifest() = default;
};

// The list is expanded twice, here with FERROX_DECLARE_FIELD to declare the members and in the
// source file with FERROX_RECORD_FIELD to describe them, so a field added here reaches both.
#define VORN_TESTSTEP_FIELDS(F)                                                                    \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, callback, ferrox::kFieldPublic)     \
    F(bool, fails, ferrox::kFieldPublic)
class TestStep final : public Step {
    FERROX_CLASS(TestStep, Step)
public:
    VORN_TESTSTEP_FIELDS(FERROX_DECLARE_FIELD)
    TestStep() = default;
    // Throws when fails is set, and in that case the callback is not invoked and the order keeps
    // its playerId.
    void Execute() override;
};

class TestStepsFactory final : public AbstractPipelineStepsFactory {
    FERROX_CLASS(TestStepsFactory, AbstractPipelineStepsFactory)
public:
    TestStepsFactory() = default;
    ferrox::Ref<Step> construct(const ferrox::Class* manifest, ferrox::Ref<ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback) override;
    ferrox::Ref<Step> construct(const ferrox::Class* manifest, ferrox::Ref<ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback,
                                const Plexa::Flags<AccessMode>& flags) override;
};

class TestTargetsFactory final : public AbstractTargetsFactory {
    FERROX_CLASS(TestTargetsFactory, AbstractTargetsFactory)
public:
    TestTargetsFactory() = default;
    ferrox::Ref<Target> construct(const ferrox::Class*, ferrox::Ref<ParametersCallback>) override {
        // A null target is enough here, because GrantOrder registers no targets.
        return {};
    }
};

// Holds the order's amount once Execute has run; a refused order leaves it at 0.
#define VORN_GRANTRESPONSE_FIELDS(F) F(std::int32_t, granted, ferrox::kFieldPublic)
class GrantResponse final : public OrderResponse {
    FERROX_CLASS(GrantResponse, OrderResponse)
public:
    VORN_GRANTRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GrantResponse() = default;
};

// Exists to ask a GrantOrder for a response type it does not have; Result then returns null.
class OtherResponse final : public OrderResponse {
    FERROX_CLASS(OtherResponse, OrderResponse)
public:
    OtherResponse() = default;
};

#define VORN_GRANTORDER_FIELDS(F)                                                                  \
    F(std::int32_t, amount, ferrox::kFieldPublic)                                                  \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)
class GrantOrder final : public Order {
    FERROX_CLASS(GrantOrder, Order)
public:
    VORN_GRANTORDER_FIELDS(FERROX_DECLARE_FIELD)
    GrantOrder() = default;
    void Ctor();
    // Runs Ctor before filling in the settings, so the returned order already has its response
    // factory. amount is left for the caller to set.
    static ferrox::Ref<GrantOrder> New(std::vector<int> stepKinds, bool valid);

    bool Validate() override;
    void Execute() override;
    void onRegisterTargets(ferrox::Ref<System::Object>,
                           ferrox::Ref<AbstractTargetsFactory>) override {}
    void onBuildPipeline(ferrox::Ref<System::Object> builder,
                         ferrox::Ref<AbstractPipelineStepsFactory> factory) override;

    // Set through New and read while the pipeline is built, so later changes do not affect steps
    // already registered.
    std::vector<int> stepKinds;
    // The answer Validate gives, also copied to the response's validationPassed.
    bool valid = true;
};

// An empty patch, enough for the push test to count entries in the patch list.
class TestPatch final : public StatePatch {
    FERROX_CLASS(TestPatch, StatePatch)
public:
    TestPatch() = default;
};

void RegisterOrderTestClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Orders::Tests
