/*
 * Switches the numbered children by comparing index with n; null rows and missing stars are
 * skipped.
 */
#include "ui/StarRow.h"

#include <string>

#include "engine/GameObject.h"

void StarRow::set(engine::GameObject* row, int n) {
    if (!row) return;
    for (int i = 0; i < kStars; ++i)
        if (engine::GameObject* star = row->find(std::to_string(i))) star->setActive(i < n);
}
