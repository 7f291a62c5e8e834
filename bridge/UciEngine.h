// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI engine as a child process: start, set-up, search among given moves, end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "LineReader.h"

// The engine program to run: Override when set and not empty, else "stockfish"
// found on Path (a colon-separated list), else /usr/games/stockfish when it is
// executable; empty when there is none.
std::string FindUciEngine(const char* Override, const char* Path);

// "position startpos moves ..." or, with a start text, "position fen <Fen> moves ...".
std::string PositionCommand(std::string_view Fen, const std::vector<std::string>& Moves);

// "go movetime <ms> searchmoves <moves>": searchmoves last, since it takes the rest of the line.
std::string GoCommand(int MoveTimeMs, const std::vector<std::string>& SearchMoves);

// The move of a "bestmove <move> [ponder <move>]" line; empty for "(none)" or "0000";
// nothing when the line is not a bestmove line.
std::optional<std::string> ParseBestMove(std::string_view Line);

class TUciEngine {
  public:
    // StopFd (or -1) cuts every wait for the engine short when it becomes readable.
    explicit TUciEngine(int StopFd);
    ~TUciEngine();
    TUciEngine(const TUciEngine&) = delete;
    TUciEngine& operator=(const TUciEngine&) = delete;

    // Starts Program (ending a running engine first) and waits for its "uciok".
    bool Start(const std::string& Program, std::string& Error);
    // Sets the transposition table size and waits until the engine is ready.
    bool SetHash(int Megabytes, std::string& Error);
    // Tells the engine that a new game begins and waits until it is ready.
    bool NewGame(std::string& Error);
    // Searches the position for MoveTimeMs among SearchMoves only; the engine's move in Best.
    bool BestMove(const std::string& Position, const std::vector<std::string>& SearchMoves,
                  int MoveTimeMs, std::string& Best, std::string& Error);
    // Sends "quit", waits up to two seconds for the end, then terminates and reaps the child.
    void Quit();

  private:
    // Starts Program on two pipes: FToEngine feeds its input, FReader reads its output.
    bool Spawn(const std::string& Program, std::string& Error);
    // Writes one line with its LF.
    bool Send(std::string_view Line, std::string& Error);
    // Reads lines until one starts with Prefix (Line) or the wait ends otherwise (Error).
    TReadResult WaitFor(std::string_view Prefix, int TimeoutMs, std::string& Line,
                        std::string& Error);
    // Reaps the child when it has ended within TimeoutMs.
    bool Reap(int TimeoutMs);

    int FStopFd;
    pid_t FPid = -1;
    int FToEngine = -1;
    int FFromEngine = -1;
    std::unique_ptr<TLineReader> FReader;
};
