/* Hobrin: the memory manager from which Ormwell takes its large scratch blocks.
 * Plain C interface, cdecl, undecorated names. */
#ifndef HOBRIN_HOBRIN_H
#define HOBRIN_HOBRIN_H

#include <stddef.h>

#if defined(HOBRIN_BUILDING)
#define HOBRIN_API __attribute__((visibility("default")))
#else
#define HOBRIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A block of at least `size` bytes aligned to 64 bytes, or null when none can be had.
 * Callers pass 0 for the three trailing arguments. */
HOBRIN_API void* allocateBytes(size_t size, int, int, int);

/* Takes back a block from allocateBytes; null is ignored. */
HOBRIN_API void deallocateBytes(void* block);

#ifdef __cplusplus
}
#endif

#endif
