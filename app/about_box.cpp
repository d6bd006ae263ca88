#include "app/about_box.h"

#include <algorithm>

namespace app {

Point CentredOver(const Rect& owner, const Size& boxSize)
{
    return {std::max(0, owner.left + (owner.width - boxSize.width) / 2),
            std::max(0, owner.top + (owner.height - boxSize.height) / 2)};
}

std::optional<Point> AboutBoxPlacement::PlaceForShowing(const Rect& owner, const Size& boxSize)
{
    if (placed_)
        return std::nullopt;
    placed_ = true;
    return CentredOver(owner, boxSize);
}

} // namespace app
