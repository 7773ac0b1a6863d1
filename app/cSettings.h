#pragma once

// cSettings.h: TSettings and TSettingsStore, the user's settings.
// The user's settings: what the main window keeps between runs, in the per-user store under the
// group "3.04" of "Brisko"/"Velmora". Each subkey is read as a whole: one missing or unreadable
// value gives the whole subkey its defaults.

#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Named integers and texts in subkeys of the version group.
class TSettingsStore {
 public:
  TSettingsStore();

  bool HasKey(const QString& subkey) const;
  // None when the value is missing or not an integer.
  std::optional<int> ReadInteger(const QString& subkey, const QString& name) const;
  // None when the subkey is missing or the value is not a text; a missing value of an existing
  // subkey reads as an empty text.
  std::optional<QString> ReadString(const QString& subkey, const QString& name) const;
  void WriteInteger(const QString& subkey, const QString& name, int value);
  void WriteString(const QString& subkey, const QString& name, const QString& value);
  void Sync() { settings_.sync(); }

 private:
  static QString Path(const QString& subkey, const QString& name);

  QSettings settings_;
};

// A tool window's place and visibility.
struct TToolWindowSettings {
  QRect Bounds;
  bool Visible = false;
  bool StatusVisible = false;  // the Parts Centre's status bar
};

struct TViewSettings {
  bool ShowGrid = true;
  bool Snap = true;
  int SnapSize = 5;
  int DisplaySize = 4;
  int Angle = 10;
};

// How the circuit is shown: the zoom in percent (25 to 400) and smooth drawing.
struct TDisplaySettings {
  int Zoom = 100;
  bool Smooth = true;
};

struct TSettings {
  bool Maximized = false;
  QRect WindowBounds;
  TViewSettings View;
  TDisplaySettings Display;
  int Interval = 100;  // clock, milliseconds
  TToolWindowSettings PartsCentre;
  TToolWindowSettings LogicHistory;
  QStringList FileHistory;  // the most recent first
  QString DatasheetPath;
};

// Every value as on a first start, on a screen of the size given.
TSettings DefaultSettings(QSize screen);
// The stored values, with defaults for what cannot be read and the range checks applied.
TSettings ReadSettings(const TSettingsStore& store, QSize screen);
// The bounds of a maximized window are not written, so the stored ones survive.
void WriteSettings(TSettingsStore& store, const TSettings& settings);

// The clock intervals offered, in milliseconds: 1, 2, 5, 10 and 50 Hertz.
inline constexpr int kClockIntervals[] = {500, 250, 100, 50, 10};

}  // namespace velmora
