#pragma once

#include "shell/MainNavigation.h"
#include "shell/frmMDIMain.h"

#include <NavBar.h>

#include <gtest/gtest.h>

namespace reportstest {

// Chooses the main window's navigation item of key, as a click on it does.
inline void ClickNavigationItem(frmMDIMain &main, const char *key)
{
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(QString::fromLatin1(key));
    ASSERT_NE(row, nullptr) << key;
    platform::ui::NavBarItem *item = main.mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QString::fromLatin1(key));
    main.mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
}

} // namespace reportstest
