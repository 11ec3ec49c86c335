#include "battle/Unit_Attack.h"

// The bullet comes from the bases' bullet pools, which join with the cannons and bullets; until
// then a due shot is spent without a bullet, as when the pools are empty.
void Unit_Attack::attack(Unit&) const {}
