#pragma once

namespace engine {
class GameObject;
}
class UIManager;

// The battle UI's shop panel "UI_Shop": its tabs and pages, the row templates of its lists and the pictures
// of the catalogue's gem packs and packages.
class ShopUIBuilder {
public:
    // `skinResult` is the reveal viewer the random skin blocks show in (may be null).
    static void build(engine::GameObject* screens, UIManager* ui, engine::GameObject* skinResult);
};
