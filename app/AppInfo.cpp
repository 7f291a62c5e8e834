// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFont>
#include <QGuiApplication>

namespace AppInfo {

// Gives the program's windows one source for the site's link, the advert caption, the icon and the
// fonts. OpenSite takes its address from SiteUrl, which joins root page and query.
// NameDesktopEntry and InstallFontFallbacks change settings of the whole application, so the
// fallbacks belong before widgets measure their texts.
QUrl SiteUrl() {
    QUrl url(QString::fromLatin1(SiteAddress));
    url.setQuery(QString::fromLatin1(SiteQuery));
    return url;
}

QString AdvertText() {
    //: The advert strip below the board; %1 is the name of the mobile games site.
    return QCoreApplication::translate("AppInfo", "%1 - игры для мобильных телефонов")
        .arg(QString::fromUtf8(SiteName));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/chesstervix-%1.png").arg(size);
        // Sizes absent from the built-in resources are skipped, so the icon lists just pictures
        // that exist.
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

void NameDesktopEntry() {
    QGuiApplication::setDesktopFileName(QStringLiteral(CHESS_APP_ID));
}

void OpenSite() {
    QDesktopServices::openUrl(SiteUrl());
}

void InstallFontFallbacks() {
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                              QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans"),
                              QStringLiteral("DejaVu Sans")};
    const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                              QStringLiteral("FreeMono"), QStringLiteral("DejaVu Sans Mono")};
    // A family that already has substitutes keeps them, so calling this again for each new box
    // adds nothing. The list's order is the order of preference.
    for (const char* family : {"MS Sans Serif", "Tahoma", "Trebuchet MS"})
        if (QFont::substitutes(QString::fromLatin1(family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(family), sans);
    if (QFont::substitutes(QStringLiteral("Courier New")).isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
}

} // namespace AppInfo
