#pragma once
// The device's side of the serial protocol on a pseudo-terminal: it holds sixteen words,
// answers "I" with their 32 bytes, takes "S" + 32 bytes, and on "W" stores its words in its
// EEPROM image (and an EEPROM file); switched off and on, it starts from that image again. It can misbehave on request, so tests meet a silent, short, long, slow
// or vanishing device over a real tty. Serves on a thread of its own.

#include "uSettingsHeader.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace devsim {

using TWords = std::array<uint16_t, TSettingsHeader::WordCount>;

// The words as a settings header (word 1 first), and back.
TSettingsHeader HeaderOf(const TWords& in_words);
TWords WordsOf(const TSettingsHeader& in_header);

// How the device answers "I" and takes "S"; can be changed while it serves.
struct TBehaviour {
    bool Silent = false;        // never answers
    int32_t AnswerBytes = 32;   // sends only the first N bytes of the header
    int32_t ExtraBytes = 0;     // appends N bytes of 0xEE after the header
    int32_t DelayMs = 0;        // waits before answering
    int32_t BaudRate = 0;       // paces the line at 10 bits a byte (request and answer); 0: no pacing
    // Hangs up after N bytes of the next answer (once), then comes back on a new terminal;
    // bytes the program had not read yet go down with the old one, as with a pulled-out
    // adapter. -1: never.
    int32_t HangUpAfter = -1;
    bool IgnoreWrites = false;  // takes "S" and its 32 bytes but keeps its words
    // Answers only the first N requests, then none (a unit that stopped after a write); -1: every one.
    int32_t AnswerLimit = -1;
    bool StoreDoesNotStick = false; // takes "W" but its EEPROM keeps the old words
    // Switched off this long after each "W", then on again for CycleOffMs, as an operator who
    // cycles the unit once the store was checked; -1: never.
    int32_t CycleAfterStoreMs = -1;
    int32_t CycleOffMs = 1000;
};

struct TOptions {
    TWords Words{};
    std::string EepromFile; // "W" saves the words here in the header file form; empty: nowhere
    // A symbolic link kept pointing at the current pseudo-terminal. It may replace only a link
    // to a pseudo-terminal (a stale one of an earlier run); any other file there is an error.
    std::string LinkPath;
    TBehaviour Behaviour;
    // Called on the serving thread with each new pseudo-terminal's path after a hang-up.
    std::function<void(const std::string&)> OnNewTerminal;
};

class TDeviceSimulator {
public:
    // Opens the pseudo-terminal and starts serving. Throws std::system_error, or
    // std::runtime_error naming the link path when a file of somebody else's is there; a
    // failed start leaves no descriptor open.
    explicit TDeviceSimulator(TOptions in_options = {});
    ~TDeviceSimulator(); // Stop
    TDeviceSimulator(const TDeviceSimulator&) = delete;
    TDeviceSimulator& operator=(const TDeviceSimulator&) = delete;

    // Ends serving, closes the pseudo-terminal and removes the link if it still leads there.
    // Idempotent.
    void Stop();

    // The path of the current pseudo-terminal's slave side (changes after a hang-up).
    std::string SlavePath() const;
    void SetBehaviour(const TBehaviour& in_behaviour);

    // What tests observe. The held slave descriptor shows the line settings and the
    // exclusive flag the program set (valid until a hang-up or Stop).
    int HeldSlaveDescriptor() const { return m_heldSlave; }
    std::string Received() const; // every byte received, in order
    void ClearReceived();
    TWords Words() const;
    void SetWords(const TWords& in_words);
    TWords EepromWords() const; // the EEPROM image: the starting words, then what "W" stored
    // Switched off, the device takes no byte and answers nothing; switched on, it holds its
    // EEPROM image's words again.
    void PowerOff();
    void PowerOn();
    bool Powered();
    int32_t StoreCount() const;  // "W" commands taken
    int32_t AnswerCount() const; // answers finished (or cut by a hang-up)
    int32_t HangUpCount() const;
    // Wait until at least in_count bytes were received / answers finished / stores done.
    bool WaitForReceived(std::size_t in_count, std::chrono::milliseconds in_timeout) const;
    bool WaitForAnswers(int32_t in_count, std::chrono::milliseconds in_timeout) const;
    bool WaitForStores(int32_t in_count, std::chrono::milliseconds in_timeout) const;

private:
    struct TTerminal;
    void OpenTerminal();
    void CloseTerminal();
    void Serve();
    void Take(const char* in_bytes, std::size_t in_count);
    // Logs one received byte; with a complete "S" frame, takes its words in the same step.
    void Record(char in_byte, const std::string* in_completeFrame);
    bool IgnoresWrites() const;
    // false when the answer ended the terminal (hang-up) or serving is to stop.
    bool Answer(std::chrono::steady_clock::time_point in_requestTime);
    void Store();
    void HangUp();
    // Waits until in_until or a stop request; false when asked to stop.
    bool WaitUntil(std::chrono::steady_clock::time_point in_until) const;
    bool Send(const std::string& in_bytes);
    void UpdateLink();

    TOptions m_options;
    int m_master = -1;
    int m_heldSlave = -1; // keeps the tty alive while the program has it closed
    int m_stopPipe[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_thread;

    // The command being collected: 0, or 'S' while its 32 bytes come in.
    char m_command = 0;
    std::string m_frame;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_received;
    TWords m_eeprom{};
    // Under m_mutex: the cycle after a store, when due, before the state is looked at.
    void CycleWhenDueLocked(std::chrono::steady_clock::time_point in_now);
    bool m_powered = true;
    std::chrono::steady_clock::time_point m_powerOffAt{}; // a cycle after a store: off then,
    std::chrono::steady_clock::time_point m_powerOnAt{};  // and on again then
    int32_t m_storeCount = 0;
    int32_t m_answerCount = 0;
    int32_t m_hangUpCount = 0;
};

} // namespace devsim
