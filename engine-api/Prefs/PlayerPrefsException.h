// OndraEngine.PlayerPrefsException: a preference could not be stored.
#pragma once

#include "ferrox/runtime/Exception.h"

namespace OndraEngine {

class PlayerPrefsException : public System::Exception {
    FERROX_CLASS(PlayerPrefsException, System::Exception)
public:
    PlayerPrefsException() = default;
    void Ctor(System::String* error) { m_message = ferrox::StringRef(error); }
};

} // namespace OndraEngine
