/*
 * Fills, resets and removes one message. A pooled message passes through onRenew before
 * setMessage, since setMessage only switches pictures on and would otherwise leave the previous
 * one showing.
 */
#include "ui/MessageItem.h"

#include "engine/Commands.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"

void MessageItem::setMessage(const std::string& text, const std::string& image) {
    // A missing label or an unknown picture name is ignored.
    if (engine::GameObject* o = gameObject()->find("Label"))
        if (auto* label = o->getComponent<engine::UILabel>()) label->setText(text);
    if (!image.empty())
        if (engine::GameObject* picture = gameObject()->find(image)) picture->setActive(true);
}

void MessageItem::onRenew() {
    for (engine::GameObject* child : gameObject()->children())
        if (child->name() != "Label") child->setActive(false);
}

void MessageItem::finish() {
    // Taken before the object is destroyed, because the grid is still needed afterwards to close
    // the gap.
    engine::GameObject* grid = gameObject()->parent();
    gameObject()->world().destroy(gameObject());
    if (grid)
        if (auto* g = grid->getComponent<engine::UIGrid>()) g->reposition();
}

const engine::CommandMap* MessageItem::commands() const {
    // Built once and shared by all messages; "finish" is the name the template's fade tween calls.
    static const engine::CommandMap map =
        engine::CommandMap::of<MessageItem>({{"finish", &MessageItem::finish}});
    return &map;
}
