#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace tessarin {

// Tells when the X server reports a window destroyed that the program did
// not destroy itself: a window manager that crashed, or `xdotool
// windowclose`, can take the main window away while the program runs on.
// Installed on the application, it calls `gone` once when the window that
// `window` names at that moment is destroyed. Asking each time keeps a window
// that Qt itself replaced from counting as gone; 0 means none is there yet.
class WindowGoneWatch : public QAbstractNativeEventFilter {
public:
    WindowGoneWatch(std::function<std::uintptr_t()> window, std::function<void()> gone)
        : window_(std::move(window)), gone_(std::move(gone)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<std::uintptr_t()> window_;
    std::function<void()> gone_;
    bool told_ = false;
};

} // namespace tessarin
