#include "progression/CannonOptionItem.h"

#include "progression/CannonOptionInfoItem.h"

const CannonInfo* CannonOptionItem::getCannonInfo() const { return mp_Info ? mp_Info->getInfo() : nullptr; }
