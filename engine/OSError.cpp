// SPDX-License-Identifier: GPL-3.0-or-later
#include "OSError.h"

#include <cstring>

EOSError::EOSError(int ErrorCode)
    : std::runtime_error(OSErrorMessage(ErrorCode)), FCode(ErrorCode) {}

std::string OSErrorMessage(int Code) {
    if (Code == 0) return "A call to an OS function failed";
    return "System Error.  Code: " + std::to_string(Code) + ".\r\n" + SystemErrorText(Code);
}

std::string SystemErrorText(int Code) {
    char text[256];
    // strerror_r (GNU) returns the text, in Text or in static storage.
    return strerror_r(Code, text, sizeof text);
}
