/*
 * Helpers that turn engine state into plain values for the tests: joined paths, copied images,
 * decoded files and logged stages. Failed imports and decodes are recorded as test failures here,
 * but the calling test carries on.
 */
#include "worker_checks.h"

#include "support/test_images.h"

#include "zal/io/image_decoder.h"

#include <gtest/gtest.h>
#include <opencv2/core/core_c.h>

namespace zal_testing {

QString bracketPaths(const std::string& set) {
  QStringList paths;
  for (int k = 1; k <= 3; ++k)
    paths << QString::fromStdString(tarnwick::testing::testdataPath("brackets/" + set + "/" + set + std::to_string(k) + ".jpg"));
  return paths.join(';');
}

ImportedClient::ImportedClient(const QString& paths) {
  const ImportOutcome outcome = ImportWorker(client, paths).run();
  EXPECT_EQ(outcome.code, 0) << outcome.message.toStdString();
}

cv::Mat entityImage(Zal::CImageEntity& entity) {
  // cvarrToMat only wraps the entity's pixels, so the clone keeps the result valid when the entity
  // changes later.
  return entity.getImage(0) ? cv::cvarrToMat(entity.getImage(0)).clone() : cv::Mat();
}

cv::Mat entityImage(const Zal::CBase& base, const char* entity) {
  // An unknown name and an object of another type both give null, hence an empty picture.
  auto* images = dynamic_cast<Zal::CImageEntity*>(const_cast<Zal::CBase&>(base).getObjectManager()->getObject(entity, 0));
  return images ? entityImage(*images) : cv::Mat();
}

cv::Mat decodeBack(const std::string& path) {
  const Zal::io::DecodeResult result = Zal::io::decodeImageFile(path);
  EXPECT_EQ(result.status.code, 0) << result.status.message;
  return result.decoded.image;
}

bool loggedStage(const LogCollector& log, int code, const QString& text) {
  for (const auto& message : log.messages())
    if (message.code == code && message.text == text) return true;
  return false;
}

}  // namespace zal_testing
