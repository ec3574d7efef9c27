#pragma once

#include <cstdint>
#include <string_view>

// Numbers carried by an interface path such as
// "hid#vid_320f&pid_505b&mi_01&col04#...": the hexadecimal number after the
// first case-insensitive marker, its low 16 bits; 0 when the marker is
// missing or no hexadecimal digit follows it.
uint16_t ParseVidFromPath(std::string_view path);
uint16_t ParsePidFromPath(std::string_view path);
uint16_t ParseInterfaceFromPath(std::string_view path);
uint16_t ParseCollectionFromPath(std::string_view path);
