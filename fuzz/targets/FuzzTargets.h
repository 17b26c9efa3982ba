#pragma once

// The readers of outside input, each as one function over a byte buffer. The
// libFuzzer programs (fuzz/CMakeLists.txt) call them, and so does a normal
// test over the seed corpus and the kept regression inputs, so an input that
// once broke a reader keeps being checked in every build.
//
// A target returns 0. A reader's documented refusal (its exception type, an
// empty result) is a pass; anything else escapes or aborts and is a finding.

#include <cstddef>
#include <cstdint>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int pngDecode(const std::uint8_t* data, std::size_t size);
int pngChunks(const std::uint8_t* data, std::size_t size);
int sol(const std::uint8_t* data, std::size_t size);
int cdb(const std::uint8_t* data, std::size_t size);
int gameJson(const std::uint8_t* data, std::size_t size);
int manifest(const std::uint8_t* data, std::size_t size);
int quorletFile(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name; // the folder name under fuzz/corpus and fuzz/regressions
    Target run;
};

inline constexpr NamedTarget kTargets[] = {
    {"png_decode", pngDecode}, {"png_chunks", pngChunks}, {"sol", sol},
    {"cdb", cdb},              {"game_json", gameJson},   {"manifest", manifest},
    {"quorlet_file", quorletFile},
};

// Stops the run with a message when an invariant of a reader does not hold.
[[noreturn]] void fail(const char* what);

} // namespace fuzz
