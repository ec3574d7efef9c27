#include "tests/update/FakeFileManager.h"

namespace updatetest {

FakeFileManager::FakeFileManager()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "filemanager")) {
  connection_.registerObject("/org/freedesktop/FileManager1", this,
                             QDBusConnection::ExportAllSlots);
  connection_.registerService("org.freedesktop.FileManager1");
}

FakeFileManager::~FakeFileManager() {
  connection_.unregisterService("org.freedesktop.FileManager1");
  connection_.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("filemanager");
}

void FakeFileManager::ShowItems(const QStringList& uris, const QString&) {
  for (const QString& uri : uris) shown.push_back(uri.toStdString());
  if (hang) setDelayedReply(true);
}

}  // namespace updatetest
