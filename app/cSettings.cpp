/*
 * Loads, checks and saves the editor's settings, and fits stored windows onto the screens of the
 * moment. ReadSettings starts from DefaultSettings, lets a helper for each group of values replace
 * its part, and ends with CheckRanges. Most helpers read through a TKeyReader, which remembers a
 * failure so that the helper can drop its whole subkey at the end. The stores supply only raw
 * access by subkey and name; the type checks sit above them. Readers and writers share the key
 * names, so a name changed on one side alone makes the reader miss the value and fall back.
 */
#include "app/cSettings.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

const QString kVersionGroup = QStringLiteral("3.04");
const QString kWindow = QStringLiteral("Window");
const QString kView = QStringLiteral("View");
const QString kDisplay = QStringLiteral("Display");
const QString kGuidance = QStringLiteral("Guidance");
const QString kClock = QStringLiteral("Clock");
const QString kPartsCentre = QStringLiteral("Parts Centre");
const QString kLogicHistory = QStringLiteral("Logic History");
const QString kFileHistory = QStringLiteral("File History");
const QString kFolders = QStringLiteral("Folders");
const QString kOptions = QStringLiteral("Options");
const QString kLanguage = QStringLiteral("Language");
// Slots "1" to "5" are read back. This must keep pace with kMaxRecentFiles, since a longer list
// would be written in full but lose its tail on the next start.
constexpr int kFileHistoryCount = 5;

// The key of a value in the user's store.
QString UserPath(const QString& subkey, const QString& name) {
  return kVersionGroup + '/' + subkey + '/' + name;
}

// Reads the values of one subkey and remembers whether any of them could not be read.
class TKeyReader {
 public:
  // The store is held by reference, so it must outlive the reader; the helpers here use a reader
  // only within one call.
  TKeyReader(const TSettingsStore& store, QString subkey)
      : store_(store), subkey_(std::move(subkey)) {}

  int Integer(const QString& name) {
    const std::optional<int> value = store_.ReadInteger(subkey_, name);
    // A failure sticks: later good reads do not clear it. The 0 returned for an unreadable value
    // is only a filler, so callers must ask Failed() after their last read and before they use
    // anything.
    failed_ = failed_ || !value;
    return value.value_or(0);
  }
  bool Boolean(const QString& name) { return Integer(name) != 0; }
  // The stored place put on a screen. A width or height of no pixels at all is not a size: the
  // window takes its usual one.
  QRect Bounds(std::span<const TScreenArea> screens, QSize usual) {
    TStoredPlace place;
    place.Top = Integer(QStringLiteral("Top"));
    place.Left = Integer(QStringLiteral("Left"));
    place.Width = Integer(QStringLiteral("Width"));
    place.Height = Integer(QStringLiteral("Height"));
    // A missing width also arrives here as 0 and takes the usual one, but the failure is already
    // noted, so the caller discards these bounds anyway.
    if (place.Width < 1) place.Width = usual.width();
    if (place.Height < 1) place.Height = usual.height();
    return PlaceOnScreen(place, screens);
  }
  bool Failed() const { return failed_; }

 private:
  const TSettingsStore& store_;
  QString subkey_;
  bool failed_ = false;
};

void ReadWindow(const TSettingsStore& store, std::span<const TScreenArea> screens,
                TSettings& settings, const TSettings& defaults) {
  TKeyReader key(store, kWindow);
  settings.Maximized = key.Boolean(QStringLiteral("Maximized"));
  // The settings come in holding the defaults, so a maximized window keeps the default bounds as
  // its normal place. The stored bounds are not asked for then, and their absence is no failure.
  if (!settings.Maximized)
    settings.WindowBounds = key.Bounds(screens, defaults.WindowBounds.size());
  if (key.Failed()) {
    settings.Maximized = defaults.Maximized;
    settings.WindowBounds = defaults.WindowBounds;
  }
}

TViewSettings ReadView(const TSettingsStore& store) {
  TKeyReader key(store, kView);
  TViewSettings view;
  view.ShowGrid = key.Boolean(QStringLiteral("Show Grid"));
  view.Snap = key.Boolean(QStringLiteral("Snap"));
  view.SnapSize = key.Integer(QStringLiteral("Snap Size"));
  view.DisplaySize = key.Integer(QStringLiteral("Display Size"));
  view.Angle = key.Integer(QStringLiteral("Angle"));
  return key.Failed() ? TViewSettings{} : view;
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

TDisplaySettings ReadDisplay(const TSettingsStore& store) {
  TKeyReader key(store, kDisplay);
  TDisplaySettings display;
  display.Zoom = key.Integer(QStringLiteral("Zoom"));
  display.Smooth = key.Boolean(QStringLiteral("Smooth Drawing"));
  // This reset must come before the values below are read, or it would wipe them. They are read
  // straight from the store instead of through the key reader, so a missing one neither counts as
  // a failure nor costs the user the stored zoom.
  if (key.Failed()) display = TDisplaySettings{};
  // Kept since a later version: each falls back alone.
  const auto later = [&store](const QString& name) { return store.ReadInteger(kDisplay, name); };
  if (const std::optional<int> scheme = later(QStringLiteral("Colour Scheme"))) {
    // The range is tested before the cast, so a stored 3 or -1 leaves the scheme unset, as if none
    // had been chosen.
    if (InRange(*scheme, 0, 2)) display.Scheme = static_cast<TSchemeKind>(*scheme);
  }
  if (const std::optional<int> marks = later(QStringLiteral("Mark Free Pins")))
    display.MarkFreePins = *marks != 0;
  if (const std::optional<int> rightAngles = later(QStringLiteral("Right-Angle Wiring")))
    display.RightAngleWiring = *rightAngles != 0;
  return display;
}

int ReadInterval(const TSettingsStore& store) {
  TKeyReader key(store, kClock);
  const int interval = key.Integer(QStringLiteral("Interval"));
  return key.Failed() ? TSettings{}.Interval : interval;
}

TToolWindowSettings ReadToolWindow(const TSettingsStore& store,
                                   std::span<const TScreenArea> screens, const QString& subkey,
                                   bool hasStatusBar, const TToolWindowSettings& defaults) {
  TKeyReader key(store, subkey);
  TToolWindowSettings window;
  window.Bounds = key.Bounds(screens, defaults.Bounds.size());
  window.Visible = key.Boolean(QStringLiteral("Visible"));
  // Asked for only where a status bar exists; otherwise the value that is never written would
  // count as a failure and reset the whole window.
  if (hasStatusBar) window.StatusVisible = key.Boolean(QStringLiteral("Status Visible"));
  return key.Failed() ? defaults : window;
}

QStringList ReadRecentFiles(const TSettingsStore& store) {
  QStringList files;
  for (int n = 1; n <= kFileHistoryCount; ++n) {
    if (std::optional<QString> file = store.ReadString(kFileHistory, QString::number(n))) {
      files.append(*file);
    }
  }
  return files;
}

// Runs after the subkeys are read and mends values that are integers but out of range, one at a
// time, leaving their neighbours alone. The replacement is not always the default: a stored
// Display Size of 9 becomes 2, while a missing one gives the whole View subkey its defaults, with
// 4.
void CheckRanges(TSettings& settings) {
  TViewSettings& view = settings.View;
  if (!InRange(view.SnapSize, 5, 60)) view.SnapSize = 5;
  if (!InRange(view.DisplaySize, 1, 5)) view.DisplaySize = 2;
  if (!InRange(view.Angle, 5, 90)) view.Angle = 10;
  if (!InRange(settings.Display.Zoom, 25, 400)) settings.Display.Zoom = 100;
  // Only the offered intervals pass, and there is no rounding to the nearest: a stored 60 becomes
  // 100, not 50.
  if (std::ranges::find(kClockIntervals, settings.Interval) == std::end(kClockIntervals)) {
    settings.Interval = 100;
  }
}

void WriteBounds(TSettingsStore& store, const QString& subkey, const QRect& bounds) {
  store.WriteInteger(subkey, QStringLiteral("Top"), bounds.top());
  store.WriteInteger(subkey, QStringLiteral("Left"), bounds.left());
  store.WriteInteger(subkey, QStringLiteral("Width"), bounds.width());
  store.WriteInteger(subkey, QStringLiteral("Height"), bounds.height());
}

void WriteToolWindow(TSettingsStore& store, const QString& subkey,
                     const TToolWindowSettings& window, bool hasStatusBar) {
  store.WriteInteger(subkey, QStringLiteral("Visible"), window.Visible);
  WriteBounds(store, subkey, window.Bounds);
  if (hasStatusBar)
    store.WriteInteger(subkey, QStringLiteral("Status Visible"), window.StatusVisible);
}

void WriteView(TSettingsStore& store, const TViewSettings& view) {
  store.WriteInteger(kView, QStringLiteral("Show Grid"), view.ShowGrid);
  store.WriteInteger(kView, QStringLiteral("Snap"), view.Snap);
  store.WriteInteger(kView, QStringLiteral("Snap Size"), view.SnapSize);
  store.WriteInteger(kView, QStringLiteral("Display Size"), view.DisplaySize);
  store.WriteInteger(kView, QStringLiteral("Angle"), view.Angle);
}

}  // namespace

std::optional<int> TSettingsStore::ReadInteger(const QString& subkey, const QString& name) const {
  // Texts as an INI file gives them, integers as written in this run; a value of any other type
  // (a file may hold serialised variants of every kind) is not an integer of ours.
  const QVariant value = Value(subkey, name);
  // Stays false for a missing value and for foreign types, and toInt clears it for a text that is
  // no int: "12" gives 12, while "12x" and "3000000000" give none.
  bool ok = false;
  int n = 0;
  if (value.typeId() == QMetaType::QString) {
    n = value.toString().toInt(&ok);
  } else if (value.typeId() == QMetaType::Int) {
    n = value.toInt(&ok);
  }
  if (!ok) return std::nullopt;
  return n;
}

std::optional<QString> TSettingsStore::ReadString(const QString& subkey,
                                                  const QString& name) const {
  if (!HasKey(subkey)) return std::nullopt;
  const QVariant value = Value(subkey, name);
  // Tested before the type, because an invalid variant is not a QString either and would otherwise
  // come back as none instead of an empty text.
  if (!value.isValid()) return QString();
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

QString ReadLanguageKey(const TSettingsStore& store) {
  return store.ReadString(kOptions, kLanguage).value_or(QString());
}

void WriteLanguageKey(TSettingsStore& store, const QString& key) {
  store.WriteString(kOptions, kLanguage, key);
  store.Sync();
}

// The int parameter matters for flags: a bool passed in is stored as 0 or 1 of type Int, which
// ReadInteger accepts in the same run, whereas a variant holding a bool would be refused.
void TSettingsStore::WriteInteger(const QString& subkey, const QString& name, int value) {
  SetValue(subkey, name, value);
}

void TSettingsStore::WriteString(const QString& subkey, const QString& name, const QString& value) {
  SetValue(subkey, name, value);
}

TUserSettingsStore::TUserSettingsStore()
    : settings_(QStringLiteral("Brisko"), QStringLiteral("Velmora")) {}

bool TUserSettingsStore::HasKey(const QString& subkey) const {
  // An empty name leaves the path ending in a slash, as in "3.04/View/". The slash keeps a subkey
  // from matching another whose name merely begins the same way.
  const QString prefix = UserPath(subkey, QString());
  return std::ranges::any_of(settings_.allKeys(),
                             [&](const QString& key) { return key.startsWith(prefix); });
}

QVariant TUserSettingsStore::Value(const QString& subkey, const QString& name) const {
  return settings_.value(UserPath(subkey, name));
}

void TUserSettingsStore::SetValue(const QString& subkey, const QString& name,
                                  const QVariant& value) {
  settings_.setValue(UserPath(subkey, name), value);
}

bool TMemorySettingsStore::HasKey(const QString& subkey) const {
  return subkeys_.contains(subkey);
}

QVariant TMemorySettingsStore::Value(const QString& subkey, const QString& name) const {
  // Looked up with find, since operator[] would insert an empty subkey and make HasKey true after
  // a mere read.
  const auto values = subkeys_.find(subkey);
  if (values == subkeys_.end()) return QVariant();
  const auto found = values->second.find(name);
  return found == values->second.end() ? QVariant() : found->second;
}

void TMemorySettingsStore::SetValue(const QString& subkey, const QString& name,
                                    const QVariant& value) {
  // The first write creates the subkey, and from then on HasKey reports it, even if the value is
  // an empty text.
  subkeys_[subkey][name] = value;
}

// Each axis is fitted alone, the length first, because the room left for the start depends on it.
// In an area from 0 of width 1000, a start of 900 and a length of 300 keep the length and move the
// start to 700; a length of 1500 shrinks to 1000 and the start becomes 0.
QRect FitInside(const TStoredPlace& place, const QRect& area) {
  // In 64 bits: a stored place near the ends of the int range must not wrap around.
  const auto fit = [](qint64 start, qint64 length, qint64 areaStart, qint64 areaLength) {
    // The inner max keeps the upper bound at 1 or more for an empty area; std::clamp is undefined
    // when its bounds are reversed. The max in the next line guards the start in the same way.
    length = std::clamp<qint64>(length, 1, std::max<qint64>(areaLength, 1));
    start = std::clamp(start, areaStart, areaStart + std::max<qint64>(areaLength - length, 0));
    return std::pair{static_cast<int>(start), static_cast<int>(length)};
  };
  const auto [left, width] = fit(place.Left, place.Width, area.left(), area.width());
  const auto [top, height] = fit(place.Top, place.Height, area.top(), area.height());
  return QRect(left, top, width, height);
}

QRect PlaceOnScreen(const TStoredPlace& place, std::span<const TScreenArea> screens) {
  const QPoint corner(place.Left, place.Top);
  // The corner is sought in the whole screen but the window is fitted into the available part, so
  // a corner lying under a panel still selects that screen and is then pushed clear of the panel.
  const auto holder = std::ranges::find_if(
      screens, [&](const TScreenArea& screen) { return screen.Geometry.contains(corner); });
  return FitInside(place, (holder == screens.end() ? screens.front() : *holder).Available);
}

namespace {

// A store without the subkey is a first start when it holds no window either: the start hint
// is then due; a user of an earlier version has placed things before.
TGuidanceSettings ReadGuidance(const TSettingsStore& store) {
  TGuidanceSettings guidance;
  if (!store.HasKey(kGuidance)) {
    guidance.StartHint = !store.HasKey(kWindow);
    return guidance;
  }
  TKeyReader key(store, kGuidance);
  guidance.StartHint = key.Boolean(QStringLiteral("Start Hint"));
  guidance.FlipWithSelector = key.Boolean(QStringLiteral("Flip With Selector"));
  // An unreadable value turns both off, the hint included: the subkey exists, so this is not a
  // first start.
  return key.Failed() ? TGuidanceSettings{} : guidance;
}

}  // namespace

// The main window takes six eighths of the primary screen with an eighth free on each side: 1920
// by 1080 gives 1440 by 810 at 240, 135. The Parts Centre stands 16 pixels from the right edge, at
// 1920 - 200 - 16 = 1704. Each place still goes through PlaceOnScreen, so panels or a small screen
// may shift or shrink it. The braces fill TStoredPlace in the order left, top, width, height.
TSettings DefaultSettings(std::span<const TScreenArea> screens) {
  const QSize screen = screens.front().Geometry.size();
  const int eighthWidth = screen.width() / 8;
  const int eighthHeight = screen.height() / 8;
  const auto place = [&](TStoredPlace stored) { return PlaceOnScreen(stored, screens); };
  TSettings settings;
  settings.WindowBounds = place({eighthWidth, eighthHeight, eighthWidth * 6, eighthHeight * 6});
  settings.PartsCentre.Bounds = place({screen.width() - 200 - 16, 16, 200, 360});
  settings.LogicHistory.Bounds = place({16, 16, 500, 186});
  return settings;
}

TSettings ReadSettings(const TSettingsStore& store, std::span<const TScreenArea> screens) {
  const TSettings defaults = DefaultSettings(screens);
  // A second copy, because the helpers below need the untouched defaults for usual sizes and for
  // falling back while this one is being overwritten.
  TSettings settings = defaults;
  ReadWindow(store, screens, settings, defaults);
  settings.View = ReadView(store);
  settings.Display = ReadDisplay(store);
  settings.Guidance = ReadGuidance(store);
  settings.Interval = ReadInterval(store);
  settings.PartsCentre = ReadToolWindow(store, screens, kPartsCentre, true, defaults.PartsCentre);
  settings.LogicHistory =
      ReadToolWindow(store, screens, kLogicHistory, false, defaults.LogicHistory);
  settings.RecentFiles = ReadRecentFiles(store);
  settings.DatasheetPath =
      store.ReadString(kFolders, QStringLiteral("Datasheet Path")).value_or(QString());
  settings.LastFolder =
      store.ReadString(kFolders, QStringLiteral("Last Folder")).value_or(QString());
  // Must come after the view, the display and the interval have been read, since it corrects them
  // in place.
  CheckRanges(settings);
  return settings;
}

void WriteSettings(TSettingsStore& store, const TSettings& settings) {
  store.WriteInteger(kWindow, QStringLiteral("Maximized"), settings.Maximized);
  if (!settings.Maximized) WriteBounds(store, kWindow, settings.WindowBounds);
  WriteView(store, settings.View);
  store.WriteInteger(kDisplay, QStringLiteral("Zoom"), settings.Display.Zoom);
  store.WriteInteger(kDisplay, QStringLiteral("Smooth Drawing"), settings.Display.Smooth);
  // An unset scheme is left out of the store, so the next start again finds none and can choose by
  // the desktop's palette.
  if (settings.Display.Scheme) {
    store.WriteInteger(kDisplay, QStringLiteral("Colour Scheme"),
                       static_cast<int>(*settings.Display.Scheme));
  }
  store.WriteInteger(kDisplay, QStringLiteral("Mark Free Pins"), settings.Display.MarkFreePins);
  store.WriteInteger(kDisplay, QStringLiteral("Right-Angle Wiring"),
                     settings.Display.RightAngleWiring);
  store.WriteInteger(kGuidance, QStringLiteral("Start Hint"), settings.Guidance.StartHint);
  store.WriteInteger(kGuidance, QStringLiteral("Flip With Selector"),
                     settings.Guidance.FlipWithSelector);
  store.WriteInteger(kClock, QStringLiteral("Interval"), settings.Interval);
  WriteToolWindow(store, kPartsCentre, settings.PartsCentre, true);
  WriteToolWindow(store, kLogicHistory, settings.LogicHistory, false);
  for (int i = 0; i < settings.RecentFiles.size(); ++i) {
    // Slots count from 1 as in ReadRecentFiles: index 0, the most recent file, goes to "1".
    store.WriteString(kFileHistory, QString::number(i + 1), settings.RecentFiles[i]);
  }
  store.WriteString(kFolders, QStringLiteral("Datasheet Path"), settings.DatasheetPath);
  // An empty folder leaves the stored one as it was, whereas the datasheet path above is written
  // even when empty, so clearing it lasts.
  if (!settings.LastFolder.isEmpty()) {
    store.WriteString(kFolders, QStringLiteral("Last Folder"), settings.LastFolder);
  }
  store.Sync();
}

}  // namespace velmora
