/*
 * Puts the artefact's value at its current level into its localised explanation.
 */
#include "progression/CannonArtefactInfo.h"

#include "shared/UIFormat.h"
#include "util/TavLocal.h"

std::string CannonArtefactInfo::getExplain() const {
    return fillFormat(TavLocal::get(mstr_Explain), {std::to_string(getValue())});
}
