#include "ui/UIArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Atlas.h"
#include "engine/ui/UIPicture.h"

namespace {

using Shade = float (*)(float x, float y, float& brightness);  // coverage at (x, y) in [-1, 1], y up

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of a signed distance (negative inside) with one pixel of smoothing; `px` is one pixel in units.
float cover(float d, float px) { return clamp01(0.5f - d / px); }

float roundRect(float x, float y, float hx, float hy, float r) {
    float qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

void paintWith(uint8_t* rgba, int w, int h, const std::function<float(float, float, float, float&)>& shade) {
    float px = 2.0f / static_cast<float>(std::min(w, h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(w) * 2 - 1;
            float y = 1 - (static_cast<float>(j) + 0.5f) / static_cast<float>(h) * 2;
            float bright = 1;
            float a = clamp01(shade(x, y, px, bright));
            uint8_t* p = rgba + (static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4;
            auto v = static_cast<uint8_t>(std::lround(clamp01(bright) * 255));
            p[0] = p[1] = p[2] = v;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
}

// A panel: a rounded box, a little lighter at the top, with a bright rim.
float panel(float x, float y, float px, float& bright) {
    float d = roundRect(x, y, 1, 1, 0.45f);
    bright = (d > -0.12f ? 1.0f : 0.82f + 0.1f * y);
    return cover(d, px);
}

// A button: a rounded box with a shine on its upper half and a darker lower edge.
float button(float x, float y, float px, float& bright) {
    float d = roundRect(x, y, 1, 1, 0.5f);
    bright = 0.78f + 0.22f * clamp01(y + 0.2f);
    if (y > 0.25f && d < -0.18f) bright = std::min(1.0f, bright + 0.12f);
    if (d > -0.1f) bright *= 0.75f;
    return cover(d, px);
}

float bar(float x, float y, float px, float& bright) {
    float d = roundRect(x, y, 1, 1, 1);
    bright = 0.85f + 0.15f * y;
    return cover(d, px);
}

// A coin: a disc with an inner ring and a raised centre.
float coin(float x, float y, float px, float& bright) {
    float r = std::hypot(x, y);
    bright = (r > 0.68f && r < 0.8f) ? 0.7f : 0.95f + 0.05f * y;
    if (r < 0.5f && std::abs(x) < 0.12f) bright = 0.7f;
    return cover(r - 0.96f, px);
}

// A gem: a cut diamond with lighter and darker facets.
float gem(float x, float y, float px, float& bright) {
    float top = 0.45f;
    bool upper = y > top;
    float d = upper ? std::max({y - 0.8f, std::abs(x) - 0.9f + (y - top) * 0.8f, -y + top})
                    : std::abs(x) / 0.9f + (top - y) / 1.35f - 1;
    bright = upper ? (x < 0 ? 1.0f : 0.85f) : (x < 0 ? 0.75f : 0.6f);
    if (!upper) d *= 0.9f;
    return cover(upper ? std::max(d, -1.0f) : d, px);
}

// A bomb: a round body, a fuse and a spark.
float bomb(float x, float y, float px, float& bright) {
    float body = std::hypot(x + 0.1f, y + 0.15f) - 0.7f;
    float fuse = roundRect(x - 0.45f, y - 0.62f, 0.12f, 0.18f, 0.05f);
    float spark = std::hypot(x - 0.62f, y - 0.85f) - 0.14f;
    bright = body < 0 ? 0.75f + 0.25f * clamp01(-x - y) : 1.0f;
    return std::max({cover(body, px), cover(fuse, px), cover(spark, px)});
}

// A lightning bolt.
float bolt(float x, float y, float px, float& bright) {
    bright = 1;
    auto side = [](float ax, float ay, float bx, float by, float x, float y) {
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    const float pts[6][2] = {{0.25f, 0.95f}, {-0.55f, -0.05f}, {-0.02f, -0.05f}, {-0.3f, -0.95f}, {0.6f, 0.15f}, {0.08f, 0.15f}};
    // Two triangles make the bolt: the upper blade and the lower one.
    auto inside = [&](int a, int b, int c) {
        float s1 = side(pts[a][0], pts[a][1], pts[b][0], pts[b][1], x, y);
        float s2 = side(pts[b][0], pts[b][1], pts[c][0], pts[c][1], x, y);
        float s3 = side(pts[c][0], pts[c][1], pts[a][0], pts[a][1], x, y);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
    (void)px;
    return (inside(0, 1, 2) || inside(0, 2, 5) || inside(2, 3, 4) || inside(2, 4, 5)) ? 1.0f : 0.0f;
}

// The overhit item: a flame inside a ring.
float overhit(float x, float y, float px, float& bright) {
    float r = std::hypot(x, y);
    float ring = std::abs(r - 0.85f) - 0.08f;
    float fy = (y + 0.55f) / 1.2f;
    float width = 0.55f * std::sin(std::clamp(fy, 0.0f, 1.0f) * 3.14159f) * (1 - 0.5f * fy);
    float flame = std::abs(x) - width;
    if (fy < 0 || fy > 1) flame = 1;
    bright = flame < 0 ? 0.8f + 0.2f * (1 - fy) : 1.0f;
    return std::max(cover(ring, px), cover(flame, px));
}

// A planet: a sphere lit from the upper left, with soft bands of cloud and a dark limb.
float planet(float x, float y, float px, float& bright) {
    float r2 = x * x + y * y;
    float z = std::sqrt(std::max(0.0f, 1 - r2));
    float light = clamp01(-0.5f * x + 0.6f * y + 0.62f * z);
    float bands = 0.9f + 0.1f * std::sin(y * 9.0f + 0.6f * std::sin(x * 3.0f));
    bright = (0.22f + 0.78f * light) * bands;
    return cover(std::sqrt(r2) - 0.97f, px);
}

// The two halves of a planet's ring, drawn flattened: the far half goes behind the planet, the near
// half in front of it.
float ring(float x, float y, float px, float& bright) {
    float r = std::hypot(x, y);
    bright = 0.75f + 0.25f * clamp01(1 - std::abs(r - 0.84f) * 8);
    return cover(std::abs(r - 0.84f) - 0.13f, px);
}
float ringFar(float x, float y, float px, float& bright) { return y > 0 ? ring(x, y, px, bright) * 0.8f : 0; }
float ringNear(float x, float y, float px, float& bright) { return y <= 0 ? ring(x, y, px, bright) : 0; }

void add(const char* name, int size, float (*shade)(float, float, float, float&)) {
    engine::Atlas::add(name, size, size, [shade](uint8_t* rgba, int w, int h) {
        paintWith(rgba, w, h, [shade](float x, float y, float px, float& b) { return shade(x, y, px, b); });
    });
}

}  // namespace

void UIArt::paint() {
    add("ui_panel", 96, panel);
    add("ui_button", 96, button);
    add("ui_bar", 64, bar);
    add("icon_gold", 64, coin);
    add("icon_gem", 64, gem);
    add("icon_bomb", 96, bomb);
    add("icon_electro", 96, bolt);
    add("icon_overhit", 96, overhit);
    add("planet", 192, planet);
    add("planet_ring_far", 192, ringFar);
    add("planet_ring_near", 192, ringNear);
    engine::UIPicture::setSliceBorder("ui_panel", 22);
    engine::UIPicture::setSliceBorder("ui_button", 24);
    engine::UIPicture::setSliceBorder("ui_bar", 30);
}
