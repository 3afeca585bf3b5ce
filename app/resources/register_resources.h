#pragma once

namespace tarnwick {

// Makes the compiled-in pictures and the style sheet (":/res/tarnwick/...") available; the resources
// live in a static library, so the program registers them once at start-up.
void registerResources();

}  // namespace tarnwick
