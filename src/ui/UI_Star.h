#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// A row of up to five stars for a grade of 1 to 20: each group of five grades has stars of its own look
// (children 0-4, 5-9, 10-14, 15-19), and the row is centred.
class UI_Star : public engine::Component {
public:
    static constexpr int kMaxGrade = 20;
    static constexpr float kSpacing = 30;

    std::vector<engine::Handle<engine::GameObject>> mlst_Stars;

    // A grade of 0 or less shows no star; one above 20 shows the full top group.
    void set(int nStar);

    // Takes the first 20 children as the stars and hides them.
    void awake() override;
};
