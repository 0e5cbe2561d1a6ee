/*
 * Builds a text report of the process's memory and prints it to the console, on SIGUSR1 or at
 * exit, when the command line has the memory-report argument. The signal handler only raises a
 * flag; MemoryReportFrame, called at the end of each full frame, takes the flag and does the
 * formatting. The report goes from the process totals to the allocators, then the labels, then the
 * external GPU allocations.
 */
#include "Player/PlayerMemoryReport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Core/Files/CommandLine.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/ExternalAllocationTotals.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryManagerCore.h"

namespace {

// A flag, not a count: several signals before the next check give one report.
std::atomic<bool> g_Requested{false};

// A signal handler may interrupt an allocation, so it must not allocate or print; a lone atomic
// store is all it does.
void OnReportSignal(int) {
    g_Requested.store(true, std::memory_order_relaxed);
}

// Binary megabytes: 1572864 bytes give "1.5 MB".
std::string Megabytes(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

// "VmRSS" and "VmHWM" of /proc/self/status, in bytes (0 when unreadable).
size_t StatusBytes(const char* field) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr)
        return 0;
    char line[256];
    size_t kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The colon test makes the whole field name match, not just a prefix. Reading line[length]
        // stays in bounds, since after a match it is at worst the terminator.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            // The value is in kilobytes: "VmRSS: 2048 kB" yields 2048, returned as 2097152 bytes.
            // A field that is not found leaves 0.
            std::sscanf(line + length + 1, "%zu", &kilobytes);
            break;
        }
    }
    std::fclose(file);
    return kilobytes * 1024;
}

// The labels an allocator serves: their names, or, for the allocator most labels go to, how
// many (every label not listed under another allocator).
std::string LabelsOf(const MemoryManager& manager, const BaseAllocator* allocator) {
    std::string names;
    int count = 0;
    for (int label = 0; label < kMemLabelCount; ++label) {
        if (manager.GetAllocator(MemLabelId{label}) != allocator)
            continue;
        ++count;
        if (!names.empty())
            names += ", ";
        names += GetMemoryLabelName(MemLabelId{label});
    }
    // Twelve labels are still listed by name; thirteen become "every other label (13)".
    if (count > 12)
        return "every other label (" + std::to_string(count) + ")";
    return count == 0 ? std::string("none") : names;
}

// One line per label holding memory, the largest first: where each label's live bytes go.
std::string FormatLabelUsage(const MemoryManager& manager) {
    struct Usage {
        int label;
        size_t bytes, blocks;
    };
    std::vector<Usage> usage;
    // The bound is inclusive so that blocks without a label get a line too.
    for (int label = 0; label <= kMemNoLabel; ++label) {
        Usage entry{label, 0, 0};
        if (manager.GetLabelUsage(label, entry.bytes, entry.blocks) && entry.blocks != 0)
            usage.push_back(entry);
    }
    // Stable, so labels with equal bytes stay in label order and reports are easy to compare.
    std::stable_sort(usage.begin(), usage.end(),
                     [](const Usage& a, const Usage& b) { return a.bytes > b.bytes; });
    std::string text = "  by label:\n";
    for (const Usage& entry : usage) {
        text += std::string("    ") +
                (entry.label == kMemNoLabel ? "(no label)"
                                            : GetMemoryLabelName(MemLabelId{entry.label})) +
                " " + Megabytes(entry.bytes) + " in " + std::to_string(entry.blocks) + " blocks\n";
    }
    return text;
}

} // namespace

std::string FormatMemoryReport(const char* when) {
    std::string text = std::string("Memory report (") + when + "): resident " +
                       Megabytes(StatusBytes("VmRSS")) + ", peak resident " +
                       Megabytes(StatusBytes("VmHWM")) + "\n";
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i) {
        const BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
        text += std::string("  [ ") + allocator->GetName() + " ] used " +
                Megabytes(allocator->GetAllocatedMemorySize()) + ", peak " +
                Megabytes(allocator->GetPeakAllocatedMemorySize()) + ", reserved " +
                Megabytes(allocator->GetReservedSizeTotal()) + ", " +
                std::to_string(allocator->GetNumberOfAllocations()) +
                " blocks; labels: " + LabelsOf(manager, allocator) + "\n";
    }
    text += FormatLabelUsage(manager);
    size_t count = 0, bytes = 0;
    GetExternalAllocationTotals(count, bytes);
    text += "  [ external ] " + Megabytes(bytes) + " in " + std::to_string(count) +
            " registered GPU textures and buffers\n";
    return text;
}

bool IsMemoryReportEnabled() {
    // Looked up once, at the first call, and kept for the whole run, so the command line must be
    // in place before then.
    static const bool enabled = HasCommandLineArgument("memory-report");
    return enabled;
}

void MemoryReportFrame() {
    if (!IsMemoryReportEnabled())
        return;
    // The handler goes in at the first enabled frame. Until then SIGUSR1 keeps its previous
    // action, which by default ends the process.
    static bool installed = false;
    if (!installed) {
        installed = true;
        std::signal(SIGUSR1, &OnReportSignal);
    }
    // Reads and clears in one step, so a signal that arrives during formatting raises the flag
    // again and gets its own report next frame.
    if (g_Requested.exchange(false, std::memory_order_relaxed))
        PrintConsole("%s", FormatMemoryReport("on demand").c_str());
}

void MemoryReportAtExit() {
    if (IsMemoryReportEnabled())
        PrintConsole("%s", FormatMemoryReport("at exit").c_str());
}
