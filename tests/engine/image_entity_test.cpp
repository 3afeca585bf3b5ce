// Image entities: their images, sharing across instances and threads, and copies that stay intact.
#include "engine_test_support.h"
#include "image_entity.h"

#include <gtest/gtest.h>

#include <opencv2/core/core_c.h>

#include <atomic>
#include <thread>

namespace {

using namespace zal_testing;

// The client's instance holds the entity; the worker's instance paints into its own entity, which
// shares the client's.
const char* const kClient = "entity ResultImageEntity\n";
// The first run of Painter paints the value 10 given by Paint, and the tests expect each further
// run to paint one more: 11, 12 and so on, modulo 256. A picture's value therefore tells which run
// it came from.
const char* const kWorker = "entity OutputImageEntity\nobject Painter CProbe out=OutputImageEntity Paint=10\n";

TEST(ImageEntity, AWorkerOnItsOwnThreadRendersIntoTheClientsEntityWhileTheClientReadsIt) {
  TestInstance client(kClient, "client.cfg");
  TestInstance worker(kWorker, "postprocess.cfg");
  auto& result = client.entity("ResultImageEntity");
  // From here on the worker's entity uses the client's image list, so what Painter renders into
  // OutputImageEntity appears in ResultImageEntity.
  worker.entity("OutputImageEntity").setShareImageEntity(&result);
  constexpr int kRuns = 200;
  // Set by the worker after its last run and polled by the reading thread. It is atomic because
  // both threads use it without a lock.
  std::atomic<bool> done{false};
  std::thread thread([&] {
    for (int run = 0; run < kRuns; ++run) worker.node("Painter").executeFrom(true);
    done = true;
  });
  int reads = 0;
  while (!done) {
    // Whatever the client reads is one whole picture of one run.
    const QImage copy = result.getQImage(0);
    // Until the first run has delivered its picture the client's entity is empty and the copy is
    // null.
    if (copy.isNull()) continue;
    // The 200 runs paint 10 to 209, so nothing wraps past 255 and 10 is the lowest value a
    // finished picture can have.
    EXPECT_GE(uniformValue(copy), 10);
    // Each render replaces the picture instead of adding one, so the count stays at 1 however many
    // runs have passed.
    EXPECT_EQ(result.getImageCount(), 1);
    EXPECT_EQ(result.getDepth(), 8);
    ++reads;
  }
  // After the join no run is under way, so the value below is settled: 10 + 200 - 1 = 209.
  thread.join();
  EXPECT_EQ(uniformValue(result.getQImage(0)), (10 + kRuns - 1) % 256);
  EXPECT_EQ(result.getWidth(), 64);
  EXPECT_EQ(result.getHeight(), 48);
}

TEST(ImageEntity, ACopyTakenBeforeARenderStaysIntact) {
  TestInstance client(kClient, "client.cfg");
  TestInstance worker(kWorker, "postprocess.cfg");
  auto& result = client.entity("ResultImageEntity");
  worker.entity("OutputImageEntity").setShareImageEntity(&result);
  // The thread is joined at once: the steps stay in strict order, yet the pixels are rendered on
  // another thread than the one that reads them.
  std::thread([&] { worker.node("Painter").executeFrom(true); }).join();
  const QImage before = result.getQImage(0);
  const IplImage* header = result.getImage(0);
  ASSERT_NE(header, nullptr);
  // cvarrToMat only wraps the pixels behind the header. The clone() makes the copy independent, so
  // that it can still be compared after the next render.
  const cv::Mat pixelsBefore = cv::cvarrToMat(header).clone();
  std::thread([&] { worker.node("Painter").executeFrom(true); }).join();
  // The display copy was taken before the second run and must not follow it: it stays at 10 while
  // the entity moves on to 11.
  EXPECT_EQ(uniformValue(before), 10);
  EXPECT_EQ(uniformValue(result.getQImage(0)), 11);
  EXPECT_EQ(pixelsBefore.at<cv::Vec3b>(0, 0)[0], 10);
}

TEST(ImageEntity, ClearingAfterUnsharingLeavesTheOtherInstancesPixelsIntact) {
  TestInstance client(kClient, "client.cfg");
  TestInstance worker(kWorker, "postprocess.cfg");
  auto& result = client.entity("ResultImageEntity");
  auto& output = worker.entity("OutputImageEntity");
  output.setShareImageEntity(&result);
  std::thread([&] { worker.node("Painter").executeFrom(true); }).join();
  EXPECT_EQ(output.getImageCount(), 1);
  // Unsharing has to come before clearing. It gives the output a list of its own again, so
  // clearing that list cannot reach the client's picture.
  output.setShareImageEntity(nullptr);
  output.clearImages();
  EXPECT_EQ(output.getImageCount(), 0);
  EXPECT_EQ(result.getImageCount(), 1);
  EXPECT_EQ(uniformValue(result.getQImage(0)), 10);
  // While sharing, clearing empties the shared list.
  output.setShareImageEntity(&result);
  output.clearImages();
  EXPECT_EQ(result.getImageCount(), 0);
}

TEST(ImageEntity, SharedImagesOutliveTheInstanceTheyCameFrom) {
  TestInstance client(kClient, "client.cfg");
  auto& result = client.entity("ResultImageEntity");
  {
    TestInstance worker(kWorker, "postprocess.cfg");
    worker.node("Painter").executeFrom(true);
    // Here the client's entity shares the worker's, the reverse of the tests above. The worker
    // instance is destroyed at the closing brace, so the images have to be kept alive by the
    // sharing itself.
    result.setShareImageEntity(&worker.entity("OutputImageEntity"));
  }
  EXPECT_EQ(uniformValue(result.getQImage(0)), 10);
}

TEST(ImageEntity, SharingNeverFormsACycle) {
  TestInstance a(kClient, "a.cfg");
  TestInstance b(kClient, "b.cfg");
  auto& first = a.entity("ResultImageEntity");
  auto& second = b.entity("ResultImageEntity");
  // Only this entity is given a picture. Reading 1 through the second shows that the link works,
  // and reading 1 through the first shows that the two refused calls did not take its list away.
  first.replaceImages(imageSet({uniformImage(4, 4, 1)}));
  second.setShareImageEntity(&first);
  first.setShareImageEntity(&second);  // second uses first's list, so first keeps its own
  // Sharing with itself is the shortest possible cycle and must leave the list as it is.
  first.setShareImageEntity(&first);
  EXPECT_EQ(uniformValue(second.getQImage(0)), 1);
  EXPECT_EQ(uniformValue(first.getQImage(0)), 1);
}

TEST(ImageEntity, SizeIsTheFirstImagesOrElseTheSetOne) {
  TestInstance instance(kClient);
  auto& entity = instance.entity("ResultImageEntity");
  EXPECT_EQ(entity.getWidth(), 0);
  entity.setWidth(512);
  entity.setHeight(340);
  EXPECT_EQ(entity.getWidth(), 512);
  EXPECT_EQ(entity.getHeight(), 340);
  EXPECT_EQ(entity.requestedSize(), QSize(512, 340));
  // From now on the first image, 30 by 20, decides width and height, and the second one only adds
  // to the count. The set size is not overwritten: requestedSize still reports 512 by 340.
  entity.replaceImages(imageSet({uniformImage(30, 20, 0), uniformImage(10, 10, 0)}));
  EXPECT_EQ(entity.getWidth(), 30);
  EXPECT_EQ(entity.getHeight(), 20);
  EXPECT_EQ(entity.getImageCount(), 2);
  EXPECT_EQ(entity.requestedSize(), QSize(512, 340));
}

TEST(ImageEntity, DepthsAndTheirDisplayCopies) {
  struct Case {
    cv::Mat image;
    int depth;
    int shown;  // the value of the display copy
  };
  // The expected values show how each depth is brought to 8 bits. A 16-bit 25700 divided by 257
  // gives 100, a float 0.5 gives 127.5 and is shown as 128, and a float of 7.0, far above white,
  // stops at 255.
  const Case cases[] = {
      {cv::Mat(2, 3, CV_8UC3, cv::Scalar::all(200)), 8, 200},
      {cv::Mat(2, 3, CV_16UC3, cv::Scalar::all(257 * 100)), 16, 100},
      {cv::Mat(2, 3, CV_32FC3, cv::Scalar::all(0.5)), 32, 128},
      {cv::Mat(2, 3, CV_32FC3, cv::Scalar::all(7.0)), 32, 255},
      {cv::Mat(2, 3, CV_8UC1, cv::Scalar::all(9)), 8, 9},
  };
  TestInstance instance(kClient);
  auto& entity = instance.entity("ResultImageEntity");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    entity.replaceImages(imageSet({c.image}));
    EXPECT_EQ(entity.getDepth(), c.depth);
    const QImage shown = entity.getQImage(0);
    // cv::Mat takes rows first and QSize takes width first, so Mat(2, 3) is 3 wide and 2 high.
    EXPECT_EQ(shown.size(), QSize(3, 2));
    EXPECT_EQ(uniformValue(shown), c.shown);
  }
}

// Display copies of tens of megabytes live in memory of their own; rows of a grey picture whose
// width is not a multiple of 4 are padded.
TEST(ImageEntity, LargeDisplayCopiesArePicturesOfTheirOwn) {
  struct Case {
    cv::Mat image;
    QImage::Format format;
  };
  // At four display bytes a pixel this comes to 3000 x 3001 x 4, about 36 million bytes.
  cv::Mat colour(3000, 3001, CV_8UC3, cv::Scalar(10, 20, 30));
  // One differing pixel in the far corner: a copy that was cut short or used a wrong row length
  // would not show it there.
  colour.at<cv::Vec3b>(2999, 3000) = {1, 2, 3};
  // A row of 6001 grey bytes takes 6004 in a QImage, which aligns rows to 4 bytes, so copying the
  // picture as one block would shift each row after the first.
  cv::Mat grey(6000, 6001, CV_8UC1, cv::Scalar(40));
  grey.at<uchar>(5999, 6000) = 7;
  const Case cases[] = {{colour, QImage::Format_RGB32}, {grey, QImage::Format_Grayscale8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image.channels());
    QImage shown;
    {
      TestInstance instance(kClient);
      auto& entity = instance.entity("ResultImageEntity");
      entity.replaceImages(imageSet({c.image}));
      shown = entity.getQImage(0);
      ASSERT_EQ(shown.size(), QSize(c.image.cols, c.image.rows));
      EXPECT_EQ(shown.format(), c.format);
      // QImage shares its pixels until one holder writes, so setPixel must give this copy pixels
      // of its own. The entity, asked again, still has to show the old corner.
      QImage changed = shown;
      changed.setPixel(0, 0, c.format == QImage::Format_RGB32 ? qRgb(99, 99, 99) : 99);
      EXPECT_EQ(qRed(entity.getQImage(0).pixel(0, 0)), c.image.channels() == 3 ? 30 : 40);
    }
    // The copy outlives the instance it came from.
    const QRgb first = shown.pixel(0, 0), last = shown.pixel(c.image.cols - 1, c.image.rows - 1);
    if (c.image.channels() == 3) {
      // OpenCV stores blue, green, red while qRgb takes red first, so the stored (10, 20, 30)
      // reads as qRgb(30, 20, 10).
      EXPECT_EQ(first, qRgb(30, 20, 10));
      EXPECT_EQ(last, qRgb(3, 2, 1));
    } else {
      EXPECT_EQ(qGray(first), 40);
      EXPECT_EQ(qGray(last), 7);
    }
  }
}

TEST(ImageEntity, IplImageIsTheEntitysBgrImage) {
  TestInstance instance(kClient);
  auto& entity = instance.entity("ResultImageEntity");
  cv::Mat image(5, 7, CV_8UC3, cv::Scalar(1, 2, 3));
  entity.replaceImages(imageSet({image}));
  const IplImage* ipl = entity.getImage(0);
  ASSERT_NE(ipl, nullptr);
  EXPECT_EQ(ipl->width, 7);
  EXPECT_EQ(ipl->height, 5);
  EXPECT_EQ(ipl->nChannels, 3);
  EXPECT_EQ(ipl->depth, IPL_DEPTH_8U);
  EXPECT_EQ(reinterpret_cast<const uchar*>(ipl->imageData)[2], 3);  // red last
  EXPECT_EQ(qRed(entity.getQImage(0).pixel(0, 0)), 3);
}

TEST(ImageEntity, OutOfRangeIndexesAndEmptyEntitiesGiveNothing) {
  TestInstance instance(kClient);
  auto& entity = instance.entity("ResultImageEntity");
  // Index 0 belongs here too: in an empty entity it is as far out of range as -1 and 1.
  for (int index : {-1, 0, 1}) {
    EXPECT_EQ(entity.getImage(index), nullptr);
    EXPECT_TRUE(entity.getQImage(index).isNull());
  }
  EXPECT_EQ(entity.getDepth(), 0);
  // With one image 0 is the only valid index, so 1 and -1 test the range just beyond both ends.
  entity.replaceImages(imageSet({uniformImage(2, 2, 0)}));
  EXPECT_EQ(entity.getImage(1), nullptr);
  EXPECT_TRUE(entity.getQImage(-1).isNull());
}

TEST(ImageEntity, ExifTextsTravelWithTheImages) {
  TestInstance instance(kClient);
  auto& entity = instance.entity("ResultImageEntity");
  entity.replaceImages(imageSet({uniformImage(2, 2, 0)}, {"camera", "1/125 s", "35 mm"}));
  EXPECT_EQ(entity.getExifInfo(), (QStringList{"camera", "1/125 s", "35 mm"}));
  // The texts must go with the images, or an empty entity would still describe a photograph it no
  // longer holds.
  entity.clearImages();
  EXPECT_TRUE(entity.getExifInfo().isEmpty());
}

// A large entity and its small twin, which the scaler refreshes.
class Scaler : public ::testing::Test {
 protected:
  // The scaler reads Large and writes Small; Width and Height on Small set the box the pictures
  // are fitted into. The tests start a refresh by executing the large entity, not the twin.
  TestInstance instance_{"entity Large\nentity Small Width=512 Height=340\nobject Scaler CImageScaler in=Large out=Small\n"};
  // Both references are looked up in instance_, so it has to stay declared before them: members
  // are initialised in the order of their declaration.
  Zal::detail::ImageEntity& large = instance_.entity("Large");
  Zal::detail::ImageEntity& small = instance_.entity("Small");
};

TEST_F(Scaler, FitsTheTwinIntoItsSetSize) {
  large.replaceImages(imageSet({uniformImage(2000, 1000, 77)}));
  // For 2000 by 1000 in a box of 512 by 340 the factors are 0.256 and 0.34. The smaller one
  // applies to both sides and gives 512 by 256.
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(small.getWidth(), 512);
  EXPECT_EQ(small.getHeight(), 256);
  EXPECT_EQ(uniformValue(small.getQImage(0)), 77);
  large.replaceImages(imageSet({uniformImage(100, 50, 5)}));  // smaller than the box: kept
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(small.getWidth(), 100);
}

// The twins are refreshed far more often than the large pictures change: a list already scaled
// into the same size is handed on again, also into a twin that was cleared meanwhile.
TEST_F(Scaler, ScalesEachListOnce) {
  // The address of the twin's pixels serves as the identity of its list: the same address means
  // that the scaled list was handed on again, and null means that the twin is empty.
  const auto pixels = [&] { return small.getImage(0) ? small.getImage(0)->imageData : nullptr; };
  large.replaceImages(imageSet({uniformImage(2000, 1000, 77)}));
  ASSERT_EQ(large.execute(true), 0);
  const char* first = pixels();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(pixels(), first);
  // Clearing drops the twin's own hold on the list. Finding the same address afterwards shows that
  // the scaled list was kept outside the twin.
  small.clearImages();
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(pixels(), first);
  EXPECT_EQ(uniformValue(small.getQImage(0)), 77);

  // A new list of the same size, and a new size, are scaled again.
  large.replaceImages(imageSet({uniformImage(2000, 1000, 12)}));
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(uniformValue(small.getQImage(0)), 12);
  // The large list stays the same and only the box changes, so a result remembered by its source
  // list alone would wrongly remain 512 wide.
  small.setWidth(256);
  ASSERT_EQ(large.execute(true), 0);
  EXPECT_EQ(small.getWidth(), 256);
  EXPECT_EQ(uniformValue(small.getQImage(0)), 12);
}

}  // namespace
