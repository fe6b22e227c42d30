#include "AuftragEditor.h"

namespace {
AuftragEditor *installed = nullptr;
} // namespace

AuftragEditor::~AuftragEditor() = default;

AuftragEditor *AuftragEditor::Current()
{
    return installed;
}

void AuftragEditor::Install(AuftragEditor *editor)
{
    installed = editor;
}
