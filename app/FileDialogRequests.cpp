#include "app/FileDialogRequests.h"

#include "dui/core/CResourceManager.h"

namespace {

template <typename Request>
Request RequestOf(const FileDialogKind& kind, HWND owner) {
  Request request;
  request.filters = platform::ParseFileFilter(kind.filter);
  request.defaultExtension = kind.extension;
  request.title = DuiLib::CResourceManager::GetInstance()->GetText(kind.titleId).str();
  request.owner = owner;
  request.folder = platform::UserDocumentsFolder();
  return request;
}

}  // namespace

platform::OpenFileRequest OpenFileRequestOf(const FileDialogKind& kind, HWND owner) {
  return RequestOf<platform::OpenFileRequest>(kind, owner);
}

platform::SaveFileRequest SaveFileRequestOf(const FileDialogKind& kind, HWND owner) {
  return RequestOf<platform::SaveFileRequest>(kind, owner);
}
