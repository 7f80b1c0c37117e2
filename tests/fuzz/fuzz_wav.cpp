// libFuzzer target: any bytes handed to the WAV decoder must come back as a
// clip or as null, never as a crash, an overrun or a huge allocation.

#include "platform/WavDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tamblo::decodeWav(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
