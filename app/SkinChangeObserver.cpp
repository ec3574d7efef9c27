#include "app/SkinChangeObserver.h"

SkinChangeObserver& GetSkinChangeObserver() {
  static auto* subject = new SkinChangeObserver;
  return *subject;
}
