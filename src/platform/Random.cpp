/*
 * All numbers come from one shared Mersenne Twister, whose state can be seeded, saved and
 * restored.
 */
#include "platform/Random.h"

#include <QDateTime>

#include <random>
#include <sstream>

namespace {
std::mt19937 &generator()
{
    // The fixed seed repeats the same sequence in each run until another seed is set.
    static std::mt19937 g(5489u);
    return g;
}
} // namespace

namespace GeneralModule {

double Rnd()
{
    // 53 random bits over 2^53: never 1.0
    const quint32 a = generator()() >> 5;
    const quint32 b = generator()() >> 6;
    // a holds 27 bits and b 26; multiplying a by 2^26 makes room for b.
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

void Randomize() { generator().seed(quint32(QDateTime::currentMSecsSinceEpoch())); }

void seedRandom(quint32 seed) { generator().seed(seed); }

QByteArray randomState()
{
    std::ostringstream out;
    out << generator();
    return QByteArray::fromStdString(out.str());
}

void setRandomState(const QByteArray &state)
{
    std::istringstream in(state.toStdString());
    in >> generator();
}

} // namespace GeneralModule
