/*
 * Formats a cannon's price and resolves the template and bullet names of its table row,
 * remembering what it finds in the row itself.
 */
#include "progression/CannonInfo.h"

#include <algorithm>

#include "engine/Templates.h"
#include "util/TavText.h"

std::string CannonInfo::getPriceString() const { return TavText::getIntToString(getPrice()); }

const std::string* CannonInfo::getPrefab() const {
    // Only a found template is remembered: templates may be registered after the first question.
    if (!mbln_PrefabFound) {
        mbln_PrefabFound = engine::Templates::has(mstr_Prefab);
    }
    return mbln_PrefabFound ? &mstr_Prefab : nullptr;
}

int32_t CannonInfo::getBulletNameIndex(const std::vector<std::string>& bulletTemplates) {
    // A name that is not found stores 0, which also ends the searching; once an index is stored,
    // the list passed in is no longer looked at.
    if (mn_BulletNameIndex < 0) {
        const auto found = std::find(bulletTemplates.begin(), bulletTemplates.end(), mstr_BulletName);
        mn_BulletNameIndex = found == bulletTemplates.end() ? 0 : static_cast<int32_t>(found - bulletTemplates.begin());
    }
    return mn_BulletNameIndex;
}
