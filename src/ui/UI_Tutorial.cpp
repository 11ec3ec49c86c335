/*
 * Shows tutorial pages one at a time over the game. cmd_Show opens a page or queues it behind the
 * current one, and cmd_Close takes the next from the queue. mp_WorkItem is the page now up; while
 * it is alive, no other page starts. findPages must run first, since page numbers are checked
 * against its list.
 */
#include "ui/UI_Tutorial.h"

#include <algorithm>
#include <charconv>

#include "data/GameData.h"
#include "engine/Commands.h"
#include "ui/UIManager.h"
#include "util/SoundManager.h"

namespace {
constexpr const char* kPanel = "UI_Tutorial";
}

void UI_Tutorial::findPages() {
    // Emptied first, so a repeated call rebuilds the list instead of doubling the page numbers.
    mlst_Tutorials.clear();
    if (engine::GameObject* pages = gameObject()->find("Tutorials"))
        for (engine::GameObject* page : pages->children()) mlst_Tutorials.push_back(engine::Handle<engine::GameObject>::of(page));
}

void UI_Tutorial::cmd_Show(int type) {
    GameData& data = GameData::getInstance();
    if (!smbln_Reader || data.getTutorialState(type) == TUTORIALSTATE_COMPLETE) return;
    UIManager* ui = UIManager::getInstance();
    if (!ui) return;
    ui->showUI(kPanel);
    const bool valid = type >= 0 && type < static_cast<int>(mlst_Tutorials.size());
    if (!valid) {
        // An unknown page must not close the panel under a page that is still being read.
        if (!mp_WorkItem.alive()) ui->hideUI(kPanel);
        return;
    }
    if (mp_WorkItem.alive()) {
        if (std::find(mlst_TutorialQueue.begin(), mlst_TutorialQueue.end(), type) == mlst_TutorialQueue.end())
            mlst_TutorialQueue.push_back(type);
        return;
    }
    if (data.getTutorialState(type) != TUTORIALSTATE_NONE) return;
    for (const auto& page : mlst_Tutorials)
        if (engine::GameObject* o = page.get()) o->setActive(false);
    mp_WorkItem = mlst_Tutorials[static_cast<size_t>(type)];
    if (engine::GameObject* page = mp_WorkItem.get()) page->setActive(true);
    data.setTutorialState(type, TUTORIALSTATE_COMPLETE);
    data.save();
    ui->showUI(kPanel);
}

void UI_Tutorial::update() {
    UIManager* ui = UIManager::getInstance();
    engine::GameObject* page = mp_WorkItem.get();
    if (!ui || !page) return;
    const bool pointsAtField = page->find("Highlight") != nullptr;
    const bool alone = ui->showUICount() == 1 && ui->getLastUI() == gameObject();
    const bool visible = !pointsAtField || alone;
    // The children are switched and the panel itself is left alone, so the page returns once this
    // panel is the only one shown.
    for (engine::GameObject* child : gameObject()->children())
        if (child->activeSelf() != visible) child->setActive(visible);
}

void UI_Tutorial::cmd_Close() {
    playEffect("BUTTON");
    if (engine::GameObject* page = mp_WorkItem.get()) page->setActive(false);
    // Must be cleared before cmd_Show below, which would otherwise queue the next page again.
    mp_WorkItem.reset();
    if (UIManager* ui = UIManager::getInstance()) ui->hideUI(kPanel);
    if (mlst_TutorialQueue.empty()) return;
    int next = mlst_TutorialQueue.front();
    mlst_TutorialQueue.erase(mlst_TutorialQueue.begin());
    cmd_Show(next);
}

void UI_Tutorial::cmd_ShowNamed(const std::string& type) {
    int n = -1;
    auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), n);
    // The whole text must be a number: "12" gives 12, while "12a" stops early and becomes -1,
    // which cmd_Show treats as no page.
    cmd_Show(error == std::errc() && end == type.data() + type.size() ? n : -1);
}

const engine::CommandMap* UI_Tutorial::commands() const {
    static const engine::CommandMap map = engine::CommandMap::of<UI_Tutorial>({
        {"cmd_Show", &UI_Tutorial::cmd_ShowNamed},
        {"cmd_Close", &UI_Tutorial::cmd_Close},
    });
    return &map;
}
