// The process's sound output: OpenAL when a device opens, otherwise a silent null backend
// (logged once). Sources reach it through the scene's AudioSystem; game code never does.
#pragma once

#include <string>

namespace vl {

class AudioDevice {
public:
    // Number of sounds heard at once; playbacks beyond it run logically but silently.
    static constexpr int kVoiceCount = 32;

    // Opens the device if it is not open yet; true when real output (OpenAL) is in use.
    static bool Open();
    // Closes the device; the next use opens it again. Playbacks still running lose their voices.
    static void Close();
    // Forces the null backend from the next Open (tests and headless runs that want silence).
    static void PreferNull(bool preferNull);

    [[nodiscard]] static bool IsOpen();
    [[nodiscard]] static bool IsNull();
    [[nodiscard]] static std::string BackendName();  // "null", or "OpenAL: " + device name

    // What the backend was last told for a voice (read back from OpenAL where it holds it).
    [[nodiscard]] static float VoiceGain(int voice);
    [[nodiscard]] static float VoicePitch(int voice);
    [[nodiscard]] static bool VoiceBusy(int voice);
    [[nodiscard]] static int BusyVoices();
};

}  // namespace vl
