#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/ColorTags.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class UICanvas;

enum class SpriteType { Simple, Sliced, Filled };
enum class FillDirection { Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };
enum class LabelEffect { None, Shadow, Outline };

struct UIPicture;

// One picture (or a plain colour when `picture` is empty) on the canvas. Positions and sizes are canvas units;
// the painter scales them to the window.
struct UIQuadCommand {
    std::string_view picture;
    const UIPicture* resolved = nullptr;  // what `picture` draws, if looked up already (else the painter does)
    Vec2 centre;
    Vec2 size;
    float rotation = 0;  // degrees, counter-clockwise
    Color color;
    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    float fillAmount = 1;
    bool invertFill = false;
    const UIRect* clip = nullptr;
};

// A laid-out block of coloured text. `topLeft` is the block's corner; each line is aligned inside blockWidth.
struct UITextCommand {
    const std::vector<TextLine>* lines = nullptr;
    Vec2 topLeft;
    float blockWidth = 0;
    TextAlign align = TextAlign::Left;
    int fontSize = 32;
    float lineHeight = 32;
    bool bold = false;
    Color tint;  // colour of the runs no tag coloured
    float alpha = 1;
    LabelEffect effect = LabelEffect::None;
    Color effectColor{0, 0, 0, 1};
    const UIRect* clip = nullptr;
};

// What the UI draws with. The window build paints with SDL; tests record the commands.
class UIPainter {
public:
    virtual ~UIPainter() = default;
    virtual void begin(const UICanvas& canvas) = 0;
    virtual void drawQuad(const UIQuadCommand& quad) = 0;
    virtual void drawText(const UITextCommand& text) = 0;
    virtual void end() {}
    // False for a painter that only counts what it is given: widgets may then leave out where their
    // commands land and how large they are.
    virtual bool wantsGeometry() const { return true; }
};

}  // namespace engine
