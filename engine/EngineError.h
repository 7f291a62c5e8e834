// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver's error for the user.
#pragma once

#include <stdexcept>

// The engine has ended, stopped reading, stayed silent, answered nonsense or could not be
// started; what() is a text for the user (UTF-8).
class EEngineError : public std::runtime_error {
    using runtime_error::runtime_error;
};
