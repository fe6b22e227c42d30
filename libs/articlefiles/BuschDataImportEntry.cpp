#include "BuschDataImportEntry.h"

#include <ComRegistry.h>
#include <Error.h>

namespace VyxBuschData {

BuschDataImportEntry::BuschDataImportEntry() = default;

BuschDataImportEntry::~BuschDataImportEntry() = default;

void BuschDataImportEntry::ShowDialog()
{
    throw platform::Error(5, QStringLiteral("VyxBuschData"),
                          QStringLiteral("Der Busch Data Import Assistent steht in dieser Version noch nicht zur "
                                         "Verfügung."));
}

} // namespace VyxBuschData

VYX_REGISTER_COM_CLASS("VyxBuschData.CBuschDataImport", VyxBuschData::BuschDataImportEntry)
