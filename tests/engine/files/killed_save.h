#pragma once
// A save killed half-way through writing into a file with two names, for the tests of what the
// next save or start makes of it. Needs the write seam (tarnwick_write_seam).
#include "scratch_files.h"

#include <string>

namespace file_output_test {

struct KilledSave {
  std::string path;   // photo.tif, one of the file's two names
  std::string other;  // same-photo.tif, the other, which the save wrote to
  std::string old;    // the file's contents before the save
  std::string fresh;  // what the killed save was writing
};

// Makes the file in `folder` and has a child process save over it, with `record` as the folder
// of notes on interrupted saves, until it is killed when half of the new data is in. The file then
// holds neither the old nor the new data whole.
KilledSave killSaveHalfWay(const Scratch& folder, const std::string& record);

// The file holds its old data again under both its names.
void expectWholeAndOld(const KilledSave& save);

}  // namespace file_output_test
