#pragma once
// Running a piece of a test without root's rights, so that file permissions hold for it: tests
// run as root in CI, and root may write into any folder.
#include <functional>
#include <string>

namespace tarnwick::testing {

// Runs `work` in a child process that, when the tests run as root, has become the user "nobody"
// first; returns the text `work` returned. Throws std::runtime_error when the child cannot be
// made, cannot give up its rights, or ends without answering. Prepare everything the work needs
// (images, engine instances) before the call: only the calling thread lives on in the child.
std::string runUnprivileged(const std::function<std::string()>& work);

}  // namespace tarnwick::testing
