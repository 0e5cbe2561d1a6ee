// Reads "client.conf" text into a ClientCfg, refusing a doubtful document whole: the text must be
// strict JSON (RFC 8259) of bounded size and depth holding the `Status` and `Network` sections,
// and every switch and region it names must be a known value. A switch the document leaves out
// is OFF (a service is enabled, and maintenance on, only when the document says so). A refusal
// names what is wrong, never the document's values: the document carries service keys.
#pragma once

#include "ferrox/runtime/String.h"

#include <cstddef>
#include <string>

namespace Vorn::ClientKit::Common {
class ISerializer;
}

namespace Vorn::Tarnwick::Configuration {

class ClientCfg;

// Largest document read, in UTF-16 units, and deepest nesting.
inline constexpr std::size_t kMaxDocumentLength = 1 << 20;
inline constexpr int kMaxDocumentDepth = 32;

struct ClientCfgVerdict {
    ferrox::Ref<ClientCfg> cfg; // null when refused
    std::string error;          // why it was refused
};

// Reads `text` through `serializer` (the container's "JSON_1_0_0" serializer).
ClientCfgVerdict ReadClientCfg(const System::String* text,
                               ClientKit::Common::ISerializer& serializer);

} // namespace Vorn::Tarnwick::Configuration
