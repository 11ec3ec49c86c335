/*
 * Outlines a text by drawing eight shifted copies of it behind the original. start creates the
 * copies as children, lateUpdate copies text, style and colour to them and places them in screen
 * space, and dead removes them together with this component. Offset i belongs to copy i, so there
 * may be no more copies than offsets.
 */
#include "ui/TextOutline.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/window/Screen.h"

namespace {

constexpr engine::Vec2 kOffsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

}  // namespace

void TextOutline::start() {
    if (!textMesh) textMesh = gameObject()->getComponent<engine::TextMesh>();
    if (!textMesh) return;
    for (engine::TextMesh*& outline : mlst_Outlines) {
        engine::GameObject* o = gameObject()->world().create("outline", gameObject());
        o->setLayer(gameObject()->layer());
        o->setLocalScale({1, 1});
        outline = o->addComponent<engine::TextMesh>();
        outline->setSortingLayer(textMesh->sortingLayer());
    }
}

void TextOutline::lateUpdate() {
    if (isDead || !textMesh) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Color c = outlineColor;
    // Alpha is squared so the outline fades faster than the text: at 0.5 it has 0.25, which keeps
    // the overlapping copies from showing through.
    c.a = textMesh->color().a * textMesh->color().a;
    float pixels = pixelSize;
    if (resolutionDependant && (engine::Screen::width() > doubleResolution || engine::Screen::height() > doubleResolution))
        pixels *= 2;
    engine::Vec2 screen = camera->worldToScreenPoint(gameObject()->position());
    for (size_t i = 0; i < mlst_Outlines.size(); ++i) {
        engine::TextMesh* outline = mlst_Outlines[i];
        if (!outline) continue;
        outline->setText(textMesh->text());
        outline->setAlignment(textMesh->alignment());
        outline->setAnchor(textMesh->anchor());
        outline->setCharacterSize(textMesh->characterSize());
        outline->setFontSize(textMesh->fontSize());
        outline->setBold(textMesh->bold());
        outline->setColor(c);
        // The shift is added in screen pixels and converted back, so the outline's thickness does
        // not depend on the camera's zoom.
        outline->gameObject()->setPosition(camera->screenToWorldPoint(screen + kOffsets[i] * pixels));
        outline->setSortingLayer(textMesh->sortingLayer());
        // One below the text: with the same order the copies could cover the letters they frame.
        outline->setSortingOrder(textMesh->sortingOrder() - 1);
    }
}

void TextOutline::dead() {
    // Set first, so a lateUpdate that still runs before removal does nothing. Only the copies and
    // this component are destroyed; the text stays.
    isDead = true;
    for (engine::TextMesh*& outline : mlst_Outlines) {
        if (outline) engine::destroy(outline->gameObject());
        outline = nullptr;
    }
    engine::destroy(this);
}
