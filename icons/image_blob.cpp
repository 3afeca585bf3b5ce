#include "image_blob.h"

// The painter's output is taken in by the assembler as it is: 11 MB of pixels would make a
// compiler-sized source of hex numbers.
asm(".section .rodata.wendle_images,\"a\"\n"
    ".balign 16\n"
    ".globl wendle_images_begin\n"
    ".hidden wendle_images_begin\n"
    "wendle_images_begin:\n"
    ".incbin \"" WENDLE_IMAGE_BLOB "\"\n"
    ".globl wendle_images_end\n"
    ".hidden wendle_images_end\n"
    "wendle_images_end:\n"
    ".previous\n");

extern "C" const unsigned char wendle_images_begin[];
extern "C" const unsigned char wendle_images_end[];

namespace wendle {

const unsigned char* imageBlobBegin() { return wendle_images_begin; }
const unsigned char* imageBlobEnd() { return wendle_images_end; }

}  // namespace wendle
