// The program's exported camera-raw reader, for hosts that look it up by name in the running
// program.
#include "camera_raw_reader.h"

extern "C" __attribute__((visibility("default"))) IplImage* ReadData(const char* path, int quality, int bits,
                                                                     int useCameraWhiteBalance) {
  return tarnwick::raw::readRawImage(path, quality, bits, useCameraWhiteBalance);
}
