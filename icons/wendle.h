#pragma once
// The document icon library: 27 icon groups (ids 101 to 127), one per image file type, each with
// nine 32-bit images from 256 down to 16 pixels.
#include <stddef.h>

#define WENDLE_API __attribute__((visibility("default")))

// A class without data; it exists for hosts that expect it.
class WENDLE_API CWendle {
 public:
  CWendle();
  CWendle& operator=(const CWendle&);
};

extern "C" {

WENDLE_API int fnWendle(void);  // always 42
WENDLE_API extern int nWendle;  // always 0

// Resource kinds the library holds.
enum {
  WENDLE_RT_ICON = 3,         // one image: 40-byte bitmap header, 32-bit BGRA rows bottom-up, 1-bit mask
  WENDLE_RT_GROUP_ICON = 14,  // a group directory: 6-byte header and nine 14-byte entries
  WENDLE_RT_MANIFEST = 24,    // the module manifest, id 2
};

// The bytes of resource `id` of kind `type`, or null when there is no such resource. `size`, when
// not null, receives the byte count (0 when not found). The bytes live as long as the library.
WENDLE_API const unsigned char* wendleFindResource(int type, int id, size_t* size);

}  // extern "C"
