/*
 * Encodes short tones in memory, feeds them to OggStream and Sound, and checks the frame counts,
 * rates, tags and error texts that come back. OggStream gets its bytes through share(), as a
 * shared read-only buffer, and is either decoded whole or opened and read in blocks until a read
 * gives 0. Later tests glue whole encodings together with chain() to get chained streams. The
 * last, parameterised test damages one good stream in several ways and compares what pageTrouble
 * says about the bytes.
 */
#include "platform/media/OggStream.h"
#include "platform/media/Sound.h"

#include "platform/media/OggEncode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> share(std::vector<std::uint8_t> v) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(v));
}

} // namespace

TEST(OggStreamTest, DecodesToTheEncodedLengthAndRate) {
    // lengthMs is frames * 1000 / rate, so 22050 frames last 500 ms at 44100 but 1000 ms at 22050.
    struct Case { int rate; int channels; long frames; int lengthMs; };
    for (const Case& c : {Case{44100, 2, 22050, 500}, Case{22050, 1, 22050, 1000}, Case{48000, 2, 4800, 100}}) {
        SCOPED_TRACE(c.rate);
        auto pcm = OggStream::decodeAll(share(media_test::encodeOgg(c.rate, c.channels, c.frames)));
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->frames(), c.frames);
        auto sound = Sound::fromBytes(media_test::encodeOgg(c.rate, c.channels, c.frames));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->length(), c.lengthMs);
        // A streamed sound must know its whole length up front, the same as a fully decoded one.
        auto streamed = Sound::fromBytes(media_test::encodeOgg(c.rate, c.channels, c.frames), true);
        ASSERT_NE(streamed, nullptr);
        EXPECT_EQ(streamed->length(), c.lengthMs);
    }
}

TEST(OggStreamTest, MonoBecomesTwoEqualChannelsWithTheTone) {
    auto pcm = OggStream::decodeAll(share(media_test::encodeOgg(44100, 1, 4410, 441.0, 0.5)));
    ASSERT_NE(pcm, nullptr);
    float peak = 0;
    // Samples are interleaved, so frame i sits at i * 2 and i * 2 + 1 even for a mono source.
    for (std::int64_t i = 0; i < pcm->frames(); ++i) {
        ASSERT_EQ(pcm->samples[i * 2], pcm->samples[i * 2 + 1]);
        peak = std::max(peak, std::fabs(pcm->samples[i * 2]));
    }
    // The tone was encoded at amplitude 0.5; the wide tolerance allows for lossy coding.
    EXPECT_NEAR(peak, 0.5, 0.1);
}

TEST(OggStreamTest, ReadsTitleAndArtist) {
    ID3Info tags;
    auto pcm = OggStream::decodeAll(share(media_test::encodeOgg(44100, 2, 1000, 440, 0.5, "Song", "Band")), &tags);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(tags.songName, "Song");
    EXPECT_EQ(tags.artist, "Band");
}

TEST(OggStreamTest, SeekLandsOnTheFrame) {
    auto bytes = share(media_test::encodeOgg(44100, 2, 44100));
    auto stream = OggStream::open(bytes);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->seek(30000));
    // Two floats per frame, with room for 20000 frames. After the seek 44100 - 30000 = 14100
    // remain, and the loop adds up however many frames each read gives, so the result does not
    // depend on block sizes.
    std::vector<float> buf(2 * 20000);
    long total = 0;
    while (int n = stream->read(buf.data(), 20000)) total += n;
    EXPECT_EQ(total, 44100 - 30000);
}

TEST(OggStreamTest, BrokenDataIsRefusedWithoutCrashing) {
    auto good = media_test::encodeOgg(44100, 2, 4410);
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'O', 'g', 'g', 'S'},
        std::vector<std::uint8_t>(1000, 0xAB),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 60),  // cut inside the headers
    };
    for (auto& bytes : cases) {
        // Declared inside the loop so that each case starts with an empty string and has to set
        // its own error.
        std::string error;
        EXPECT_EQ(OggStream::decodeAll(share(bytes), nullptr, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Sound::fromBytes(bytes, false, "broken"), nullptr);
        // Streaming puts off the decoding but not the refusal: bad headers must already fail here.
        EXPECT_EQ(Sound::fromBytes(bytes, true, "broken"), nullptr);
    }
    // Cut in the audio: what is there decodes, the rest is missing.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size()) * 3 / 4);
    // Multiplying before dividing above keeps three quarters of the bytes; the cut may fall
    // anywhere in a page.
    auto pcm = OggStream::decodeAll(share(cut));
    // Null is accepted too. The rule is only that a cut stream never yields more frames than were
    // encoded.
    if (pcm) {
        EXPECT_LE(pcm->frames(), 4410);
    }
}

namespace {

// Joins complete streams end to end, headers included, which is all that chaining means in Ogg.
std::vector<std::uint8_t> chain(std::initializer_list<std::vector<std::uint8_t>> links) {
    std::vector<std::uint8_t> out;
    for (const auto& link : links) out.insert(out.end(), link.begin(), link.end());
    return out;
}

} // namespace

// Each link of a chained stream is read with its own channel count: a mono
// link after a stereo one gives two equal channels (it used to read a second
// channel that the decoder never gave).
TEST(OggStreamTest, ChainedLinksOfOtherChannelCountsDecodeInTurn) {
    auto bytes = share(chain({media_test::encodeOgg(44100, 2, 4410, 440, 0.5, "", "", 1),
                              media_test::encodeOgg(44100, 1, 8820, 330, 0.5, "", "", 2),
                              media_test::encodeOgg(44100, 2, 2205, 440, 0.5, "", "", 3)}));
    auto pcm = OggStream::decodeAll(bytes);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->sampleRate, 44100);
    ASSERT_EQ(pcm->frames(), 4410 + 8820 + 2205);
    // The stereo links carry a second channel at twice the first's pitch;
    // the mono link's two channels are one.
    int differing = 0;
    // Two tones of different pitch can still meet at single samples, so the check asks for more
    // than 4000 differing frames out of 4410, not all of them.
    for (std::int64_t i = 0; i < 4410; ++i) differing += pcm->samples[i * 2] != pcm->samples[i * 2 + 1];
    EXPECT_GT(differing, 4000);
    // ASSERT stops at the first unequal frame, where EXPECT could print thousands of failures.
    for (std::int64_t i = 4410; i < 4410 + 8820; ++i) ASSERT_EQ(pcm->samples[i * 2], pcm->samples[i * 2 + 1]) << i;

    // Streamed, through seeks into the later links, the same.
    auto stream = OggStream::open(bytes);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->totalFrames(), 4410 + 8820 + 2205);
    // Frame 6000 lies in the mono link, which spans 4410 to 13230, so the reads after it also
    // cross into the third link. 15435 - 6000 = 9435 frames are left.
    ASSERT_TRUE(stream->seek(6000));
    std::vector<float> buf(2 * 512);
    std::int64_t total = 0;
    while (int n = stream->read(buf.data(), 512)) total += n;
    EXPECT_EQ(total, 4410 + 8820 + 2205 - 6000);
    auto sound = Sound::fromBytes(*bytes, true, "chained");
    ASSERT_NE(sound, nullptr);
    // 15435 frames * 1000 / 44100 is exactly 350 ms, so integer division loses nothing.
    EXPECT_EQ(sound->length(), (4410 + 8820 + 2205) * 1000 / 44100);
}

// A link at another sample rate would play at the wrong speed: refused.
TEST(OggStreamTest, ChainedLinksOfAnotherRateAreRefused) {
    auto bytes = share(chain({media_test::encodeOgg(44100, 2, 4410, 440, 0.5, "", "", 1),
                              media_test::encodeOgg(22050, 1, 4410, 440, 0.5, "", "", 2)}));
    std::string error;
    EXPECT_EQ(OggStream::open(bytes, &error), nullptr);
    EXPECT_EQ(error, "the links of the chained stream have different sample rates");
    EXPECT_EQ(OggStream::decodeAll(bytes), nullptr);
    // The capture has to exist before the call, because fromBytes returns only null and gives its
    // reason in the log.
    testing_support::LogCapture captured;
    EXPECT_EQ(Sound::fromBytes(*bytes, false, "mixed-rates"), nullptr);
    EXPECT_TRUE(captured.contains("different sample rates")) << captured.text();
}

TEST(OggStreamTest, MissingFileGivesNull) {
    EXPECT_EQ(Sound::loadFromFile("/nonexistent/sound.ogg"), nullptr);
}

namespace {

// Where each page of a stream starts.
std::vector<std::size_t> pageStarts(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> starts;
    // Written as i + 4 <= size because size() - 4 is unsigned and would wrap round for fewer than
    // 4 bytes.
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') starts.push_back(i);
    return starts;
}

// One way to treat a good stream: change gets its own copy of the bytes and returns the edited
// ones.
struct PagesCase {
    const char* name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> change;
    const char* trouble;  // the start of what pageTrouble says; empty: nothing
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PagesCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class OggPagesTest : public ::testing::TestWithParam<PagesCase> {};

} // namespace

// A stream that opens and plays can still end early or skip part of itself;
// its pages tell, without decoding it.
TEST_P(OggPagesTest, TellWhetherTheStreamIsWhole) {
    const PagesCase& c = GetParam();
    const auto bytes = c.change(media_test::encodeOgg(44100, 2, 44100 * 2));
    // Every case must open, damaged or not; this is what makes pageTrouble needed as a separate
    // check.
    ASSERT_NE(OggStream::open(share(bytes)), nullptr) << "it still opens";
    const std::string trouble = OggStream::pageTrouble(bytes);
    // An empty prefix would match any message, so whole streams are compared for equality instead.
    if (std::string(c.trouble).empty()) {
        EXPECT_EQ(trouble, "");
    } else {
        // rfind with position 0 can match only at the very start, which makes it a starts-with
        // test.
        EXPECT_EQ(trouble.rfind(c.trouble, 0), 0u) << trouble;
    }
}

// The lambda at the end turns each case's name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Streams, OggPagesTest,
    ::testing::Values(
        PagesCase{"Whole", [](std::vector<std::uint8_t> b) { return b; }, ""},
        PagesCase{"ChainedLinks",
                  [](std::vector<std::uint8_t> b) {
                      return chain({b, media_test::encodeOgg(44100, 1, 4410, 330, 0.5, "", "", 77)});
                  },
                  ""},
        PagesCase{"CutInHalf",
                  [](std::vector<std::uint8_t> b) {
                      b.resize(b.size() / 2);
                      return b;
                  },
                  "is cut short"},
        PagesCase{"LastPageGone",
                  [](std::vector<std::uint8_t> b) {
                      // The last entry is the offset of the final page, so this drops exactly that
                      // page and leaves the ones before it complete.
                      b.resize(pageStarts(b).back());
                      return b;
                  },
                  "is cut short"},
        PagesCase{"ABitFlippedInAPage",
                  [](std::vector<std::uint8_t> b) {
                      const auto starts = pageStarts(b);
                      // XOR with 0x10 flips a single bit. At 100 bytes past the page's start the
                      // OggS marker stays intact, so the page is still found and only its checksum
                      // can give the change away.
                      b[starts[starts.size() / 2] + 100] ^= 0x10;
                      return b;
                  },
                  "is damaged"},
        PagesCase{"BytesBetweenPages",
                  [](std::vector<std::uint8_t> b) {
                      // Inserting exactly on a page boundary leaves each page itself unchanged;
                      // only the 40 stray bytes between two of them are wrong.
                      const auto at = static_cast<long>(pageStarts(b)[pageStarts(b).size() / 2]);
                      b.insert(b.begin() + at, 40, 0x00);
                      return b;
                  },
                  "is damaged"}),
    [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });
