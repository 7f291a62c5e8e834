// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputTap.h"

#include "ConsoleIO.h"

namespace {

// The console of a child whose output goes to the tap as it goes to the driver.
class TTappedConsole : public TConsoleIO {
  public:
    explicit TTappedConsole(std::shared_ptr<std::string> Output) : FOutput(std::move(Output)) {}

    // Starts the child as the console does, with its output copied to the tap first.
    void Start(const std::string& CommandLine, const std::string& Folder, bool Visible) override {
        OnReceiveOutput = [output = FOutput, pass = std::move(OnReceiveOutput)](
                              TConsoleIO* Sender, const std::string& Chunk) {
            *output += Chunk;
            if (pass) pass(Sender, Chunk);
        };
        TConsoleIO::Start(CommandLine, Folder, Visible);
    }

  private:
    std::shared_ptr<std::string> FOutput;
};

} // namespace

TOutputTap::TOutputTap() : FOutput(std::make_shared<std::string>()) {}

TConsoleFactory TOutputTap::Factory() const {
    return [output = FOutput] { return std::make_unique<TTappedConsole>(output); };
}
