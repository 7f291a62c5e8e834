// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppInfo.h"

#include <QDesktopServices>
#include <QFile>
#include <QFont>

namespace AppInfo {

QUrl SiteUrl() {
    QUrl url(QString::fromLatin1(SiteAddress));
    url.setQuery(QString::fromLatin1(SiteQuery));
    return url;
}

QString AdvertText() {
    return QString::fromUtf8(SiteName) + QStringLiteral(" - игры для мобильных телефонов");
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/chesstervix-%1.png").arg(size);
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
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
    for (const char* family : {"MS Sans Serif", "Tahoma", "Trebuchet MS"})
        if (QFont::substitutes(QString::fromLatin1(family)).isEmpty())
            QFont::insertSubstitutions(QString::fromLatin1(family), sans);
    if (QFont::substitutes(QStringLiteral("Courier New")).isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
}

} // namespace AppInfo
