#pragma once

#include <span>
#include <string>
#include <string_view>

#include "device/tables/SupportedModelTable.h"

// What the installed system files say about the supported models, written
// at build time from the model table.

// The udev rule that lets the user at the seat open every model's hidraw
// nodes: one line per vendor and product pair, nothing wider.
std::string UdevRuleText(std::span<const SupportedModel> models);

// The metainfo's <modalias> lines, one per model, each after `indent`.
std::string ModaliasLines(std::span<const SupportedModel> models, std::string_view indent);

// The metainfo template with its "@MODALIASES@" line replaced by the
// modalias lines at that line's indent; empty when it has no such line.
std::string FillMetainfo(std::string_view metainfoTemplate, std::span<const SupportedModel> models);
