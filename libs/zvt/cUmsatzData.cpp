/*
 * Walks a terminal message field by field and keeps the total, the currency, the receipt range and
 * seven card totals in one private state object. A recognised tag is decoded and moves the
 * position past its field, while the card records decode their own blocks. The card getters hand
 * out shared pointers to those records, so a caller sees a later transfer in a record it already
 * holds. Values whose fields are absent from a message keep what they had.
 */
#include "cUmsatzData.h"

#include "ByteHelpers.h"
#include "cUmsatzCardData.h"

#include <array>
#include <limits>

namespace VyxZVTBase {

using namespace Internal;

class cUmsatzData::Private
{
public:
    // In the order of their blocks in BMP 60.
    std::array<std::shared_ptr<cUmsatzCardData>, 7> cards;
    Currency gesamt;
    QString wkz;
    qint32 belegVon = 0;
    qint32 belegBis = 0;
};

namespace {

// Each value is an index into cards and also the block's position in BMP 60, so reordering them
// would assign totals to the wrong card kind.
enum Card { ECCardBlock, JCBBlock, MasterCardBlock, AmexcoBlock, VisaBlock, DinersBlock, OthersBlock };

constexpr int CardBlockSize = 7;

// Text that is not a decimal number and a value above the qint32 range both end in ThrowOverflow,
// which keeps the final cast from truncating.
qint32 receiptNumber(const QByteArray &bytes)
{
    bool ok = false;
    const qint64 value = BCDToString(bytes).toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        ThrowOverflow();
    return qint32(value);
}

} // namespace

cUmsatzData::cUmsatzData()
    : d(std::make_unique<Private>())
{
    for (auto &card : d->cards)
        card = std::make_shared<cUmsatzCardData>();
}

cUmsatzData::~cUmsatzData() = default;

void cUmsatzData::TransferData(const std::optional<QByteArray> &message)
{
    if (!message)
        ThrowNoMessage();
    const QByteArray &bytes = *message;
    int at = DataStart(bytes);
    int previous = -1;
    // An unknown tag leaves the position unchanged, so at equals previous and the loop ends
    // instead of spinning on that byte.
    while (at < bytes.size() && at != previous) {
        previous = at;
        const quint8 tag = quint8(bytes[at]);
        if (tag == 0x04) {
            d->gesamt = BCDToAmount(CutBytes(bytes, at + 1, 6, false));
            at += 7;
        } else if (tag == 0x49) {
            d->wkz = BCDToString(CutBytes(bytes, at + 1, 2, false));
            at += 3;
        } else if (tag == 0x60) {
            const QByteArray value = ReadLLVar(at + 1, 3, bytes);
            // One tag byte, three length bytes and the value: 53 value bytes advance the position
            // by 57.
            at += 4 + int(value.size());
            if (value.size() < 4)
                ThrowOutOfRange(QStringLiteral("Die Umsätze nach Kartenart sind zu kurz."));
            d->belegVon = receiptNumber(value.mid(0, 2));
            d->belegBis = receiptNumber(value.mid(2, 2));
            for (int card = ECCardBlock; card <= OthersBlock; ++card) {
                const int from = 4 + card * CardBlockSize;
                // Only whole blocks are decoded: with 25 value bytes, cards 0 to 2 fill bytes 4 to
                // 24 and the other records stay as they were. A record set to null is skipped
                // without shifting the blocks after it.
                if (d->cards[card] && from + CardBlockSize <= value.size())
                    d->cards[card]->TransferData(value.mid(from, CardBlockSize));
            }
        }
    }
}

qint32 cUmsatzData::BelegBis() const { return d->belegBis; }
qint32 cUmsatzData::BelegVon() const { return d->belegVon; }
QString cUmsatzData::WKZ() const { return d->wkz; }
Currency cUmsatzData::Gesamt() const { return d->gesamt; }
std::shared_ptr<cUmsatzCardData> cUmsatzData::Others() const { return d->cards[OthersBlock]; }
void cUmsatzData::setOthers(std::shared_ptr<cUmsatzCardData> data) { d->cards[OthersBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::Diners() const { return d->cards[DinersBlock]; }
void cUmsatzData::setDiners(std::shared_ptr<cUmsatzCardData> data) { d->cards[DinersBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::Visa() const { return d->cards[VisaBlock]; }
void cUmsatzData::setVisa(std::shared_ptr<cUmsatzCardData> data) { d->cards[VisaBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::Amexco() const { return d->cards[AmexcoBlock]; }
void cUmsatzData::setAmexco(std::shared_ptr<cUmsatzCardData> data) { d->cards[AmexcoBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::MasterCard() const { return d->cards[MasterCardBlock]; }
void cUmsatzData::setMasterCard(std::shared_ptr<cUmsatzCardData> data) { d->cards[MasterCardBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::JCB() const { return d->cards[JCBBlock]; }
void cUmsatzData::setJCB(std::shared_ptr<cUmsatzCardData> data) { d->cards[JCBBlock] = std::move(data); }
std::shared_ptr<cUmsatzCardData> cUmsatzData::ECCard() const { return d->cards[ECCardBlock]; }
void cUmsatzData::setECCard(std::shared_ptr<cUmsatzCardData> data) { d->cards[ECCardBlock] = std::move(data); }

} // namespace VyxZVTBase
