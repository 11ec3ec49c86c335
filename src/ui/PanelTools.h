#pragma once
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

// Small helpers of the screens that fill scene-made rows and cells by their children's names.
namespace panel {

engine::UILabel* label(engine::GameObject* o, std::string_view path);
void setText(engine::GameObject* o, std::string_view path, const std::string& text);
void setActive(engine::GameObject* o, std::string_view path, bool on);
// Hides and renames the object before its end-of-frame destruction, so that neither the eye nor a search
// by name meets it again in this frame.
void discard(engine::GameObject* o);
// Discards the child `name` and puts `picture` (may be null) in its place under that name.
void replacePicture(engine::GameObject* parent, const std::string& name, engine::GameObject* picture,
                    engine::Vec2 at, float scale);
// The badge "Counter" under `o`: "!" or off.
void exclamation(engine::GameObject* o, std::string_view path, bool on);
// The burst that marks a purchase, at a canvas point of `parent` (it removes itself).
void levelUpEffect(engine::GameObject* parent, engine::Vec2 at, float scale);

}  // namespace panel
