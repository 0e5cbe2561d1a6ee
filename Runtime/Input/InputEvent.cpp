#include "Input/InputEvent.h"

#include <cstring>

namespace {

char* DuplicateName(const char* name) {
    if (name == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

} // namespace

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta),
      button(other.button), modifiers(other.modifiers), pressure(other.pressure),
      clickCount(other.clickCount), character(other.character), keyCode(other.keyCode),
      commandName(DuplicateName(other.commandName)) {}

InputEvent& InputEvent::operator=(const InputEvent& other) {
    // Self-assignment must keep the name: duplicate before freeing.
    char* name = DuplicateName(other.commandName);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    delete[] commandName;
    commandName = name;
    return *this;
}

InputEvent::~InputEvent() {
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name) {
    char* copy = DuplicateName(name);
    delete[] commandName;
    commandName = copy;
}
