#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace mdetest {

// One input through the scanner's receiving side: its bytes go to the receiver in chunks whose
// sizes the input's first byte chooses, up to the first "OVER" line; its lines (split at LF)
// go to the record reading and into a record list. Gives what went wrong ("" when nothing):
// a CR-ended line other than "OVER" not answered by exactly one "ACK", an answer without a
// line end, a record from a line that is no data line.
QString FuzzMDE(QByteArrayView input);

// Inputs that reach every branch: the device's exchange, odd and short lines, framing bytes.
QList<QByteArray> FuzzSeeds();

} // namespace mdetest
