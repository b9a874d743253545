// The libFuzzer entry point of one target; NORBIX_FUZZ_TARGET names its
// function (targets.h).
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return norbix::fuzz::NORBIX_FUZZ_TARGET(data, size);
}
