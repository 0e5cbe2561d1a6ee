// A game push for the tests: a ClientPush with one field of its own.
#pragma once

#include "ClientKit/Orders/ClientPush.h"

namespace Vorn::ClientKit::Pushes::Tests {

#define VORN_TESTPUSH_FIELDS(F) F(ferrox::StringRef, message, ferrox::kFieldPublic)
class TestPush final : public ClientPush {
    FERROX_CLASS(TestPush, ClientPush)
public:
    VORN_TESTPUSH_FIELDS(FERROX_DECLARE_FIELD)
    TestPush() = default;
};

} // namespace Vorn::ClientKit::Pushes::Tests
