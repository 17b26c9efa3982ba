/*
 * Checks PNG encoding and decoding from both sides. Generated bitmaps are encoded and read back,
 * while images the encoder would not produce are written with libpng or put together chunk by
 * chunk and given to the decoder. A refused image shows as a null bitmap from
 * BitmapData::decodePng, and PngCodec::decode also fills in a reason that some tests compare word
 * for word. Asynchronous loads finish only once the test runs the main thread's queue. The memory
 * limit is tried in a forked child, so the test process keeps its own limits.
 */
#include "platform/app/MainThread.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/Pixels.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills a bitmap with noise that is the same on every run, so a failing pixel can be reproduced.
// The generator starts from a fixed seed and advances once per pixel in row order; alpha varies
// along with the colours.
BitmapDataPtr varied(int w, int h, bool transparent) {
    auto b = BitmapData::create(w, h, transparent, 0);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The shift mixes high bits into the low ones, which repeat with short periods in a
            // generator of this kind.
            b->setPixel32(x, y, seed ^ (seed >> 13));
        }
    return b;
}

// Appends the most significant byte first, as PNG stores its integers: 0x01020304 becomes 01 02 03
// 04.
void put32(Bytes& out, std::uint32_t v) {
    for (int s : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A chunk with its length and a correct CRC.
void appendChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the CRC below covers the four type letters and the
    // data. That is why both are gathered in body first.
    put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// The 13 data bytes of a header chunk. The size is not checked here, so tests can claim dimensions
// that no image data backs.
Bytes ihdr(std::uint32_t w, std::uint32_t h) {
    Bytes d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    return d;
}

// Writes a PNG of any colour type with libpng from raw rows in that format.
struct RawPng {
    // Rows hold packed samples as PNG stores them, so four 1-bit pixels take one byte. There must
    // be as many rows as height says, since libpng reads that many row pointers. The test cases
    // initialise these fields by position, so their order matters.
    int width, height, bitDepth, colorType;
    bool interlaced = false;
    std::vector<Bytes> rows = {};
    std::vector<png_color> palette = {};
    Bytes trns = {};
};

// Write callback for libpng, which may call it many times for one image. The io pointer is the
// Bytes given to png_set_write_fn, and each call appends to it.
void collect(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// libpng reports errors by jumping back to the setjmp below, which skips destructors. The row list
// is therefore built before setjmp and the output belongs to the caller, so neither is created in
// the stretch that a jump leaves. Keep objects with destructors out of that stretch.
void writeRaw(const RawPng& spec, Bytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // libpng asks for non-const row pointers, though writing only reads the rows. The pointers
    // refer into spec, which has to outlive the write.
    for (const Bytes& r : spec.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the test image";
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_set_write_fn(png, out, collect, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.trns.empty())
        png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
    png_write_info(png, info);
    if (spec.interlaced) png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// If writing fails, the test is marked as failed but goes on, and the result holds whatever bytes
// were collected up to then.
Bytes makePng(const RawPng& spec) {
    Bytes out;
    writeRaw(spec, &out);
    return out;
}

} // namespace

// Sides of 17 and 9 differ and are odd, so swapped dimensions or a wrong row length would show.
// Bitmaps with alpha may differ by 1 per channel after the trip; opaque ones must match exactly.
TEST(BitmapCodec, RoundTripKeepsEveryPixel) {
    for (bool transparent : {true, false}) {
        auto b = varied(17, 9, transparent);
        Bytes png = b->encode(b->rect());
        ASSERT_GT(png.size(), 8u);
        auto back = BitmapData::decodePng(png);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width(), 17);
        ASSERT_EQ(back->height(), 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) {
                if (transparent)
                    ASSERT_TRUE(testing_support::nearArgb(back->getPixel32(x, y), b->getPixel32(x, y), 1)) << x << "," << y;
                else
                    ASSERT_EQ(back->getPixel32(x, y), b->getPixel32(x, y)) << x << "," << y;
            }
    }
}

// The rectangle asks for 100 x 100 from (10, 5), but the bitmap ends at 17 x 9, so 7 x 4 pixels
// remain. Pixel (6, 3) of the result is then (16, 8) of the source, the last one.
TEST(BitmapCodec, WritesStraightRgbaOfTheClippedRectangle) {
    auto b = varied(17, 9, true);
    b->setPixel32(10, 5, 0x80FF0000);
    Bytes png = b->encode(Rectangle(10, 5, 100, 100), PNGEncoderOptions{true});
    ASSERT_GT(png.size(), 33u);
    // IHDR: width, height, bit depth 8, colour type 6 (RGBA).
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // After 8 signature bytes, 4 of length and 4 of type, the width fills bytes 16 to 19 and the
    // height 20 to 23. Both are big-endian, so small values sit in the last byte.
    EXPECT_EQ(png[19], 7);
    EXPECT_EQ(png[23], 4);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
    auto back = BitmapData::decodePng(png);
    ASSERT_TRUE(back);
    EXPECT_TRUE(testing_support::nearArgb(back->getPixel32(0, 0), 0x80FF0000, 1));
    EXPECT_TRUE(testing_support::nearArgb(back->getPixel32(6, 3), b->getPixel32(16, 8), 1));
    // A rectangle wholly to the right of the bitmap, or one without width, leaves nothing to
    // encode and gives no bytes at all.
    EXPECT_TRUE(b->encode(Rectangle(20, 0, 5, 5)).empty());
    EXPECT_TRUE(b->encode(Rectangle(0, 0, 0, 5)).empty());
}

TEST(BitmapCodec, FastAndDefaultCompressionDecodeAlike) {
    auto b = BitmapData::create(64, 64, true, 0);
    // Each row has one opaque green shade, from 0 up to 252 in steps of 4. Any column can
    // therefore stand for its row in the comparison below.
    for (int y = 0; y < 64; ++y) b->fillRect(Rectangle(0, y, 64, 1), 0xFF000000u | std::uint32_t(y * 4) << 8);
    Bytes fast = b->encode(b->rect(), PNGEncoderOptions{true});
    Bytes best = b->encode(b->rect());
    auto f = BitmapData::decodePng(fast), d = BitmapData::decodePng(best);
    ASSERT_TRUE(f && d);
    for (int y = 0; y < 64; y += 7) EXPECT_EQ(f->getPixel32(3, y), d->getPixel32(3, y));
}

// Each case pairs raw rows with the ARGB pixels expected in row order. Samples of 16 bits are
// expected as their high byte (0x1234 gives 0x12), and smaller grey depths stretch to the full
// range.
TEST(BitmapCodec, DecodesEveryColourTypeAndDepth) {
    struct Case { const char* name; RawPng png; std::vector<std::uint32_t> want; };
    std::vector<Case> cases;
    cases.push_back({"gray8", {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {{0x00, 0x80}}}, {0xFF000000, 0xFF808080}});
    cases.push_back({"gray16", {2, 1, 16, PNG_COLOR_TYPE_GRAY, false, {{0x12, 0x34, 0xFF, 0xFF}}},
                     {0xFF121212, 0xFFFFFFFF}});
    // 0xA0 is 1010 0000 in binary: the upper four bits are the pixels white, black, white, black,
    // and the rest pads the byte.
    cases.push_back({"gray1", {4, 1, 1, PNG_COLOR_TYPE_GRAY, false, {{0xA0}}},
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}});
    cases.push_back({"grayAlpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {{0x40, 0x80}}}, {0x80404040}});
    cases.push_back({"rgb16", {1, 1, 16, PNG_COLOR_TYPE_RGB, false, {{0xAB, 0, 0x12, 0, 0xFF, 0}}}, {0xFFAB12FF}});
    cases.push_back({"rgba16", {1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, {{0xFF, 0, 0, 0, 0, 0, 0x80, 0}}},
                     {0x80FF0000}});
    RawPng pal{2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {{0, 1}}};
    pal.palette = {{255, 0, 0}, {0, 0, 255}};
    // One alpha value for two palette entries: index 0 becomes half transparent, and index 1,
    // which has none, stays opaque.
    pal.trns = {0x80};
    cases.push_back({"palette+tRNS", pal, {0x80FF0000, 0xFF0000FF}});
    // 0x24 is 00 10 01 00 in binary, read from the high bits down; the last pair is padding.
    RawPng pal2{3, 1, 2, PNG_COLOR_TYPE_PALETTE, false, {{0x24}}}; // indices 0, 2, 1
    pal2.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    cases.push_back({"palette2bit", pal2, {0xFF010203, 0xFF070809, 0xFF040506}});
    RawPng inter{3, 3, 8, PNG_COLOR_TYPE_RGB, true, {}};
    std::vector<std::uint32_t> interWant;
    for (int y = 0; y < 3; ++y) {
        Bytes row;
        for (int x = 0; x < 3; ++x) {
            // Red follows x and green follows y, so a pixel that interlacing puts in the wrong
            // place has the wrong colour. At (2, 1) the value is 0xFFA05A07.
            std::uint8_t r = std::uint8_t(x * 80), g = std::uint8_t(y * 90), b = 7;
            row.insert(row.end(), {r, g, b});
            interWant.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
        inter.rows.push_back(row);
    }
    cases.push_back({"interlaced", inter, interWant});

    for (const Case& c : cases) {
        auto b = BitmapData::decodePng(makePng(c.png));
        ASSERT_TRUE(b) << c.name;
        ASSERT_EQ(b->width() * b->height(), int(c.want.size())) << c.name;
        for (int i = 0; i < int(c.want.size()); ++i)
            EXPECT_TRUE(testing_support::nearArgb(b->getPixel32(i % b->width(), i / b->width()), c.want[i], 1)) << c.name << " pixel " << i;
    }
}

TEST(BitmapCodec, TruncatedOrCorruptDataDecodesToNull) {
    auto b = varied(16, 16, true);
    Bytes png = b->encode(b->rect());
    // The cuts fall inside the signature, right after it, inside the header chunk and right after
    // that (8 + 25 = 33). Later ones halve the file, drop the 12-byte IEND chunk, or drop just the
    // last CRC byte.
    for (std::size_t keep : {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(20), std::size_t(33),
                             png.size() / 2, png.size() - 12, png.size() - 1}) {
        Bytes cut(png.begin(), png.begin() + keep);
        EXPECT_EQ(BitmapData::decodePng(cut), nullptr) << "kept " << keep;
    }
    // A changed byte inside the image data: the CRC no longer matches.
    Bytes flipped = png;
    flipped[45] ^= 0x5A;
    EXPECT_EQ(BitmapData::decodePng(flipped), nullptr);
    // Garbage image data under a valid CRC: zlib itself must reject it.
    Bytes forged = signature();
    appendChunk(forged, "IHDR", ihdr(4, 4));
    appendChunk(forged, "IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0x00, 0x13, 0x37});
    appendChunk(forged, "IEND", {});
    EXPECT_EQ(BitmapData::decodePng(forged), nullptr);
    EXPECT_EQ(BitmapData::decodePng(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), nullptr);
}

// The chunks are well formed with matching CRCs, so a checksum cannot be what refuses them. The
// sizes cover a long side in either direction, one row beyond 8192 x 8192, and the largest width
// PNG allows.
TEST(BitmapCodec, OversizedHeaderIsRefused) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{9000, 10}, {10, 9000}, {8192, 8193}, {0x7FFFFFFF, 1}};
    for (auto [w, h] : sizes) {
        Bytes png = signature();
        appendChunk(png, "IHDR", ihdr(w, h));
        appendChunk(png, "IDAT", Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
        appendChunk(png, "IEND", {});
        EXPECT_EQ(BitmapData::decodePng(png), nullptr) << w << "x" << h;
    }
}

TEST(BitmapCodec, LoadFromBytesCompletesOnTheMainThreadLater) {
    ASSERT_TRUE(MainThread::isMainThread());
    auto b = varied(5, 4, true);
    // The encoded bytes are a temporary that ends with this statement, so a load that decodes
    // later needs to hold them itself.
    Future<BitmapDataPtr> f = BitmapData::loadFromBytes(b->encode(b->rect()));
    std::thread::id completedOn;
    BitmapDataPtr result;
    // The callback writes to locals by reference, so it has to run before the test returns;
    // running the queue below sees to that.
    f.onComplete([&](const BitmapDataPtr& v) {
        completedOn = std::this_thread::get_id();
        result = v;
    });
    EXPECT_FALSE(f.isDone()); // never in the same turn
    MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(f.isComplete());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_TRUE(result);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_TRUE(testing_support::nearArgb(result->getPixel32(x, y), b->getPixel32(x, y), 1));
}

// Bad data still completes the future, with null as its value, and leaves nothing pending on the
// main thread.
TEST(BitmapCodec, LoadFromUndecodableBytesGivesNull) {
    Future<BitmapDataPtr> f = BitmapData::loadFromBytes(Bytes{1, 2, 3});
    MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(f.isComplete());
    EXPECT_EQ(f.value(), nullptr);
    EXPECT_EQ(MainThread::pendingCount(), 0);
}

namespace {

// Decodes in a child process whose data segment is capped: true when the
// decode is refused there for the reason given, so a decode that first
// allocates what a header or chunk length claims (and fails on that) shows.
// Sanitizers reserve far more address space than the cap, so they skip it.
bool refusedWithin(const Bytes& png, std::size_t capBytes, const std::string& reason) {
#if defined(__SANITIZE_ADDRESS__)
    (void)png;
    (void)capBytes;
    (void)reason;
    return true;
#else
    // A lowered hard limit cannot be raised again by an ordinary process, so a child takes it and
    // the remaining tests are unaffected.
    pid_t child = fork();
    if (child == 0) {
        struct rlimit cap {capBytes, capBytes};
        setrlimit(RLIMIT_DATA, &cap);
        try {
            std::string why;
            bool refused =
                !PngCodec::decode(png.data(), png.size(), BitmapData::kMaxSide, BitmapData::kMaxPixels, &why);
            // _exit leaves without running the exit handlers or flushing the buffers copied from
            // the parent, which would repeat test output. Code 0 means refused for the expected
            // reason, 1 any other result, and 2 an exception such as a failed allocation. A child
            // killed by a signal counts as false too.
            _exit(refused && why == reason ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

} // namespace

TEST(BitmapCodec, AChunkLongerThanTheFileIsRefusedBeforeItIsRead) {
    // A 5 x 5 palette image whose sPLT chunk claims almost 2 GB, which libpng
    // would allocate before finding the file ends (a fuzzer's finding, kept
    // in fuzz/regressions/png_decode).
    Bytes png = signature();
    // Spelled out because ihdr() always describes 8-bit RGBA.
    appendChunk(png, "IHDR", Bytes{0, 0, 0, 5, 0, 0, 0, 5, 2, 3, 0, 0, 0});
    Bytes splt;
    // appendChunk would write the true length, so this chunk is built by hand: it claims
    // 0x73737373 bytes and only four follow its type.
    put32(splt, 0x73737373);
    splt.insert(splt.end(), {'s', 'P', 'L', 'T', 's', 's', 's', 's'});
    png.insert(png.end(), splt.begin(), splt.end());
    std::string why;
    EXPECT_FALSE(PngCodec::decode(png.data(), png.size(), BitmapData::kMaxSide, BitmapData::kMaxPixels, &why));
    EXPECT_EQ(why, "PNG data ends early");
    // Without IEND the file is as broken.
    auto b = varied(4, 4, true);
    Bytes whole = b->encode(b->rect());
    // The last 12 bytes are the whole IEND chunk: length, type and CRC with no data. The uncut
    // file is decoded as well, to show that the cut alone causes the refusal.
    Bytes noEnd(whole.begin(), whole.end() - 12);
    EXPECT_EQ(BitmapData::decodePng(noEnd), nullptr);
    EXPECT_NE(BitmapData::decodePng(whole), nullptr);
}

TEST(BitmapCodec, ImageDataTooShortForTheHeaderIsRefusedBeforeThePixelsAreAllocated) {
    // 8192 x 8192 RGBA (256 MB of pixels) from a few bytes of image data.
    Bytes png = signature();
    appendChunk(png, "IHDR", ihdr(8192, 8192));
    appendChunk(png, "IDAT", Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    appendChunk(png, "IEND", {});
    std::string why;
    // With a filter byte per row the image needs 8192 x 32769 bytes, about 268 million. Deflate
    // expands at most about 1032 times, so some 260 KB of compressed data would be the least
    // possible, against 8 bytes here.
    EXPECT_FALSE(PngCodec::decode(png.data(), png.size(), BitmapData::kMaxSide, BitmapData::kMaxPixels, &why));
    EXPECT_EQ(why, "PNG image data too short for its size");
    // The 128 MB cap is half of what the pixels need, so a decode that allocated them first would
    // fail there in another way.
    EXPECT_TRUE(refusedWithin(png, std::size_t(128) << 20, why));
    // The tightest real case still decodes: one colour over a large image
    // packs close to the deflate limit.
    auto flat = BitmapData::create(2000, 2000, true, 0xFF336699);
    // The rows come to 2000 x 8001 bytes, about 16 million, which deflate can bring down to
    // roughly 15.5 KB at best. A length check that is too strict would refuse this valid image.
    Bytes packed = flat->encode(flat->rect(), PNGEncoderOptions{false});
    auto back = BitmapData::decodePng(packed);
    ASSERT_NE(back, nullptr) << packed.size() << " bytes";
    EXPECT_EQ(back->getPixel32(1999, 1999), 0xFF336699u);
}
