// The save reader: any bytes give a record or none, and a record read back from its own
// image is that image again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tundra::SaveData;
    const std::optional<SaveData> record = SaveData::SaveDataFromByte(std::span(data, size));
    if (!record) {
        if (size >= size_t(SaveData::SaveDataByteSize())) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> image = SaveData::SaveDataToByte(*record);
    if (image.size() != size_t(SaveData::SaveDataByteSize())) __builtin_trap();
    const std::optional<SaveData> again = SaveData::SaveDataFromByte(image);
    if (!again || SaveData::SaveDataToByte(*again) != image) __builtin_trap();
    return 0;
}
