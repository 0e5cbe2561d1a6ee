#pragma once
// How blob records are transferred. Every record has a static GetTypeString and a template
// Transfer that visits its fields in declaration order; the helpers below handle the three
// kinds of field that are not plain values:
// - an offset pointer is streamed as its target, inline (a null pointer is first given a
//   default target from the blob allocator), and declared as "OffsetPtr" over "data";
// - a blob array (count, offset pointer) is streamed as an int32 count and the elements, and
//   declared as a "vector";
// - a fixed array is streamed as an int32 count equal to its capacity and every element,
//   and declared as a "staticvector".
// The transfer's user data is the BlobTransferContext: the allocator that receives what a
// read makes, and the count of damaged counts met. Stored data comes from downloads: every
// count is bounded by the bytes left, and a fixed array stored longer than its capacity is
// read up to the capacity, the rest skipped so the stream stays in step, and counted as a
// fault; the owner refuses a blob read with faults.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/OffsetPtr.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

namespace tendrix {

struct BlobTransferContext {
    memory::Allocator* allocator = nullptr;
    uint32_t faults = 0;
};

namespace blob {

template <class T> inline constexpr bool kIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};
template <class T> inline constexpr bool kIsScalar = std::is_arithmetic_v<T>;

// Fewest stream bytes one element takes: every record holds at least one 32-bit value.
template <class T> constexpr size_t StreamSizeOf() {
    if constexpr (kIsScalar<T>)
        return sizeof(T);
    else
        return 4;
}

template <class TransferFunction> BlobTransferContext* Context(TransferFunction& transfer) {
    return static_cast<BlobTransferContext*>(transfer.GetUserData());
}

template <class TransferFunction>
void ReportDamagedCount(TransferFunction& transfer, const char* name, int64_t count,
                        size_t remaining) {
    auto& in = transfer.GetCachedReader();
    const auto* source = in.GetSource();
    LogMessage(FormatString("The file '%s' is corrupted: field '%s' has %lld elements but only "
                            "%zu bytes remain.",
                            source != nullptr ? source->GetDisplayPath() : "", name,
                            static_cast<long long>(count), remaining),
               0, "", __LINE__, kLogModeError);
    in.MarkPastEnd();
    if (BlobTransferContext* context = Context(transfer))
        ++context->faults;
}

// Reads an int32 count; a negative one, or one whose elements cannot fit in the bytes left,
// is reported, counted and read as 0 (the stream is then past its end).
template <class T, class TransferFunction>
uint32_t ReadCount(TransferFunction& transfer, const char* name) {
    auto& in = transfer.GetCachedReader();
    int32_t count = 0;
    in.ReadValue(count);
    if (count == 0 || in.IsPastEnd())
        return 0;
    const size_t remaining = in.GetRemainingBytes();
    if (count < 0 || static_cast<size_t>(count) > remaining / StreamSizeOf<T>()) {
        ReportDamagedCount(transfer, name, count, remaining);
        return 0;
    }
    return static_cast<uint32_t>(count);
}

template <class T, class TransferFunction> void DeclareElement(TransferFunction& transfer) {
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    T element{};
    transfer.Transfer(element, "data");
    transfer.EndArrayTransfer();
}

// Transfers a default T that lives outside the blob (on the stack) to keep the stream in
// step. Nothing is allocated meanwhile: a pointer from the stack into blob memory could not
// be expressed as an offset.
template <class T, class TransferFunction> void TransferDetached(TransferFunction& transfer) {
    BlobTransferContext* context = Context(transfer);
    memory::Allocator* allocator = context != nullptr ? context->allocator : nullptr;
    if (context != nullptr)
        context->allocator = nullptr;
    T discarded{};
    transfer.Transfer(discarded, "data");
    if (context != nullptr)
        context->allocator = allocator;
}

template <class T, class TransferFunction>
void WriteElements(TransferFunction& transfer, T* items, uint32_t count) {
    if constexpr (kIsScalar<T>) {
        if (count != 0)
            transfer.GetCachedWriter().WriteDirect(items, sizeof(T) * size_t(count));
    } else {
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(items[i], "data");
    }
}

// Reads count elements into items, or past them when items is null.
template <class T, class TransferFunction>
void ReadElements(TransferFunction& transfer, T* items, uint32_t count) {
    if constexpr (kIsScalar<T>) {
        if (count == 0)
            return;
        if (items != nullptr)
            transfer.GetCachedReader().ReadDirect(items, sizeof(T) * size_t(count));
        else
            transfer.GetCachedReader().Skip(sizeof(T) * size_t(count));
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            if (items != nullptr) {
                transfer.Transfer(items[i], "data");
            } else {
                TransferDetached<T>(transfer);
            }
        }
    }
}

} // namespace blob

// An offset-pointer field: its target inline.
template <class T, class TransferFunction>
void TransferOffsetPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name,
                       uint32_t alignment = alignof(T)) {
    if constexpr (blob::kIsTypeTree<TransferFunction>) {
        transfer.BeginTransfer(name, "OffsetPtr", &pointer, 0);
        T target{};
        transfer.Transfer(target, "data");
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting()) {
        if (pointer.IsNull()) {
            BlobTransferContext* context = blob::Context(transfer);
            if (context != nullptr && context->allocator != nullptr &&
                !pointer.TrySet(memory::Construct<T>(*context->allocator, alignment)))
                ++context->faults; // out of the offset's reach: the blob is damaged
        }
        if (!pointer.IsNull()) {
            transfer.Transfer(*pointer, "data");
        } else {
            // No memory for the target: a default one goes through the stream instead.
            blob::TransferDetached<T>(transfer);
        }
    }
}

// A blob-array field: count and offset pointer to the elements.
template <class T, class TransferFunction>
void TransferBlobArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data,
                       const char* name, uint32_t alignment = alignof(T)) {
    if constexpr (blob::kIsTypeTree<TransferFunction>) {
        transfer.BeginTransfer(name, "vector", &count, 0);
        blob::DeclareElement<T>(transfer);
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsWriting()) {
        const int32_t stored = data.IsNull() ? 0 : static_cast<int32_t>(count);
        transfer.GetCachedWriter().WriteValue(stored);
        blob::WriteElements(transfer, data.Get(), static_cast<uint32_t>(stored));
    } else if constexpr (TransferFunction::IsReading()) {
        const uint32_t stored = blob::ReadCount<T>(transfer, name);
        BlobTransferContext* context = blob::Context(transfer);
        T* items = nullptr;
        if (stored != 0 && context != nullptr && context->allocator != nullptr)
            items = memory::ConstructArray<T>(*context->allocator, stored, alignment);
        if (!data.TrySet(items)) {
            // Out of the offset's reach (a later block of the blob's memory lies too far
            // away): the elements are read past and the blob counts as damaged.
            items = nullptr;
            ++context->faults;
        }
        // Without memory the elements are read past: the pointer stays null.
        blob::ReadElements(transfer, items, stored);
        count = items != nullptr ? stored : 0;
    }
}

// A fixed-array field of capacity N.
template <class T, uint32_t N, class TransferFunction>
void TransferStaticArray(TransferFunction& transfer, T (&items)[N], const char* name) {
    if constexpr (blob::kIsTypeTree<TransferFunction>) {
        transfer.BeginTransfer(name, "staticvector", &items, 0);
        blob::DeclareElement<T>(transfer);
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsWriting()) {
        const int32_t stored = static_cast<int32_t>(N);
        transfer.GetCachedWriter().WriteValue(stored);
        blob::WriteElements(transfer, items, N);
    } else if constexpr (TransferFunction::IsReading()) {
        const uint32_t stored = blob::ReadCount<T>(transfer, name);
        const uint32_t kept = stored < N ? stored : N;
        blob::ReadElements(transfer, items, kept);
        if (stored > N) {
            blob::ReadElements<T>(transfer, nullptr, stored - N);
            LogMessage(FormatString("The data is corrupted: field '%s' holds %u elements, at most "
                                    "%u fit.",
                                    name, stored, N),
                       0, "", __LINE__, kLogModeError);
            if (BlobTransferContext* context = blob::Context(transfer))
                ++context->faults;
        }
    }
}

} // namespace tendrix
