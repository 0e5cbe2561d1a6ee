#pragma once
// The ID-to-name table that skeletal assets carry ("m_TOS"): an int32 count, then per entry
// a uint32 ID, the string and an alignment. A read keeps the first occurrence of an ID.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct NameTableEntry {
    uint32_t first = 0;
    std::string second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
        transfer.Align();
    }
};

template <class TransferFunction>
void TransferNameTable(TransferFunction& transfer, std::map<uint32_t, std::string>& table,
                       const char* name) {
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        transfer.BeginTransfer(name, "map", &table, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        NameTableEntry entry;
        transfer.Transfer(entry, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsReading()) {
        std::vector<NameTableEntry> entries;
        transfer.Transfer(entries, name);
        table.clear();
        for (NameTableEntry& entry : entries)
            table.emplace(entry.first, std::move(entry.second));
    } else if constexpr (TransferFunction::IsWriting()) {
        std::vector<NameTableEntry> entries;
        entries.reserve(table.size());
        for (const auto& [key, text] : table)
            entries.push_back({key, text});
        transfer.Transfer(entries, name);
    }
}
