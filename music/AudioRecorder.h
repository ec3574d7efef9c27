#pragma once

#include <mutex>

#include "platform/message/WinTypes.h"

// A lock and its scoped guard.
class CLock {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

class CAutoLock {
 public:
  explicit CAutoLock(CLock* lock) : lock_(lock) { lock_->Lock(); }
  ~CAutoLock() { lock_->Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CLock* lock_;
};

// One object of T for the process, made on first use.
template <typename T>
class CSingleton {
 public:
  static T* GetInstance() {
    static T instance;
    return &instance;
  }

 protected:
  CSingleton() = default;
  virtual ~CSingleton() = default;
};

// The recorder: the one command entry of music capture. Command 0 names the
// window that receives the spectrum frames and the capture's notices, 1
// starts the capture, 2 stops it; commands count only with the magic number.
class CAudioRecorImpl : public CSingleton<CAudioRecorImpl> {
 public:
  static constexpr int kCommandMagic = 9963;
  enum : WORD { kSetTarget = 0, kStart = 1, kStop = 2 };

  void Command(int magic, WORD command, LPARAM value);

  static HWND TargetWindow();

 private:
  friend class CSingleton<CAudioRecorImpl>;
  CAudioRecorImpl() = default;

  void StartAudioCapture();
  void StopAudioCapture();
  void NotifyTarget(ULONG_PTR kind);
};
