/*
 * Finds the loaded register window by its object name and hands it out through the KasseAccess
 * interface.
 */
#include "KasseAccess.h"

#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Windows.h>

#include <QWidget>

KasseAccess::~KasseAccess() = default;

KasseAccess *LoadedKasse()
{
    const QList<QWidget *> forms =
        frmMDIMain::instance() ? frmMDIMain::instance()->LoadedForms() : platform::ui::Forms();
    for (QWidget *form : forms) {
        // The first form of that name decides; one not implementing KasseAccess gives nullptr.
        if (form->objectName() == QLatin1String(ModuleDispatch::Keys::Kasse))
            return dynamic_cast<KasseAccess *>(form);
    }
    return nullptr;
}

void FocusKasseInput()
{
    if (KasseAccess *kasse = LoadedKasse())
        kasse->SetFocusInput();
}
