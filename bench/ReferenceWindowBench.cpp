// The same-stack reference for the program's idle and preview cost: a bare
// Qt window of the main window's size at DPI 144 (1500 x 960 pixels) that
// repaints 122 keys of 49 x 49 pixels every 48 ms (the keyboard wave's 21
// steps a second), one update(rect) per key. It draws what the program's
// keyboard page draws, each part pre-rendered once: the page's background
// as one picture, and per key its colour under one picture of its cap and
// label. Not a Google Benchmark: run it where the program would run and
// measure it from outside as the program is measured, for example
//   tools/xvfb_run.sh bench/idle_threads.sh build/bench/bench_reference_window 10 - over
// Titled "reference"; runs until it is ended.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <array>
#include <numeric>
#include <vector>

namespace {

constexpr int kWidth = 1500, kHeight = 960;
constexpr int kKey = 49, kPitch = 52;
constexpr int kKeysLeft = 140, kKeysTop = 520;
constexpr std::array<int, 6> kRowKeys = {21, 21, 21, 21, 20, 18};
constexpr int kStepMs = 48;

// One label per key, row by row.
constexpr std::array<const char*, 122> kLabels = {
    "Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Prt",
    "Scr", "Pse", "Ins", "Home", "PgUp", "Del", "End",
    "`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Bksp", "Num", "/", "*",
    "-", "Mute", "Vol-", "Vol+",
    "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\", "7", "8", "9",
    "+", "Prev", "Play", "Next",
    "Caps", "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "Enter", "4", "5", "6",
    "PgDn", "M1", "M2", "M3", "M4",
    "Shift", "Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "Shift", "1", "2", "3", "Up",
    "M5", "M6", "Ent", "Fn",
    "Ctrl", "Win", "Alt", "Space", "Alt", "Fn", "Menu", "Ctrl", "Left", "Down", "Right", "0",
    ".", "G1", "G2", "G3", "G4", "G5",
};
static_assert(static_cast<size_t>(std::accumulate(kRowKeys.begin(), kRowKeys.end(), 0)) ==
              kLabels.size());

// The page as the program shows it around the keys: a dark window, its title
// and device bars, and the rounded panels of the keyboard page.
QImage PageBackground() {
  QImage page(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  page.fill(QColor(24, 26, 30));
  QPainter painter(&page);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient title(0, 0, 0, 72);
  title.setColorAt(0, QColor(38, 41, 48));
  title.setColorAt(1, QColor(30, 32, 38));
  painter.fillRect(QRect(0, 0, kWidth, 72), title);
  painter.fillRect(QRect(0, 72, kWidth, 96), QColor(33, 36, 42));
  painter.setPen(QPen(QColor(58, 62, 72), 1.5));
  painter.setBrush(QColor(30, 33, 39));
  painter.drawRoundedRect(QRectF(30, 190, kWidth - 60, 290), 12, 12);
  painter.drawRoundedRect(QRectF(kKeysLeft - 30, kKeysTop - 24, 21 * kPitch + 60, 6 * kPitch + 48),
                          12, 12);
  painter.setPen(QColor(230, 232, 238));
  QFont font = painter.font();
  font.setPixelSize(24);
  painter.setFont(font);
  painter.drawText(QRect(30, 0, 600, 72), Qt::AlignVCenter, "TQ580");
  return page;
}

// A key's cap over its colour: a translucent rim and a darker middle, and
// its label.
QImage CapWithLabel(const char* label) {
  QImage cap(kKey, kKey, QImage::Format_ARGB32_Premultiplied);
  cap.fill(Qt::transparent);
  QPainter painter(&cap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
  painter.setBrush(QColor(0, 0, 0, 110));
  painter.drawRoundedRect(QRectF(1, 1, kKey - 2, kKey - 2), 6, 6);
  painter.setPen(QColor(240, 242, 246));
  QFont font = painter.font();
  font.setPixelSize(15);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, kKey, kKey), Qt::AlignCenter, QString::fromUtf8(label));
  return cap;
}

class ReferenceWindow final : public QRasterWindow {
 public:
  ReferenceWindow() : background_(PageBackground()) {
    setTitle("reference");
    resize(kWidth, kHeight);
    size_t label = 0;
    for (size_t row = 0; row < kRowKeys.size(); ++row)
      for (int column = 0; column < kRowKeys[row]; ++column)
        keys_.push_back({QRect(kKeysLeft + column * kPitch, kKeysTop + static_cast<int>(row) * kPitch,
                               kKey, kKey),
                         column, QColor(), CapWithLabel(kLabels[label++])});
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(kStepMs);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& dirty : event->region()) painter.drawImage(dirty, background_, dirty);
    for (const Key& key : keys_) {
      if (!event->region().intersects(key.rect)) continue;
      painter.fillRect(key.rect.adjusted(2, 2, -2, -2), key.colour);
      painter.drawImage(key.rect.topLeft(), key.cap);
    }
  }

 private:
  struct Key {
    QRect rect;
    int column;
    QColor colour;
    QImage cap;  // cap and label
  };

  // One wave step: every key's colour moves along the hue circle.
  void Step() {
    ++phase_;
    for (Key& key : keys_) {
      const QColor colour = QColor::fromHsv((key.column * 17 + phase_ * 9) % 360, 255, 255);
      if (colour == key.colour) continue;
      key.colour = colour;
      update(key.rect);
    }
  }

  QImage background_;
  std::vector<Key> keys_;
  QTimer timer_;
  int phase_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ReferenceWindow window;
  window.show();
  return app.exec();
}
