// Feeds arbitrary settings to the settings reader, through a store in memory, on screens that
// the input describes too, and stops at any window that does not land within a screen or any
// value outside its range. Each line of the input is "subkey/name=value", or
// "screen=left,top,width,height[,left,top,width,height]": a screen and the part of it that
// windows may use, the first such line the primary.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/cSettings.h"

namespace {

using velmora::TScreenArea;
using velmora::TSettings;

constexpr std::size_t kMostScreens = 4;

// The integers of a comma-separated list, as many as there are up to the first that is not one.
std::vector<int> Integers(std::string_view text) {
  std::vector<int> numbers;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    int n = 0;
    const auto [next, error] = std::from_chars(at, end, n);
    if (error != std::errc()) break;
    numbers.push_back(n);
    at = next < end && *next == ',' ? next + 1 : end;
  }
  return numbers;
}

// Real screens have sane sizes: the input's are brought into a range a desktop could have.
QRect ScreenRect(const std::vector<int>& numbers, std::size_t first) {
  const auto place = [](int n) { return std::clamp(n, -32768, 32767); };
  const auto size = [](int n) { return std::clamp(n, 1, 16384); };
  return QRect(place(numbers[first]), place(numbers[first + 1]), size(numbers[first + 2]),
               size(numbers[first + 3]));
}

// A desktop lays its screens side by side: one that overlaps another is left out.
void AddScreen(std::string_view text, std::vector<TScreenArea>& screens) {
  const std::vector<int> numbers = Integers(text);
  if (numbers.size() < 4 || screens.size() == kMostScreens) return;
  const QRect geometry = ScreenRect(numbers, 0);
  if (std::ranges::any_of(screens, [&](const TScreenArea& screen) {
        return screen.Geometry.intersects(geometry);
      })) {
    return;
  }
  QRect available = numbers.size() < 8 ? geometry : ScreenRect(numbers, 4) & geometry;
  if (available.isEmpty()) available = geometry;
  screens.push_back({geometry, available});
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

bool OnAScreen(const QRect& bounds, const std::vector<TScreenArea>& screens) {
  return !bounds.isEmpty() && std::ranges::any_of(screens, [&](const TScreenArea& screen) {
    return screen.Available.contains(bounds);
  });
}

void CheckSettings(const TSettings& settings, const std::vector<TScreenArea>& screens) {
  for (const QRect& bounds :
       {settings.WindowBounds, settings.PartsCentre.Bounds, settings.LogicHistory.Bounds}) {
    Check(OnAScreen(bounds, screens));
  }
  Check(settings.View.SnapSize >= 5 && settings.View.SnapSize <= 60);
  Check(settings.View.DisplaySize >= 1 && settings.View.DisplaySize <= 5);
  Check(settings.View.Angle >= 5 && settings.View.Angle <= 90);
  Check(settings.Display.Zoom >= 25 && settings.Display.Zoom <= 400);
  Check(std::ranges::find(velmora::kClockIntervals, settings.Interval) !=
        std::end(velmora::kClockIntervals));
  Check(settings.RecentFiles.size() <= 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  velmora::TMemorySettingsStore store;
  std::vector<TScreenArea> screens;
  while (!bytes.empty()) {
    const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = bytes.substr(0, lineEnd);
    bytes.remove_prefix(std::min(lineEnd + 1, bytes.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "screen") {
      AddScreen(value, screens);
      continue;
    }
    const std::size_t slash = key.find('/');
    if (slash == std::string_view::npos) continue;
    const auto text = [](std::string_view part) {
      return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    };
    store.SetValue(text(key.substr(0, slash)), text(key.substr(slash + 1)), text(value));
  }
  if (screens.empty()) screens.push_back({QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)});

  const TSettings settings = velmora::ReadSettings(store, screens);
  CheckSettings(settings, screens);
  // What was read and checked is written and read back unchanged.
  velmora::TMemorySettingsStore written;
  velmora::WriteSettings(written, settings);
  Check(velmora::ReadSettings(written, screens) == settings);
  return 0;
}
