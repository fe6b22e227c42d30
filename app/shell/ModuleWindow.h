#pragma once

#include "frmMDIMain.h"

#include <QWidget>

// The one open window of a module kind inside the main window: found among the loaded forms,
// or made, loaded and shown. A second open brings the first window to the front.
namespace ModuleWindow {

template <class Window>
Window *Loaded(frmMDIMain &main)
{
    for (QWidget *form : main.LoadedForms()) {
        if (auto *window = qobject_cast<Window *>(form))
            return window;
    }
    return nullptr;
}

template <class Window>
void Open(frmMDIMain &main)
{
    if (Window *window = Loaded<Window>(main)) {
        main.ShowModule(window);
        return;
    }
    auto *window = new Window(main);
    window->Form_Load();
    main.ShowModule(window);
}

} // namespace ModuleWindow
