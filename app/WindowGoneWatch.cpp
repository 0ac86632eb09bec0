#include "app/WindowGoneWatch.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace tessarin {

bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (told_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only marks events sent by another client.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    const std::uintptr_t watched = window_();
    if (watched == 0 || destroyed->window != watched)
        return false;
    told_ = true;
    gone_();
    // Qt still learns of it: the window is gone whatever we do.
    return false;
}

} // namespace tessarin
