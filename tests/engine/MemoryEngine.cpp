// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryEngine.h"

#include <cerrno>

#include <QObject>
#include <QTimer>

#include "OSError.h"

namespace {

// One start of a TMemoryEngine; deliveries still pending when it is freed are dropped.
class TMemoryConsole : public TConsoleIO {
  public:
    explicit TMemoryConsole(TMemoryEngine& Engine) : FEngine(Engine) {}
    // FEngine.Runs shares the run, so the test can still read Killed after the console is gone.
    // FRun is null when Start was not called or threw.
    ~TMemoryConsole() override {
        if (FRun && FRun->Running) {
            FRun->Running = false;
            FRun->Killed = true;
        }
    }

    void Start(const std::string&, const std::string&, bool) override {
        // Thrown before the run is recorded, so a failed start adds nothing to Runs.
        if (FEngine.StartError != 0) throw EOSError(FEngine.StartError);
        FRun = std::make_shared<TFakeRun>();
        FEngine.Runs.push_back(FRun);
        FProcess = FEngine.NewProcess();
        Deliver(FProcess.Begin());
    }

    void SendLine(const std::string& Text) override {
        // The error a write to a pipe gives once its reader has gone.
        if (!FRun->Running) throw EOSError(EPIPE);
        if (!FEngine.Reads) {
            FRun->Unread += Text;
            return;
        }
        FRun->Unfinished += Text;
        std::size_t end;
        // Deliver clears Running when an answer ends the engine, so lines sent after that one stay
        // in Unfinished and get no answer.
        while (FRun->Running && (end = FRun->Unfinished.find('\n')) != std::string::npos) {
            std::string line = FRun->Unfinished.substr(0, end);
            FRun->Unfinished.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            FRun->Input.push_back(line);
            TFakeAnswer answer = FProcess.Answer(line);
            answer.End = answer.End || (line == "quit" && FEngine.EndsOnQuit);
            Deliver(answer);
        }
    }

    std::size_t Unsent() const override { return FRun ? FRun->Unread.size() : 0; }
    void AllowDropping(bool Allowed) override { FRun->DropAllowed = Allowed; }
    bool OutputPending() const override { return FPending > 0; }

  private:
    // Queues the answer's pieces, and its end, for the event loop.
    void Deliver(const TFakeAnswer& Answer) {
        if (!Answer.Errors.empty())
            Post([this, text = Answer.Errors] {
                if (OnReceiveError) OnReceiveError(this, text);
            });
        for (const std::string& chunk : Answer.Output) {
            // With a PieceSize of 4, a chunk of 10 bytes arrives as 4, 4 and 2; an empty chunk
            // posts nothing.
            const std::size_t piece = FEngine.PieceSize ? FEngine.PieceSize : chunk.size();
            for (std::size_t at = 0; at < chunk.size(); at += piece)
                Post([this, text = chunk.substr(at, piece)] {
                    if (!OnReceiveOutput) return;
                    FRun->Output += text;
                    OnReceiveOutput(this, text);
                });
        }
        if (!Answer.End) return;
        // Cleared at once, while the driver hears of the end only after the queued output; a
        // SendLine in between already fails.
        FRun->Running = false;
        Post([this] {
            if (OnProcessStatusChange) OnProcessStatusChange(this, false);
        });
    }

    void Post(std::function<void()> Call) {
        ++FPending;
        // FContext ties the call to this console: once it is destroyed, calls still queued are not
        // made.
        QTimer::singleShot(0, &FContext, [this, call = std::move(Call)] {
            // Counted down first, so a handler that asks OutputPending sees only the deliveries
            // after its own.
            --FPending;
            call();
        });
    }

    TMemoryEngine& FEngine;
    std::shared_ptr<TFakeRun> FRun;
    TFakeProcess FProcess;
    // Deliveries queued and not yet made.
    int FPending = 0;
    // Declared last and so destroyed first, while the members the queued calls use still exist.
    QObject FContext;
};

} // namespace

// The factory and its consoles keep a pointer or reference to this engine, which must outlive
// them.
TConsoleFactory TMemoryEngine::Factory() {
    return [this] { return std::make_unique<TMemoryConsole>(*this); };
}
