#pragma once

#include <QDateTime>
#include <QString>

// The hand-off of the main database's connection data to the outside TSE data provision
// program, and the notice that the RKSV signature unit cannot be used.
namespace mdlDezuzorurodu50 {

namespace TseConstants {
constexpr const char *ProgramFileName = "Qor.X1.SetTSEData.exe";
constexpr const char *JobSection = "SETTSEDATA";
// Installation.ini [INSTALLATION]: the full path of the outside program; empty or missing
// means ProgramFileName in the program folder gAppPath.
constexpr const char *ProgramSettingKey = "TSEDataProgram";
} // namespace TseConstants

// Writes the job section SETTSEDATA of Firmen.ini in the data root (company name, moment,
// the main database's kind and connection data) and starts the outside program without
// arguments, without waiting for it. Without the program a notice is shown and nothing is
// written. Because the job carries the SQL Server password, Firmen.ini is readable only by
// its owner while a job is open, and the password is emptied again (and the file's former
// permissions restored) once every program started has ended, or at once when the start
// failed. Errors are reported as "ExportTSEDaten".
void ExportTSEDaten();

// The job's time stamp "yyyyddmm_hhmmss": year, day, month (day before month, as the outside
// program reads it), "_", hours 0-23, minutes, seconds.
QString TSEJobDate(const QDateTime &moment);

// The outside program's path: the installation's setting, or the file in gAppPath.
QString TSEDataProgramPath();

// "RKSV Meldung": the signature unit is out of service (true) or momentarily unavailable
// (false, with the unit's reason where it names one), so register bookings are blocked. Blocks
// nothing itself.
void ShowRKSVMeldung(bool ausserBetrieb);
// "RKSV Meldung" of an Austrian company whose RKSV is not switched on yet: what its register
// needs (the RKSV switched on under "Firmendaten" and a new start) instead of the German TSE
// notice. Blocks nothing itself.
void ShowRKSVNichtAktiviert();
// The company is used in Austria (Config.ini [TSE] CountryCode "AT", the answer to the
// country question).
bool IsAustrianCompany();

} // namespace mdlDezuzorurodu50
