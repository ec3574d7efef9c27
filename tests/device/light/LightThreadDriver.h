#pragma once

#include "device/light/LightThread.h"
#include "tests/support/TickThreadDriver.h"

namespace lighttest {

using LightThreadDriver = testsupport::TickThreadDriver<LightThread>;

}  // namespace lighttest
