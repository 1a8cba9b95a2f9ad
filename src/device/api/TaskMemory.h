#pragma once

#include <cstddef>

namespace kxdriver {

// Frees a text or block the driver component handed out, with the task
// allocator the component exports. Until a component is loaded (tests that run
// the in-process device) the C allocator stands in, which is what the
// component's allocator is built on.
void taskMemFree(void *block);
void *taskMemAlloc(std::size_t size);

using TaskFreeFn = void (*)(void *);
using TaskAllocFn = void *(*)(std::size_t);
// Installed by the driver loader once the component is loaded.
void setTaskAllocator(TaskAllocFn alloc, TaskFreeFn free);

} // namespace kxdriver
