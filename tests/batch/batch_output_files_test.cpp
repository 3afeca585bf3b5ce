/*
 * Saves pictures and HDR files through the batch engine into a scratch folder and reads them back
 * to check format, size, colour profile, metadata and resolution. The fixture first runs the
 * importer on a bracket set, because the image save takes its pixels from the output entity and
 * not from the source paths. Those paths, joined by semicolons, only supply the metadata, for
 * which the fixture writes three small JPEG files of its own. The tests vary the job's colour
 * space, folder and overwrite choice, then look at the returned success, the written file and the
 * list of names in the folder.
 */
#include "batch_output_files.h"

#include "batch_test_support.h"
#include "io_fixtures.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QFile>

namespace {

using batch_testing::EngineInstance;
using zal_io_test::ScratchFolder;

// The picture of a bracket set, merged, tone-mapped and adjusted by the batch project, as the
// output entity holds it after an item's import.
class BatchOutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    auto* importer = instance_.object<Zal::CImageImporter>("ImageImporter#0");
    ASSERT_TRUE(importer);
    // The importer takes the whole set as one string with ';' between the paths. execute() returns
    // 0 on success, and without it there would be no picture for the tests to save.
    importer->setSourceImagePath(bracketPaths());
    ASSERT_EQ(importer->execute(true), 0);
    const IplImage* output = entity()->getImage(0);
    ASSERT_TRUE(output);
    size_ = cv::Size(output->width, output->height);
    // Metadata sources: three exposures of another camera, the second of them turned.
    for (const char* name : {"a", "b", "c"})
      zal_io_test::writeJpegWithExif(sources_.file(std::string(name) + ".jpg"), zal_io_test::photo(0.01),
                                     {.orientation = std::uint16_t(name[0] == 'b' ? 6 : 3),
                                      .iso = 100,
                                      .make = std::string("Camera ") + name,
                                      .bigEndian = name[0] == 'b'});
    job_.outputFolder = QString::fromStdString(output_.path().string());
    job_.quality = 2;
  }

  static QString bracketPaths() {
    QStringList paths;
    for (int i = 1; i <= 3; ++i)
      paths << QString::fromStdString(tarnwick::testing::testdataPath("brackets/Flowers/Flowers" + std::to_string(i) + ".jpg"));
    return paths.join(';');
  }
  Zal::CImageEntity* entity() const { return instance_.object<Zal::CImageEntity>("OutputImageEntity"); }
  QString source(const char* name) const { return QString::fromStdString(sources_.file(name)); }
  // The order matters: with several sources the second one gives the metadata, so results saved
  // from this list carry "Camera b".
  QString groupSources() const { return source("a.jpg") + ";" + source("b.jpg") + ";" + source("c.jpg"); }
  std::string written(const char* name) const { return output_.file(name); }

  EngineInstance instance_;
  ScratchFolder sources_;
  ScratchFolder output_;
  Zal::SBatchJob job_;
  cv::Size size_;
};

// The starting values stand for things not found, so an empty make or a zero orientation means
// that the file has no such tag.
struct ReadBack {
  FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
  cv::Size size;
  std::string profile;
  std::string make;
  int orientation = 0;
  unsigned dotsPerMetre = 0;
};

ReadBack readBack(const std::string& path) {
  ReadBack r;
  r.format = FreeImage_GetFileType(path.c_str(), 0);
  FIBITMAP* bitmap = FreeImage_Load(r.format, path.c_str(), 0);
  if (!bitmap) return r;
  r.size = cv::Size(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)));
  r.profile = zal_io_test::embeddedProfile(path);
  // The tag belongs to the bitmap, so its values are copied out before FreeImage_Unload().
  // Orientation is a 16-bit number in EXIF, hence the cast.
  FITAG* tag = nullptr;
  if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &tag)) r.make = static_cast<const char*>(FreeImage_GetTagValue(tag));
  if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag))
    r.orientation = *static_cast<const std::uint16_t*>(FreeImage_GetTagValue(tag));
  r.dotsPerMetre = FreeImage_GetDotsPerMeterX(bitmap);
  EXPECT_EQ(FreeImage_GetDotsPerMeterY(bitmap), r.dotsPerMetre);
  FreeImage_Unload(bitmap);
  return r;
}

std::string profileFile(const char* name) { return zal_io_test::readBytes(tarnwick::testing::programPath(name)); }

TEST_F(BatchOutputFiles, WritesEachFormatWithItsProfileTheSecondSourcesMetadataAndThreeHundredDpi) {
  // Colour spaces 0, 1 and 2 select sRGB, AdobeRGB and Prophoto, and the unknown 7 falls back to
  // sRGB. BMP is expected without a profile whatever the job says. The make is compared for the
  // JPEG rows only.
  const struct {
    const char* name;
    int colorSpace;
    bool group;
    FREE_IMAGE_FORMAT format;
    const char* profile;  // empty: none
    const char* make;
  } cases[] = {
      {"group.jpg", 2, true, FIF_JPEG, "Prophoto.icc", "Camera b"},
      {"single.jpeg", 1, false, FIF_JPEG, "AdobeRGB.icc", "Camera a"},
      {"other.jpg", 7, true, FIF_JPEG, "sRGB.icc", "Camera b"},
      {"plain.bmp", 1, true, FIF_BMP, "", ""},
      {"lossless.png", 0, true, FIF_PNG, "sRGB.icc", ""},
      {"print.tiff", 1, true, FIF_TIFF, "AdobeRGB.icc", ""},
  };
  for (const auto& c : cases) {
    job_.colorSpace = c.colorSpace;
    ASSERT_TRUE(Zal::saveImageFile(instance_.engine(), job_, c.name, c.group ? groupSources() : source("a.jpg")))
        << c.name;
    const ReadBack r = readBack(written(c.name));
    EXPECT_EQ(r.format, c.format) << c.name;
    EXPECT_EQ(r.size, size_) << c.name;
    const std::string profile = *c.profile ? profileFile(c.profile) : std::string();
    // The profiles are compared byte for byte, but inside EXPECT_TRUE, so a failure prints their
    // sizes and not their binary contents.
    EXPECT_TRUE(r.profile == profile) << c.name << ": " << r.profile.size() << " bytes, expected " << profile.size();
    // 300 dots per inch divided by 0.0254 metres per inch is 11811.02, stored as the whole number
    // 11811.
    EXPECT_EQ(r.dotsPerMetre, 11811u) << c.name;
    if (c.format == FIF_JPEG) {
      EXPECT_EQ(r.make, c.make) << c.name;
      // The sources are marked 3 or 6, that is, turned. Copying that mark would make viewers turn
      // the picture a second time, so the result has to say 1.
      EXPECT_EQ(r.orientation, 1) << c.name << ": the pixels are upright";
    }
  }
}

// The ending is compared with regard to case: "upper.JPG" and "a.Jpg" are refused although ".jpg"
// is written. A refused name returns false and leaves the folder empty.
TEST_F(BatchOutputFiles, NamesWithoutAWrittenEndingWriteNothing) {
  for (const char* name : {"upper.JPG", "anim.gif", "noending", "a.Jpg"})
    EXPECT_FALSE(Zal::saveImageFile(instance_.engine(), job_, name, source("a.jpg"))) << name;
  EXPECT_EQ(output_.entries(), std::vector<std::string>{});
}

TEST_F(BatchOutputFiles, UnreadableSourcesAndProfilesStillGiveAPicture) {
  // A path with ';' inside is split there: its second part names no file.
  const QString sources = source("a.jpg") + ";" + source("missing;part.jpg");
  ASSERT_TRUE(Zal::saveImageFile(instance_.engine(), job_, "plain.jpg", sources));
  // After the split the second of three parts is a path ending in "missing", where there is no
  // file. The metadata is then left out and not taken from a.jpg, which would have given "Camera
  // a".
  EXPECT_EQ(readBack(written("plain.jpg")).make, "");
}

TEST_F(BatchOutputFiles, AnExistingFileIsReplacedOnlyWhenTheJobSaysOverwrite) {
  for (const char* name : {"kept.jpg", "kept.hdr"}) zal_io_test::writeBytes(written(name), "earlier result");
  job_.overwrite = false;
  EXPECT_FALSE(Zal::saveImageFile(instance_.engine(), job_, "kept.jpg", source("a.jpg")));
  EXPECT_FALSE(Zal::saveHdrFile(instance_.engine(), job_, "kept.hdr"));
  EXPECT_EQ(zal_io_test::readBytes(written("kept.jpg")), "earlier result");
  EXPECT_EQ(zal_io_test::readBytes(written("kept.hdr")), "earlier result");
  // New names are written all the same, and nothing is left behind.
  EXPECT_TRUE(Zal::saveImageFile(instance_.engine(), job_, "new.jpg", source("a.jpg")));
  EXPECT_TRUE(Zal::saveHdrFile(instance_.engine(), job_, "new.hdr"));
  // A working file left over from saving without overwriting would appear here as a fifth name.
  EXPECT_EQ(output_.entries(), (std::vector<std::string>{"kept.hdr", "kept.jpg", "new.hdr", "new.jpg"}));
  EXPECT_EQ(readBack(written("new.jpg")).format, FIF_JPEG);

  job_.overwrite = true;
  EXPECT_TRUE(Zal::saveImageFile(instance_.engine(), job_, "kept.jpg", source("a.jpg")));
  EXPECT_TRUE(Zal::saveHdrFile(instance_.engine(), job_, "kept.hdr"));
  EXPECT_EQ(readBack(written("kept.jpg")).format, FIF_JPEG);
  // rfind() with position 0 can match only at the very start, so this asks whether the file begins
  // with the Radiance signature.
  EXPECT_EQ(zal_io_test::readBytes(written("kept.hdr")).rfind("#?RADIANCE", 0), 0u);
  EXPECT_EQ(output_.entries().size(), 4u);
}

// A name at the folder's limit is written without overwriting as with it: the hidden name the
// result is made under first fits the folder too.
TEST_F(BatchOutputFiles, ALongNameIsWrittenWithoutOverwritingToo) {
  job_.overwrite = false;
  // 248 letters and a four-character ending make 252, three below the 255 that common file systems
  // allow. A working name that added more than three characters to the full name would not fit.
  const std::string stem(248, 'l');
  EXPECT_TRUE(Zal::saveImageFile(instance_.engine(), job_, QString::fromStdString(stem + ".jpg"), source("a.jpg")));
  EXPECT_TRUE(Zal::saveHdrFile(instance_.engine(), job_, QString::fromStdString(stem + ".hdr")));
  EXPECT_EQ(output_.entries(), (std::vector<std::string>{stem + ".hdr", stem + ".jpg"}));
  EXPECT_EQ(readBack(written((stem + ".jpg").c_str())).format, FIF_JPEG);
}

TEST_F(BatchOutputFiles, FailuresWriteNothingAndSaySoWhereThePartsAreMissing) {
  job_.outputFolder += "/no such folder";
  EXPECT_FALSE(Zal::saveImageFile(instance_.engine(), job_, "x.jpg", source("a.jpg")));
  // Both ways of writing are tried, since saving without overwriting takes a path of its own. The
  // missing folder is not created either, as the empty list below shows.
  job_.overwrite = false;
  EXPECT_FALSE(Zal::saveImageFile(instance_.engine(), job_, "x.jpg", source("a.jpg")));
  EXPECT_FALSE(Zal::saveHdrFile(instance_.engine(), job_, "x.hdr"));
  EXPECT_EQ(output_.entries(), std::vector<std::string>{});

  // Emptying the log leaves only the lines of the two calls below to compare.
  instance_.clearLog();
  Zal::SBatchEngine engine = instance_.engine();
  // The image save needs the output entity and the HDR save needs the save algorithm. With both
  // taken away, the calls return false and log what they could not find.
  engine.objects[Zal::kOutputEntityEntry] = nullptr;
  engine.manager = nullptr;
  EXPECT_FALSE(Zal::saveImageFile(engine, job_, "x.jpg", source("a.jpg")));
  EXPECT_FALSE(Zal::saveHdrFile(engine, job_, "x.hdr"));
  EXPECT_EQ(instance_.logLines(), (QStringList{"3: Can not find image entity OutputImageEntity!",
                                               "1: Can not find saveAlgoritm:Algorithm_Save#0"}));
}

}  // namespace
