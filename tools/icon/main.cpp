// karbel-icon: draws the application icon, the title screen's base (a gold block ringed by six cyan
// ones, each with its cannon), with the game's own shapes, into PNG files of the sizes asked for.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "engine/render/Shape.h"

namespace {

struct Block {
    float x, y;
    float r, g, b;
};

// The title's colours and proportions: blocks of 0.95 on a grid of pitch 0.866, cannons of 0.32.
constexpr float kBlockHalf = 0.475f;
constexpr float kCannonHalf = 0.16f;
constexpr float kCannon[3] = {0x10 / 255.f, 0x18 / 255.f, 0x2e / 255.f};
constexpr float kExtent = 1.32f;  // half the width of the square the base is fitted into
constexpr int kSamples = 4;       // per axis, for smooth edges at every size

std::vector<Block> base() {
    std::vector<Block> blocks = {{0, 0, 0xff / 255.f, 0xc6 / 255.f, 0x40 / 255.f}};
    const float corners[6][2] = {{-0.433f, 0.75f}, {0.433f, 0.75f},   {0.866f, 0},
                                 {0.433f, -0.75f}, {-0.433f, -0.75f}, {-0.866f, 0}};
    for (const auto& c : corners) blocks.push_back({c[0], c[1], 0x39 / 255.f, 0xd0 / 255.f, 0xff / 255.f});
    return blocks;
}

// The colour and opacity of the base at one point (y up).
void sample(const std::vector<Block>& blocks, float wx, float wy, float rgba[4]) {
    for (const Block& b : blocks) {
        const float x = (wx - b.x) / kBlockHalf, y = (wy - b.y) / kBlockHalf;
        if (engine::shapeCoverage(engine::Shape::Hexagon, x, y) < 0.5f) continue;
        const float cx = (wx - b.x) / kCannonHalf, cy = (wy - b.y) / kCannonHalf;
        if (engine::shapeCoverage(engine::Shape::Circle, cx, cy) >= 0.5f) {
            rgba[0] = kCannon[0], rgba[1] = kCannon[1], rgba[2] = kCannon[2];
        } else {
            const float shade = engine::shapeShade(engine::Shape::Hexagon, x, y);
            rgba[0] = b.r * shade, rgba[1] = b.g * shade, rgba[2] = b.b * shade;
        }
        rgba[3] = 1;
        return;
    }
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
}

std::vector<uint8_t> draw(int size) {
    const std::vector<Block> blocks = base();
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float sum[4] = {0, 0, 0, 0};  // colour premultiplied by opacity, then opacity
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (px + (sx + 0.5f) / kSamples) / size, v = (py + (sy + 0.5f) / kSamples) / size;
                    float c[4];
                    sample(blocks, (u * 2 - 1) * kExtent, (1 - v * 2) * kExtent, c);
                    for (int k = 0; k < 3; ++k) sum[k] += c[k] * c[3];
                    sum[3] += c[3];
                }
            }
            uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float alpha = sum[3] / (kSamples * kSamples);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(sum[3] > 0 ? 255 * sum[k] / sum[3] : 0));
            p[3] = static_cast<uint8_t>(std::lround(255 * alpha));
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: karbel-icon SIZE FILE.png [SIZE FILE.png ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "karbel-icon: SIZE must be a number of pixels from 16 to 1024, not '%s'\n", argv[i]);
            return 2;
        }
        if (!writePng(argv[i + 1], draw(size), size, size)) {
            std::fprintf(stderr, "karbel-icon: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
