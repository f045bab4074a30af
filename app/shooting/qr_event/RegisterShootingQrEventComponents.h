#pragma once

namespace mirova {

// Registers the QR-event scene's components for scene files.
void RegisterShootingQrEventComponents();

}  // namespace mirova
