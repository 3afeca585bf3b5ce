#pragma once
// Marks what the engine library exports; everything else in it stays hidden.
#if defined(ZAL_BUILDING)
#define ZAL_API __attribute__((visibility("default")))
#else
#define ZAL_API
#endif
