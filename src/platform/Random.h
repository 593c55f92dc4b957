#pragma once

#include <QByteArray>

namespace GeneralModule {
// Fractions in [0, 1) from one generator, seeded from the clock at start.
double Rnd();
void Randomize();               // seed from the clock
void seedRandom(quint32 seed);  // for tests
// The generator's whole state, so that a look-ahead can draw the same numbers the real pass will.
QByteArray randomState();
void setRandomState(const QByteArray &state);
} // namespace GeneralModule
