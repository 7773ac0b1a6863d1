#include "app/cSettings.h"

#include <algorithm>

namespace velmora {

namespace {

const QString kVersionGroup = QStringLiteral("3.04");
const QString kWindow = QStringLiteral("Window");
const QString kView = QStringLiteral("View");
const QString kDisplay = QStringLiteral("Display");
const QString kClock = QStringLiteral("Clock");
const QString kPartsCentre = QStringLiteral("Parts Centre");
const QString kLogicHistory = QStringLiteral("Logic History");
const QString kFileHistory = QStringLiteral("File History");
const QString kFolders = QStringLiteral("Folders");
constexpr int kFileHistoryCount = 5;

// Reads the values of one subkey and remembers whether any of them could not be read.
class TKeyReader {
 public:
  TKeyReader(const TSettingsStore& store, QString subkey)
      : store_(store), subkey_(std::move(subkey)) {}

  int Integer(const QString& name) {
    const std::optional<int> value = store_.ReadInteger(subkey_, name);
    failed_ = failed_ || !value;
    return value.value_or(0);
  }
  bool Boolean(const QString& name) { return Integer(name) != 0; }
  QRect Bounds() {
    const int top = Integer(QStringLiteral("Top"));
    const int left = Integer(QStringLiteral("Left"));
    const int width = Integer(QStringLiteral("Width"));
    const int height = Integer(QStringLiteral("Height"));
    return QRect(left, top, width, height);
  }
  bool Failed() const { return failed_; }

 private:
  const TSettingsStore& store_;
  QString subkey_;
  bool failed_ = false;
};

void ReadWindow(const TSettingsStore& store, TSettings& settings, const TSettings& defaults) {
  TKeyReader key(store, kWindow);
  settings.Maximized = key.Boolean(QStringLiteral("Maximized"));
  if (!settings.Maximized) settings.WindowBounds = key.Bounds();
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

TDisplaySettings ReadDisplay(const TSettingsStore& store) {
  TKeyReader key(store, kDisplay);
  TDisplaySettings display;
  display.Zoom = key.Integer(QStringLiteral("Zoom"));
  display.Smooth = key.Boolean(QStringLiteral("Smooth Drawing"));
  return key.Failed() ? TDisplaySettings{} : display;
}

int ReadInterval(const TSettingsStore& store) {
  TKeyReader key(store, kClock);
  const int interval = key.Integer(QStringLiteral("Interval"));
  return key.Failed() ? TSettings{}.Interval : interval;
}

TToolWindowSettings ReadToolWindow(const TSettingsStore& store, const QString& subkey,
                                   bool hasStatusBar, const TToolWindowSettings& defaults) {
  TKeyReader key(store, subkey);
  TToolWindowSettings window;
  window.Bounds = key.Bounds();
  window.Visible = key.Boolean(QStringLiteral("Visible"));
  if (hasStatusBar) window.StatusVisible = key.Boolean(QStringLiteral("Status Visible"));
  return key.Failed() ? defaults : window;
}

QStringList ReadFileHistory(const TSettingsStore& store) {
  QStringList files;
  for (int n = 1; n <= kFileHistoryCount; ++n) {
    if (std::optional<QString> file = store.ReadString(kFileHistory, QString::number(n))) {
      files.append(*file);
    }
  }
  return files;
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

void CheckRanges(TSettings& settings) {
  TViewSettings& view = settings.View;
  if (!InRange(view.SnapSize, 5, 60)) view.SnapSize = 5;
  if (!InRange(view.DisplaySize, 1, 5)) view.DisplaySize = 2;
  if (!InRange(view.Angle, 5, 90)) view.Angle = 10;
  if (!InRange(settings.Display.Zoom, 25, 400)) settings.Display.Zoom = 100;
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

TSettingsStore::TSettingsStore() : settings_(QStringLiteral("Brisko"), QStringLiteral("Velmora")) {}

QString TSettingsStore::Path(const QString& subkey, const QString& name) {
  return kVersionGroup + '/' + subkey + '/' + name;
}

bool TSettingsStore::HasKey(const QString& subkey) const {
  const QString prefix = kVersionGroup + '/' + subkey + '/';
  return std::ranges::any_of(settings_.allKeys(),
                             [&](const QString& key) { return key.startsWith(prefix); });
}

std::optional<int> TSettingsStore::ReadInteger(const QString& subkey, const QString& name) const {
  const QVariant value = settings_.value(Path(subkey, name));
  bool ok = false;
  const int n = value.toInt(&ok);
  if (!value.isValid() || !ok) return std::nullopt;
  return n;
}

std::optional<QString> TSettingsStore::ReadString(const QString& subkey,
                                                  const QString& name) const {
  if (!HasKey(subkey)) return std::nullopt;
  const QVariant value = settings_.value(Path(subkey, name), QString());
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

void TSettingsStore::WriteInteger(const QString& subkey, const QString& name, int value) {
  settings_.setValue(Path(subkey, name), value);
}

void TSettingsStore::WriteString(const QString& subkey, const QString& name, const QString& value) {
  settings_.setValue(Path(subkey, name), value);
}

TSettings DefaultSettings(QSize screen) {
  const int eighthWidth = screen.width() / 8;
  const int eighthHeight = screen.height() / 8;
  TSettings settings;
  settings.WindowBounds = QRect(eighthWidth, eighthHeight, eighthWidth * 6, eighthHeight * 6);
  settings.PartsCentre.Bounds = QRect(screen.width() - 200 - 16, 16, 200, 360);
  settings.LogicHistory.Bounds = QRect(16, 16, 500, 186);
  return settings;
}

TSettings ReadSettings(const TSettingsStore& store, QSize screen) {
  const TSettings defaults = DefaultSettings(screen);
  TSettings settings = defaults;
  ReadWindow(store, settings, defaults);
  settings.View = ReadView(store);
  settings.Display = ReadDisplay(store);
  settings.Interval = ReadInterval(store);
  settings.PartsCentre = ReadToolWindow(store, kPartsCentre, true, defaults.PartsCentre);
  settings.LogicHistory = ReadToolWindow(store, kLogicHistory, false, defaults.LogicHistory);
  settings.FileHistory = ReadFileHistory(store);
  settings.DatasheetPath =
      store.ReadString(kFolders, QStringLiteral("Datasheet Path")).value_or(QString());
  CheckRanges(settings);
  return settings;
}

void WriteSettings(TSettingsStore& store, const TSettings& settings) {
  store.WriteInteger(kWindow, QStringLiteral("Maximized"), settings.Maximized);
  if (!settings.Maximized) WriteBounds(store, kWindow, settings.WindowBounds);
  WriteView(store, settings.View);
  store.WriteInteger(kDisplay, QStringLiteral("Zoom"), settings.Display.Zoom);
  store.WriteInteger(kDisplay, QStringLiteral("Smooth Drawing"), settings.Display.Smooth);
  store.WriteInteger(kClock, QStringLiteral("Interval"), settings.Interval);
  WriteToolWindow(store, kPartsCentre, settings.PartsCentre, true);
  WriteToolWindow(store, kLogicHistory, settings.LogicHistory, false);
  for (int i = 0; i < settings.FileHistory.size(); ++i) {
    store.WriteString(kFileHistory, QString::number(i + 1), settings.FileHistory[i]);
  }
  store.WriteString(kFolders, QStringLiteral("Datasheet Path"), settings.DatasheetPath);
  store.Sync();
}

}  // namespace velmora
