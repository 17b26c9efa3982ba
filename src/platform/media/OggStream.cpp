/*
 * Decodes Ogg Vorbis from memory by giving vorbisfile callbacks that treat a byte vector as a
 * seekable file. open() checks the format and every chained link before a stream is handed out;
 * read() then produces stereo floats on demand, and decodeAll() runs the same path to the end to
 * fill one buffer. pageTrouble() stands apart: it walks the Ogg pages with libogg and decodes no
 * sound.
 */
#include "platform/media/OggStream.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

// The decoder's data source: vorbisfile keeps its address for the callbacks, so it lives on the
// heap and does not move. It shares ownership of the bytes, which must last as long as the decoder
// does.
struct OggStream::Impl {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t pos = 0;
    OggVorbis_File vf{};
    bool opened = false;
    bool ended = false;

    ~Impl() {
        // Only an opened file is cleared here; vorbisfile cleans up after its own failed open.
        if (opened) ov_clear(&vf);
    }
};

namespace {

using Impl = OggStream::Impl;

// Follows fread: it counts whole items, not bytes. With 10 bytes left and a size of 4 it copies 8
// bytes and returns 2; 0 means the end.
size_t readCb(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* s = static_cast<Impl*>(source);
    if (size == 0) return 0;
    std::size_t left = s->bytes->size() - s->pos;
    std::size_t n = std::min(left / size, nmemb);
    std::memcpy(ptr, s->bytes->data() + s->pos, n * size);
    s->pos += n * size;
    return n;
}

int seekCb(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<Impl*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                                                   : static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t target = base + offset;
    // The position just past the last byte is allowed, because vorbisfile seeks to the end to
    // learn the length. A refused seek leaves pos unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes->size())) return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
}

long tellCb(void* source) { return static_cast<long>(static_cast<Impl*>(source)->pos); }

std::string commentValue(vorbis_comment* vc, const char* key) {
    if (!vc) return {};
    const char* v = vorbis_comment_query(vc, key, 0);
    return v ? std::string(v) : std::string();
}

} // namespace

std::unique_ptr<OggStream> OggStream::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                           std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<OggStream> {
        if (error) *error = why;
        return nullptr;
    };
    if (!bytes || bytes->empty()) return fail("no data");
    std::unique_ptr<OggStream> s(new OggStream());
    s->impl_ = std::make_unique<Impl>();
    s->impl_->bytes = std::move(bytes);
    // No close callback is given, since Impl owns the bytes.
    ov_callbacks cb{readCb, seekCb, nullptr, tellCb};
    if (ov_open_callbacks(s->impl_.get(), &s->impl_->vf, nullptr, 0, cb) != 0) return fail("not an Ogg Vorbis stream");
    s->impl_->opened = true;
    vorbis_info* info = ov_info(&s->impl_->vf, 0);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000) return fail("unsupported Vorbis format");
    s->rate_ = static_cast<int>(info->rate);
    // A chained stream may change its layout from one link to the next. Each
    // link's channels are read as it plays; a link at another rate would play
    // at the wrong speed, so such a stream is refused.
    for (long link = 1; link < ov_streams(&s->impl_->vf); ++link) {
        vorbis_info* other = ov_info(&s->impl_->vf, static_cast<int>(link));
        if (!other || other->channels < 1) return fail("unsupported Vorbis format in a chained link");
        if (other->rate != info->rate) return fail("the links of the chained stream have different sample rates");
    }
    // Opened, a chained stream may be positioned past its first link.
    if (ov_streams(&s->impl_->vf) > 1 && ov_pcm_seek(&s->impl_->vf, 0) != 0)
        return fail("cannot go to the start of the chained stream");
    ogg_int64_t total = ov_pcm_total(&s->impl_->vf, -1);
    // A negative total is an error code from vorbisfile and becomes a length of 0.
    s->total_ = total > 0 ? total : 0;
    return s;
}

OggStream::~OggStream() = default;

int OggStream::read(float* out, int frames) {
    int done = 0;
    while (done < frames && !impl_->ended) {
        float** pcm = nullptr;
        int section = 0;
        // One call may give fewer frames than asked for, often just one decoded packet, so the
        // loop goes on until out is full or the stream ends.
        long n = ov_read_float(&impl_->vf, &pcm, frames - done, &section);
        if (n == OV_HOLE) continue;  // a gap in the data: keep decoding after it
        // Errors other than a gap are treated as the end. The flag makes later reads return 0
        // until a successful seek() clears it.
        if (n <= 0) {
            impl_->ended = true;
            break;
        }
        // The layout of the link that gave these samples, not of the first link.
        vorbis_info* info = ov_info(&impl_->vf, section);
        int ch = info ? info->channels : 1;
        for (long i = 0; i < n; ++i) {
            float l = pcm[0][i];
            float r = ch > 1 ? pcm[1][i] : l;
            out[(done + i) * 2] = l;
            out[(done + i) * 2 + 1] = r;
        }
        done += static_cast<int>(n);
    }
    return done;
}

bool OggStream::seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, total_);
    if (ov_pcm_seek(&impl_->vf, frame) != 0) return false;
    impl_->ended = false;
    return true;
}

ID3Info OggStream::tags() const {
    vorbis_comment* vc = ov_comment(&impl_->vf, -1);
    return ID3Info{commentValue(vc, "TITLE"), commentValue(vc, "ARTIST"), commentValue(vc, "ALBUM")};
}

// Feeds the bytes to libogg in pieces of at most 64 KiB. A positive result is the size of a whole
// page, a negative one is the number of bytes skipped to find the next, and zero asks for more
// input.
std::string OggStream::pageTrouble(const std::vector<std::uint8_t>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    std::size_t fed = 0, skipped = 0;
    bool ended = false;
    for (;;) {
        const long got = ogg_sync_pageseek(&sync, &page);
        if (got > 0) {
            // Overwritten by each page, so after the loop it tells whether the last whole page
            // carried the end-of-stream mark.
            ended = ogg_page_eos(&page) != 0;
            continue;
        }
        if (got < 0) {
            skipped += static_cast<std::size_t>(-got);
            continue;
        }
        if (fed == bytes.size()) break;
        const std::size_t n = std::min<std::size_t>(bytes.size() - fed, 65536);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
        if (!buffer) break;
        std::memcpy(buffer, bytes.data() + fed, n);
        ogg_sync_wrote(&sync, static_cast<long>(n));
        fed += n;
    }
    // Bytes left over: a page that the file ends inside.
    const bool partPage = sync.fill > sync.returned;
    ogg_sync_clear(&sync);
    // A cut is reported ahead of damage when both are found.
    if (partPage || !ended) return "is cut short: its file ends before its sound does";
    if (skipped > 0) return "is damaged: " + std::to_string(skipped) + " of its bytes do not decode";
    return {};
}

std::shared_ptr<PcmData> OggStream::decodeAll(std::shared_ptr<const std::vector<std::uint8_t>> bytes, ID3Info* tags,
                                              std::string* error) {
    auto stream = open(std::move(bytes), error);
    if (!stream) return nullptr;
    // Read before decoding starts: tags() asks for the current link, which at this point is the
    // first one of a chained stream.
    if (tags) *tags = stream->tags();
    auto data = std::make_shared<PcmData>();
    data->sampleRate = stream->sampleRate();
    // The header's length is only a hint: a broken file must not make us reserve gigabytes.
    data->samples.reserve(static_cast<std::size_t>(std::min<std::int64_t>(stream->totalFrames(), 1 << 22)) * 2);
    std::vector<float> block(4096 * 2);
    while (int n = stream->read(block.data(), 4096)) data->samples.insert(data->samples.end(), block.begin(), block.begin() + n * 2);
    return data;
}

} // namespace platform
