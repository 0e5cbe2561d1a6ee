// The content server an app-info file may name: scheme, host and port only; plain http only on
// the loopback.
#include "Classes/ContentServerAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Table-driven: each row is parsed once, and its verdict decides whether the parsed fields or the
// reason text is checked.
TEST(ContentServerAddressTest, AcceptsHttpsAnywhereAndHttpOnTheLoopbackOnly) {
    struct Case {
        std::string value;
        bool accepted;
        // Compared only in accepted rows; in refused rows its value is never read.
        bool plainHttp;
        // A refused row needs a non-empty part here, since searching for an empty string succeeds
        // at position 0 and would pass with whatever reason came back.
        std::string error; // a part of the reason
    };
    // Near misses pin the edges: 127.0.0.1.evil.example begins like the loopback but is another
    // host, 65536 is one above the highest port, and a colon with no digits is refused although
    // leaving out the port is fine.
    const std::vector<Case> cases = {
        {"https://content.example", true, false, ""},
        {"https://content.example:8443", true, false, ""},
        {"http://127.0.0.1:41234", true, true, ""},
        {"http://localhost", true, true, ""},
        {"http://[::1]:8080", true, true, ""},
        {"http://content.example", false, false, "only for the loopback"},
        {"http://10.0.0.1:80", false, false, "only for the loopback"},
        {"http://127.0.0.1.evil.example", false, false, "only for the loopback"},
        {"ftp://127.0.0.1", false, false, "not an http or https address"},
        {"127.0.0.1:80", false, false, "not an http or https address"},
        {"", false, false, "not an http or https address"},
        {"https://", false, false, "not a host name"},
        {"https://content.example/path", false, false, "not a host name"},
        {"https://user@content.example", false, false, "not a host name"},
        {"https://content.example?x", false, false, "not a host name"},
        {"https://content..example", false, false, "not a host name"},
        {"https://content.example ", false, false, "not a host name"},
        {"http://127.0.0.1:", false, false, "not a port"},
        {"http://127.0.0.1:0", false, false, "not a port"},
        {"http://127.0.0.1:65536", false, false, "not a port"},
        {"http://127.0.0.1:8o", false, false, "not a port"},
        {"http://127.0.0.1:123456", false, false, "not a port"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a reason left by an earlier one cannot satisfy the checks below.
        std::string error;
        const auto address = Tarnwick::ParseContentServerAddress(c.value, error);
        // A wrong verdict ends the whole test here, leaving later rows unrun.
        ASSERT_EQ(address.has_value(), c.accepted) << c.value << ": " << error;
        if (address) {
            EXPECT_EQ(address->address, c.value);
            EXPECT_EQ(address->plainHttp, c.plainHttp) << c.value;
            EXPECT_EQ(error, "") << c.value;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.value << ": " << error;
        }
    }
}

} // namespace TARNWICK_TEST_UNIT
