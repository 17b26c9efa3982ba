/*
 * Converts between the bytes of a PNG file and a list of typed chunks. Both directions share one
 * layout: the signature, then for each chunk a big-endian length, four type letters, the data and
 * a CRC. Reading checks a chunk fully before it is added to the list, and a failure raises an
 * error without returning a partial list. Neither direction asks for particular chunks or an
 * order, except that nothing follows IEND.
 */
#include "platform/util/PngChunks.h"

#include "platform/errors/Error.h"

#include <algorithm>
#include <zlib.h>

namespace platform {

namespace {

constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

// The caller must have four bytes at p. The casts keep the shifts unsigned, since a bare byte
// would be promoted to int.
std::uint32_t readBE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void appendBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// The CRC covers the type and the data but not the length field, so both callers pass a pointer to
// the type.
std::uint32_t chunkCrc(const std::uint8_t* typeAndData, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a uInt length; chunks are below 2^31 so one call suffices.
    crc = crc32(crc, typeAndData, static_cast<uInt>(size));
    return static_cast<std::uint32_t>(crc);
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The type is left out of a message until its letters have been checked, so that stray bytes are
// not quoted.
std::string chunkName(std::size_t index, const std::string& type) {
    return "PNG chunk " + std::to_string(index) + (type.empty() ? "" : " (\"" + type + "\")");
}

} // namespace

const std::vector<std::uint8_t>& PngChunks::signature() {
    static const std::vector<std::uint8_t> sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return sig;
}

std::vector<PngChunk> PngChunks::read(const std::vector<std::uint8_t>& bytes) {
    const auto& sig = signature();
    // The size is tested first because std::equal reads as many bytes as the signature has.
    if (bytes.size() < sig.size() || !std::equal(sig.begin(), sig.end(), bytes.begin())) {
        throw Error("Not a PNG file: bad signature");
    }
    std::vector<PngChunk> chunks;
    std::size_t pos = sig.size();
    while (pos < bytes.size()) {
        std::size_t left = bytes.size() - pos;
        std::size_t index = chunks.size();
        // 12 bytes is a chunk without data: length, type and CRC at 4 each. From here on the
        // length and type can be read, and left - 12 can not wrap below zero.
        if (left < 12) throw Error(chunkName(index, "") + " is truncated: " + std::to_string(left) + " bytes left");
        std::uint32_t length = readBE32(&bytes[pos]);
        if (length > kMaxChunkLength) {
            throw Error(chunkName(index, "") + " has an invalid length " + std::to_string(length));
        }
        const std::uint8_t* type = &bytes[pos + 4];
        std::string typeText(type, type + 4);
        for (int i = 0; i < 4; ++i) {
            if (!isLetter(type[i])) throw Error(chunkName(index, "") + " has an invalid type");
        }
        // Compared by subtraction so that no sum can overflow. With 20 bytes left, a length of 8
        // fits exactly and 9 is refused.
        if (std::size_t(length) > left - 12) {
            throw Error(chunkName(index, typeText) + " length " + std::to_string(length) + " runs past the end of the file");
        }
        const std::uint8_t* data = type + 4;
        std::uint32_t stored = readBE32(data + length);
        if (stored != chunkCrc(type, std::size_t(length) + 4)) {
            throw Error(chunkName(index, typeText) + " has a bad CRC");
        }
        chunks.push_back(PngChunk{typeText, std::vector<std::uint8_t>(data, data + length)});
        // Steps over the framing and the data: a chunk with 13 data bytes takes 25.
        pos += 12 + std::size_t(length);
        // Bytes after IEND are not part of the image; decoders ignore them too.
        if (typeText == "IEND") break;
    }
    return chunks;
}

std::vector<std::uint8_t> PngChunks::write(const std::vector<PngChunk>& chunks) {
    std::vector<std::uint8_t> out = signature();
    bool ended = false;
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        const PngChunk& chunk = chunks[index];
        // What read would refuse or drop is refused here, so a written file
        // always reads back as the chunks it was made from.
        if (chunk.type.size() != 4 || !std::all_of(chunk.type.begin(), chunk.type.end(), [](char c) {
                return isLetter(static_cast<std::uint8_t>(c));
            }))
            throw Error("PNG chunk type must have 4 letters: \"" + chunk.type + "\"");
        if (ended) throw Error(chunkName(index, chunk.type) + " comes after IEND");
        ended = chunk.type == "IEND";
        // Within this limit the cast to 32 bits below loses nothing.
        if (chunk.data.size() > kMaxChunkLength) throw Error("PNG chunk \"" + chunk.type + "\" is too large");
        appendBE32(out, static_cast<std::uint32_t>(chunk.data.size()));
        // Kept as an index because the inserts may reallocate out and leave a pointer dangling.
        std::size_t typeStart = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        appendBE32(out, chunkCrc(&out[typeStart], out.size() - typeStart));
    }
    return out;
}

} // namespace platform
