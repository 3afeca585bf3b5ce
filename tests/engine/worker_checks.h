#pragma once
// What the tests of the workers' runs look at: the client after an import, an entity's first
// image, a file read back, the stages logged.
#include "worker_setup.h"

#include <opencv2/core.hpp>

#include <string>

namespace zal_testing {

// The ';'-joined files of a bracket set of the test data ("Flowers": Flowers1.jpg ... Flowers3.jpg).
QString bracketPaths(const std::string& set);

// The client after a main import of `paths`.
struct ImportedClient {
  explicit ImportedClient(const QString& paths);
  Client client;
};

// A copy of the first image of an entity of `base` (empty when it holds none).
cv::Mat entityImage(const Zal::CBase& base, const char* entity);
cv::Mat entityImage(Zal::CImageEntity& entity);

// The picture of an image file as the engine's image input decodes it.
cv::Mat decodeBack(const std::string& path);

bool loggedStage(const LogCollector& log, int code, const QString& text);

}  // namespace zal_testing
