// The sample records: the simple record refuses a repeated key, the extended one gathers it
// into a JSON list whose strings are escaped; the console line of a record.
#include "Services/Profiler/ProfilerComponents.h"
#include "Services/Profiler/ProfilerRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services {
namespace {

TEST(ProfilerRecords, TheSimpleRecordKeepsOrderAndRefusesARepeatedKey) {
    FPSMemRecord record;
    record.Add("fps", "30");
    record.Add("mem", "120");
    EXPECT_ANY_THROW(record.Add("fps", "31"));
    ASSERT_EQ(record.Data().size(), 2u);
    EXPECT_EQ(FPSMemStoreConsole::LineOf(record), "fps: 30, mem: 120");
    record.Clear();
    EXPECT_EQ(FPSMemStoreConsole::LineOf(record), "");
    record.Add("fps", "31"); // a cleared record starts a new sample
    EXPECT_EQ(FPSMemStoreConsole::LineOf(record), "fps: 31");
}

TEST(ProfilerRecords, TheExtendedRecordGathersRepeatedKeysInAList) {
    struct Case {
        std::vector<std::string> values;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {{"1"}, "1"},
        {{"1", "2"}, "[\"1\",\"2\"]"},
        {{"1", "2", "3"}, "[\"1\",\"2\",\"3\"]"},
        {{"a\"b", "c\\d"}, "[\"a\\\"b\",\"c\\\\d\"]"},
        {{"line\nnext", std::string("\x01\t", 2)}, "[\"line\\nnext\",\"\\u0001\\t\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        FPSMemSpyRecord record;
        record.Add("macAddress", "000000000000");
        for (const std::string& value : c.values)
            record.Add("cust_load", value);
        ASSERT_EQ(record.Data().size(), 2u);
        EXPECT_EQ(record.Data()[1].second.ToString(), c.printed);
        EXPECT_EQ(FPSMemStoreConsole::LineOf(record),
                  "macAddress: 000000000000, cust_load: " + c.printed);
    }
}

TEST(ProfilerRecords, AnEmptyListPrintsAnEmptyArray) {
    EXPECT_EQ(JSONStringAttributeValueList().ToString(), "[]");
    EXPECT_EQ(JsonQuoted("plain é"), "\"plain é\"");
}

} // namespace
} // namespace Vorn::Tarnwick::Services
