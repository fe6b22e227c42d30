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
#include <CsvReader.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Folders.h>
#include <Item.h>
#include <MDEReceiver.h>
#include <ProfileString.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>
#include <Windows1252.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// The error file's text: letters beyond ASCII of a file that came in UTF-8 stay UTF-8, with its
// byte-order mark, so that a spreadsheet reads them as they are; other text in Windows-1252 where
// that holds every letter (plain ASCII is the same in both), else in UTF-8 too.
QByteArray errorFileBytes(const QString &text, const QString &encoding)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii || (encoding != u"UTF-8" && encoding != u"UTF-16")) {
        if (const std::optional<QByteArray> bytes = Windows1252::EncodeExactly(text))
            return *bytes;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

// The file is decoded as the article import reads its files (a byte-order mark, UTF-8, code page
// 850 or Windows-1252), and every count as the whole file writes its decimals. The accepted
// lines land in one transaction; each rejected one goes, as read, into the error file after
// the commit, followed by its line number and the reason, which names the field. A failure
// imports nothing and writes no file.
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
        const platform::csv::Lines read = platform::csv::readLines(file.readAll());
        file.close();
        QStringList texts;
        VyxMDEDaten::AnzahlReader counts;
        for (const platform::csv::Line &line : read.lines) {
            texts << QString(line.text).remove(u'"');
            if (const std::optional<QString> count = VyxMDEDaten::CountField(texts.constLast()); count && line.valid)
                counts.Learn(*count);
        }

        QString rejected;
        {
            ado::TransactionGuard transaction(*gConnection);
            for (std::size_t i = 0; i < read.lines.size(); ++i) {
                const platform::csv::Line &line = read.lines[i];
                const QString &text = texts.at(qsizetype(i));
                // A first line of field names ("EAN;Anzahl;Datum;Zeit") is the file's header.
                if (i == 0 && VyxMDEDaten::IsHeaderLine(text))
                    continue;
                const std::optional<QString> why =
                    line.valid ? csvLine(text, counts) : std::optional<QString>(platform::csv::EncodingRefused(read.encoding));
                if (why)
                    rejected += line.text + QStringLiteral(";Zeile %1: %2").arg(line.number).arg(*why) + QStringLiteral("\r\n");
            }
            transaction.commit();
        }
        if (!rejected.isEmpty()) {
            platform::file::MakeFolder(folder);
            if (!platform::file::WriteFileAtomically(errorFile, errorFileBytes(rejected, read.encoding)))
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
