#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// The tutorial overlay "UI_Tutorial": every child of its child "Tutorials" is one page, page number =
// TUTORIALTYPE. A page is shown once in the player's life (marked seen as it is shown); pages asked for while
// one is up wait in a queue, once each, and follow in order as pages are closed.
class UI_Tutorial : public engine::Component {
public:
    std::vector<int> mlst_TutorialQueue;
    std::vector<engine::Handle<engine::GameObject>> mlst_Tutorials;
    engine::Handle<engine::GameObject> mp_WorkItem;

    // Takes the pages from the child "Tutorials"; the panel's builder calls it once its pages are made (the
    // panel is inactive until a page is asked for).
    void findPages();

    // A run nobody watches (headless) has no reader: pages are then neither shown nor marked seen, so they
    // hold no unattended battle and are still there for the player's first real game.
    static void setReader(bool present) { smbln_Reader = present; }

    void cmd_Show(int type);
    // The page's close button.
    void cmd_Close();

    // A page whose ring points at a control of the battle field waits, out of sight, while another screen
    // (the coupon, the ranking…) is open: its ring and dim would lie over that screen's controls.
    void update() override;

    const engine::CommandMap* commands() const override;

private:
    // The named form: the page number as decimal text; anything else is no page.
    void cmd_ShowNamed(const std::string& type);

    static inline bool smbln_Reader = true;
};
