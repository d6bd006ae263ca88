#include "app/random_below.h"

namespace app {

int RandomBelow(ReadyTextRandom& generator, int n)
{
    if (n == 0)
        return 0;
    return static_cast<int>(generator() % static_cast<ReadyTextRandom::result_type>(n));
}

} // namespace app
