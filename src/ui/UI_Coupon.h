#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class UIInput;
class UILabel;
}  // namespace engine

// The coupon screen "UI_Coupon": the player types a code, the coupon service answers with a grant string,
// which is paid out, saved and reported to the game server.
class UI_Coupon : public engine::Component {
public:
    static constexpr const char* kName = "UI_Coupon";
    static constexpr size_t kMaxCodeLength = 16;

    engine::UIInput* mp_Input = nullptr;
    engine::UILabel* mp_lblCouponCode = nullptr;  // the field's label: what the player typed
    std::string strCouponReward;

    void init();
    void cmd_Use();
    void cmd_Use_Complete(const std::string& reward);
    void cmd_Use_Fail() {}
    void cmd_Use_Stock_Complete();
    void cmd_Use_Stock_Fail();
    void cmd_Close();

    const engine::CommandMap* commands() const override;

private:
    std::string typedCode() const;
};
