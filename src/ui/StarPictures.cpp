/*
 * Creates one picture per planet image index and later shows one of them by position. The number
 * of pictures comes from the star table, while colours, rings and glows come from a fixed list of
 * looks that repeats when the table is longer. The link between build and show is child order
 * alone, so the parent must hold nothing but these pictures.
 */
#include "ui/StarPictures.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UISprite.h"
#include "progression/StarManager.h"
#include "ui/UIKit.h"

namespace {

struct Look {
    uint32_t color;
    bool ring;
    bool glow;
};

// From a bare rock to a shining giant: each development looks richer than the last.
constexpr std::array<Look, 10> kLooks = {{{0x9C8B7A, false, false},
                                          {0xD0654A, false, false},
                                          {0x3E8EDE, false, false},
                                          {0x5BBF6A, false, false},
                                          {0xE8A04C, true, false},
                                          {0x9B6BE0, false, true},
                                          {0x8FE3F0, true, false},
                                          {0xF2C94C, true, true},
                                          {0xE05FA0, true, true},
                                          {0xFFE9A8, true, true}}};

// The highest image index plus one, so indices 0, 2 and 6 give seven pictures and no gaps in the
// positions. Starting from 1 leaves one picture even for an empty table.
int pictureCount() {
    int count = 1;
    for (const StarItem& star : StarManager::getInstance().mlst_Stars) count = std::max(count, star.mn_ImageIndex + 1);
    return count;
}

}  // namespace

void StarPictures::build(engine::GameObject* parent, float size, int depth) {
    const int count = pictureCount();
    for (int i = 0; i < count; ++i) {
        const Look& look = kLooks[static_cast<size_t>(i) % kLooks.size()];
        engine::GameObject* o = UIKit::object(parent, "Star_" + std::to_string(i));
        // Ringed planets get a smaller sphere because the ring is 1.6 times as wide. With size 320
        // and i = 9 the sphere is 320 * 0.62 * 0.988, about 196, and the ring about 314. The last
        // factor makes later planets slightly larger.
        const float d = size * (look.ring ? 0.62f : 0.78f) * (0.88f + 0.012f * static_cast<float>(i));
        const engine::Color tint = UIKit::color(look.color);
        if (look.glow) UIKit::sprite(o, "Glow", {}, {d * 1.7f, d * 1.7f}, "glow", UIKit::color(look.color, 0.55f), depth);
        const engine::Vec2 ring{d * 1.6f, d * 0.5f};
        // The ring is two halves with the planet between them in depth, which makes it appear to
        // pass around the sphere. A picture uses four depths, from `depth` to `depth` + 3.
        if (look.ring) UIKit::sprite(o, "RingFar", {}, ring, "planet_ring_far", UIKit::color(0xFFF4D6, 0.9f), depth + 1);
        UIKit::sprite(o, "Planet", {}, {d, d}, "planet", tint, depth + 2);
        if (look.ring) UIKit::sprite(o, "RingNear", {}, ring, "planet_ring_near", UIKit::color(0xFFF4D6, 0.95f), depth + 3);
        o->setActive(false);
    }
}

void StarPictures::show(engine::GameObject* parent, int index) {
    if (!parent) return;
    const auto& children = parent->children();
    // An index outside the children, such as -1, hides them all.
    for (size_t i = 0; i < children.size(); ++i) children[i]->setActive(static_cast<int>(i) == index);
}
