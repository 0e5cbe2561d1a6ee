#pragma once
// The native operation behind a script AssetBundleCreateRequest (its m_Ptr): an asynchronous
// operation whose result is the created bundle's instance ID, with the compatibility check
// that the bundle's loader applies unless the script disabled it. The loader that makes these
// operations fills the ID; the bindings only read the result and clear the flag.

#include "Player/AsyncOperation.h"

#include <cstdint>

class AssetBundleCreateOperation : public AsyncOperation {
public:
    std::int32_t m_AssetBundleInstanceID = 0;
    bool m_CompatibilityChecks = true;
};
