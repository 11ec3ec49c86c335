#pragma once
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// The rating panel, on "UI_Evaluation" (opened from the options) and on "UI_QuitEvaluation" (offered on the
// way out). Five stars, each with a child "On"; the grade shown is the grade given, also when the panel is
// just closed. A rating is kept locally before it goes to the server, so a failed push loses nothing.
class UI_Evaluation : public engine::Component {
public:
    int mn_Star = 3;
    std::array<engine::Handle<engine::GameObject>, 5> mp_Stars;

    // Preselects the player's rating, or three stars for a player who never rated.
    void init();
    void refresh();
    void setStar_1() { setStar(1); }
    void setStar_2() { setStar(2); }
    void setStar_3() { setStar(3); }
    void setStar_4() { setStar(4); }
    void setStar_5() { setStar(5); }

    void cmd_Evaluation();
    void cmd_Close();
    void cmd_QuitEvaluation();
    void Network_Complete();
    void Network_Failed();
    void Network_QuitComplete();
    void Network_QuitFailed();
    void cmd_Close_Do();
    void cmd_Close_Fail();
    void cmd_CloseQuit();
    void cmd_Exit();

    const engine::CommandMap* commands() const override;

private:
    void setStar(int n);
    // Stores the grade, saves, and pushes it with the named answers on this panel.
    void rate(const std::string& success, const std::string& failure);
    void pushRating(const std::string& log, const std::string& success, const std::string& failure);
    void thankYou(engine::GameObject* receiver, const std::string& cmdOk);
    bool opensStorePage() const;
};
