// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name, its maker's web site and its icon, kept in one place.
#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

namespace AppInfo {

// The maker's web site, its root page.
inline constexpr char SiteAddress[] = "https://games.example.org/";
// The query that tells the site where the visitor came from.
inline constexpr char SiteQuery[] = "f=chesstervix";
// The name of the maker's site of games for mobile phones, shown in the advert strip.
inline constexpr char SiteName[] = "m.example.org";

// The root page with the query: the address the advert strip and the About box open.
QUrl SiteUrl();
// The advert strip's caption: the site's name and what it offers.
QString AdvertText();
// The program's icon in every size that is built in; empty when none is.
QIcon ProgramIcon();
// Opens the maker's site in the user's browser; a failure is ignored.
void OpenSite();
// Maps the layouts' Windows fonts to ones that are likely installed.
void InstallFontFallbacks();
// Names the program's menu entry as the desktop file of its windows, so that a desktop
// shell ties them to the entry and its icon (Wayland's app_id, too).
void NameDesktopEntry();

} // namespace AppInfo
