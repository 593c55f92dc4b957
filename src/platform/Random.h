#pragma once

#include <QtGlobal>

namespace GeneralModule {
// Fractions in [0, 1) from one generator, seeded from the clock at start.
double Rnd();
void Randomize();               // seed from the clock
void seedRandom(quint32 seed);  // for tests
} // namespace GeneralModule
