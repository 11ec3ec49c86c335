/*
 * Each late update compares horizontal world bounds; touching edges count as visible, the target
 * is switched only on a change, and unset pointers disable the check.
 */
#include "ui/TavDrawEnable.h"

#include "engine/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"

void TavDrawEnable::lateUpdate() {
    if (!m_DrawRect || !m_CheckRect || !m_Target) return;
    engine::UIRect panel = engine::boundsOf(m_DrawRect->worldCorners());
    engine::UIRect row = engine::boundsOf(m_CheckRect->worldCorners());
    bool visible = !(row.xMax < panel.xMin) && !(row.xMin > panel.xMax);
    if (visible != m_Target->activeSelf()) m_Target->setActive(visible);
}
