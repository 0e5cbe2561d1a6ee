// One call that puts the whole class library into the core-library image ("Ferrox.Corlib").
// Programs call it once, before ferrox::Initialize; the core classes register before the
// services, whose classes derive from them.
#pragma once

#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/corlib/System/IO/ServicesRegistration.h"
#include "ferrox/runtime/Runtime.h"

namespace ferrox::corlib {

inline void AddClassLibraryRegistrations() {
    ferrox::AddCorlibRegistration(&RegisterCoreClasses);
    ferrox::AddCorlibRegistration(&RegisterServiceClasses);
}

} // namespace ferrox::corlib
