// A field flag the JSON writers read beside ferrox's own.
#pragma once

#include <cstdint>

namespace Vorn::JsonSupport {

// A field that older serialized forms lack: while it holds null the writers leave it out, so a
// form written before the field existed reads and writes back unchanged (a reader leaves an
// absent field null).
inline constexpr std::uint16_t kFieldOmittedWhenNull = 0x4000;

} // namespace Vorn::JsonSupport
