// The random index behind the ready texts.
#pragma once

#include <random>

namespace app {

using ReadyTextRandom = std::minstd_rand;

// 0 when n is 0, else a pseudo-random value from 0 to n - 1.
int RandomBelow(ReadyTextRandom& generator, int n);

} // namespace app
