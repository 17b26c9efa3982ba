// The libFuzzer entry of one target; QB_FUZZ_TARGET names its function.
#include "targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return QB_FUZZ_TARGET(data, size);
}
