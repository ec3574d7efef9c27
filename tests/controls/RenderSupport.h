#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

#include "dui/core/CPaintManagerUI.h"
#include "dui/render/WindowRender.h"
#include "tests/dui/SkinTestWindow.h"

namespace controlstest {

// Renders a tree at its DPI, saves it as "controls_<name>.png" and returns the
// picture read back from that file, so checks see what the file holds.
inline QImage RenderToPng(DuiLib::CPaintManagerUI& manager, const std::string& name) {
  const QString file =
      duitest::ScreenshotFolder() + "/controls_" + QString::fromStdString(name) + ".png";
  DuiLib::RenderWindowImage(manager).save(file);
  return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

// A picture file of one colour; returns its path.
inline std::string WriteSolidPicture(const std::string& path, QColor color, int width = 40,
                                     int height = 40) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  image.save(QString::fromStdString(path));
  return path;
}

// A picture whose pixel (x, y) is (x / 4, y / 4, 0): a drawn pixel tells
// which part of the picture it came from.
inline std::string WritePositionPicture(const std::string& path, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x / 4, y / 4, 0));
  image.save(QString::fromStdString(path));
  return path;
}

// Colours compared with a little room for blending and rounding.
inline bool Near(QRgb got, QColor want, int tolerance = 3) {
  return std::abs(qRed(got) - want.red()) <= tolerance &&
         std::abs(qGreen(got) - want.green()) <= tolerance &&
         std::abs(qBlue(got) - want.blue()) <= tolerance &&
         std::abs(qAlpha(got) - want.alpha()) <= tolerance;
}

inline std::string Describe(QRgb pixel) {
  return "(" + std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
         std::to_string(qBlue(pixel)) + "," + std::to_string(qAlpha(pixel)) + ")";
}

}  // namespace controlstest
