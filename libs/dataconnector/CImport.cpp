/*
 * Holds what a host hands over for an import and opens one of four wizard dialogs on request. The
 * setters only store into Private. Each Import method builds its dialog, passes this object as the
 * dialog's import object and blocks in exec until the dialog closes. Connections, colours, staff
 * data and rates therefore belong in place before an Import method is called.
 */
#include "CImport.h"

#include "frmImportArtikelCSV.h"
#include "frmImportKundenCSV.h"
#include "frmImportLieferantenCSV.h"
#include "frmImportPersonalCSV.h"

#include <CColor.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Windows1252.h>

namespace VyxDataConnector {

class CImport::Private
{
public:
    // Shared pointers: a connection stays alive at least as long as it is stored here. This class
    // neither opens nor closes one.
    std::shared_ptr<ado::Connection> dep;
    std::shared_ptr<VyxUtils::CColor> color;
    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<ado::Connection> settings;
    QString personalName;
    qint32 personalNr = 0;
    bool showErrorDialog = false;
    bool isEasy = false;
    bool isFilialManager = false;
    std::vector<double> steuerSaetze;
};

CImport::CImport() : d(std::make_unique<Private>())
{
    // Color() has an object from the start, so a host can write its colours into it without
    // calling setColor first; setColor replaces the pointer itself.
    d->color = std::make_shared<VyxUtils::CColor>();
}

CImport::~CImport() = default;

std::shared_ptr<ado::Connection> CImport::ADOConnectionDEP() const { return d->dep; }
void CImport::setADOConnectionDEP(const std::shared_ptr<ado::Connection> &connection) { d->dep = connection; }
std::shared_ptr<VyxUtils::CColor> CImport::Color() const { return d->color; }
void CImport::setColor(const std::shared_ptr<VyxUtils::CColor> &color) { d->color = color; }
void CImport::setADOConnection(const std::shared_ptr<ado::Connection> &connection) { d->connection = connection; }
void CImport::setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) { d->settings = connection; }
std::shared_ptr<ado::Connection> CImport::ADOConnection() const { return d->connection; }
std::shared_ptr<ado::Connection> CImport::ADOConnectionSettings() const { return d->settings; }

void CImport::ImportArtikelCSV()
{
    frmImportArtikelCSV form;
    // The dialog gets a plain pointer to this object. That holds because the dialog is a local and
    // is gone before the method returns.
    form.setImportObject(this);
    form.exec();
}

void CImport::ImportKundenCSV()
{
    frmImportKundenCSV form;
    form.setImportObject(this);
    form.exec();
}

void CImport::ImportLieferantenCSV()
{
    frmImportLieferantenCSV form;
    form.setImportObject(this);
    form.exec();
}

void CImport::ImportPersonalCSV()
{
    frmImportPersonalCSV form;
    form.setImportObject(this);
    form.exec();
}

void CImport::setPersonalName(const QString &name) { d->personalName = name; }

QString CImport::ADO_EncodeUTF16(const QString &strUTF8)
{
    QByteArray bytes;
    bytes.reserve(strUTF8.size() * 2);
    for (QChar c : strUTF8) {
        // Low byte first, then high byte: "A" (U+0041) gives 41 00 and "€" (U+20AC) gives AC 20. A
        // character outside the basic plane is two QChars and so gives four bytes.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return Windows1252::Decode(bytes);
}

QString CImport::PersonalName() const { return d->personalName; }
qint32 CImport::PersonalNr() const { return d->personalNr; }
void CImport::setPersonalNr(qint32 nr) { d->personalNr = nr; }
bool CImport::ShowErrorDialog() const { return d->showErrorDialog; }
void CImport::setShowErrorDialog(bool show) { d->showErrorDialog = show; }
bool CImport::IsEasy() const { return d->isEasy; }
void CImport::setIsEasy(bool on) { d->isEasy = on; }
bool CImport::IsFilialManager() const { return d->isFilialManager; }
void CImport::setIsFilialManager(bool on) { d->isFilialManager = on; }
std::vector<double> CImport::SteuerSaetze() const { return d->steuerSaetze; }
void CImport::setSteuerSaetze(const std::vector<double> &rates) { d->steuerSaetze = rates; }

} // namespace VyxDataConnector

VYX_REGISTER_COM_CLASS("VyxDataConnector.CImport", VyxDataConnector::CImport)
