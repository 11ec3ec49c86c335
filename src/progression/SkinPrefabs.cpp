/*
 * Paints two pictures for each skin set, one for the centre block and one for the ring blocks, and
 * registers the templates that show them. add() drives it: paint() runs the set's function from
 * kPatterns over the pixels, and buildPiece() makes the objects both for the whole-set template
 * and for the single-piece templates. The ring picture is drawn pointing along +x and turned by
 * outwards() when a piece is built, so one picture serves both rings. findPiece() finds a piece
 * only after add() has registered it.
 */
#include "progression/SkinPrefabs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Unit.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kSets = 6;
constexpr int kTracks = 3;  // the centre and the two rings the base's slots use
constexpr int kPicture = 128;
constexpr const char* kSetPrefix = "UnitSubBlock_Skin_";

struct Rgb {
    float r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0x8E9AA8 gives 142, 154 and 168, each over 255.
constexpr Rgb hex(uint32_t c) {
    return {float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255};
}
// t is not clamped here; the callers keep it within 0 and 1.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// A k above 1 brightens, and paint() clamps the channels before they become bytes.
Rgb scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
// 1 inside a signed distance (negative inside), 0 outside, one pixel of smoothing.
float inside(float d) {
    // The plate spans 2 units over kPicture pixels, so d * 64 is the distance in pixels. The edge
    // itself gives 0.5, half a pixel inwards gives 1 and half a pixel outwards gives 0.
    return clamp01(0.5f - d * kPicture / 2);
}
float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
float segment(float x, float y, Vec2 a, Vec2 b) {
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    // h is the place of the nearest point along the segment, held to its ends, which rounds the
    // caps. The two ends must differ, or this divides by zero. The result has no sign, so callers
    // compare it with half the stroke width.
    const float h = clamp01((px * bx + py * by) / (bx * bx + by * by));
    return std::hypot(px - bx * h, py - by * h);
}
// Pointy-top hexagon (like the blocks), distance to the edge of inradius a.
float hexagon(float x, float y, float a) {
    const float ax = std::abs(x), ay = std::abs(y);
    // Folding by abs leaves one quarter to test: ax covers the upright side, the other term the
    // slanted side whose normal stands at 60 degrees.
    return std::max(ax, 0.5f * ax + 0.8660254f * ay) - a;
}
// Inradius of a hexagon whose corners lie 0.99 from the middle: the sides stand at x = 0.857 and
// the corners at y = 0.99, just within the picture.
constexpr float kPlate = 0.99f * 0.8660254f;

// The pattern of one set at a point of the plate; (x, y) in [-1, 1] with +x pointing outwards from
// the middle of the base; d is the distance to the plate's edge (negative inside). Core pictures
// (the centre block) carry the set's emblem instead of the outward pattern.
using Pattern = Rgb (*)(float x, float y, float d, bool core);

// Light from the upper left across the plate, and a bevelled rim.
Rgb plate(Rgb face, Rgb rim, float x, float y, float d) {
    // The bevel runs from the full rim colour at d = -0.12 to 70% of it at the edge. Points
    // outside the plate get the dark end too, so the smoothed border pixels blend with rim colour.
    if (d > -0.12f) return mix(rim, scale(rim, 0.7f), clamp01((d + 0.12f) / 0.12f));
    return scale(face, 0.85f + 0.15f * clamp01((y - x) * 0.5f + 0.5f));
}

Rgb steel(float x, float y, float d, bool core) {
    // Here and in the other patterns each later step paints over the earlier ones, so the order of
    // lines is the order of layers.
    Rgb c = plate(hex(0x8E9AA8), hex(0xDDE4EC), x, y, d);
    c = scale(c, 0.96f + 0.04f * std::sin((x + y) * 60));  // brushed
    if (std::abs(d + 0.36f) < 0.025f) c = hex(0x4A525C);   // seam of the inner plate
    for (int k = 0; k < 6; ++k) {
        // Rivets at 30, 90, 150 degrees and so on, which are the directions of the plate's
        // corners.
        const float a = (30.f + 60.f * float(k)) * 3.14159265f / 180;
        const float r = circle(x, y, 0.62f * std::cos(a), 0.62f * std::sin(a), 0.06f);
        if (r < 0) c = mix(hex(0xF4F7FA), hex(0x5A626C), clamp01((x - 0.62f * std::cos(a) + 0.06f) * 8));
    }
    if (core && circle(x, y, 0, 0, 0.24f) < 0)
        c = mix(hex(0xE8EEF4), hex(0x606A76), clamp01((x - y) * 1.5f + 0.5f));
    if (!core && std::abs(y) < 0.05f && x > 0.05f && x < 0.45f) c = hex(0x5A626C);  // armour slit, outwards
    return c;
}

Rgb crystal(float x, float y, float d, bool core) {
    // Six facets meeting in the middle, each lit by where it faces.
    const float angle = std::atan2(y, x);
    // Ridges run from the middle to the corners.
    const int facet = int(std::floor((angle + 3.14159265f + 3.14159265f / 6) / (3.14159265f / 3))) % 6;
    // The facet number runs from 0 to 5, starting at the one centred on -x. The shifted angle
    // spans 0.5 to 6.5 facets, and the % 6 folds the last half back onto facet 0. Pointing along
    // +x gives 3.5, so facet 3 with light 1.0.
    const float light[6] = {0.7f, 0.55f, 0.75f, 1.0f, 1.1f, 0.9f};
    Rgb c = scale(hex(0xE0455A), light[facet]);
    // cos(3 * angle) is zero at the corner directions. Multiplying by the radius keeps a ridge
    // about equally wide along its length instead of fanning out.
    const float spoke = std::abs(std::cos(angle * 3)) * std::hypot(x, y);
    if (spoke < 0.03f) c = hex(0xFFB3BE);  // the ridges between facets
    if (d > -0.1f) c = hex(0x8A1730);
    if (circle(x, y, -0.3f, 0.35f, 0.09f) < 0) c = hex(0xFFF0F3);  // a glint
    if (core && hexagon(x, y, 0.3f) < 0)
        c = mix(hex(0xFFE2E8), hex(0xFF5A78), clamp01(std::hypot(x, y) / 0.3f));
    if (!core && segment(x, y, {0.15f, 0}, {0.55f, 0}) < 0.05f) c = hex(0xFFD0D8);
    return c;
}

Rgb sage(float x, float y, float d, bool core) {
    Rgb c = plate(hex(0x4B2A7A), hex(0xB08CE0), x, y, d);
    const Rgb gold = hex(0xF2C94C);
    if (std::abs(std::hypot(x, y) - 0.55f) < 0.045f) c = gold;
    if (core) {
        // A six-pointed star of two triangles inside the ring.
        const float t1 = std::max(-y - 0.22f, 0.866f * std::abs(x) + 0.5f * y - 0.22f);
        const float t2 = std::max(y - 0.22f, 0.866f * std::abs(x) - 0.5f * y - 0.22f);
        // t1 is the triangle with its tip at y = 0.44 and its base at y = -0.22, t2 the same
        // upside down. Both are negative inside, so a negative minimum means inside either one.
        if (std::min(t1, t2) < 0) c = mix(gold, hex(0xFFF3C4), clamp01(0.5f - y));
    } else {
        // A rune pointing outwards: a chevron with a dot.
        if (std::min(segment(x, y, {-0.1f, 0.25f}, {0.25f, 0}), segment(x, y, {-0.1f, -0.25f}, {0.25f, 0})) <
            0.05f)
            c = gold;
        if (circle(x, y, -0.25f, 0, 0.07f) < 0) c = gold;
    }
    return c;
}

Rgb storm(float x, float y, float d, bool core) {
    Rgb c = plate(hex(0x1B2A4A), hex(0x4FE3FF), x, y, d);
    const Rgb glow = hex(0x7FF0FF);
    for (float v : {-0.5f, 0.5f})
        if (std::abs(y - v * 0.9f) < 0.03f && std::abs(x) < 0.35f) c = hex(0x31507A);  // vents
    if (core) {
        const float r = std::hypot(x, y);
        // Five blades, bent by the r term. The angle's factor must be a whole number, or a seam
        // would show where atan2 jumps from 180 to -180 degrees.
        const float blade = std::sin(std::atan2(y, x) * 5 + r * 6);
        if (r < 0.42f && blade > 0.3f) c = mix(glow, hex(0x2A8FB0), r / 0.42f);
        if (r < 0.1f) c = hex(0xFFFFFF);
    } else {
        // A bolt striking outwards.
        const Vec2 p[4] = {{-0.45f, 0.18f}, {0.05f, 0.12f}, {-0.05f, -0.1f}, {0.5f, -0.05f}};
        float bolt = 1;
        for (int i = 0; i < 3; ++i) bolt = std::min(bolt, segment(x, y, p[i], p[i + 1]));
        // The halo fades out at 0.12 from the bolt, and at 0.06 it is half strength. It is laid
        // before the bolt's core, which would otherwise be tinted by it.
        if (bolt < 0.12f) c = mix(c, hex(0x2A8FB0), clamp01(1 - bolt / 0.12f));
        if (bolt < 0.05f) c = glow;
    }
    return c;
}

Rgb gale(float x, float y, float d, bool core) {
    Rgb c = plate(hex(0xE8FBFF), hex(0x2BB3A3), x, y, d);
    const Rgb teal = hex(0x1E8F84);
    if (core) {
        const float r = std::hypot(x, y);
        // The same scheme with three arms; the minus sign bends them the other way from storm's
        // blades.
        const float swirl = std::sin(std::atan2(y, x) * 3 - r * 9);
        if (r < 0.45f && swirl > 0.55f) c = teal;
    } else {
        // Feathers: three chevrons pointing outwards.
        for (float ox : {-0.35f, -0.05f, 0.25f}) {
            const float chevron = std::min(segment(x, y, {ox, 0.3f}, {ox + 0.22f, 0}),
                                           segment(x, y, {ox, -0.3f}, {ox + 0.22f, 0}));
            // The blend is 0, 0.5 and 1 for the three offsets, so the feathers get lighter
            // outwards.
            if (chevron < 0.06f) c = mix(teal, hex(0x7FDCD2), clamp01((ox + 0.35f) / 0.6f));
        }
    }
    return c;
}

Rgb golden(float x, float y, float d, bool core) {
    Rgb c = plate(hex(0xD4A017), hex(0xFFE58A), x, y, d);
    // Distance measure from the slanting line y = 0.2 - 0.6x. The streak is brightest on that line
    // and has faded into the plate at 0.12.
    const float sheen = std::abs(x * 0.6f + y - 0.2f);
    if (sheen < 0.12f) c = mix(hex(0xFFF6C8), c, sheen / 0.12f);
    if (std::abs(d + 0.3f) < 0.03f) c = hex(0x8A6508);  // engraved inner line
    if (core) {
        const float diamond = std::abs(x) + std::abs(y) - 0.28f;
        if (diamond < 0) c = mix(hex(0xFFFFFF), hex(0x5FD0FF), clamp01(0.5f - x));
    } else if (std::abs(x) + std::abs(y) - 0.12f < 0 || circle(x, y, 0.42f, 0, 0.05f) < 0) {
        c = hex(0x8A6508);
    }
    return c;
}

// The position is the set number. A list shorter than kSets would compile and leave null functions
// that paint() then calls.
constexpr std::array<Pattern, kSets> kPatterns = {steel, crystal, sage, storm, gale, golden};

std::string imageName(int set, bool core) {
    return "skin_" + std::to_string(set) + (core ? "_core" : "");
}
std::string pieceName(int track, int number) {
    return "t" + std::to_string(track) + "n" + std::to_string(number);
}

void paint(int set, bool core) {
    engine::Atlas::add(imageName(set, core), kPicture, kPicture, [set, core](uint8_t* rgba, int w, int h) {
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                // Samples pixel centres and flips y, since row 0 is the top: the first pixel of a
                // 128-pixel picture is at (-0.992, 0.992).
                const float x = (float(px) + 0.5f) / float(w) * 2 - 1,
                            y = 1 - (float(py) + 0.5f) / float(h) * 2;
                const float d = hexagon(x, y, kPlate);
                const Rgb c = kPatterns[size_t(set)](x, y, d, core);
                uint8_t* p = rgba + (size_t(py) * size_t(w) + size_t(px)) * 4;
                p[0] = uint8_t(std::lround(clamp01(c.r) * 255));
                p[1] = uint8_t(std::lround(clamp01(c.g) * 255));
                p[2] = uint8_t(std::lround(clamp01(c.b) * 255));
                p[3] = uint8_t(std::lround(inside(d) * 255));
            }
    });
}

// The outward direction of a base position, snapped to the hexagon's sides so the plate's outline
// stays on the block's.
float outwards(int track, int number) {
    if (track == 0) return 0;
    const Vec2 at = Unit::getSubBlockPosition(track, number);
    const float degrees = std::atan2(at.y, at.x) * 57.29578f;
    // A hexagon looks the same after a turn of 60 degrees, so only the pattern moves. A place at
    // 40 degrees turns by 60, one at -100 by -120.
    return std::round(degrees / 60) * 60;
}

GameObject* buildPiece(engine::World& world, GameObject* parent, int set, int track, int number) {
    GameObject* piece = world.create(pieceName(track, number), parent);
    GameObject* image = world.create("Image", piece);
    // The turn sits on the child, so the piece's own transform stays free for whoever places it.
    image->setLocalRotation(outwards(track, number));
    auto* sprite = image->addComponent<engine::SpriteRenderer>();
    sprite->setImage(imageName(set, track == 0));
    sprite->setSortingOrder(SkinPrefabs::kSortingOrder);
    return piece;
}

template <class F>
void eachPlace(F&& f) {
    // One place in the centre, then 6 and 12 on the rings: 19 in all.
    for (int track = 0; track < kTracks; ++track)
        for (int number = 0; number < std::max(track * 6, 1); ++number) f(track, number);
}

}  // namespace

// Built once on first call. The position in the list is the set number, which the indexing below
// relies on.
const std::vector<std::string>& SkinPrefabs::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (int set = 0; set < kSets; ++set) n.push_back(kSetPrefix + std::to_string(set));
        return n;
    }();
    return list;
}

void SkinPrefabs::add() {
    for (int set = 0; set < kSets; ++set) {
        paint(set, false);
        paint(set, true);
        // The builder runs after the loop has moved on, so it holds set by value. The inner lambda
        // runs at once and can borrow world and root.
        engine::Templates::add(names()[size_t(set)], [set](engine::World& world) {
            GameObject* root = world.create(names()[size_t(set)]);
            eachPlace([&](int track, int number) {
                buildPiece(world, root, set, track, number)
                    ->setLocalPosition(Unit::getSubBlockPosition(track, number));
            });
            return root;
        });
        // The single pieces are built without a parent or a position; the code that hangs one
        // supplies both.
        eachPlace([set](int track, int number) {
            engine::Templates::add(
                names()[size_t(set)] + "/" + pieceName(track, number),
                [=](engine::World& world) { return buildPiece(world, nullptr, set, track, number); });
        });
    }
}

// Set 2 with "t1n3" gives "UnitSubBlock_Skin_2/t1n3". "t1n6" gives "", because the first ring is
// numbered 0 to 5.
std::string SkinPrefabs::findPiece(int32_t nSet, std::string_view piece) {
    if (nSet < 0 || nSet >= kSets) return {};
    std::string name = names()[size_t(nSet)] + "/" + std::string(piece);
    return engine::Templates::has(name) ? name : std::string();
}
