// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of the console channel: operating-system failures and the one assertion.
#pragma once

#include <stdexcept>
#include <string>

// An operating-system call failed; Code is the errno value (0 when none was given).
class EOSError : public std::runtime_error {
  public:
    explicit EOSError(int ErrorCode);
    int Code() const { return FCode; }

  private:
    int FCode;
};

// A broken calling contract, such as a second child over a held one.
class EAssertionFailed : public std::runtime_error {
  public:
    EAssertionFailed() : std::runtime_error("Assertion failure") {}
};

// "System Error.  Code: <code>.\r\n<system text>", or the generic text for code 0.
std::string OSErrorMessage(int Code);

// The system's description of error Code ("No such file or directory").
std::string SystemErrorText(int Code);
