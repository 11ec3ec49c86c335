/*
 * Registers the battle's templates and puts together the scene they are used in. build() starts
 * with what later steps lean on, the template names and the layer rules, then makes the camera rig
 * with its stars and walls, the managers, and the scene controller, into which it writes the
 * camera, the parent objects, the magnet and the marker. The screens follow if a builder was set,
 * and the player's base comes last. buildUnit() and buildBlock() are not called directly but
 * handed to the template registry.
 */
#include "battle/BattleScene.h"

#include "battle/BattleLayers.h"
#include "battle/BulletPrefabs.h"
#include "battle/CannonPrefabs.h"
#include "battle/EffectPrefabs.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyPrefabs.h"
#include "battle/FollowCamera.h"
#include "battle/ItemMagnetic.h"
#include "battle/ItemPrefabs.h"
#include "battle/Gauge.h"
#include "battle/MainCamera.h"
#include "battle/NumberPrefabs.h"
#include "battle/PlayerIndicate.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "battle/Unit_AI.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "util/SoundManager.h"

using engine::Color;
using engine::GameObject;
using engine::Layer;
using engine::Shape;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::World;

namespace {

// Sorting orders of the field, back to front.
constexpr int kOrderStars = -20, kOrderBlock = 10, kOrderFlame = 5, kOrderGlow = 12, kOrderBar = 20,
              kOrderMarker = 30;

// The size goes to the renderer and not into the object's scale, so children hung under the sprite
// keep their own measure. A null parent is allowed, as for the walls.
GameObject* sprite(World& world, const char* name, GameObject* parent, Shape shape, Color color, Vec2 size,
                   int order) {
    GameObject* o = world.create(name, parent);
    auto* s = o->addComponent<SpriteRenderer>(shape, color);
    s->setSize(size);
    s->setSortingOrder(order);
    return o;
}

GameObject* buildBlock(World& world) {
    GameObject* block = world.create("UnitSubBlock");
    auto* look = block->addComponent<SpriteRenderer>(Shape::Hexagon, Color::rgb(0x6FA8DC));
    look->setSortingOrder(kOrderBlock);
    // Neighbouring blocks sit 0.866 apart, so two circles of radius 0.45 overlap slightly (0.9
    // against 0.866) and leave no gap between the blocks. Being a trigger, it reports contacts
    // without pushing.
    block->addComponent<engine::CircleCollider>(0.45f)->setIsTrigger(true);
    auto* sub = block->addComponent<UnitSubBlock>();

    // The flame points backwards (local -y) from the rear edge.
    GameObject* flame = sprite(world, "engine", block, Shape::Flame, Color::rgb(0xFFA040), {0.5f, 0.8f}, kOrderFlame);
    flame->setLocalPosition({0, -0.75f});
    flame->setLocalRotation(180);
    flame->getComponent<SpriteRenderer>()->setAdditive(true);
    flame->setActive(false);
    GameObject* glow = sprite(world, "Effect_Overhit", block, Shape::Glow, Color::rgb(0xFF4060, 0.8f), {1.6f, 1.6f},
                              kOrderGlow);
    glow->getComponent<SpriteRenderer>()->setAdditive(true);
    glow->setActive(false);

    // HP bar: the owner (shown for a while after each change) holds a dark back and the bar itself.
    GameObject* owner = world.create("HPGauge", block);
    owner->setLocalPosition({0, 0.55f});
    // The stretch applies to both children: the back's width of 0.34 comes out as 0.85 and its
    // offset of -0.162 as -0.405, so a change here resizes and shifts the whole bar.
    owner->setLocalScale({2.5f, 1});
    sprite(world, "back", owner, Shape::Square, Color::rgb(0x202020, 0.8f), {0.34f, 0.1f}, kOrderBar - 1)
        ->setLocalPosition({-0.162f, 0});
    GameObject* bar = sprite(world, "gauge", owner, Shape::Square, Color::rgb(0x40E040), {1, 0.08f}, kOrderBar);
    sub->mp_Gauge = bar->addComponent<Gauge>();
    return block;
}

GameObject* buildUnit(World& world) {
    GameObject* unit = world.create("Unit");
    auto* body = unit->addComponent<engine::Rigidbody>();
    body->setLinearDrag(2);
    body->setFixedRotation(true);  // the finger or the automatic control turns the base
    unit->addComponent<Unit>();
    unit->addComponent<Unit_AI>();
    GameObject* radar = world.create("Rader", unit);
    // A trigger, so the circle of 6 units reports what enters it without pushing anything. On a
    // child of its own it can carry another layer than the base.
    radar->addComponent<engine::CircleCollider>(6.0f)->setIsTrigger(true);
    return unit;
}

void buildStarfield(World& world, FollowCamera& follow) {
    // Three layers of stars; the far ones nearly ride with the camera, so they need the least room.
    const float factors[] = {0.1f, 0.35f, 0.7f};
    const float densities[] = {0.3f, 0.1f, 0.04f};  // stars per square unit
    for (int layer = 0; layer < 3; ++layer) {
        GameObject* background = world.create("Background");
        // The field reaches 40 units from the middle, the factor shrinks that path, and 12 units
        // are added for the view: half sizes of 16, 26 and 40. The count follows from the area,
        // about 307, 270 and 256 stars.
        float half = BattleScene::kFieldHalfSize * factors[layer] + 12;
        int count = int(densities[layer] * 4 * half * half);
        for (int i = 0; i < count; ++i) {
            // Sizes grow with the layer, up to 0.1, 0.2 and 0.3, so the test for more than 0.2
            // below can pick the star shape in the nearest layer alone.
            float size = engine::Random::range(0.04f, 0.1f) * float(layer + 1);
            float shade = 0.35f + 0.2f * float(layer);
            GameObject* star = sprite(world, "star", background, size > 0.2f ? Shape::Star : Shape::Circle,
                                      {shade, shade, shade + 0.1f, 1}, {size, size}, kOrderStars + layer);
            star->setLocalPosition({engine::Random::range(-half, half), engine::Random::range(-half, half)});
        }
        // The two lists run in parallel: scale i belongs to background i, so both must grow
        // together.
        follow.mobj_Background.emplace_back(background);
        follow.mf_BackgroundScale.push_back(factors[layer]);
    }
}

void buildWalls(World& world) {
    const float h = BattleScene::kFieldHalfSize;
    // Each wall is 2 thick and centred one unit outside the field, so its inner face lies exactly
    // on the border: -41 + 1 = -40. The length of 84 reaches to 42 on both sides, so the walls
    // overlap at the corners and leave no gap.
    const Vec2 at[] = {{-h - 1, 0}, {h + 1, 0}, {0, -h - 1}, {0, h + 1}};
    const Vec2 size[] = {{2, 2 * h + 4}, {2, 2 * h + 4}, {2 * h + 4, 2}, {2 * h + 4, 2}};
    for (int i = 0; i < 4; ++i) {
        GameObject* wall = sprite(world, "Wall", nullptr, Shape::Square, Color::rgb(0x303848), size[i], kOrderStars + 5);
        wall->setLayer(Layer::WALL);
        wall->setPosition(at[i]);
        wall->addComponent<engine::BoxCollider>(size[i]);
    }
}

}  // namespace

// Only ties names to builders; no object is made yet. build() runs it first, so the names are
// known before anything is instantiated.
void BattleScene::registerTemplates() {
    engine::Templates::add("Unit", buildUnit);
    engine::Templates::add("UnitSubBlock", buildBlock);
    BulletPrefabs::add();
    CannonPrefabs::add();
    EffectPrefabs::add();
    EnemyPrefabs::add();
    ItemPrefabs::add();
    NumberPrefabs::add();
}

void BattleScene::build(World& world) {
    registerTemplates();
    // Set before the first collider of the scene is made, so that no pair meets under other rules.
    BattleLayers::apply(engine::PhysicsWorld::of(world).layerCollisionMatrix());

    GameObject* rig = world.create("MainCamera");
    rig->setTag("MainCamera");
    auto* camera = rig->addComponent<engine::Camera>();
    camera->setOrthographicSize(9);
    camera->setBackgroundColor(Color::rgb(0x05060F));
    auto* follow = rig->addComponent<FollowCamera>();
    auto* edges = rig->addComponent<MainCamera>();
    for (auto [name, handle] : {std::pair{"boundLeft", &edges->mp_boundLeft}, std::pair{"boundRight", &edges->mp_boundRight},
                                std::pair{"boundTop", &edges->mp_boundTop}, std::pair{"boundBottom", &edges->mp_boundBottom}}) {
        // A child of the rig, so the edge travels with the camera. Its layer is the one the ray in
        // EdgeMarker::place() looks for; on another layer the off-screen markers would not find
        // it.
        GameObject* edge = world.create(name, rig);
        edge->setLayer(Layer::CAMERA_BOUND);
        *handle = edge;
    }
    buildStarfield(world, *follow);
    buildWalls(world);

    // The sound object outlives the scene, so a later build finds the running instance and skips
    // this; without the check each battle would add another.
    if (!SoundManager::getInstance()) {
        SoundManager::registerTemplate();
        if (GameObject* sound = engine::instantiate(SoundManager::kTemplateName)) world.dontDestroyOnLoad(sound);
    }
    auto* units = world.create("UnitManager")->addComponent<UnitManager>();
    units->mList_Units = world.create("Units");
    world.create("EnemyManager")->addComponent<EnemyManager>();

    GameObject* sceneObject = world.create("SceneGame");
    auto* game = sceneObject->addComponent<SceneGame>();
    game->mp_MainCamera = rig;
    game->mp_FollowCamera = follow;
    game->mtrans_Bullets = world.create("Bullets");
    game->mtrans_Damages = world.create("Damages");
    game->mtrans_Items = world.create("Items");
    GameObject* magnet = world.create("ItemMagnetic");
    magnet->setLayer(Layer::ITEM_MAGNETIC);
    // The radius of 2 matches the ring of 4 x 4 drawn below; change both together, or the picture
    // no longer shows the real reach.
    magnet->addComponent<engine::CircleCollider>(2.0f)->setIsTrigger(true);
    magnet->addComponent<ItemMagnetic>();
    sprite(world, "Ring", magnet, Shape::Ring, Color::rgb(0x9CFF8A, 0.25f), {4, 4}, kOrderMarker - 1);
    magnet->setActive(false);
    game->mp_ItemMagnetic = magnet;
    GameObject* marker = sprite(world, "PlayerIndicate", nullptr, Shape::Ring, Color::rgb(0x80FFFF, 0.8f),
                                {0.8f, 0.8f}, kOrderMarker);
    marker->addComponent<PlayerIndicate>();
    game->mp_PlayerIndicate = marker;

    if (sp_HudBuilder) sp_HudBuilder(world, sceneObject);

    // Last, because the base is made into the running scene: the managers, the parents, the marker
    // and the screens, if there are any, must already be in place.
    game->cmd_Player_Make();
}
