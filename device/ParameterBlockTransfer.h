#pragma once

#include <cstdint>
#include <string>

#include "device/CHidTransport.h"

// The parameter memory every kind keeps its per-profile blocks in.
inline constexpr uint32_t kParameterMemorySize = 65536;

// The device's current hardware profile (offset 0), then that profile's
// block of length bytes at profile * stride. HID_OK or the first failing result.
int ReadCurrentProfileBlock(CHidTransport& transport, uint8_t& hardwareProfile, uint8_t* block,
                            uint32_t length, uint32_t stride);

// True when a block of length bytes at slot * stride lies in the parameter
// memory; offset is then its first byte.
bool ParameterSlotOffset(int slot, uint32_t length, uint32_t stride, uint32_t& offset);

// One block written in a session of its own, failures traced as
// "<tracePrefix> write ...". The write's failing result, else EndSession's.
int WriteBlockInSession(CHidTransport& transport, const uint8_t* block, uint32_t length,
                        uint32_t offset, const std::string& tracePrefix);
