#include "ui/LanguageSwitch.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "util/TavLocal.h"

void LanguageSwitch::apply(engine::World& world, const std::string& language) {
    // What each label says is read in the language it was written in, before the language changes.
    std::vector<std::pair<engine::UILabel*, std::string>> terms;
    world.forEachComponent([&](engine::Component& c) {
        if (auto* label = dynamic_cast<engine::UILabel*>(&c))
            if (std::optional<std::string> source = TavLocal::sourceOf(label->text()))
                terms.emplace_back(label, std::move(*source));
    });
    engine::Localization::instance().setLanguage(language);
    for (auto& [label, source] : terms) {
        label->setText(TavLocal::get(source));
        // A caption keeps to its button's width in any language.
        engine::GameObject* parent = label->gameObject()->parent();
        if (parent && parent->getComponent<engine::UIButton>())
            if (auto* back = parent->getComponent<engine::UISprite>()) UIKit::fitCaption(label, back->localSize());
    }
    if (UIManager* ui = UIManager::getInstance()) {
        ui->refresh_Exp();
        ui->cmd_GoldUp_Refresh();
        ui->cmd_Refresh_Ingame();
    }
}
