/*
 * Records what a CIPClient emits, opens documents in it, and makes and measures the pictures its
 * tests use. The recorder connects to the client when it is built and appends each emission to one
 * list, which the lookups filter and the waiting calls poll while the event loop runs. The fixture
 * builds the client first and its recorder second, and opening a document waits for the answers to
 * the import. The free functions write photographs in other sizes and formats into a temporary
 * folder, or reduce pictures to a single number.
 */
#include "client_workers_fixture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QFileInfo>

namespace client_testing {

using Zal::CIPClient;

// Only signals listed here are seen; waiting for any other name runs to the time limit. The first
// argument is taken as the request id, so a signal that carries something else there needs its own
// case in SEmitted::requestId, as updateBatchMsg has.
ClientSignals::ClientSignals(CIPClient& client) : client_(client) {
  record("updateWorkingImg", &CIPClient::updateWorkingImg);
  record("updatePreview", &CIPClient::updatePreview);
  record("updateSmallPreview", &CIPClient::updateSmallPreview);
  record("updateIcon", &CIPClient::updateIcon);
  record("updateHDRIcon", &CIPClient::updateHDRIcon);
  record("updateEffectIcon", &CIPClient::updateEffectIcon);
  record("updateBatchMsg", &CIPClient::updateBatchMsg);
  record("batchFinished", &CIPClient::batchFinished);
  record("resetOK", &CIPClient::resetOK);
  record("saveOK", &CIPClient::saveOK);
  record("pipelineInfo", &CIPClient::pipelineInfo);
  record("updateEffect", &CIPClient::updateEffect);
  record("updateFullImg", &CIPClient::updateFullImg);
  record("loadFullOK", &CIPClient::loadFullOK);
}

QList<SEmitted> ClientSignals::of(const QString& name) const {
  QList<SEmitted> picked;
  for (const SEmitted& e : emitted_)
    if (e.name == name) picked << e;
  return picked;
}

QList<SEmitted> ClientSignals::of(const QString& name, int requestId) const {
  QList<SEmitted> picked;
  for (const SEmitted& e : of(name))
    if (e.requestId() == requestId) picked << e;
  return picked;
}

QStringList ClientSignals::namesOf(int requestId) const {
  QStringList names;
  for (const SEmitted& e : emitted_)
    if (e.requestId() == requestId) names << e.name;
  return names;
}

QStringList ClientSignals::names() const {
  QStringList names;
  for (const SEmitted& e : emitted_) names << e.name;
  return names;
}

// Counts everything recorded since the last clear(), so an earlier answer under the same id
// satisfies the wait at once. To wait for a second answer, clear first or ask for a count of 2.
bool ClientSignals::waitFor(const QString& name, int requestId, int count) {
  return worker_testing::runUntil([&] { return of(name, requestId).size() >= count; }, kWaitLimitMs);
}

QList<QVariant> ClientSignals::last(const QString& name, int requestId) {
  if (!waitFor(name, requestId)) {
    ADD_FAILURE() << "no " << name.toStdString() << " with request id " << requestId << " in time";
    return {};
  }
  return of(name, requestId).last().args;
}

QImage ClientSignals::picture(const QString& name, int requestId) {
  // After a failed wait the list is empty; value(1) then gives an invalid variant and so a null
  // picture, where indexing would go out of range.
  return last(name, requestId).value(1).value<QImage>();
}

void ClientWorkersTest::SetUp() {
  worker_testing::ensureApplication();
  restartClient();
}

void ClientWorkersTest::restartClient() {
  // The recorder refers to the client, so it goes first. The old client is then destroyed before
  // the new one is built; assigning directly would let both live for a moment.
  signals_.reset();
  client_.reset();
  client_ = std::make_unique<CIPClient>();
  signals_ = std::make_unique<ClientSignals>(*client_);
  // As the image view does: a tone-mapped working picture is followed by the request for its
  // preview, here the whole picture at its own size, which answers with the same request id.
  QObject::connect(client_.get(), &CIPClient::updateWorkingImg, client_.get(),
                   [client = client_.get()](int requestId, int width, int height, int, int, int state) {
                     // A negative state asks for no preview. The request reuses the id of the
                     // working picture, which is why openDocument can wait for updatePreview under
                     // the import's own id.
                     if (state >= 0)
                       client->getPreview(width, height, 0, 0, width, height, 0, requestId, false, 1.0, 1.0);
                   });
}

void ClientWorkersTest::openDocument(const QString& paths, bool alignAndAntiGhost) {
  client_->importImages(paths, alignAndAntiGhost, alignAndAntiGhost, kImportRequest, 0, 0, 1280, 800, 0);
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(signals_->waitFor("updateWorkingImg", kImportRequest));
  ASSERT_TRUE(signals_->waitFor("updatePreview", kImportRequest));
  ASSERT_TRUE(signals_->waitFor("updateSmallPreview", kImportRequest));
}

namespace {

// The picture as three 8-bit channels, sharing nothing with `picture`.
cv::Mat levels(const QImage& picture) {
  // QImage pads rows to four bytes, so 5 pixels take 16 bytes and not 15, and the matrix needs the
  // real row length. It only borrows the pixels of this local image, hence the clone.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  return cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.bits()), size_t(rgb.bytesPerLine()))
      .clone();
}

}  // namespace

QString enlargedBracket(const QTemporaryDir& folder, const QString& set, int width) {
  QStringList written;
  for (const QString& path : worker_testing::bracketPaths(set).split(';')) {
    const cv::Mat photo = cv::imread(path.toStdString());
    cv::Mat enlarged;
    // Multiplying before dividing keeps the integer height right: 4000 x 3000 at width 6000 gives
    // 6000 * 3000 / 4000 = 4500.
    cv::resize(photo, enlarged, cv::Size(width, width * photo.rows / photo.cols), 0, 0, cv::INTER_CUBIC);
    written << folder.filePath(QFileInfo(path).fileName());
    cv::imwrite(written.last().toStdString(), enlarged, {cv::IMWRITE_JPEG_QUALITY, 95});
  }
  return written.join(';');
}

QString radianceFile(const QTemporaryDir& folder, const QString& set) {
  const cv::Mat photo = cv::imread(worker_testing::bracketPaths(set).split(';')[1].toStdString());
  cv::Mat linear;
  photo.convertTo(linear, CV_32F, 1.0 / 255.0);
  // Undoes the display gamma approximately: level 128 becomes 0.502 and then about 0.22, while
  // white stays 1.
  cv::pow(linear, 2.2, linear);
  const QString path = folder.filePath(set + ".hdr");
  cv::imwrite(path.toStdString(), linear);
  return path;
}

QString sixteenBitTiff(const QTemporaryDir& folder, const QString& set) {
  const cv::Mat photo = cv::imread(worker_testing::bracketPaths(set).split(';')[1].toStdString());
  cv::Mat sixteen;
  // 257 stretches 8 bits over the full 16-bit range, as 255 * 257 = 65535.
  photo.convertTo(sixteen, CV_16U, 257.0);
  const QString path = folder.filePath(set + "16.tif");
  cv::imwrite(path.toStdString(), sixteen);
  return path;
}

double meanLevel(const QImage& picture) {
  if (picture.isNull()) return -1;
  const cv::Scalar mean = cv::mean(levels(picture));
  return (mean[0] + mean[1] + mean[2]) / 3;
}

double levelSpread(const QImage& picture) {
  cv::Scalar mean, spread;
  // With one channel, all samples share one mean, so colour counts as spread: a flat 255, 0, 0
  // picture gives about 120, not 0.
  cv::meanStdDev(levels(picture).reshape(1), mean, spread);
  return spread[0];
}

double meanAbsoluteDifference(const QImage& a, const QImage& b) {
  cv::Mat difference;
  // Pictures of different sizes make absdiff throw.
  cv::absdiff(levels(a), levels(b), difference);
  const cv::Scalar mean = cv::mean(difference);
  return (mean[0] + mean[1] + mean[2]) / 3;
}

Zal::AlgorithmValues panelValues() {
  Zal::AlgorithmValues values{};
  // The copy fills only as many leading entries as there are defaults, the braces leave any others
  // zero, and the four assignments below win over whatever was copied.
  std::copy(CIPClient::kDefaultHeldValues.begin(), CIPClient::kDefaultHeldValues.end(), values.begin());
  values[EPA_TONEMAPPING] = Zal::TMO_Balancer;
  values[EPA_TEMP] = 4500;
  values[EPA_TINT] = 550;
  values[EPA_EFFECT] = -1;
  return values;
}

}  // namespace client_testing
