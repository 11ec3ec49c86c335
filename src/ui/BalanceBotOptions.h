#pragma once

class CannonOptionItem;
class CannonOptionItem_Select;
class UI_Upgrade;

// The balance bot's choices among its option cannons beyond merging and mounting, as a free player makes
// them: a cannon is worth its damage per second (then its hit points). When every open option slot is taken,
// an unmounted cannon stronger than the weakest mounted one takes its slot and the displaced one is sold; and
// a full inventory sells its weakest unmounted cannon, so that the next intruder's drop has room.
namespace BalanceBotOptions {

double strength(const CannonOptionItem& item);
// A sale is due: a stronger cannon waits for a taken slot, or the inventory is full.
bool due();
// Makes the sales through the upgrade screen's option-cannon panel (the screen open on its option
// category); the cannons sold.
int sell(UI_Upgrade& upgrade, CannonOptionItem_Select& select);

}  // namespace BalanceBotOptions
