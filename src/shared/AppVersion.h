#pragma once

// The application's version text: shown on the title and sent to the server, which may ask older
// versions to update.
inline constexpr const char* kAppVersion = "0.1.0";
