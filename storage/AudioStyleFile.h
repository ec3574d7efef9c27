#pragma once

#include <json/value.h>

#include "dui/CDuiString.h"

// AudioFile.json, the music-light styles: an object whose "Device" object
// holds them. The user's copy lies in the user data folder, the shipped one
// in DefaultData.

// The user file's "Device". When the file is missing or cannot be used
// (damaged, or no "Device" object) the default's "Device" is given and the
// default written as the user's file, a damaged file kept as .bad first; a
// damaged file that cannot be kept is never written over. Null when neither
// file gives a "Device" object. An empty userPath: the default, written nowhere.
Json::Value LoadAudioFileDevice(const DuiLib::CDuiString& userPath,
                                const DuiLib::CDuiString& defaultPath);

// The default's "Device", written as the user's file by the same rule
// whatever the user's file holds.
Json::Value ResetAudioFileDevice(const DuiLib::CDuiString& userPath,
                                 const DuiLib::CDuiString& defaultPath);

// Writes device as the user file's "Device", keeping its other members. 0,
// or nonzero (traced) when nothing was written: no path, a damaged file that
// could not be kept, a failed write.
int WriteAudioFileDevice(const Json::Value& device, const DuiLib::CDuiString& path);
