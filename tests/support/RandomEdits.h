#pragma once

// The randomised fuzzing of the readers: one input mutated by a few random edits.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <functional>
#include <iterator>
#include <random>
#include <utility>

namespace vyxtest {

// Applies 1 to maxEdits edits to input, each one of: insert one of the pieces at a random
// place, overwrite a random byte, remove up to 7 bytes, or the caller's own edit at a random
// place (grow).
template<std::size_t N>
void RandomEdits(QByteArray &input, std::mt19937 &random, const QByteArray (&pieces)[N], int maxEdits,
                 const std::function<void(QByteArray &input, qsizetype at)> &grow)
{
    const int edits = 1 + int(random() % quint32(maxEdits));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random() % quint32(input.size()));
        switch (random() % 4) {
        case 0:
            input.insert(at, pieces[random() % N]);
            break;
        case 1:
            if (!input.isEmpty())
                input[at] = char(random() % 256);
            break;
        case 2:
            input.remove(at, qsizetype(random() % 8));
            break;
        default:
            grow(input, at);
            break;
        }
    }
}

// Runs inputs made from the seeds in turn, each by RandomEdits, until `seconds` have passed;
// run returns false to stop early. Gives the number of inputs run and the time taken in ms.
template<std::size_t N>
std::pair<int, qint64> MutateForSeconds(const QList<QByteArray> &seeds, std::mt19937 &random, const QByteArray (&pieces)[N],
                                        int maxEdits, const std::function<void(QByteArray &input, qsizetype at)> &grow,
                                        int seconds, const std::function<bool(const QByteArray &input)> &run)
{
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    while (clock.elapsed() < seconds * 1000) {
        QByteArray input = seeds[rounds % seeds.size()];
        RandomEdits(input, random, pieces, maxEdits, grow);
        ++rounds;
        if (!run(input))
            break;
    }
    return {rounds, clock.elapsed()};
}

} // namespace vyxtest
