// Testers' timing of the game's answers: with --answer-log FILE the host
// writes one line per touch that begins, moves or ends, per effect that the
// game starts and that the mixer first mixes into the output, per frame
// drawn, per scene change, per coming and going of the coach's hand and for
// the moment the sound device opened, each with milliseconds since the host
// started, so a tool can line up a touch with its sound in a recording of
// the device's output (tools/answer_times.py).
#pragma once
#include <chrono>
#include <string>

namespace desktop {

// Opens FILE and starts watching (false, and a log line, when it cannot be
// written). The watching lasts until stopAnswerLog().
bool startAnswerLog(const std::string& file, std::chrono::steady_clock::time_point origin);
// Stops watching and closes the file; nothing when no log is open.
void stopAnswerLog();
// Called by the host after each frame it draws.
void answerLogFrame();

}  // namespace desktop
