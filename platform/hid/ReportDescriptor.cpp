#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace platform::hid {
namespace {

constexpr size_t kMaxPushDepth = 16;
constexpr size_t kMaxCollectionDepth = 32;
constexpr size_t kMaxLocalUsages = 1024;
constexpr uint32_t kMaxReportSize = 256;  // bits per element

struct GlobalState {
  uint16_t usagePage = 0;
  uint32_t logicalMinRaw = 0, logicalMaxRaw = 0, physicalMinRaw = 0, physicalMaxRaw = 0;
  uint8_t logicalMinSize = 0, logicalMaxSize = 0, physicalMinSize = 0, physicalMaxSize = 0;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint8_t reportId = 0;
};

struct Usage {
  uint16_t page;  // 0: the global usage page at the main item
  uint16_t id;
};

struct LocalState {
  std::vector<Usage> usages;
  bool hasMin = false, hasMax = false;
  Usage usageMin{0, 0}, usageMax{0, 0};
};

int32_t Signed(uint32_t raw, uint8_t size) {
  switch (size) {
    case 1:
      return static_cast<int8_t>(raw);
    case 2:
      return static_cast<int16_t>(raw);
    default:
      return static_cast<int32_t>(raw);
  }
}

// A maximum is read signed only when its minimum is negative: descriptors
// commonly write 0..255 as one byte 0xFF.
std::pair<int32_t, int32_t> Range(uint32_t minRaw, uint8_t minSize, uint32_t maxRaw,
                                  uint8_t maxSize) {
  int32_t low = Signed(minRaw, minSize);
  int32_t high = low < 0 ? Signed(maxRaw, maxSize) : static_cast<int32_t>(maxRaw);
  return {low, high};
}

Usage MakeUsage(uint32_t data, uint8_t size) {
  if (size == 4) return {static_cast<uint16_t>(data >> 16), static_cast<uint16_t>(data)};
  return {0, static_cast<uint16_t>(data)};
}

struct ReportKey {
  ReportType type;
  uint8_t id;
  bool operator<(const ReportKey& other) const {
    return std::pair(type, id) < std::pair(other.type, other.id);
  }
};

struct ReportLayout {
  uint32_t bits = 0;
  size_t collection = 0;
};

void AddCapabilities(TopLevelCollection& collection, uint32_t fieldIndex) {
  const ReportField& field = collection.fields[fieldIndex];
  if (field.isConstant) return;
  Capability base;
  base.type = field.type;
  base.reportId = field.reportId;
  base.usagePage = field.usagePage;
  base.field = fieldIndex;
  if (field.isArray) {
    Capability cap = base;
    cap.isButton = true;
    cap.isRange = true;
    cap.usageMin = field.usageMin;
    cap.usageMax = field.usageMax;
    cap.elementCount = field.count;
    collection.buttonCaps.push_back(cap);
    return;
  }
  bool isButton = field.bitSize == 1;
  auto& list = isButton ? collection.buttonCaps : collection.valueCaps;
  if (field.isRange || field.usages.empty()) {
    Capability cap = base;
    cap.isButton = isButton;
    cap.isRange = field.usageMax != field.usageMin;
    cap.usageMin = field.usageMin;
    cap.usageMax = field.usageMax;
    cap.elementCount = field.count;
    list.push_back(cap);
    return;
  }
  // Listed usages name one element each; the last one covers the rest.
  for (uint32_t i = 0; i < field.count && i < field.usages.size(); ++i) {
    Capability cap = base;
    cap.isButton = isButton;
    cap.usageMin = cap.usageMax = field.usages[i];
    cap.firstElement = i;
    cap.elementCount = (i + 1 == field.usages.size()) ? field.count - i : 1;
    list.push_back(cap);
  }
}

class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<ReportDescriptor> Run() {
    size_t at = 0;
    while (at < bytes_.size()) {
      uint8_t prefix = bytes_[at];
      if (prefix == 0xFE) {  // long item: skipped whole
        if (at + 3 > bytes_.size() || at + 3 + bytes_[at + 1] > bytes_.size()) {
          return Fail("truncated long item");
        }
        size_t length = bytes_[at + 1];
        at += 3 + length;
        continue;
      }
      uint8_t size = static_cast<uint8_t>(prefix & 3);
      if (size == 3) size = 4;
      if (at + 1 + size > bytes_.size())
        return Fail("truncated item at byte " + std::to_string(at));
      uint32_t data = 0;
      for (uint8_t i = 0; i < size; ++i)
        data |= static_cast<uint32_t>(bytes_[at + 1 + i]) << (8 * i);
      uint8_t type = (prefix >> 2) & 3;
      uint8_t tag = prefix >> 4;
      Result<void> step = type == 0   ? Main(tag, data)
                          : type == 1 ? Global(tag, data, size)
                          : type == 2 ? Local(tag, data, size)
                                      : Fail("reserved item type");
      if (!step) return Fail(step.error().message + " at byte " + std::to_string(at));
      at += 1 + size;
    }
    if (depth_ != 0) return Fail("collection not closed");
    if (!stack_.empty()) return Fail("push without pop");
    if (result_.usesReportIds && sawUnnumbered_)
      return Fail("report without id among numbered reports");
    for (const auto& [key, layout] : reports_) {
      size_t bytes = (layout.bits + 7) / 8 + 1;
      TopLevelCollection& owner = result_.collections[layout.collection];
      uint16_t& length = key.type == ReportType::Input    ? owner.inputLength
                         : key.type == ReportType::Output ? owner.outputLength
                                                          : owner.featureLength;
      length = std::max<uint16_t>(length, static_cast<uint16_t>(bytes));
      if (key.type == ReportType::Input) owner.inputReportIds.push_back(key.id);
    }
    return std::move(result_);
  }

 private:
  Result<void> Main(uint8_t tag, uint32_t data) {
    switch (tag) {
      case 0xA: {  // Collection
        if (depth_ == kMaxCollectionDepth) return Fail("collections nested too deep");
        if (depth_ == 0) {
          TopLevelCollection collection;
          Usage usage = local_.usages.empty() ? (local_.hasMin ? local_.usageMin : Usage{0, 0})
                                              : local_.usages.front();
          collection.usagePage = usage.page != 0 ? usage.page : global_.usagePage;
          collection.usage = usage.id;
          result_.collections.push_back(std::move(collection));
        }
        ++depth_;
        break;
      }
      case 0xC:  // End Collection
        if (depth_ == 0) return Fail("end of collection without collection");
        --depth_;
        break;
      case 0x8:
        return Field(ReportType::Input, data);
      case 0x9:
        return Field(ReportType::Output, data);
      case 0xB:
        return Field(ReportType::Feature, data);
      default:
        return Fail("unknown main item");
    }
    local_ = LocalState{};
    return {};
  }

  Result<void> Field(ReportType type, uint32_t flags) {
    LocalState local = std::move(local_);
    local_ = LocalState{};
    if (depth_ == 0) return Fail("report item outside any collection");
    if (global_.reportSize > kMaxReportSize) return Fail("report size too large");
    uint64_t bits = static_cast<uint64_t>(global_.reportSize) * global_.reportCount;
    if (bits == 0) return {};
    if (global_.reportId == 0) sawUnnumbered_ = true;
    ReportLayout& layout = reports_[ReportKey{type, global_.reportId}];
    size_t current = result_.collections.size() - 1;
    if (layout.bits != 0 && layout.collection != current) {
      return Fail("report id shared by two collections");
    }
    layout.collection = current;
    if ((layout.bits + bits + 7) / 8 + 1 > kMaxReportBytes) return Fail("report too long");

    ReportField field;
    field.type = type;
    field.reportId = global_.reportId;
    field.isConstant = (flags & 1) != 0;
    field.isArray = (flags & 2) == 0;
    field.bitOffset = layout.bits;
    field.bitSize = global_.reportSize;
    field.count = global_.reportCount;
    std::tie(field.logicalMin, field.logicalMax) =
        Range(global_.logicalMinRaw, global_.logicalMinSize, global_.logicalMaxRaw,
              global_.logicalMaxSize);
    std::tie(field.physicalMin, field.physicalMax) =
        Range(global_.physicalMinRaw, global_.physicalMinSize, global_.physicalMaxRaw,
              global_.physicalMaxSize);
    field.usagePage = global_.usagePage;
    if (local.hasMin || local.hasMax) {
      if (!(local.hasMin && local.hasMax)) return Fail("usage range without both ends");
      if (local.usageMax.id < local.usageMin.id) return Fail("usage range upside down");
      field.isRange = true;
      field.usageMin = local.usageMin.id;
      field.usageMax = local.usageMax.id;
      if (local.usageMin.page != 0) field.usagePage = local.usageMin.page;
    } else if (!local.usages.empty()) {
      if (local.usages.front().page != 0) field.usagePage = local.usages.front().page;
      for (const Usage& usage : local.usages) field.usages.push_back(usage.id);
      field.usageMin = *std::min_element(field.usages.begin(), field.usages.end());
      field.usageMax = *std::max_element(field.usages.begin(), field.usages.end());
    }
    layout.bits += static_cast<uint32_t>(bits);
    TopLevelCollection& collection = result_.collections[current];
    collection.fields.push_back(std::move(field));
    AddCapabilities(collection, static_cast<uint32_t>(collection.fields.size() - 1));
    return {};
  }

  Result<void> Global(uint8_t tag, uint32_t data, uint8_t size) {
    switch (tag) {
      case 0x0:
        global_.usagePage = static_cast<uint16_t>(data);
        break;
      case 0x1:
        global_.logicalMinRaw = data;
        global_.logicalMinSize = size;
        break;
      case 0x2:
        global_.logicalMaxRaw = data;
        global_.logicalMaxSize = size;
        break;
      case 0x3:
        global_.physicalMinRaw = data;
        global_.physicalMinSize = size;
        break;
      case 0x4:
        global_.physicalMaxRaw = data;
        global_.physicalMaxSize = size;
        break;
      case 0x5:  // unit exponent
      case 0x6:  // unit
        break;
      case 0x7:
        global_.reportSize = data;
        break;
      case 0x8:
        if (data == 0 || data > 0xFF) return Fail("bad report id");
        global_.reportId = static_cast<uint8_t>(data);
        result_.usesReportIds = true;
        break;
      case 0x9:
        if (data > kMaxReportBytes * 8) return Fail("report count too large");
        global_.reportCount = data;
        break;
      case 0xA:
        if (stack_.size() == kMaxPushDepth) return Fail("push too deep");
        stack_.push_back(global_);
        break;
      case 0xB:
        if (stack_.empty()) return Fail("pop without push");
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        return Fail("unknown global item");
    }
    return {};
  }

  Result<void> Local(uint8_t tag, uint32_t data, uint8_t size) {
    switch (tag) {
      case 0x0:
        if (local_.usages.size() == kMaxLocalUsages) return Fail("too many usages");
        local_.usages.push_back(MakeUsage(data, size));
        break;
      case 0x1:
        local_.usageMin = MakeUsage(data, size);
        local_.hasMin = true;
        break;
      case 0x2:
        local_.usageMax = MakeUsage(data, size);
        local_.hasMax = true;
        break;
      default:  // designators, strings, delimiters: not used for decoding
        break;
    }
    return {};
  }

  std::span<const uint8_t> bytes_;
  ReportDescriptor result_;
  GlobalState global_;
  LocalState local_;
  std::vector<GlobalState> stack_;
  std::map<ReportKey, ReportLayout> reports_;
  size_t depth_ = 0;
  bool sawUnnumbered_ = false;
};

}  // namespace

uint16_t TopLevelCollection::ReportLength(ReportType type) const {
  switch (type) {
    case ReportType::Input:
      return inputLength;
    case ReportType::Output:
      return outputLength;
    case ReportType::Feature:
      return featureLength;
  }
  return 0;
}

bool TopLevelCollection::HasInputReport(uint8_t reportId) const {
  return std::find(inputReportIds.begin(), inputReportIds.end(), reportId) != inputReportIds.end();
}

Result<ReportDescriptor> ParseReportDescriptor(std::span<const uint8_t> bytes) {
  return Parser(bytes).Run();
}

}  // namespace platform::hid
