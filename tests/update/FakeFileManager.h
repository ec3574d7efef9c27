#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <string>
#include <vector>

namespace updatetest {

// The desktop's file manager on the test bus: records what it was asked to
// show, and when `hang` is set never answers.
class FakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  FakeFileManager();
  ~FakeFileManager() override;

  std::vector<std::string> shown;
  bool hang = false;

 public slots:
  void ShowItems(const QStringList& uris, const QString& startupId);

 private:
  QDBusConnection connection_;
};

}  // namespace updatetest
