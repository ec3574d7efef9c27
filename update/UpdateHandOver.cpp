#include "update/UpdateHandOver.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/Sha256.h"
#include "platform/files/UniqueFd.h"
#include "platform/launch/Process.h"
#include "platform/launch/RevealInFileManager.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr int kApplicationPackage = 1;

#if defined(__x86_64__)
constexpr unsigned char kElfClass = ELFCLASS64;
constexpr uint16_t kElfMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned char kElfClass = ELFCLASS64;
constexpr uint16_t kElfMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned char kElfClass = ELFCLASS32;
constexpr uint16_t kElfMachine = EM_386;
#elif defined(__arm__)
constexpr unsigned char kElfClass = ELFCLASS32;
constexpr uint16_t kElfMachine = EM_ARM;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr unsigned char kElfClass = ELFCLASS64;
constexpr uint16_t kElfMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned char kElfClass = ELFCLASS64;
constexpr uint16_t kElfMachine = EM_PPC64;
#else
#error "the ELF machine of this architecture is not listed"
#endif
constexpr unsigned char kElfData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The identification, type and machine fields sit at the same offsets in
// 32- and 64-bit headers, in the file's byte order (ours, once checked).
const char* ElfProblem(int fd) {
  unsigned char header[20];
  if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return "too short for an executable";
  if (std::memcmp(header, ELFMAG, SELFMAG) != 0) return "no ELF file";
  if (header[EI_CLASS] != kElfClass || header[EI_DATA] != kElfData)
    return "an ELF file of another word size or byte order";
  uint16_t type;
  uint16_t machine;
  std::memcpy(&type, header + 16, sizeof type);
  std::memcpy(&machine, header + 18, sizeof machine);
  if (type != ET_EXEC && type != ET_DYN) return "no ELF executable";
  if (machine != kElfMachine) return "an executable for another machine";
  return nullptr;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

HandOverResult Reveal(const std::string& path, const platform::Event& stop) {
  return platform::RevealInFileManager(path, &stop) ? HandOverResult::kRevealed
                                             : HandOverResult::kNotShown;
}

// The descriptor of a file that may run, or none with the reason traced.
platform::UniqueFd OpenVerifiedUpdater(const UpdateInfo& record) {
  const std::string& path = record.localPath;
  if (!platform::IsSha256Text(record.sha256)) {
    DebugOutput("update: no SHA-256 from the server, not run: " + path + "\n");
    return {};
  }
  // Read-only: the download's writer is closed, and no writer of ours is passed on.
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) {
    DebugOutput("update: cannot open " + path + ": " + strerror(errno) + "\n");
    return {};
  }
  struct stat info {};
  const char* problem = nullptr;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "no regular file";
  } else if (info.st_uid != ::geteuid()) {
    problem = "belongs to another user";
  } else {
    problem = ElfProblem(fd.get());
  }
  if (problem == nullptr) {
    const auto digest = platform::Sha256OfDescriptor(fd.get());
    if (!digest || *digest != LowerCase(record.sha256)) problem = "SHA-256 differs";
  }
  if (problem == nullptr && ::fchmod(fd.get(), 0700) != 0) problem = "cannot be made executable";
  if (problem != nullptr) {
    DebugOutput("update: not run: " + path + ": " + problem + "\n");
    return {};
  }
  return fd;
}

}  // namespace

HandOverResult HandOverDownload(const UpdateInfo& record, platform::Event& stop,
                                const std::function<void()>& onStarting) {
  if (record.deviceId == kApplicationPackage) return Reveal(record.localPath, stop);
  platform::UniqueFd fd = OpenVerifiedUpdater(record);
  if (!fd.valid()) return Reveal(record.localPath, stop);

  const std::string& path = record.localPath;
  const size_t slash = path.rfind('/');
  platform::ProcessStart start;
  start.executableFd = fd.get();
  start.path = path;
  start.name = path.substr(slash + 1);
  start.workingFolder = slash == 0 ? "/" : path.substr(0, slash);
  // Before the start: the updater may report at once, and its reports must
  // find it marked as running.
  if (onStarting) onStarting();
  auto process = platform::StartProcess(start);
  fd.reset();
  if (!process) return HandOverResult::kUpdaterNotStarted;
  DebugOutput("update: updater started: " + path + "\n");
  const auto status = process->Wait(stop);
  if (!status) {
    DebugOutput("update: stopped waiting; the updater runs on\n");
    return HandOverResult::kUpdaterRunning;
  }
  DebugOutput("update: updater ended with status " + std::to_string(*status) + "\n");
  return HandOverResult::kUpdaterEnded;
}
