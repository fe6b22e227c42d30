#include "ZvtFixture.h"
#include "fuzz/ZvtFuzzEntry.h"

#include <QDir>
#include <QFile>

#include <random>

using namespace zvttest;

namespace {

void run(const QByteArray &input)
{
    zvtfuzz::RunOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
}

QList<QByteArray> corpus()
{
    QList<QByteArray> inputs;
    const QDir folder(QStringLiteral(ZVT_FUZZ_CORPUS));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs << file.readAll();
    }
    return inputs;
}

} // namespace

// The receive path and the readers behind it on the checked-in seeds and on random and
// mutated input with a fixed seed: nothing may crash or hang. The libFuzzer target drives
// the same entry point for longer runs.
TEST(ReceiveFuzz, SeedsAndRandomInput)
{
    const QList<QByteArray> seeds = corpus();
    ASSERT_FALSE(seeds.isEmpty());
    for (const QByteArray &seed : seeds)
        run(seed);

    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> choice(0, 9);
    const QByteArray special = bytes("10 02 03 06 15 FF 0F 04 1E D1 80 84");
    for (int round = 0; round < 40000; ++round) {
        QByteArray input = seeds[round % seeds.size()];
        const int edits = 1 + choice(random);
        for (int edit = 0; edit < edits && input.size() > 4; ++edit) {
            const int at = 4 + int(random() % quint32(input.size() - 4));
            switch (choice(random)) {
            case 0: case 1: case 2: input[at] = char(byte(random)); break;
            case 3: case 4: input[at] = special[int(random() % quint32(special.size()))]; break;
            case 5: input.remove(at, 1 + choice(random)); break;
            case 6: input.insert(at, seeds[choice(random) % seeds.size()].mid(4)); break;
            case 7: input.insert(at, char(byte(random))); break;
            default: input[0] = char(byte(random)); break;
            }
        }
        if (round % 10 == 0) {
            input = QByteArray(4 + choice(random) * 30, '\0');
            for (char &c : input)
                c = char(byte(random));
        }
        run(input);
    }
}

// 1,000 payments, every frame of the terminal cut into chunks at random points: all succeed,
// and every message of the terminal is acknowledged exactly once (the simulator notes any
// acknowledgement it did not wait for, and waits for each it does).
TEST_F(ZvtFixture, AThousandPaymentsWithFramesCutAtRandom)
{
    open();
    terminal.cutFramesAtRandom(4711);
    const qsizetype before = terminal.registerMessages().size();
    for (int payment = 0; payment < 1000; ++payment) {
        accept(bytes("06 01 07 04 00 00 00 00 12 34"));
        terminal.send(bytes("04 FF 01 0A"))
            .send(bytes("06 D1 0E 40 4B 61 72 74 65 6E 7A 61 68 6C 75 6E 67"))
            .send(bytes("04 0F 0F 04 00 00 00 00 12 34 87 10 10 8A 06 0D 12 31"))
            .send(bytes("06 0F 00"));
        ASSERT_TRUE(zvt.Autorisierung(Currency::fromRaw(123400))) << payment << " " << zvt.FehlerID();
        ASSERT_TRUE(terminal.waitFinished()) << payment;
    }
    expectScriptDone();
    const QList<QByteArray> messages = terminal.registerMessages().mid(before);
    EXPECT_EQ(messages.count(bytes("06 01 07 04 00 00 00 00 12 34")), 1000);
    EXPECT_EQ(messages.count(bytes("80 00 00")), 4000);
    EXPECT_EQ(messages.size(), 5000);
}
