/*
 * Times the two directions of the save conversion, struct to bytes and bytes back to struct, each
 * on one input prepared before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include "foundation/SaveData.h"

using tundra::SaveData;

static void BM_SaveDataToByte(benchmark::State& state) {
    SaveData data;
    data.flag[3] = 0x5a;
    for (auto _ : state) benchmark::DoNotOptimize(SaveData::SaveDataToByte(data));
}
BENCHMARK(BM_SaveDataToByte);

static void BM_SaveDataFromByte(benchmark::State& state) {
    const auto bytes = SaveData::SaveDataToByte(SaveData{});
    for (auto _ : state) benchmark::DoNotOptimize(SaveData::SaveDataFromByte(bytes));
}
BENCHMARK(BM_SaveDataFromByte);

BENCHMARK_MAIN();
