// The same-stack reference for the program's idle and preview cost: a bare
// Qt window of the main window's size at DPI 144 (1500 x 960 pixels) that
// repaints 122 keys of 49 x 49 pixels, each a colour under a cached picture,
// every 48 ms (the keyboard wave's 21 steps a second), one update(rect) per
// key. Not a Google Benchmark: run it where the program would run and measure
// it from outside as the program is measured, for example
//   tools/xvfb_run.sh bench/idle_threads.sh build/bench/bench_reference_window 10 - over
// Titled "reference"; runs until it is ended.
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1500, kHeight = 960;
constexpr int kKey = 49, kPitch = 52;
constexpr std::array<int, 6> kRowKeys = {21, 21, 21, 21, 20, 18};  // 122 keys
constexpr int kStepMs = 48;

class ReferenceWindow final : public QRasterWindow {
 public:
  ReferenceWindow() : cap_(kKey, kKey, QImage::Format_ARGB32_Premultiplied) {
    setTitle("reference");
    resize(kWidth, kHeight);
    // The cap: a translucent rim and a darker middle over the key's colour.
    cap_.fill(Qt::transparent);
    QPainter painter(&cap_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(QRectF(1, 1, kKey - 2, kKey - 2), 6, 6);
    for (size_t row = 0; row < kRowKeys.size(); ++row)
      for (int column = 0; column < kRowKeys[row]; ++column)
        keys_.push_back({QRect(140 + column * kPitch, 520 + static_cast<int>(row) * kPitch, kKey, kKey),
                         column, QColor()});
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(kStepMs);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (dirty.width() == kWidth && dirty.height() == kHeight) painter.fillRect(dirty, QColor(24, 26, 30));
    for (const Key& key : keys_) {
      if (!event->region().intersects(key.rect)) continue;
      painter.fillRect(key.rect, key.colour);
      painter.drawImage(key.rect.topLeft(), cap_);
    }
  }

 private:
  struct Key {
    QRect rect;
    int column;
    QColor colour;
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

  QImage cap_;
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
