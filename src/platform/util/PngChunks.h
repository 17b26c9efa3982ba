#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct PngChunk {
    std::string type; // four ASCII letters, e.g. "IHDR"
    std::vector<std::uint8_t> data;
    bool operator==(const PngChunk&) const = default;
};

// Splits a PNG file into its chunks and puts chunks back together. The pixel
// data is not looked at; only the framing (signature, lengths, CRCs) is checked.
class PngChunks {
public:
    // Raises platform::Error naming what is wrong: the signature, a chunk that
    // runs past the end, a bad type or a CRC mismatch. Reading stops after IEND.
    static std::vector<PngChunk> read(const std::vector<std::uint8_t>& bytes);
    // Raises platform::Error for a type that is not four ASCII letters and for
    // a chunk after IEND: read would refuse the one and drop the other.
    static std::vector<std::uint8_t> write(const std::vector<PngChunk>& chunks);
    static const std::vector<std::uint8_t>& signature();
};

} // namespace platform
