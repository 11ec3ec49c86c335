/*
 * Builds the title picture in code and animates it. build creates the camera, stars, block
 * cluster, sparks and texts, and leaves in the SceneTitle component the pointers that update works
 * on, so it must fill them before the first frame. It also makes the SoundManager when there is
 * none, because start then asks that manager for the title music. update polls the back key first,
 * then moves stars, cluster and hint on unscaled time. onApplicationQuit writes the scene's final
 * state into the summary.
 */
#include "ui/SceneTitle.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Summary.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/SceneManager.h"
#include "engine/window/Input.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// One world unit is 100 screen pixels: the portrait screen is 5.4 × 9.6 units.
constexpr float kViewHalfHeight = 4.8f;
// Width follows height by the 5.4 to 9.6 screen ratio. Stars are scattered within both half sizes,
// and update wraps them by the height alone.
constexpr float kViewHalfWidth = 2.7f;

// Corners of the hexagonal grid of a base's blocks; ring t holds 6t places.
const Vec2 kCorners[6] = {{-0.433f, 0.749978f}, {0.433f, 0.749978f},   {0.866f, 0},
                          {0.433f, -0.749978f}, {-0.433f, -0.749978f}, {-0.866f, 0}};

// Walks the ring from corner to corner: i is the side, q the step along it, and the result blends
// the side's two corners. Ring 2, place 3 gives i = 1 and q = 1, so corner 1 plus corner 2,
// (1.299, 0.75). The % 6 joins the last side back to corner 0, as for place 11. Ring 0 returns
// early because the division needs a ring above 0.
Vec2 gridPosition(int ring, int place) {
    if (ring == 0) return {};
    const int i = place / ring, q = place % ring;
    return kCorners[i] * static_cast<float>(ring - q) + kCorners[(i + 1) % 6] * static_cast<float>(q);
}

// Returns the text component rather than its object, so callers can chain setBold or keep the
// pointer for later colour changes. The position is local to the parent.
engine::TextMesh* addText(engine::World& world, GameObject* parent, const char* name, const char* text,
                          int size, Vec2 position, Color color, int order) {
    GameObject* o = world.create(name, parent);
    o->setLocalPosition(position);
    auto* t = o->addComponent<engine::TextMesh>(text, size, color);
    t->setCharacterSize(0.01f);  // size in pixels under the title's camera
    t->setSortingOrder(order);
    return t;
}

}  // namespace

void SceneTitle::build(engine::World& world) {
    GameObject* root = world.create("SceneTitle");
    SceneTitle* scene = root->addComponent<SceneTitle>();

    GameObject* cameraObject = world.create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->setOrthographicSize(kViewHalfHeight);
    camera->setBackgroundColor(Color::rgb(0x060a1c));

    // Stars: small ones are far and slow, big ones near and faster.
    for (int i = 0; i < kStarCount; ++i) {
        GameObject* o = world.create("Star", root);
        // The one random size decides three things: the shape (a star above 0.07, else a circle),
        // the drawn size, and the fall speed of size * 3, from 0.06 to 0.27 units a second.
        const float size = engine::Random::range(0.02f, 0.09f);
        o->setLocalPosition({engine::Random::range(-kViewHalfWidth, kViewHalfWidth),
                             engine::Random::range(-kViewHalfHeight, kViewHalfHeight)});
        auto* sprite = o->addComponent<engine::SpriteRenderer>(size > 0.07f ? engine::Shape::Star
                                                                            : engine::Shape::Circle);
        sprite->setSize({size, size});
        sprite->setSortingOrder(-10);
        const float alpha = engine::Random::range(0.35f, 1.f);
        // The phase covers about one full sine period, so the stars don't twinkle in step. The
        // alpha is the peak that update scales down from.
        scene->mlst_Stars.push_back({o, sprite, size * 3.f, engine::Random::range(0.f, 6.28f), alpha});
    }

    // The base: blocks on the hexagonal grid, the centre one gold, then cyan and blue rings.
    GameObject* cluster = world.create("Cluster", root);
    // update sets this position again around the same 1.3 height; change both together or the
    // cluster jumps on the first frame.
    cluster->setLocalPosition({0, 1.3f});
    cluster->setLocalScale({0.85f, 0.85f});
    scene->mp_Cluster = cluster;
    // Indexed by ring from 0 to kRings, so a larger kRings needs more colours here.
    const Color ringColors[3] = {Color::rgb(0xffc640), Color::rgb(0x39d0ff), Color::rgb(0x3a6cff)};
    for (int ring = 0; ring <= kRings; ++ring) {
        // Ring 0 has one place, since 6 * 0 would give none. With kRings at 2 the blocks come to 1
        // + 6 + 12 = 19.
        for (int place = 0; place < (ring == 0 ? 1 : 6 * ring); ++place) {
            GameObject* block = world.create("Block", cluster);
            block->setLocalPosition(gridPosition(ring, place));
            auto* hex = block->addComponent<engine::SpriteRenderer>(engine::Shape::Hexagon, ringColors[ring]);
            hex->setSize({0.95f, 0.95f});
            // The dot is a child of its block, so it follows the cluster's turning and bobbing
            // without code of its own.
            GameObject* cannon = world.create("Cannon", block);
            auto* dot =
                cannon->addComponent<engine::SpriteRenderer>(engine::Shape::Circle, Color::rgb(0x10182e));
            dot->setSize({0.32f, 0.32f});
            dot->setSortingOrder(1);
            ++scene->mn_Blocks;
        }
    }
    // Sparks flying out of the base.
    GameObject* sparks = world.create("Sparks", cluster);
    engine::ParticleSystem::Settings s;
    // At 14 sparks a second living at most 2.5 seconds, about 35 are alive together, which stays
    // under the cap of 48.
    s.emissionRate = 14;
    s.maxParticles = 48;
    s.lifetimeMin = 1.5f, s.lifetimeMax = 2.5f;
    s.speedMin = 0.6f, s.speedMax = 1.4f;
    s.sizeMin = 0.15f, s.sizeMax = 0.35f;
    s.endSizeFactor = 0.3f;
    s.startColor = Color::rgb(0xbff2ff, 0.9f);
    // Zero alpha at the end lets a spark fade out instead of vanishing at once.
    s.endColor = Color::rgb(0x3a6cff, 0);
    sparks->addComponent<engine::ParticleSystem>(s)->setSortingOrder(2);

    // The shadow is the same text set 0.05 to the right and below, one sorting order behind the
    // white title. A change to the title's text or size must be made in both calls.
    addText(world, root, "TitleShadow", "카르벨", 120, {0.05f, -1.75f}, Color::rgb(0x1f5bd6, 0.8f), 10)
        ->setBold(true);
    addText(world, root, "Title", "카르벨", 120, {0, -1.7f}, Color::rgb(0xffffff), 11)->setBold(true);
    scene->mlbl_Hint =
        addText(world, root, "Hint", "Esc 키를 누르면 종료합니다", 26, {0, -3.9f}, Color::rgb(0xd8e4ff), 11);

    if (!SoundManager::getInstance()) {
        // The template has to be registered before instantiate can look it up by name.
        SoundManager::registerTemplate();
        engine::instantiate(SoundManager::kTemplateName);
    }
}

void SceneTitle::start() {
    if (SoundManager* sound = SoundManager::getInstance()) {
        sound->ApplySoundState();
        sound->PlayBGM("TITLE");
    }
}

void SceneTitle::update() {
    // The back key quits from the bare title; over a screen or a popup it belongs to them.
    const UIManager* ui = UIManager::getInstance();
    // Without a UIManager the key quits as well. The return skips the animation for that frame.
    if (engine::Input::backKeyReleased() && (!ui || (ui->showUICount() == 0 && !ui->isPopupShown()))) {
        engine::Application::quit();
        return;
    }
    // Unscaled: the lobby's story speeds its own time up.
    const float dt = engine::Time::unscaledDeltaTime();
    const float t = engine::Time::unscaledTime();
    for (Star& star : mlst_Stars) {
        Vec2 p = star.object->localPosition();
        p.y -= star.speed * dt;
        // Adding the full span of 9.8 instead of setting a fixed height keeps the overshoot: a
        // star at -4.95 comes back at 4.85. The 0.1 margin lets it leave the view before it wraps.
        if (p.y < -kViewHalfHeight - 0.1f) p.y += 2 * kViewHalfHeight + 0.2f;
        star.object->setLocalPosition(p);
        Color c = star.sprite->color();
        // The factor swings between 0.3 and 1, so a star dims but doesn't go out. Starting from
        // the stored alpha keeps the dimming from building up over frames.
        c.a = star.alpha * (0.65f + 0.35f * std::sin(t * 2.f + star.phase));
        star.sprite->setColor(c);
    }
    mp_Cluster->setLocalRotation(mp_Cluster->localRotation() + 6.f * dt);
    // Computed from the time rather than added up, so the height stays between 1.22 and 1.38
    // without drifting.
    mp_Cluster->setLocalPosition({0, 1.3f + 0.08f * std::sin(t * 1.3f)});
    Color hint = mlbl_Hint->color();
    hint.a = 0.65f + 0.35f * std::sin(t * 3.f);
    mlbl_Hint->setColor(hint);
}

void SceneTitle::onApplicationQuit() {
    engine::Summary::set("scene", "SceneTitle");
    SoundManager* sound = SoundManager::getInstance();
    const engine::AudioSource* music = sound ? sound->mpt_PlayingBGM.get() : nullptr;
    // The clip is reported while it plays, otherwise "none". The time below is taken from the
    // source even when it has stopped, and is 0 without one.
    engine::Summary::set("bgm", music && music->isPlaying() ? music->clip() : "none");
    engine::Summary::set("bgm_time", music ? static_cast<double>(music->time()) : 0.0);
    engine::Summary::set("stars", static_cast<int>(mlst_Stars.size()));
    engine::Summary::set("blocks", mn_Blocks);
}
