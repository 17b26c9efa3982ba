/*
 * Checks PngChunks::read and PngChunks::write against files made by libpng, so that the chunk code
 * is measured by an independent encoder and decoder. encodePng makes a small image from pixels,
 * withPrivateChunk adds a text record to it, and decodePng proves that the picture is still
 * intact. The error tests damage such a file at known offsets and compare the messages that
 * chunkError and writeErrorOf catch. Those offsets rest on the PNG layout: 8 signature bytes, then
 * per chunk a 4-byte length, a 4-byte type, the data and a 4-byte CRC.
 */
#include "platform/util/PngChunks.h"

#include "platform/errors/Error.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

using platform::PngChunk;
using platform::PngChunks;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;

// Gives 12 pixels of four bytes, 48 in all, each different from the others. The largest values
// still fit a byte: pixel 11 is 220, 178, 33, 139.
Bytes pixels() {
    Bytes rgba;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        rgba.insert(rgba.end(), {std::uint8_t(i * 20), std::uint8_t(255 - i * 7), std::uint8_t(i * 3), std::uint8_t(128 + i)});
    }
    return rgba;
}

Bytes encodePng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba = pixels();
    png_alloc_size_t size = 0;
    // With no buffer libpng only reports the size needed; the second call writes the file into a
    // buffer of that size.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so any spare bytes at the end are cut
    // off.
    out.resize(size);
    return out;
}

// Decodes with libpng; empty when libpng refuses the file.
Bytes decodePng(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, which therefore has to be set after the header is read
    // and before the buffer is made.
    Bytes out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return out;
}

// Only platform::Error is turned into text; another kind of exception escapes and fails the test.
std::string chunkError(const Bytes& file) {
    try {
        PngChunks::read(file);
    } catch (const platform::Error& e) {
        return e.message();
    }
    return "(no error)";
}

Bytes withPrivateChunk(const Bytes& png, const std::string& text) {
    std::vector<PngChunk> chunks = PngChunks::read(png);
    EXPECT_EQ(chunks.back().type, "IEND");
    PngChunk end = chunks.back();
    chunks.pop_back();
    // The case of the letters matters in PNG: the small q marks the chunk as one a decoder may
    // skip, the small u as private. The chunk goes in before IEND because decoders stop there.
    chunks.push_back(PngChunk{"quOr", Bytes(text.begin(), text.end())});
    chunks.push_back(end);
    return PngChunks::write(chunks);
}

const std::string kRecord = "{\"stats\":{\"working\":3,\"cooking\":0,\"mining\":2},\"saveVersion\":1}";

TEST(PngChunksTest, ReadsTheChunksOfAnEncodedImage) {
    std::vector<PngChunk> chunks = PngChunks::read(encodePng());
    // An image has at least IHDR, one IDAT and IEND.
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.front().data.size(), 13u);
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
}

TEST(PngChunksTest, WriterReproducesTheFileByteForByte) {
    Bytes png = encodePng();
    EXPECT_EQ(PngChunks::write(PngChunks::read(png)), png);
}

TEST(PngChunksTest, PrivateChunkBeforeEndStillDecodesAndReadsBack) {
    Bytes file = withPrivateChunk(encodePng(), kRecord);
    EXPECT_EQ(decodePng(file), pixels());
    std::vector<PngChunk> chunks = PngChunks::read(file);
    ASSERT_GE(chunks.size(), 2u);
    const PngChunk& quor = chunks[chunks.size() - 2];
    EXPECT_EQ(quor.type, "quOr");
    EXPECT_EQ(std::string(quor.data.begin(), quor.data.end()), kRecord);
    EXPECT_EQ(chunks.back().type, "IEND");
}

TEST(PngChunksTest, WrittenChunkHasLengthTypeDataAndCrc) {
    // The CRC covers the type and the data but not the length, so an empty IEND has the same 12
    // bytes in every PNG file.
    Bytes file = PngChunks::write({PngChunk{"IEND", {}}});
    // The IEND chunk's CRC is the well-known AE 42 60 82.
    Bytes expected = PngChunks::signature();
    expected.insert(expected.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    EXPECT_EQ(file, expected);
}

TEST(PngChunksTest, EveryFlippedByteIsRejected) {
    Bytes file = withPrivateChunk(encodePng(), kRecord);
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes broken = file;
        // One bit is flipped at each position in turn, so signature, length, type, data and CRC
        // are all hit. A changed type can still be made of letters, as 'I' becomes 'Y', and then
        // the CRC has to catch it.
        broken[i] ^= 0x10;
        std::string error = chunkError(broken);
        EXPECT_NE(error, "(no error)") << "byte " << i;
        EXPECT_TRUE(error.find("PNG") != std::string::npos) << "byte " << i << ": " << error;
    }
}

TEST(PngChunksTest, ErrorsNameWhatIsWrong) {
    Bytes file = withPrivateChunk(encodePng(), kRecord);
    EXPECT_EQ(chunkError({}), "Not a PNG file: bad signature");
    EXPECT_EQ(chunkError(Bytes(file.begin(), file.begin() + 7)), "Not a PNG file: bad signature");
    // A signature with no chunks after it is accepted.
    EXPECT_EQ(chunkError(PngChunks::signature()), "(no error)");

    Bytes badCrc = file;
    badCrc[8 + 8] ^= 1; // first data byte of IHDR
    EXPECT_EQ(chunkError(badCrc), "PNG chunk 0 (\"IHDR\") has a bad CRC");

    Bytes truncated(file.begin(), file.end() - 3);
    // IEND takes 12 bytes, so cutting 3 leaves 9 for the last chunk.
    EXPECT_EQ(chunkError(truncated), "PNG chunk " + std::to_string(PngChunks::read(file).size() - 1) +
                                      " is truncated: 9 bytes left");

    Bytes pastEnd = file;
    // The length is big-endian: 00 01 00 00 is 65536, a valid length but more than this small file
    // holds.
    pastEnd[8] = 0x00, pastEnd[9] = 0x01, pastEnd[10] = 0x00, pastEnd[11] = 0x00;
    EXPECT_EQ(chunkError(pastEnd), "PNG chunk 0 (\"IHDR\") length 65536 runs past the end of the file");

    Bytes huge = file;
    // PNG lengths end at 2147483647, so this one is refused as a number, before the file's size
    // matters.
    huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0xFF;
    EXPECT_EQ(chunkError(huge), "PNG chunk 0 has an invalid length 4294967295");

    Bytes badType = file;
    badType[12] = '1';
    EXPECT_EQ(chunkError(badType), "PNG chunk 0 has an invalid type");
}

TEST(PngChunksTest, BytesAfterTheEndChunkAreIgnoredAsByDecoders) {
    Bytes png = encodePng();
    Bytes padded = png;
    padded.insert(padded.end(), {0xDE, 0xAD, 0xBE});
    EXPECT_EQ(decodePng(padded), pixels());
    EXPECT_EQ(PngChunks::read(padded), PngChunks::read(png));
}

TEST(PngChunksTest, WriterRefusesABadType) {
    EXPECT_THROW(PngChunks::write({PngChunk{"abc", {}}}), platform::Error);
}

std::string writeErrorOf(const std::vector<PngChunk>& chunks) {
    try {
        PngChunks::write(chunks);
    } catch (const platform::Error& e) {
        return e.message();
    }
    return "(no error)";
}

// What the writer accepts, the reader gives back unchanged.
TEST(PngChunksTest, WriterRefusesWhatTheReaderWouldRefuseOrDrop) {
    const PngChunk end{"IEND", {}};
    // The types fail by a digit, a space, two bytes outside ASCII, dashes and a fifth letter. The
    // third is four bytes long, so a check of the length alone would let it through.
    for (const char* type : {"ab1d", "IHD ", "IH\xC3\x84", "----", "IHDRX"})
        EXPECT_EQ(writeErrorOf({PngChunk{type, {1}}, end}), "PNG chunk type must have 4 letters: \"" + std::string(type) + "\"")
            << type;
    EXPECT_EQ(writeErrorOf({PngChunk{"IHDR", {1}}, end, PngChunk{"quOr", {2}}}),
              "PNG chunk 2 (\"quOr\") comes after IEND");
    EXPECT_EQ(writeErrorOf({end, end}), "PNG chunk 1 (\"IEND\") comes after IEND");

    const std::vector<PngChunk> fine = {PngChunk{"IHDR", {1, 2}}, PngChunk{"quOr", {3}}, end};
    EXPECT_EQ(PngChunks::read(PngChunks::write(fine)), fine);
}

} // namespace
