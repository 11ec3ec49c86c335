/*
 * Lays out the loading screen and runs it from the start of a background load to the scene switch.
 * start begins the load with activation held back, and update releases it once fTime reaches 1.
 * Two writers move the bar and the wave through setPercent: the routine in StartLoad with the
 * load's progress, and update with the step counter. They share async_operation, which stays null
 * until StartLoad has run.
 */
#include "ui/SceneLoading.h"

#include <algorithm>

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/SceneUI.h"
#include "ui/UIKit.h"
#include "ui/WaveDistortion.h"
#include "util/TavLocal.h"

using namespace engine;

// The Korean text itself is what TavLocal::get is asked for, so editing a tip also changes its
// lookup. The count is part of the type: a shorter list would leave null pointers at the end for
// setTip to draw.
const std::array<const char*, 14>& SceneLoading::tips() {
    static const std::array<const char*, 14> list = {
        "난입하는 기지를 처치하면 옵션포를 획득해요.",
        "옵션포를 레벨업 시켜 보세요.\n같은 레벨의 옵션포를 겹쳐 놓으면 레벨업 해요.",
        "위험할때는 오버히트를 아끼지 말고 쓰세요.",
        "주포의 업그레이드도 중요하지만, 개조도 놓치면 안돼요.\n개조를 통해 기본 능력치를 향상 할 수 있어요.",
        "추천 게임을 설치하면 아티팩트를 획득할수 있는 뽑기권을 줘요.",
        "스킨으로 기지를 꾸며보세요.\n외형뿐만 아니라 특수 능력치도 있어요.",
        "특정 종류의 스킨을 다 모으면 완료 능력을 받을 수 있어요.",
        "기지가 레벨업 할 때 마다 레벨업 보상을 줘요.\n레벨업 보상은 상단 레벨 게이지를 터치하면 획득 할 수 있어요.",
        "일정 시간마다 보스 몬스터가 등장해요\n보스 몬스터를 처치하면 보석을 획득 할 수 있어요.",
        "오버히트 모드는 기지의 미사일 발사 속도와 공격력을 대폭 상향 시켜 줘요.",
        "난입하는 기지를 처치할 때 마다 골드 획득량 추가 버프를 받아요.",
        "옵션포를 장착하기 위해서는 옵션포 슬롯을 열어야 해요.",
        "화면에서 이동하고자 하는 방향을 길게 누르고 있으면\n기지가 해당 방향으로 이동해요",
        "아이템은 기지를 이동해서 먹을 수 있지만\n터치해서 바로 먹을 수도 있어요.",
    };
    return list;
}

void SceneLoading::awake() {
    if (mp_WaveDistortion) mp_WaveDistortion->setPhase(0.26f);
    if (mp_LoadingBar) mp_LoadingBar->setFillAmount(0);
    setTip();
}

void SceneLoading::setTip() {
    // The count, 14, is passed as the upper bound, so this relies on range leaving its end out;
    // index 14 would lie past the array.
    if (mp_Tip) mp_Tip->setText(TavLocal::get(tips()[static_cast<size_t>(Random::range(0, static_cast<int>(tips().size())))]));
}

void SceneLoading::setPercent(float p) {
    p = std::clamp(p, 0.f, 1.f);
    // The wave runs against the bar: 0.26 at p = 0, the same as awake sets, 0.13 at p = 0.5 and 0
    // at p = 1.
    if (mp_WaveDistortion) mp_WaveDistortion->setPhase((1 - p) * 0.26f);
    if (mp_LoadingBar) mp_LoadingBar->setFillAmount(p);
}

void SceneLoading::StartLoad(const char* sceneName) {
    // IsDone means that a load was started, not that it finished. A second call keeps the first
    // operation.
    if (IsDone) return;
    async_operation = SceneManager::loadAsync(sceneName);
    // Held at once, so that a quick load cannot switch scenes before update has counted its
    // second.
    async_operation->allowSceneActivation = false;
    IsDone = true;
    startRoutine(this, [this] {
        if (async_operation->progress() >= 0.9f) return false;
        setPercent(async_operation->progress());
        return true;
    });
}

void SceneLoading::start() { StartLoad(kBattleScene); }

void SceneLoading::update() {
    // Fixed steps, not the frame's time: the scene lasts as many frames as one second holds steps.
    fTime += Time::fixedDeltaTime();
    // fTime runs on past 1; the clamp in setPercent keeps the bar full.
    setPercent(fTime);
    if (fTime >= 1 && async_operation) async_operation->allowSceneActivation = true;
}

void SceneLoading::build(World& world) {
    GameObject* cameraObject = world.create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->setOrthographicSize(4.8f);
    camera->setBackgroundColor(Color::rgb(0x060a1c));

    GameObject* root = world.create("SceneLoading");
    const SceneUI scene = SceneUI::makeRoot(world);
    // The widgets first: the controller wakes with its fields set, inside a scene build or not.

    GameObject* waveObject = UIKit::object(scene.root, "WaveDistortion");
    auto* wave = waveObject->addComponent<WaveDistortion>();
    // Twelve bands 110 apart run from y = 600 down to -610, cyan on even and blue on odd indices.
    for (int i = 0; i < 12; ++i)
        wave->mlst_Bands.push_back(UIKit::sprite(waveObject, "Band", {0, 600.0f - 110.0f * i}, {900, 46}, UIKit::kBar,
                                                 UIKit::color(i % 2 ? UIKit::kBlue : UIKit::kCyan, 0.16f), 1));

    UIKit::label(scene.root, "lblLoading", {0, 120}, TavLocal::get("전장으로 이동 중"), 44, UIKit::color(UIKit::kText), 5)
        ->setBold(true);
    UISprite* back = UIKit::sprite(scene.root, "Bar", {0, 20}, {560, 40}, UIKit::kBar, UIKit::color(UIKit::kNavyDeep, 0.95f), 5);
    // A plain band: a rounded picture squeezed by the fill would end in a point.
    UISprite* fill = UIKit::sprite(back->gameObject(), "Fill", {}, {540, 22}, "", UIKit::color(UIKit::kCyan), 6);
    fill->setType(SpriteType::Filled);

    UIKit::label(scene.root, "lblTipTitle", {0, -200}, TavLocal::get("도움말"), 30, UIKit::color(UIKit::kGold), 5)->setBold(true);
    UILabel* tip = UIKit::label(scene.root, "lblTip", {0, -280}, "", 28, UIKit::color(UIKit::kTextDim), 5);
    tip->setMaxWidth(640);
    tip->setSpacing(8);
    SceneUI::addLayers(scene);

    auto* loading = root->addComponent<SceneLoading>();
    loading->mp_LoadingBar = fill;
    loading->mp_WaveDistortion = wave;
    loading->mp_Tip = tip;
}
