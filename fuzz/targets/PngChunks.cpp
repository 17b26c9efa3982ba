/*
 * Reads the input as PNG chunks, writes them and reads the result again: a platform::Error from
 * the first read is a pass, while a failed write or a differing second read ends in fail().
 */
#include "FuzzTargets.h"

#include "platform/errors/Error.h"
#include "platform/util/PngChunks.h"

namespace fuzz {

// What is read can be written back, and reads back the same.
int pngChunks(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<platform::PngChunk> chunks;
    try {
        chunks = platform::PngChunks::read(bytes);
    } catch (const platform::Error&) {
        return 0;
    }
    std::vector<std::uint8_t> again;
    try {
        again = platform::PngChunks::write(chunks);
    } catch (const platform::Error&) {
        fail("chunks that were read can not be written");
    }
    // Outside any try, so a platform::Error here escapes the target.
    if (platform::PngChunks::read(again) != chunks) fail("written chunks read back differently");
    return 0;
}

} // namespace fuzz
