#pragma once

// The functions the driver component exports (extern "C", resolved at run time
// by the program's loader).

#include "device/DriverTypes.h"

extern "C" {
// Creates an object of class `clsid` and answers interface `iid` on it.
typedef int32_t (*Kx460CreateInstanceFn)(const kxdriver::Guid *clsid, const kxdriver::Guid *iid,
                                         void **out);
// The task allocator: texts and blocks the component hands out are freed with it.
typedef void *(*Kx460TaskAllocFn)(size_t size);
typedef void (*Kx460TaskFreeFn)(void *block);
}

#define KX460_CREATE_INSTANCE_SYMBOL "kx460_create_instance"
#define KX460_TASK_ALLOC_SYMBOL "kx460_task_alloc"
#define KX460_TASK_FREE_SYMBOL "kx460_task_free"
#define KX460_DRIVER_LIBRARY_NAME "libkx460mixer.so"
