/*
 * Checks a service slot that hands out a null implementation until another is installed.
 * Installing swaps a pointer and returns the previous one, and a scoped install uses that to
 * restore the earlier state. The slot outlives each test, so the fixture empties it afterwards.
 */
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Answer() = 0;
};

class NullGreeter final : public Greeter {
public:
    // Answers 0, while the installed greeters use 1 and 2, so the value tells which implementation
    // replied.
    int Answer() override { return 0; }
};

class FixedGreeter final : public Greeter {
public:
    explicit FixedGreeter(int answer) : m_Answer(answer) {}
    int Answer() override { return m_Answer; }

private:
    int m_Answer;
};

ONDRA_DEFINE_SERVICE_SLOT(GreeterSlot, Greeter, NullGreeter)

class ServiceSlotTest : public ::testing::Test {
protected:
    // The greeters are locals of the test bodies and are already destroyed here, so a pointer left
    // installed would dangle.
    void TearDown() override { GreeterSlot().Reset(); }
};

TEST_F(ServiceSlotTest, AnswersWithTheNullImplementationUntilSomethingIsInstalled) {
    EXPECT_FALSE(GreeterSlot().IsInstalled());
    EXPECT_EQ(GreeterSlot().Get().Answer(), 0);
}

TEST_F(ServiceSlotTest, InstallReturnsWhatWasInstalledBeforeAndNullRestoresTheDefault) {
    FixedGreeter first(1);
    FixedGreeter second(2);
    EXPECT_EQ(GreeterSlot().Install(&first), nullptr);
    EXPECT_TRUE(GreeterSlot().IsInstalled());
    EXPECT_EQ(GreeterSlot().Install(&second), &first);
    EXPECT_EQ(GreeterSlot().Get().Answer(), 2);
    EXPECT_EQ(GreeterSlot().Install(nullptr), &second);
    EXPECT_FALSE(GreeterSlot().IsInstalled());
    EXPECT_EQ(GreeterSlot().Get().Answer(), 0);
}

TEST_F(ServiceSlotTest, ScopedInstallsNestAndPutBackWhatWasThere) {
    FixedGreeter outerGreeter(1);
    FixedGreeter innerGreeter(2);
    {
        ScopedServiceInstall<Greeter> outer(GreeterSlot(), outerGreeter);
        EXPECT_EQ(GreeterSlot().Get().Answer(), 1);
        {
            // The inner scope ends first and brings back the outer greeter; the outer one then
            // leaves the slot empty.
            ScopedServiceInstall<Greeter> inner(GreeterSlot(), innerGreeter);
            EXPECT_EQ(GreeterSlot().Get().Answer(), 2);
        }
        EXPECT_EQ(GreeterSlot().Get().Answer(), 1);
    }
    EXPECT_FALSE(GreeterSlot().IsInstalled());
}

} // namespace
