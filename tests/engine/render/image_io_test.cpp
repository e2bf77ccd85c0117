#include "engine/render/image_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/source_dir.h"

namespace {

std::string Corpus(const std::string& name) { return test::SourceDir() + "/tests/fuzz/texture_download/" + name; }

TEST(ImageIo, AJpegWithAHuffmanTableOfOver256SymbolsIsRefusedWithOneLine) {
  // Huffman tables that claim more symbols than a table holds (one after FF fill bytes, which
  // still count as the start of a JPEG to some readers): refused, never read past the tables.
  for (const char* name : {"crash-huffman-table-over-256-symbols.jpg", "crash-huffman-table-after-fill-bytes.jpg"}) {
    SCOPED_TRACE(name);
    eng::render::Image image;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool header = eng::render::ReadImageHeader(Corpus(name), bytes, image, error);
    ASSERT_FALSE(bytes.empty());
    int w = 0, h = 0;
    EXPECT_EQ(eng::render::PeekImageSize(bytes.data(), bytes.size(), w, h), header);
    error.clear();
    EXPECT_FALSE(eng::render::DecodeImage(bytes.data(), bytes.size(), image, error));
    EXPECT_NE(error.find("not a readable PNG or JPEG image ("), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  }
}

TEST(ImageIo, TheReasonForAnUnknownChunkStaysOneLine) {
  // The reader names the chunk by its bytes; here they hold a carriage return and a line feed
  // (as in crash-control-characters-in-chunk-name.png, which the fuzzer found).
  eng::render::Image image;
  std::string error;
  EXPECT_FALSE(eng::render::ReadImage(Corpus("unknown_chunk_with_line_break.png"), image, error));
  EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  EXPECT_NE(error.find("<U+000D><U+000A>"), std::string::npos) << error;
}

TEST(ImageIo, APngChunkClaimingMoreBytesThanThereAreIsRefusedBeforeAnyRoomIsMade) {
  // 2 GB claimed by a file of 100 bytes.
  eng::render::Image image;
  std::string error;
  EXPECT_FALSE(eng::render::ReadImage(Corpus("crash-png-chunk-claims-2gb.png"), image, error));
  EXPECT_NE(error.find("a chunk runs past the end"), std::string::npos) << error;
}

TEST(ImageIo, SoundJpegsAndPngsStillDecode) {
  struct Case {
    const char* file;
    int width, height;
  } cases[] = {
#if STUNTWAY_JPEG  // the browser build reads no JPEG
      {"colour_16x8.jpg", 16, 8},
      {"grey_4x4.jpg", 4, 4},
#endif
      {"rgba_3x2.png", 3, 2},
               {"palette_2x2.png", 2, 2},
               {"trailing_bytes_after_end.png", 3, 2}};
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
