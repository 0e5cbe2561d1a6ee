// One step of an edit script: the kind, the position in the working list (the old list with the
// earlier steps already applied) and, for inserts and replacements, the position of the item in
// the new list (a removal carries SourceIndex - 1 there, which means nothing).
#pragma once

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding {

enum class OperationType : std::int32_t { Replace = 0, Insert = 1, Remove = 2 };

const char* OperationTypeName(OperationType type) noexcept;

// Readable by everyone; only the constructor sets the fields, which stay plain members so that a
// record copies and assigns as a whole.
struct EditOperation {
    OperationType Type = OperationType::Replace;
    std::int32_t SourceIndex = 0;
    std::int32_t DestIndex = 0;

    EditOperation() = default;
    EditOperation(OperationType type, std::int32_t sourceIndex, std::int32_t destIndex)
        : Type(type), SourceIndex(sourceIndex), DestIndex(destIndex) {}

    OperationType get_Type() const noexcept { return Type; }
    std::int32_t get_SourceIndex() const noexcept { return SourceIndex; }
    std::int32_t get_DestIndex() const noexcept { return DestIndex; }

    // "Insert 2 3": the kind's name, SourceIndex, DestIndex.
    std::string ToString() const;

    friend bool operator==(const EditOperation& a, const EditOperation& b) noexcept {
        return a.Type == b.Type && a.SourceIndex == b.SourceIndex && a.DestIndex == b.DestIndex;
    }
};

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::EditPrescriptionFinding
