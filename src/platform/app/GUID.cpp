/*
 * Draws 128 random bits as two 64-bit numbers and writes them as a braced version 4 UUID, with the
 * version and variant digits put in place of random ones.
 */
#include "platform/app/GUID.h"

#include <mutex>
#include <random>

namespace platform {

namespace {

// Seeded once from the system's entropy source, shared behind a lock.
std::uint64_t nextRandom() {
    static std::mutex mutex;
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::lock_guard<std::mutex> lock(mutex);
    return engine();
}

} // namespace

std::string GUID::uuid() {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr char kVariant[] = "89AB";
    std::uint64_t bits[2] = {nextRandom(), nextRandom()};
    // Digit i of 32, four bits each: i = 17 reads word 1 shifted right by 4.
    auto nibble = [&bits](int i) { return static_cast<int>((bits[i / 16] >> ((i % 16) * 4)) & 0xF); };
    std::string out = "{";
    int n = 0;
    for (int group : {8, 4, 4, 4, 12}) {
        // Only the brace is there before the first group, so no dash precedes it.
        if (out.size() > 1) out += '-';
        for (int k = 0; k < group; ++k, ++n) {
            if (n == 12) out += '4';
            else if (n == 16) out += kVariant[nibble(n) & 3];
            else out += kHex[nibble(n)];
        }
    }
    return out + "}";
}

} // namespace platform
