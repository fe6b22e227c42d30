#include "BNNImportEntry.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Error.h>

namespace VyxBNN {

BNNImportEntry::BNNImportEntry() : m_sys(std::make_shared<VyxUtils::CSystem>()) {}

BNNImportEntry::~BNNImportEntry() = default;

void BNNImportEntry::ShowDialog()
{
    throw platform::Error(5, QStringLiteral("VyxBNN"),
                          QStringLiteral("Der BNN Import Assistent steht in dieser Version noch nicht zur Verfügung."));
}

} // namespace VyxBNN

VYX_REGISTER_COM_CLASS("VyxBNN.CBNNImport", VyxBNN::BNNImportEntry)
