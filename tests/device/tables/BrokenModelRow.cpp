// Compiled by BrokenModelRowTest.cmake once per case: the shipped table with
// one row added, ROW_PRODUCT_ID and ROW_NAME given on the command line.
#include "tests/support/AddedModelTable.h"

inline constexpr auto kModels = testsupport::WithAddedRows(
    std::array{SupportedModel{0x320F, ROW_PRODUCT_ID, DEVKIND_KEYBOARD, ModelLink::Cable, 0, 1,
                              kVendorCommands, kConsumerNotices, "", ROW_NAME}});
static_assert(ModelRowsKept<kModels>());
