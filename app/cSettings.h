#pragma once

// cSettings.h: TSettings, the stores that keep them, and the placing of stored windows.
// The user's settings: what the main window keeps between runs, in the per-user store under the
// group "3.04" of "Brisko"/"Velmora". Each subkey is read as a whole: one missing or unreadable
// value gives the whole subkey its defaults. Only QtCore is needed here, so that the reader can
// be fuzzed without a display.

#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <span>

#include "model/cCanvasScheme.h"

namespace velmora {

// Named integers and texts in subkeys of the version group. The stores differ only in where the
// values live; every reading and checking of a value is done here, once.
class TSettingsStore {
 public:
  virtual ~TSettingsStore() = default;

  // True when the subkey holds any value.
  virtual bool HasKey(const QString& subkey) const = 0;
  // The value as stored; invalid when there is none.
  virtual QVariant Value(const QString& subkey, const QString& name) const = 0;
  virtual void SetValue(const QString& subkey, const QString& name, const QVariant& value) = 0;
  virtual void Sync() {}

  // None when the value is missing or not an integer.
  std::optional<int> ReadInteger(const QString& subkey, const QString& name) const;
  // None when the subkey is missing or the value is not a text; a missing value of an existing
  // subkey reads as an empty text.
  std::optional<QString> ReadString(const QString& subkey, const QString& name) const;
  void WriteInteger(const QString& subkey, const QString& name, int value);
  void WriteString(const QString& subkey, const QString& name, const QString& value);
};

// The user's own store: QSettings of "Brisko"/"Velmora", an INI file on Linux.
class TUserSettingsStore final : public TSettingsStore {
 public:
  TUserSettingsStore();

  bool HasKey(const QString& subkey) const override;
  QVariant Value(const QString& subkey, const QString& name) const override;
  void SetValue(const QString& subkey, const QString& name, const QVariant& value) override;
  void Sync() override { settings_.sync(); }

 private:
  QSettings settings_;
};

// Values held in memory by subkey and name, for reading settings that no file holds.
class TMemorySettingsStore final : public TSettingsStore {
 public:
  bool HasKey(const QString& subkey) const override;
  QVariant Value(const QString& subkey, const QString& name) const override;
  void SetValue(const QString& subkey, const QString& name, const QVariant& value) override;

 private:
  std::map<QString, std::map<QString, QVariant>> subkeys_;
};

// A tool window's place and visibility.
struct TToolWindowSettings {
  QRect Bounds;
  bool Visible = false;
  bool StatusVisible = false;  // the Parts Centre's status bar

  friend bool operator==(const TToolWindowSettings&, const TToolWindowSettings&) = default;
};

struct TViewSettings {
  bool ShowGrid = true;
  bool Snap = true;
  int SnapSize = 5;
  int DisplaySize = 4;
  int Angle = 10;

  friend bool operator==(const TViewSettings&, const TViewSettings&) = default;
};

// How the circuit is shown: the zoom in percent (25 to 400), smooth drawing, the colour scheme,
// marks on free pins, and how wires are laid.
struct TDisplaySettings {
  int Zoom = 100;
  bool Smooth = true;
  // None on a first start, which picks one by the desktop's palette.
  std::optional<TSchemeKind> Scheme;
  bool MarkFreePins = true;
  bool RightAngleWiring = false;

  friend bool operator==(const TDisplaySettings&, const TDisplaySettings&) = default;
};

// Help for a new user: the hint on the empty canvas of a first start, kept until something is
// placed, and the selector flipping inputs while the circuit runs.
struct TGuidanceSettings {
  bool StartHint = false;
  bool FlipWithSelector = false;
  friend bool operator==(const TGuidanceSettings&, const TGuidanceSettings&) = default;
};

struct TSettings {
  bool Maximized = false;
  QRect WindowBounds;
  TViewSettings View;
  TDisplaySettings Display;
  TGuidanceSettings Guidance;
  int Interval = 100;  // clock, milliseconds
  TToolWindowSettings PartsCentre;
  TToolWindowSettings LogicHistory;
  QStringList RecentFiles;  // the most recent first
  QString DatasheetPath;
  QString LastFolder;  // where the file dialogs were used last; empty until one is

  friend bool operator==(const TSettings&, const TSettings&) = default;
};

// One screen of the desktop: all of it, and the part that windows may use (without panels).
struct TScreenArea {
  QRect Geometry;
  QRect Available;
};

// A window's place as stored: four integers of any value, whose sums need not fit an int.
struct TStoredPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The place no larger than the area and wholly inside it, the size kept where it fits and the
// window moved no further than it must. A size below one pixel becomes one.
QRect FitInside(const TStoredPlace& place, const QRect& area);
// The place fitted into the available area of the screen that holds its top-left corner, or of
// the first screen (the primary) when none does, as when the screens have changed since.
// screens is never empty.
QRect PlaceOnScreen(const TStoredPlace& place, std::span<const TScreenArea> screens);

// Every value as on a first start, on the screens given (the primary first, never empty).
TSettings DefaultSettings(std::span<const TScreenArea> screens);
// The stored values, with defaults for what cannot be read, the range checks applied and every
// window placed on a screen.
TSettings ReadSettings(const TSettingsStore& store, std::span<const TScreenArea> screens);
// The bounds of a maximized window are not written, so the stored ones survive.
void WriteSettings(TSettingsStore& store, const TSettings& settings);

// The language the editor starts in, by its key ("system", "en", "de": see
// platform/cTranslations.h); empty when none is stored. Kept apart from TSettings: the Language
// dialog writes it at once, and it is read before any window exists.
QString ReadLanguageKey(const TSettingsStore& store);
void WriteLanguageKey(TSettingsStore& store, const QString& key);

// The clock intervals offered, in milliseconds: 1, 2, 5, 10 and 50 Hertz.
inline constexpr int kClockIntervals[] = {500, 250, 100, 50, 10};

}  // namespace velmora
