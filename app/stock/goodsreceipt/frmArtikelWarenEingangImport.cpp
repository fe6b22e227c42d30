// The goods receipt's imports (CSV file, mobile device) and the export of the list.
#include "frmArtikelWarenEingang.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenExport.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CSystem.h>
#include <CWarenEingang.h>
#include <ComRegistry.h>
#include <AtomicFile.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Folders.h>
#include <MDEReceiver.h>
#include <ProfileString.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>
#include <Windows1252.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// The lines of a text file as they are, without their line ends (CR LF, LF or CR). A last line
// without an end counts; the end of the file after a line end adds none.
QList<QByteArray> rawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

} // namespace

// The accepted lines land in one transaction; the rejected ones go, byte for byte, into the
// error file after the commit. A failure imports nothing and writes no file.
void frmArtikelWarenEingang::ImportFromCSV()
{
    try {
        platform::ui::FileDialogOptions options;
        options.title = QStringLiteral("Datei importieren");
        options.filter = QStringLiteral("CSV (Trennzeichen-getrennt) (*.csv)|*.csv");
        options.fileMustExist = true;
        options.pathMustExist = true;
        const std::optional<QString> path = platform::ui::GetOpenFileName(options);
        if (!path)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        QString folder = gSystem ? gSystem->GetSpecialFolder(5) : QString();
        if (!folder.endsWith(u'/'))
            folder += u'/';
        const QString errorFile = folder + QStringLiteral("ImportError_") + now.toString(QStringLiteral("HHmmss")) + u'_'
                                  + now.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".csv");

        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(53, QStringLiteral("frmArtikelWarenEingang"),
                                  QStringLiteral("Datei nicht gefunden: %1").arg(*path));
        const QList<QByteArray> lines = rawLines(file.readAll());
        file.close();

        QList<QByteArray> rejected;
        {
            ado::TransactionGuard transaction(*gConnection);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString line = Windows1252::Decode(lines.at(i)).remove(u'"');
                // A first line of field names ("EAN;Anzahl;Datum;Zeit") is the file's header.
                if (i == 0 && VyxMDEDaten::IsHeaderLine(line))
                    continue;
                if (!csvLine(line))
                    rejected << lines.at(i);
            }
            transaction.commit();
        }
        if (!rejected.isEmpty()) {
            platform::file::MakeFolder(folder);
            QByteArray content;
            for (const QByteArray &line : std::as_const(rejected))
                content += line + "\r\n";
            if (!platform::file::WriteFileAtomically(errorFile, content))
                throw platform::Error(75, QStringLiteral("frmArtikelWarenEingang"),
                                      QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: %1").arg(errorFile));
        }
        requeryList(true);
        if (!rejected.isEmpty())
            platform::ui::MsgBox(QStringLiteral("Es konnten nicht alle Daten importiert werden.\n\nDie fehlerhafen, oder "
                                                "nicht gefundenen Artikeldaten wurden in der Datei '")
                                     + QDir::toNativeSeparators(errorFile) + QStringLiteral("' gespeichert."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    } catch (const platform::Error &e) {
        PassOver([this] { requeryList(true); });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.ImportFromCSV"));
    }
}

void frmArtikelWarenEingang::ImportFromMDE()
{
    try {
        {
            const auto mde = platform::com::CreateObject<VyxMDEDaten::CWarenEingang>(
                QStringLiteral("VyxMDEDaten.CWarenEingang"));
            if (!mde)
                throw platform::Error(429, QStringLiteral("frmArtikelWarenEingang"),
                                      QStringLiteral("VyxMDEDaten.CWarenEingang"));
            const std::shared_ptr<VyxUtils::CColor> color = mde->Color();
            if (color && gColor) {
                color->setBackColor(gColor->BackColor());
                color->setForeColor(gColor->ForeColor());
                color->setButtonForeColor(gColor->ButtonForeColor());
                color->setTitleBackColor(gColor->TitleBackColor());
                color->setPanelBackColor(gColor->PanelBackColor());
            }
            if (color) {
                color->setSevBorderStyle(3);
                color->setFullSteuerSatz(gFullSteuerSatz);
                color->setHalfSteuerSatz(gHalfSteuerSatz);
            }
            mde->setConfigFileName(platform::ini::ResolveFileName(gFirmenPath + QStringLiteral("Config.ini")));
            mde->setADOConnection(gConnection);
            mde->setRS_WE(m_rsWarenEingang);
            mde->ShowDialog();
        }
    } catch (const std::exception &) {
        platform::ui::MsgBox(QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                            "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
        return;
    }
    LoadWarenEingang();
}

void frmArtikelWarenEingang::SaveWarenEingang()
{
    ListenExport::ExportGrid(
        m_sevArtikel, QStringLiteral("Speichern"), 1,
        [] { return QStringLiteral("EAN,Bezeichnung,Menge,Einheit,IstBestand,EingangDatum"); }, 2,
        QStringLiteral("frmArtikelWarenEingang.SaveWarenEingang"));
}
