/*
 * Gives each Metal test a reset recorder and context in SetUp, fails the test in TearDown when the
 * recorder lists violations, and filters the recorded calls by prefix.
 */
#pragma once
// A fresh stand-in and Metal context per test, with the application layer's command queue.

#include "GfxDevice/Metal/MetalContext.h"

#include <gtest/gtest.h>

class MetalTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetMetalRecorder() = MetalRecorder();
        ResetMetalContext();
        device = MetalCreateSystemDefaultDevice();
        queue = device->newCommandQueue();
        // Kept in a static as well, because the hook below is a lambda without captures and cannot
        // reach the fixture's own members.
        s_Queue = queue;
        MetalApplicationHooks hooks;
        hooks.commandQueue = [] { return s_Queue; };
        SetMetalApplicationHooks(hooks);
        GetMetalContext().device = device;
    }
    void TearDown() override {
        EXPECT_EQ(GetMetalRecorder().violations, std::vector<std::string>{});
        SetMetalApplicationHooks(MetalApplicationHooks());
        ResetMetalContext();
        s_Queue.reset();
    }
    // Calls recorded from `from` on that start with `prefix`.
    static std::vector<std::string> Calls(const std::string& prefix, size_t from = 0) {
        // Order is kept; a start index past the last call yields an empty list.
        std::vector<std::string> out;
        const auto& calls = GetMetalRecorder().calls;
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].compare(0, prefix.size(), prefix) == 0)
                out.push_back(calls[i]);
        return out;
    }

    MetalDeviceRef device;
    MetalCommandQueueRef queue;
    static inline MetalCommandQueueRef s_Queue;
};
