/*
 * Sends allocation and freeing through two replaceable function pointers that start as malloc and
 * free.
 */
#include "device/TaskMemory.h"

#include <atomic>
#include <cstdlib>

namespace kxdriver {

namespace {
std::atomic<TaskAllocFn> g_alloc{&std::malloc};
std::atomic<TaskFreeFn> g_free{&std::free};
} // namespace

void taskMemFree(void *block)
{
    if (block)
        g_free.load()(block);
}

void *taskMemAlloc(std::size_t size)
{
    return g_alloc.load()(size);
}

// Blocks allocated earlier are freed with the new function, so both allocators must be compatible.
void setTaskAllocator(TaskAllocFn alloc, TaskFreeFn free)
{
    g_alloc = alloc ? alloc : &std::malloc;
    g_free = free ? free : &std::free;
}

} // namespace kxdriver
