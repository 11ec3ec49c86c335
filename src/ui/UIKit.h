#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/ui/UIPainter.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISlider;
class UISprite;
}  // namespace engine
class UI_Counter;

// The game's look in one place: colours, picture names, and makers of the widgets every panel is built from.
class UIKit {
public:
    // Colours of the scheme.
    static constexpr uint32_t kNavy = 0x14213D;
    static constexpr uint32_t kNavyDeep = 0x0B1426;
    static constexpr uint32_t kCyan = 0x4CC9F0;
    static constexpr uint32_t kGold = 0xFFC93C;
    static constexpr uint32_t kGem = 0x7DF9FF;
    static constexpr uint32_t kOrange = 0xFF7A2F;
    static constexpr uint32_t kRed = 0xE63946;
    static constexpr uint32_t kTeal = 0x2EC4B6;
    static constexpr uint32_t kBlue = 0x3A6FD8;
    static constexpr uint32_t kText = 0xFFFFFF;
    static constexpr uint32_t kTextDim = 0xA8B2D1;

    // Pictures the UI paints at start (see UIArt).
    static constexpr const char* kPanel = "ui_panel";
    static constexpr const char* kButton = "ui_button";
    static constexpr const char* kBar = "ui_bar";
    static constexpr const char* kRound = "circle";

    static engine::GameObject* object(engine::GameObject* parent, const std::string& name, engine::Vec2 at = {});
    static engine::UISprite* sprite(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                                    engine::Vec2 size, const std::string& picture, engine::Color color, int depth);
    static engine::UILabel* label(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                                  const std::string& text, int fontSize, engine::Color color, int depth,
                                  engine::TextAlign align = engine::TextAlign::Center);
    // A rounded button with a caption; `click` runs when it is clicked.
    static engine::UIButton* button(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                                    engine::Vec2 size, const std::string& caption, uint32_t color, int depth);
    // A panel's window: a dim backdrop under `panel` that keeps clicks off the field, and a framed box with the
    // title "lblTitle" (none when empty). Returns the box.
    static engine::GameObject* window(engine::GameObject* panel, engine::Vec2 size, int depth, const std::string& title);
    // Sets a button's caption at the largest size that fits: as large as the button's height allows, smaller
    // when a long caption would not fit across.
    static void fitCaption(engine::UILabel* caption, engine::Vec2 buttonSize);
    // A tick box at `at` with its text to the right; a click runs `command` on `target`. `*mark` is the
    // tick, shown while the option is on. Returns the box.
    static engine::GameObject* checkBox(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                                        const std::string& text, engine::GameObject* target, const char* command,
                                        engine::GameObject** mark);
    // A badge (hidden) on a button: a red disc with a label, wobbling while it shows "!".
    static UI_Counter* badge(engine::GameObject* parent, engine::Vec2 at, int depth);
    // A gauge: a dark bar with a coloured fill child named "Foreground".
    static engine::UISlider* gauge(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                                   engine::Vec2 size, uint32_t color, int depth);
    static engine::Color color(uint32_t rgb, float alpha = 1) { return engine::Color::rgb(rgb, alpha); }
};
