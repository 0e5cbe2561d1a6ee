// The main-thread release queue.
#include "ferrox/runtime/ReleaseQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace ferrox {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::pair<ReleaseFn, void*>> items;
};
// Never destroyed: objects released during static destruction may post.
Queue& GetQueue() {
    static Queue* queue = new Queue;
    return *queue;
}
} // namespace

void PostMainThreadRelease(ReleaseFn fn, void* data) {
    if (!fn)
        return;
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    queue.items.emplace_back(fn, data);
}

std::size_t DrainMainThreadReleases() {
    Queue& queue = GetQueue();
    std::size_t count = 0;
    // A release may post further releases; they run in the same drain.
    for (;;) {
        std::vector<std::pair<ReleaseFn, void*>> items;
        {
            std::lock_guard lock(queue.mutex);
            items.swap(queue.items);
        }
        if (items.empty())
            return count;
        for (auto& [fn, data] : items)
            fn(data);
        count += items.size();
    }
}

} // namespace ferrox
