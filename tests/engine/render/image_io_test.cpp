#include "engine/render/image_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/source_dir.h"

namespace {

std::string Corpus(const std::string& name) { return test::SourceDir() + "/tests/fuzz/texture_download/" + name; }

TEST(ImageIo, AJpegWhoseHuffmanTableClaimsOver256SymbolsIsRefusedBeforeTheReaderSeesIt) {
  // The reader would write the table's symbols past its 256 entries.
  const std::string path = Corpus("crash-huffman-table-over-256-symbols.jpg");
  eng::render::Image image;
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(eng::render::ReadImageHeader(path, bytes, image, error));
  EXPECT_NE(error.find("Huffman table of over 256 symbols"), std::string::npos) << error;
  ASSERT_FALSE(bytes.empty());
  int w = 0, h = 0;
  EXPECT_FALSE(eng::render::PeekImageSize(bytes.data(), bytes.size(), w, h));
  error.clear();
  EXPECT_FALSE(eng::render::DecodeImage(bytes.data(), bytes.size(), image, error));
  EXPECT_NE(error.find("Huffman table of over 256 symbols"), std::string::npos) << error;
}

TEST(ImageIo, TheReasonForAnUnknownChunkStaysOneLine) {
  // The reader names the chunk by its bytes; here they hold a carriage return and a line feed.
  eng::render::Image image;
  std::string error;
  EXPECT_FALSE(eng::render::ReadImage(Corpus("crash-control-characters-in-chunk-name.png"), image, error));
  EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  EXPECT_NE(error.find("<U+000D><U+000A>"), std::string::npos) << error;
}

TEST(ImageIo, SoundJpegsAndPngsStillDecode) {
  struct Case {
    const char* file;
    int width, height;
  } cases[] = {{"colour_16x8.jpg", 16, 8}, {"grey_4x4.jpg", 4, 4}, {"rgba_3x2.png", 3, 2}, {"palette_2x2.png", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    eng::render::Image image;
    std::string error;
    ASSERT_TRUE(eng::render::ReadImage(Corpus(c.file), image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
  }
}

}  // namespace
