// SPDX-License-Identifier: GPL-3.0-or-later
// A current folder for the length of a test.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Makes Folder the current folder for the guard's lifetime, whatever way the test ends.
class TFolderGuard {
  public:
    explicit TFolderGuard(const std::string& Folder) : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(Folder);
    }
    ~TFolderGuard() {
        std::error_code ignored;
        std::filesystem::current_path(FPrevious, ignored);
    }
    TFolderGuard(const TFolderGuard&) = delete;
    TFolderGuard& operator=(const TFolderGuard&) = delete;

  private:
    std::filesystem::path FPrevious;
};
