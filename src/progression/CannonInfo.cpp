#include "progression/CannonInfo.h"

#include "util/TavText.h"

std::string CannonInfo::getPriceString() const { return TavText::getIntToString(getPrice()); }
