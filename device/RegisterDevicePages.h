#pragma once

// Registers the device page classes with the control factory by class name
// ("CQuillmarUSBDevice", ...). Calling it again changes nothing. Start-up
// calls it once, before any layout is built.
void RegisterDevicePages();
