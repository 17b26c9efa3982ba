#include "platform/media/OggStream.h"
#include "platform/media/Sound.h"

#include "platform/media/OggEncode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> share(std::vector<std::uint8_t> v) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(v));
}

} // namespace

TEST(OggStreamTest, DecodesToTheEncodedLengthAndRate) {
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
        auto streamed = Sound::fromBytes(media_test::encodeOgg(c.rate, c.channels, c.frames), true);
        ASSERT_NE(streamed, nullptr);
        EXPECT_EQ(streamed->length(), c.lengthMs);
    }
}

TEST(OggStreamTest, MonoBecomesTwoEqualChannelsWithTheTone) {
    auto pcm = OggStream::decodeAll(share(media_test::encodeOgg(44100, 1, 4410, 441.0, 0.5)));
    ASSERT_NE(pcm, nullptr);
    float peak = 0;
    for (std::int64_t i = 0; i < pcm->frames(); ++i) {
        ASSERT_EQ(pcm->samples[i * 2], pcm->samples[i * 2 + 1]);
        peak = std::max(peak, std::fabs(pcm->samples[i * 2]));
    }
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
        std::string error;
        EXPECT_EQ(OggStream::decodeAll(share(bytes), nullptr, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Sound::fromBytes(bytes, false, "broken"), nullptr);
        EXPECT_EQ(Sound::fromBytes(bytes, true, "broken"), nullptr);
    }
    // Cut in the audio: what is there decodes, the rest is missing.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size()) * 3 / 4);
    auto pcm = OggStream::decodeAll(share(cut));
    if (pcm) {
        EXPECT_LE(pcm->frames(), 4410);
    }
}

TEST(OggStreamTest, MissingFileGivesNull) {
    EXPECT_EQ(Sound::loadFromFile("/nonexistent/sound.ogg"), nullptr);
}
