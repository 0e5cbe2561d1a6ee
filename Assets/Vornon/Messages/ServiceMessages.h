// The service messages of the backend protocol (calendar, catalog, chat, document, escrow,
// group and the other services), declared in Generated/ from messages.schema, and their rows:
// type code, class and the fields a request cannot be sent without.
#pragma once

#include "ferrox/runtime/Class.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Vornon {

struct ServiceMessageRow {
    const char* code;
    const char* name;
    const char* family;
    const ferrox::Class* (*cls)() noexcept;
    // The required keys, separated by one blank; empty when none.
    const char* required;
};

// Every service message, in the schema's order.
std::span<const ServiceMessageRow> ServiceMessageRows();
// The row of a message class; null when the class is not a service message.
const ServiceMessageRow* FindServiceMessageRow(const ferrox::Class* cls);
// The required keys of a request class (empty for other classes).
std::vector<std::string> RequiredFieldsOf(const ferrox::Class* cls);
// The first required key of the message that is unset (a null reference); empty when the
// message is complete.
std::string FirstMissingField(System::Object* message);

// Registers the enumerations, records and messages in the image (namespace "vorn.Vornon").
void RegisterServiceMessageClasses(ferrox::Image& image);
// Enters the messages in the code table and the "@customType" allowance; idempotent. Call once
// the run time has started (the class records must be complete).
void RegisterServiceMessageCodes();

} // namespace Vorn::Vornon
