#pragma once

#include <QtDBus/QDBusVirtualObject>

namespace platform {

// The program's object on the bus: turns method calls of other programs into
// messages to the main window. Lives on the UI thread, so Qt hands it every
// call there.
class BusObject final : public QDBusVirtualObject {
 public:
  using QDBusVirtualObject::QDBusVirtualObject;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // The <interface> element that introspection shows and packaging/ documents.
  static const char* InterfaceXml();
};

}  // namespace platform
