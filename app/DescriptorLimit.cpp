// SPDX-License-Identifier: GPL-3.0-or-later
#include "DescriptorLimit.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "AppLanguage.h"

namespace DescriptorLimit {

namespace {

const char* const TooFewSource = QT_TRANSLATE_NOOP(
    "DescriptorLimit",
    "Игре не хватает дескрипторов файлов: свободно %1, а нужно не меньше %2. Увеличьте "
    "предел числа открытых файлов (ulimit -n) и запустите игру снова.");
// The soft limit the program asks for when its own is lower: the usual default.
constexpr long Comfortable = 1024;
const char* const CaptionSource = QT_TRANSLATE_NOOP("DescriptorLimit", "Шахматы");

// The number of descriptors open now, as /proc lists them; when it cannot be read, those
// of 0 .. 2 that are open; -1 when no descriptor is left to read it with.
long OpenCount() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr && (errno == EMFILE || errno == ENFILE)) return -1;
    if (folder == nullptr) {
        long open = 0;
        for (int fd = 0; fd <= 2; ++fd) open += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
        return open;
    }
    long entries = 0;
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name[0] != '.') ++entries;
    ::closedir(folder);
    // The listing's own descriptor was one of them.
    return entries - 1;
}

// The soft limit on open files, first raised to Wanted (or as far as the hard limit
// allows) when it is below; LONG_MAX when there is none or it cannot be read.
long SoftLimit(long Wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return LONG_MAX;
    const auto wanted = static_cast<rlim_t>(Wanted);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > static_cast<rlim_t>(LONG_MAX)
               ? LONG_MAX
               : static_cast<long>(limit.rlim_cur);
}

// The message for Free descriptors when Needed are wanted, in the user's language.
QString TooFewText(long Free) {
    return AppLanguage::TranslateForUser("DescriptorLimit", TooFewSource)
        .arg(std::max(Free, 0L))
        .arg(Needed);
}

} // namespace

long Free() {
    const long open = OpenCount();
    if (open < 0) return 0;
    return SoftLimit(std::max(Needed + open, Comfortable)) - open;
}

int ReportTooFew(long Free, int& Argc, char** Argv) {
    const QString text = TooFewText(Free);
    std::cerr << text.toStdString() << std::endl;
    if (Free < NeededForABox) return 1;
    QApplication application(Argc, Argv);
    AppLanguage::InstallForUser();
    QMessageBox box(QMessageBox::Critical,
                    AppLanguage::TranslateForUser("DescriptorLimit", CaptionSource), text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 1;
}

} // namespace DescriptorLimit
