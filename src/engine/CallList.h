#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace engine {

// The components one per-frame call goes to (update, lateUpdate or fixedUpdate), in the order they are called.
// Next to each place a flag tells whether its component is due (started and live), kept up to date whenever
// either changes, so a frame passes the many components the pools keep parked without reading them. A loop
// may be walking the list while components join it: places are emptied, not closed, until compact().
class CallList {
public:
    // Which of a component's numbers this list keeps (Component::mn_CallNumber).
    explicit CallList(int slot) : mn_Slot(slot) {}

    size_t size() const { return mlst_Items.size(); }
    bool due(size_t i) const { return mlst_Due[i] != 0; }
    Component* operator[](size_t i) const { return mlst_Items[i]; }

    void add(Component* c) {
        if (mn_LastNumber == UINT32_MAX) renumber();
        c->mn_CallNumber[mn_Slot] = ++mn_LastNumber;
        mlst_Items.push_back(c);
        mlst_Due.push_back(isDue(*c));
        mlst_Numbers.push_back(mn_LastNumber);
    }
    // After the component started, went live or stopped being live.
    void refresh(const Component& c) {
        const uint32_t number = c.mn_CallNumber[mn_Slot];
        if (number == 0) return;
        // Numbers rise along the list: its place is found without a walk.
        const auto it = std::lower_bound(mlst_Numbers.begin(), mlst_Numbers.end(), number);
        if (it != mlst_Numbers.end() && *it == number) mlst_Due[size_t(it - mlst_Numbers.begin())] = isDue(c);
    }
    // Its place left empty (it moves to the end).
    void empty(size_t i) {
        mlst_Items[i]->mn_CallNumber[mn_Slot] = 0;
        mlst_Items[i] = nullptr;
        mlst_Due[i] = 0;
    }
    // Closes the empty places and those of components torn down.
    void compact() {
        size_t kept = 0;
        for (size_t i = 0; i < mlst_Items.size(); ++i) {
            Component* c = mlst_Items[i];
            if (!c || c->mbln_Dead) continue;
            mlst_Items[kept] = c;
            mlst_Due[kept] = mlst_Due[i];
            mlst_Numbers[kept] = mlst_Numbers[i];
            ++kept;
        }
        mlst_Items.resize(kept);
        mlst_Due.resize(kept);
        mlst_Numbers.resize(kept);
    }
    void clear() {
        mlst_Items.clear();
        mlst_Due.clear();
        mlst_Numbers.clear();
    }

private:
    // Numbers from 1 again along the list, places kept, once they have run out.
    void renumber() {
        mn_LastNumber = 0;
        for (size_t i = 0; i < mlst_Items.size(); ++i) {
            mlst_Numbers[i] = ++mn_LastNumber;
            if (mlst_Items[i]) mlst_Items[i]->mn_CallNumber[mn_Slot] = mn_LastNumber;
        }
    }

    static uint8_t isDue(const Component& c) { return c.mbln_Started && c.mbln_Live ? 1 : 0; }

    int mn_Slot;
    uint32_t mn_LastNumber = 0;
    std::vector<Component*> mlst_Items;
    std::vector<uint8_t> mlst_Due;
    std::vector<uint32_t> mlst_Numbers;  // each place's number, rising along the list
};

}  // namespace engine
