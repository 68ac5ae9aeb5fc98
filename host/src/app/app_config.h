/*
 * Compile-time constants for the application's names, its window sizes and the address of its
 * first page.
 */
#pragma once
// The application's fixed configuration.

namespace vellux::app {

inline constexpr const char* kProductName = "vellux";
inline constexpr const char* kIdentifier = "com.vellux.app";
inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kInitialTitle = "vellux";
inline constexpr int kInitialWidth = 1200;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinimumWidth = 640;
inline constexpr int kMinimumHeight = 480;
// kOrigin begins with this scheme and kStartUrl with that origin, each spelled out in full, so the
// three must change together.
inline constexpr const char* kScheme = "app";
inline constexpr const char* kOrigin = "app://localhost";
inline constexpr const char* kStartUrl = "app://localhost/index.html";

}  // namespace vellux::app
