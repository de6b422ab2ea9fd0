#pragma once
// Application services the game asks of the machine: opening a web or store address, quitting,
// the target frame rate, and the platform and network facts the game branches on. Platform and
// reachability are settings (not probes), so tests can run the game as a phone or offline.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace Application {

/// Opens an http, https or market address in the user's browser or store app.
/// Anything else (another scheme, spaces, control characters) is refused with an error line.
/// The opener is started with an argument vector, never through a shell. Returns true when started.
bool OpenURL(std::string_view url);
/// True when the address would be accepted by OpenURL.
bool IsOpenableURL(std::string_view url);

/// Replaces the program that opens addresses (default: `xdg-open URL`); tests record the argument vector.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
void SetUrlLauncher(UrlLauncher launcher);

/// Asks the main loop to end after the current frame.
void Quit();
bool quitRequested();
void ClearQuitRequest();

/// Frames per second the window mode paces to; 0 or less means "as fast as vsync allows". Default 60.
int targetFrameRate();
void SetTargetFrameRate(int fps);

RuntimePlatform platform();
void SetPlatform(RuntimePlatform platform);
bool isMobilePlatform();

NetworkReachability internetReachability();
void SetInternetReachability(NetworkReachability reachability);

/// The build's version string.
std::string_view version();

/// Back to defaults (tests, and a fresh engine).
void ResetSettings();

}  // namespace Application
