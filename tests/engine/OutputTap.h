// SPDX-License-Identifier: GPL-3.0-or-later
// Consoles of a child engine that also let the test read what they pass on of its output.
#pragma once

#include <memory>
#include <string>

#include "EngineRun.h"

// Makes the driver's consoles of real child processes, and keeps the output each passed on
// to the driver, all starts in order.
class TOutputTap {
  public:
    TOutputTap();

    // The console factory to hand to the driver.
    TConsoleFactory Factory() const;
    // The engine's output the driver has been given so far.
    const std::string& Output() const { return *FOutput; }

  private:
    std::shared_ptr<std::string> FOutput;
};
