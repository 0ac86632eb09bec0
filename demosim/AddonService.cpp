#include "demosim/AddonService.h"

#include "demosim/LocalFrame.h"
#include "demosim/SimWorld.h"
#include "sim/AddonLimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::demosim {
namespace {

constexpr std::string_view kBase = "/addons/by-id/org.tessarin.Link/addon-devel";

std::string Path(std::string_view leaf) {
    std::string p(kBase);
    p += '/';
    p += leaf;
    return p;
}

// The add-on's rule: digits, signs, a point and an exponent only, and a
// finite value; nothing else is a number.
std::optional<double> Number(std::string_view text) {
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    for (char c : text) {
        const bool ok =
            (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok)
            return std::nullopt;
    }
    if (text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) ||
        std::abs(v) > 1e300)
        return std::nullopt;
    return v;
}

// Exactly `count` numbers separated by commas.
std::optional<std::vector<double>> Fields(const std::string& text, std::size_t count = 3) {
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const auto v = Number(std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!v)
            return std::nullopt;
        out.push_back(*v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (out.size() != count)
        return std::nullopt;
    return out;
}

bool ValidId(double id) {
    return id >= 0.0 && id <= addon::kMaxId && id == std::floor(id);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

} // namespace

void DefineFieldOfView(PropertyTree& tree) {
    tree.DefineDouble("/sim/current-view/field-of-view", SimWorld::kDefaultFieldOfViewDeg);
    tree.DefineDouble("/sim/current-view/config/default-field-of-view-deg",
                      SimWorld::kDefaultFieldOfViewDeg);
}

AddonService::AddonService(PropertyTree& tree, TerrainLookup terrain)
    : tree_(tree), terrain_(std::move(terrain)) {
    terrain_request_ = &tree.DefineString(Path("terrain/request"), "");
    terrain_answer_ = &tree.DefineString(Path("terrain/answer"), "");
    zoom_request_ = &tree.DefineString(Path("zoom/request"), "");
    follow_request_ = &tree.DefineString(Path("zoom/follow"), "");
    stop_request_ = &tree.DefineString(Path("zoom/stop"), "");
    following_ = &tree.DefineString(Path("zoom/following"), "0");
    for (const char* path : {"/sim/tower/latitude-deg", "/sim/tower/longitude-deg",
                             "/sim/tower/altitude-ft", "/sim/current-view/view-number"}) {
        if (const PropNode* node = tree.Get(path))
            eye_moves_.push_back(node);
    }
    // A double, as the add-on keeps it: it never wraps.
    rejected_ = &tree.DefineDouble(Path("rejected"), 0.0);
    fov_ = tree.Get("/sim/current-view/field-of-view");
    if (fov_ == nullptr) {
        DefineFieldOfView(tree);
        fov_ = tree.Get("/sim/current-view/field-of-view");
    }
    tree.DefineInt(Path("protocol"), 1);
}

void AddonService::OnSet(PropNode& node) {
    if (&node == terrain_request_) {
        if (++terrain_taken_ > addon::kMaxTerrainPerFrame) {
            Reject();
            return;
        }
        Terrain(node);
    } else if (&node == zoom_request_) {
        if (++zoom_taken_ > addon::kMaxZoomPerFrame) {
            Reject();
            return;
        }
        Zoom(node);
    } else if (&node == follow_request_ || &node == stop_request_) {
        if (++zoom_taken_ > addon::kMaxZoomPerFrame) {
            Reject();
            return;
        }
        if (&node == follow_request_)
            Follow(node);
        else
            Stop(node);
    } else if (std::find(eye_moves_.begin(), eye_moves_.end(), &node) != eye_moves_.end()) {
        // A cut, or a view selection that reset the field of view: right in
        // the frame that draws it.
        FollowNow();
    }
}

void AddonService::Terrain(const PropNode& request) {
    const auto f = Fields(request.StringValue());
    if (!f || !ValidId((*f)[0]) || std::abs((*f)[1]) > 90.0 || std::abs((*f)[2]) > 180.0) {
        Reject();
        return;
    }
    const std::optional<double> metres = terrain_ ? terrain_((*f)[1], (*f)[2]) : std::nullopt;
    terrain_answer_->SetString(Fixed((*f)[0], 0) + "," + (metres ? Fixed(*metres, 3) : "none"));
}

void AddonService::Zoom(const PropNode& request) {
    const auto f = Fields(request.StringValue());
    if (!f || !ValidId((*f)[0]) || !WithinFieldOfViewRange((*f)[1]) || (*f)[2] < 0.0 ||
        (*f)[2] > addon::kMaxZoomSeconds) {
        Reject();
        return;
    }
    // An explicit field of view (the one given back at the end) wins.
    follow_.reset();
    following_->SetString("0");
    zoom_target_ = (*f)[1];
    zoom_left_ = (*f)[2];
    if (zoom_left_ == 0.0)
        fov_->SetDouble(zoom_target_);
}

void AddonService::Follow(const PropNode& request) {
    const auto f = Fields(request.StringValue(), 5);
    if (!f || !ValidId((*f)[0]) || !((*f)[1] > 0.0) || (*f)[1] > addon::kMaxFollowLengthMetres ||
        !((*f)[2] > 0.0) || (*f)[2] > addon::kMaxFollowShare || !WithinFieldOfViewRange((*f)[3]) ||
        !WithinFieldOfViewRange((*f)[4]) || (*f)[3] > (*f)[4]) {
        Reject();
        return;
    }
    // A running zoom would fight the follow.
    zoom_left_ = 0.0;
    follow_ = *f;
    following_->SetString(Fixed((*f)[0], 0));
    FollowNow();
}

void AddonService::Stop(const PropNode& request) {
    const auto f = Fields(request.StringValue(), 1);
    if (!f || !ValidId((*f)[0])) {
        Reject();
        return;
    }
    // A late stop, of a follow already replaced, leaves the new one alone.
    if (follow_ && (*follow_)[0] == (*f)[0]) {
        follow_.reset();
        following_->SetString("0");
    }
}

std::string AddonService::FollowingId() const {
    return following_->StringValue();
}

void AddonService::FollowNow() {
    if (!follow_ || !eye_)
        return;
    const std::optional<Eye> eye = eye_();
    const PropNode* lat = tree_.Get("/position/latitude-deg");
    const PropNode* lon = tree_.Get("/position/longitude-deg");
    const PropNode* alt = tree_.Get("/position/altitude-ft");
    if (!eye || lat == nullptr || lon == nullptr || alt == nullptr)
        return;
    // The distance as the demo measures it, in its flat frame around the eye.
    const LocalFrame frame({eye->latDeg, eye->lonDeg});
    const EastNorth d = frame.ToLocal({lat->DoubleValue(), lon->DoubleValue()});
    const double up = (alt->DoubleValue() - eye->altFt) * kFeetToMetres;
    const double distance = std::sqrt(d.east * d.east + d.north * d.north + up * up);
    const std::vector<double>& f = *follow_;
    double deg = f[4];
    if (distance > 0.0)
        deg = Degrees(2.0 * std::atan2(f[1], 2.0 * distance * f[2]));
    if (!std::isfinite(deg))
        return;
    fov_->SetDouble(std::clamp(deg, f[3], f[4]));
}

void AddonService::Step(double seconds) {
    terrain_taken_ = 0;
    zoom_taken_ = 0;
    FollowNow();
    if (zoom_left_ <= 0.0 || !std::isfinite(seconds) || seconds <= 0.0)
        return;
    // A straight line from where the view is to the target, as FlightGear's
    // interpolate() moves a property.
    const double now = fov_->DoubleValue();
    if (seconds >= zoom_left_) {
        fov_->SetDouble(zoom_target_);
        zoom_left_ = 0.0;
        return;
    }
    fov_->SetDouble(now + (zoom_target_ - now) * seconds / zoom_left_);
    zoom_left_ -= seconds;
}

double AddonService::Rejected() const {
    return rejected_->DoubleValue();
}

void AddonService::Reject() {
    rejected_->SetDouble(rejected_->DoubleValue() + 1.0);
}

} // namespace tessarin::demosim
