// OpenEXR files as OpenEXR writes them, in every compression, of half and float samples, in scan
// lines and in tiles: a flat picture packs its chunks as tightly as each compression can, and the
// check of each chunk's data against its samples must still take it.
#include "io_fixtures.h"
#include "zal/io/image_decoder.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfTileDescriptionAttribute.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zal_io_test;

// `bgr` (32FC3) written with RGB channels of `type`.
void writeExr(const std::string& path, const cv::Mat& bgr, Imf::Compression compression, Imf::PixelType type,
              bool tiled) {
  Imf::Header header(bgr.cols, bgr.rows);
  header.compression() = compression;
  for (const char* name : {"R", "G", "B"}) header.channels().insert(name, Imf::Channel(type));
  cv::Mat samples;
  if (type == Imf::HALF) {
    bgr.convertTo(samples, CV_16FC3);
  } else {
    samples = bgr;
  }
  const std::size_t pixel = samples.elemSize(), row = samples.step[0], sample = samples.elemSize1();
  Imf::FrameBuffer frame;
  const char* names[] = {"B", "G", "R"};
  for (int c = 0; c < 3; ++c)
    frame.insert(names[c], Imf::Slice(type, reinterpret_cast<char*>(samples.data) + std::size_t(c) * sample, pixel, row));
  if (tiled) {
    header.setTileDescription(Imf::TileDescription(128, 64, Imf::ONE_LEVEL));
    Imf::TiledOutputFile file(path.c_str(), header);
    file.setFrameBuffer(frame);
    file.writeTiles(0, file.numXTiles() - 1, 0, file.numYTiles() - 1);
  } else {
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(frame);
    file.writePixels(bgr.rows);
  }
}

TEST(OpenExrCompressions, EveryCompressionOfAFlatPictureDecodes) {
  ScratchFolder folder;
  const cv::Mat flat(64, 520, CV_32FC3, cv::Scalar(0.5f, 0.5f, 0.5f));
  for (int c = Imf::NO_COMPRESSION; c < Imf::NUM_COMPRESSION_METHODS; ++c)
    for (const Imf::PixelType type : {Imf::HALF, Imf::FLOAT})
      for (const bool tiled : {false, true}) {
        SCOPED_TRACE(std::to_string(c) + (type == Imf::HALF ? " half" : " float") + (tiled ? " tiles" : " lines"));
        const std::string path = folder.file("flat.exr");
        writeExr(path, flat, Imf::Compression(c), type, tiled);
        const Zal::io::DecodeResult result = Zal::io::decodeImageFile(path);
        ASSERT_TRUE(result.status.ok()) << result.status.message;
        ASSERT_EQ(result.decoded.image.size(), flat.size());
        EXPECT_LT(maxDifference(result.decoded.image, flat), 1e-3);
      }
}

}  // namespace
