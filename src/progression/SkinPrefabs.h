#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The skins' picture sets: set n is the template "UnitSubBlock_Skin_<n>", whose children are one
// picture per base position, named "t<track>n<number>". Each picture is also a template of its own,
// "<set>/<picture>", which the base hangs on a block. Every set has its own painted plate: a shape,
// colours and a pattern that turns outwards from the middle of the base.
class SkinPrefabs {
  public:
    static constexpr int kSortingOrder = 15;  // over the block and its cannon's round, under the barrels

    // The set templates in set order (the base manager's skin template list).
    static const std::vector<std::string>& names();
    // Registers every set and picture template and paints their pictures; repeating it repaints.
    static void add();
    // The picture template "<set>/<picture>" when set nSet has that picture, else "".
    static std::string findPiece(int32_t nSet, std::string_view piece);
};
