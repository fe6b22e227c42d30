/*
 * Plays one input through the receive path: the bytes are cut into chunks and fed to a transport,
 * and each APDU it reports is handed to the message readers.
 */
#include "ZvtFuzzEntry.h"

#include <FrameScanner.h>
#include <LogMask.h>
#include <cApplication.h>
#include <cLogging.h>
#include <cStatusInfo.h>
#include <cTerminalInfo.h>
#include <cTransport.h>
#include <cUmsatzData.h>

#include <Error.h>

#include <QByteArray>

#include <random>

namespace zvtfuzz {

using namespace VyxZVTBase;
using namespace VyxZVTBase::Internal;

namespace {

// The first two readers may refuse an APDU with platform::Error, each in its own try so that one
// refusal does not keep the next from running. The terminal information and the log masking have
// no such allowance: an exception from them leaves this function.
void readAll(const QByteArray &apdu)
{
    try {
        cStatusInfo info;
        info.setTransferData(apdu);
        (void)info.KartenName();
    } catch (const platform::Error &) {
    }
    try {
        cUmsatzData totals;
        totals.TransferData(apdu);
    } catch (const platform::Error &) {
    }
    cTerminalInfo terminal;
    terminal.TransferData(apdu);
    (void)cLogging::Dump(MaskReceived(apdu));
}

} // namespace

void RunOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return;
    // Seeding from the input itself makes a run repeatable: the same bytes give the same cuts.
    std::minstd_rand cuts(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    const QByteArray input(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));

    // The application layer with its transport; no port is open, so the acknowledgements it
    // sends fail at once instead of waiting.
    cApplication application;
    cTransport &transport = application.Transport();
    QObject::connect(&transport, &cTransport::Received, &transport, [&transport] {
        if (const auto apdu = transport.GetData())
            readAll(*apdu);
    });
    std::uniform_int_distribution<int> chunkLength(1, 24);
    for (qsizetype at = 0; at < input.size();) {
        const QByteArray chunk = input.mid(at, chunkLength(cuts));
        (void)FrameScanner().Roles(chunk);
        transport.Feed(chunk);
        // mid() shortens the last chunk, so the step follows the real size.
        at += chunk.size();
    }
    transport.Feed(QByteArray());
}

} // namespace zvtfuzz
