// GfxDeviceClient: the extended operations that carry data, cells or lists. Every real
// device of this system leaves them empty; the client still hands out its cells and the
// worker replays them. Lists hold at most 16 entries (the worker's working arrays): longer
// ones are refused with a log.

#include "Core/Log/LogMessage.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"

#include <vector>

namespace {

bool ListFits(int count, const char* operation) {
    if (count >= 0 && count <= kMaxCellListEntries)
        return true;
    ONDRA_ERROR(
        FormatString("GfxDevice: %s takes at most 16 entries; %d refused", operation, count));
    return false;
}

} // namespace

void GfxDeviceClient::ExtendedOperation1(int first, const void* data, int size) {
    if (!m_SerializeCommands) {
        m_RealDevice->ExtendedOperation1(first, data, size);
        return;
    }
    const uint32_t bytes = data != nullptr && size > 0 ? uint32_t(size) : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_ExtendedOperation1);
    WriteStreamI32(*m_CurrentStream, first);
    WriteStreamI32(*m_CurrentStream, int32_t(bytes));
    m_CurrentStream->WriteStreamingData(data, bytes, 4, kGfxStreamChunkSize);
}

void GfxDeviceClient::ExtendedOperation2(int first, void* destination, int size) {
    if (!m_SerializeCommands) {
        m_RealDevice->ExtendedOperation2(first, destination, size);
        return;
    }
    if (Recording()) {
        MarkUnusable();
        return;
    }
    WriteCommand(DeviceCmd_ExtendedOperation2);
    WriteStreamI32(*m_CurrentStream, first);
    WriteStreamI32(*m_CurrentStream, size);
    WriteStreamPtr(*m_CurrentStream, destination);
    PublishAndWait();
}

intptr_t GfxDeviceClient::ExtendedOperation7(const void* data, int size) {
    auto* cell = new ClientHandleCell;
    if (!m_SerializeCommands) {
        cell->real = m_RealDevice->ExtendedOperation7(data, size);
        return reinterpret_cast<intptr_t>(cell);
    }
    const uint32_t bytes = data != nullptr && size > 0 ? uint32_t(size) : 0;
    MarkUnusable();
    WriteCommand(DeviceCmd_ExtendedOperation7);
    WriteStreamPtr(*m_CurrentStream, cell);
    WriteStreamI32(*m_CurrentStream, int32_t(bytes));
    m_CurrentStream->WriteStreamingData(data, bytes, 4, kGfxStreamChunkSize);
    return reinterpret_cast<intptr_t>(cell);
}

void GfxDeviceClient::ExtendedOperation8(intptr_t& handle) {
    auto* cell = reinterpret_cast<ClientHandleCell*>(handle);
    if (cell == nullptr)
        return;
    if (m_SerializeCommands) {
        WriteCommand(DeviceCmd_ExtendedOperation8);
        WriteStreamPtr(*m_CurrentStream, cell);
    } else {
        m_RealDevice->ExtendedOperation8(cell->real);
        delete cell;
    }
    handle = 0;
}

void GfxDeviceClient::ExtendedOperation9(int count, const int* ids, intptr_t* outCells) {
    if (!ListFits(count, "ExtendedOperation9") || ids == nullptr || outCells == nullptr)
        return;
    std::vector<ClientIDCell*> cells(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        cells[size_t(i)] = new ClientIDCell;
        cells[size_t(i)]->id = ids[i];
        outCells[i] = reinterpret_cast<intptr_t>(cells[size_t(i)]);
    }
    if (!m_SerializeCommands) {
        intptr_t results[kMaxCellListEntries] = {};
        m_RealDevice->ExtendedOperation9(count, ids, results);
        for (int i = 0; i < count; ++i)
            cells[size_t(i)]->real = results[i];
        return;
    }
    WriteCommand(DeviceCmd_ExtendedOperation9);
    WriteStreamI32(*m_CurrentStream, count);
    for (ClientIDCell* cell : cells)
        WriteStreamPtr(*m_CurrentStream, cell);
}

void GfxDeviceClient::ExtendedOperation10(int count, intptr_t* cells) {
    if (!ListFits(count, "ExtendedOperation10") || cells == nullptr)
        return;
    if (!m_SerializeCommands) {
        intptr_t handles[kMaxCellListEntries] = {};
        for (int i = 0; i < count; ++i) {
            auto* cell = reinterpret_cast<ClientIDCell*>(cells[i]);
            handles[i] = cell != nullptr ? cell->real : 0;
            delete cell;
        }
        m_RealDevice->ExtendedOperation10(count, handles);
    } else {
        WriteCommand(DeviceCmd_ExtendedOperation10);
        WriteStreamI32(*m_CurrentStream, count);
        for (int i = 0; i < count; ++i)
            WriteStreamPtr(*m_CurrentStream, reinterpret_cast<const void*>(cells[i]));
    }
    // The cells are gone (or going, on the worker): the caller keeps no handle to them.
    for (int i = 0; i < count; ++i)
        cells[i] = 0;
}

void GfxDeviceClient::ExtendedOperation13(int count, const intptr_t* cells, int second,
                                          const void* data, const int* a, const int* b,
                                          const int* c) {
    if (count == 0)
        return;
    if (!ListFits(count, "ExtendedOperation13") || cells == nullptr || a == nullptr ||
        b == nullptr || c == nullptr)
        return;
    if (!m_SerializeCommands) {
        intptr_t handles[kMaxCellListEntries] = {};
        for (int i = 0; i < count; ++i) {
            auto* cell = reinterpret_cast<ClientIDCell*>(cells[i]);
            handles[i] = cell != nullptr ? cell->real : 0;
        }
        m_RealDevice->ExtendedOperation13(count, handles, second, data, a, b, c);
        return;
    }
    // The data block's size is the second argument.
    const uint32_t bytes = data != nullptr && second > 0 ? uint32_t(second) : 0;
    WriteCommand(DeviceCmd_ExtendedOperation13);
    WriteStreamI32(*m_CurrentStream, count);
    WriteStreamI32(*m_CurrentStream, second);
    for (int i = 0; i < count; ++i) {
        WriteStreamPtr(*m_CurrentStream, reinterpret_cast<const void*>(cells[i]));
        WriteStreamI32(*m_CurrentStream, a[i]);
        WriteStreamI32(*m_CurrentStream, b[i]);
        WriteStreamI32(*m_CurrentStream, c[i]);
    }
    WriteStreamI32(*m_CurrentStream, int32_t(bytes));
    m_CurrentStream->WriteStreamingData(data, bytes, 4, kGfxStreamChunkSize);
}

void GfxDeviceClient::ExtendedOperation14(int pairCount, const int* pairs, int singleCount,
                                          const int* singles, int secondPairCount,
                                          const int* secondPairs, int tripleCount,
                                          const int* triples) {
    if (!m_SerializeCommands) {
        m_RealDevice->ExtendedOperation14(pairCount, pairs, singleCount, singles, secondPairCount,
                                          secondPairs, tripleCount, triples);
        return;
    }
    const int counts[4] = {pairCount, singleCount, secondPairCount, tripleCount};
    const int* values[4] = {pairs, singles, secondPairs, triples};
    const int widths[4] = {2, 1, 2, 3};
    for (int group = 0; group < 4; ++group)
        if (!ListFits(counts[group], "ExtendedOperation14") ||
            (counts[group] > 0 && values[group] == nullptr))
            return;
    WriteCommand(DeviceCmd_ExtendedOperation14);
    for (int group = 0; group < 4; ++group) {
        WriteStreamI32(*m_CurrentStream, counts[group]);
        for (int i = 0; i < counts[group] * widths[group]; ++i)
            WriteStreamI32(*m_CurrentStream, values[group][i]);
    }
}

void GfxDeviceClient::ExtendedOperation15(intptr_t handle, float x, float y, float z) {
    auto* cell = reinterpret_cast<ClientHandleCell*>(handle);
    if (cell == nullptr)
        return;
    if (!m_SerializeCommands) {
        m_RealDevice->ExtendedOperation15(cell->real, x, y, z);
        return;
    }
    WriteCommand(DeviceCmd_ExtendedOperation15);
    WriteStreamPtr(*m_CurrentStream, cell);
    StreamGroupWriter(*m_CurrentStream, 4).Put(x);
    StreamGroupWriter(*m_CurrentStream, 4).Put(y);
    StreamGroupWriter(*m_CurrentStream, 4).Put(z);
}

// ---- Worker side ----

bool ReplayExtendedCommand(int id, ThreadedStreamBuffer& stream, GfxDevice& real,
                           std::vector<uint8_t>& scratch, void (*signal)(void*), void* worker) {
    auto readStreamed = [&](uint32_t size) {
        if (scratch.size() < size)
            scratch.resize(size);
        stream.ReadStreamingData(scratch.data(), size, 4, kGfxStreamChunkSize);
        return static_cast<const void*>(scratch.data());
    };
    switch (id) {
    case DeviceCmd_ExtendedOperation1: {
        const int first = ReadStreamI32(stream);
        const int32_t size = ReadStreamI32(stream);
        const void* data = readStreamed(uint32_t(size));
        real.ExtendedOperation1(first, size > 0 ? data : nullptr, size);
        return true;
    }
    case DeviceCmd_ExtendedOperation2: {
        const int first = ReadStreamI32(stream);
        const int size = ReadStreamI32(stream);
        void* destination = ReadStreamPtr<void>(stream);
        real.ExtendedOperation2(first, destination, size);
        stream.ReadReleaseData();
        signal(worker);
        return true;
    }
    case DeviceCmd_ExtendedOperation7: {
        auto* cell = ReadStreamPtr<ClientHandleCell>(stream);
        const int32_t size = ReadStreamI32(stream);
        const void* data = readStreamed(uint32_t(size));
        cell->real = real.ExtendedOperation7(size > 0 ? data : nullptr, size);
        return true;
    }
    case DeviceCmd_ExtendedOperation8: {
        auto* cell = ReadStreamPtr<ClientHandleCell>(stream);
        real.ExtendedOperation8(cell->real);
        delete cell;
        return true;
    }
    case DeviceCmd_ExtendedOperation9: {
        const int count = ReadStreamI32(stream);
        ClientIDCell* cells[kMaxCellListEntries] = {};
        int ids[kMaxCellListEntries] = {};
        for (int i = 0; i < count; ++i) {
            cells[i] = ReadStreamPtr<ClientIDCell>(stream);
            ids[i] = cells[i]->id;
        }
        intptr_t handles[kMaxCellListEntries] = {};
        real.ExtendedOperation9(count, ids, handles);
        for (int i = 0; i < count; ++i)
            cells[i]->real = handles[i];
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ExtendedOperation10: {
        const int count = ReadStreamI32(stream);
        intptr_t handles[kMaxCellListEntries] = {};
        for (int i = 0; i < count; ++i) {
            auto* cell = ReadStreamPtr<ClientIDCell>(stream);
            handles[i] = cell != nullptr ? cell->real : 0;
            delete cell;
        }
        real.ExtendedOperation10(count, handles);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ExtendedOperation13: {
        const int count = ReadStreamI32(stream);
        const int second = ReadStreamI32(stream);
        intptr_t handles[kMaxCellListEntries] = {};
        int a[kMaxCellListEntries] = {}, b[kMaxCellListEntries] = {}, c[kMaxCellListEntries] = {};
        for (int i = 0; i < count; ++i) {
            auto* cell = ReadStreamPtr<ClientIDCell>(stream);
            handles[i] = cell != nullptr ? cell->real : 0;
            a[i] = ReadStreamI32(stream);
            b[i] = ReadStreamI32(stream);
            c[i] = ReadStreamI32(stream);
        }
        const int32_t size = ReadStreamI32(stream);
        const void* data = readStreamed(uint32_t(size));
        real.ExtendedOperation13(count, handles, second, size > 0 ? data : nullptr, a, b, c);
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ExtendedOperation14: {
        const int widths[4] = {2, 1, 2, 3};
        int counts[4] = {};
        std::vector<int> values[4];
        for (int group = 0; group < 4; ++group) {
            counts[group] = ReadStreamI32(stream);
            values[group].resize(size_t(counts[group] * widths[group]));
            for (int& value : values[group])
                value = ReadStreamI32(stream);
        }
        real.ExtendedOperation14(counts[0], values[0].data(), counts[1], values[1].data(),
                                 counts[2], values[2].data(), counts[3], values[3].data());
        stream.ReadReleaseData();
        return true;
    }
    case DeviceCmd_ExtendedOperation15: {
        auto* cell = ReadStreamPtr<ClientHandleCell>(stream);
        const float x = StreamGroupReader(stream, 4).Get<float>();
        const float y = StreamGroupReader(stream, 4).Get<float>();
        const float z = StreamGroupReader(stream, 4).Get<float>();
        real.ExtendedOperation15(cell != nullptr ? cell->real : 0, x, y, z);
        return true;
    }
    default:
        return false;
    }
}
