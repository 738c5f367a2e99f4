// ScanPicture on the simulated machine: the splash picture, and a 1920 x 1080 picture
// whose rows are broken into many runs by magenta gaps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/region.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"

namespace {

using orv::graphics::CRegion;

constexpr uint32_t kMagenta = 0xFF00FF;

std::vector<uint8_t> splashFile() {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/splash.bmp", std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read splash.bmp");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// A 24-bit picture whose rows alternate grey runs of 3 to 12 pixels with magenta gaps of
// 2 to 9, shifted from row to row so that no two rows are alike.
std::vector<uint8_t> manyRunsFile(int32_t width, int32_t height) {
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file{'B', 'M'};
    put32(file, 54 + stride * static_cast<uint32_t>(height));
    put32(file, 0);
    put32(file, 54);
    for (uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) {
        put32(file, v);
    }
    put32(file, 1 | (24 << 16));
    for (int i = 0; i < 6; ++i) {
        put32(file, 0);
    }
    uint32_t seed = 12345;
    for (int32_t r = 0; r < height; ++r) {
        std::vector<uint8_t> row(stride, 0);
        int32_t x = r % 7;
        while (x < width) {
            seed = seed * 1103515245 + 12345;
            const int32_t run = 3 + static_cast<int32_t>((seed >> 16) % 10);
            const int32_t gap = 2 + static_cast<int32_t>((seed >> 8) % 8);
            for (int32_t i = x; i < x + run && i < width; ++i) {
                row[3 * i] = row[3 * i + 1] = row[3 * i + 2] = 0x80;
            }
            for (int32_t i = x + run; i < x + run + gap && i < width; ++i) {
                row[3 * i] = 0xFF;      // blue
                row[3 * i + 2] = 0xFF;  // red
            }
            x += run + gap;
        }
        file.insert(file.end(), row.begin(), row.end());
    }
    return file;
}

void scanPicture(benchmark::State& state, const std::vector<uint8_t>& file) {
    orv::platform::sim::ScopedMachine m;
    m->gdi().setCallLogging(false);
    m->gdi().registerBitmapResource("PICTURE", file);
    const auto picture = m->gdi().loadBitmapResource("PICTURE");
    if (!picture) {
        state.SkipWithError("the picture did not load");
        return;
    }
    size_t rectangles = 0;
    for (auto _ : state) {
        CRegion region;
        uint32_t transColor = kMagenta;
        region.ScanPicture(picture, transColor);
        rectangles = m->gdi().region(region.hndRegion()).rects().size();
        benchmark::DoNotOptimize(rectangles);
    }
    state.counters["rectangles"] = static_cast<double>(rectangles);
    (void)m->gdi().deleteObject(picture);
}

void BM_ScanPictureSplash(benchmark::State& state) {
    scanPicture(state, splashFile());
}
BENCHMARK(BM_ScanPictureSplash)->Unit(benchmark::kMicrosecond);

void BM_ScanPicture1920x1080ManyRuns(benchmark::State& state) {
    scanPicture(state, manyRunsFile(1920, 1080));
}
BENCHMARK(BM_ScanPicture1920x1080ManyRuns)->Unit(benchmark::kMillisecond);

}  // namespace
