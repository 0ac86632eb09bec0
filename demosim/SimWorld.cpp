#include "demosim/SimWorld.h"

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace tessarin::demosim {

namespace {

bool OnGlobe(LatLon p) {
    return std::isfinite(p.lat) && std::isfinite(p.lon) && std::abs(p.lat) <= 90.0 &&
           std::abs(p.lon) <= 360.0;
}

struct ViewName {
    int index;
    const char* name;
};

// FlightGear 2020.3's default views, by /sim/view index.
constexpr ViewName kViews[] = {
    {0, "Cockpit View"}, {1, "Helicopter View"},      {2, "Chase View"},
    {3, "Tower View"},   {4, "Tower View Look From"}, {5, "Chase View Without Yaw"},
    {6, "Fly-By View"},  {7, "Tower View AGL"},       {100, "Camera View"},
};

} // namespace

SimWorld::SimWorld(PropertyTree& tree, const Airport& airport)
    : tree_(tree), airport_(airport), terrain_(airport), loop_(airport) {
    lat_ = &tree_.DefineDouble("/position/latitude-deg", 0.0);
    lon_ = &tree_.DefineDouble("/position/longitude-deg", 0.0);
    alt_ = &tree_.DefineDouble("/position/altitude-ft", 0.0);
    agl_ = &tree_.DefineDouble("/position/altitude-agl-ft", 0.0);
    ground_ft_ = &tree_.DefineDouble("/position/ground-elev-ft", airport.elevationFt);
    ground_m_ = &tree_.DefineDouble("/position/ground-elev-m", airport.elevationFt * kFeetToMetres);
    heading_ = &tree_.DefineDouble("/orientation/heading-deg", 0.0);
    pitch_ = &tree_.DefineDouble("/orientation/pitch-deg", 0.0);
    roll_ = &tree_.DefineDouble("/orientation/roll-deg", 0.0);
    groundspeed_ = &tree_.DefineDouble("/velocities/groundspeed-kt", 0.0);
    airspeed_ = &tree_.DefineDouble("/velocities/airspeed-kt", 0.0);
    vertical_speed_ = &tree_.DefineDouble("/velocities/vertical-speed-fps", 0.0);
    speed_north_ = &tree_.DefineDouble("/velocities/speed-north-fps", 0.0);
    speed_east_ = &tree_.DefineDouble("/velocities/speed-east-fps", 0.0);
    elapsed_ = &tree_.DefineDouble("/sim/time/elapsed-sec", 0.0);
    tree_.DefineString("/sim/aircraft", "777-200ER");
    tree_.DefineBool("/sim/fdm-initialized", true);
    freeze_ = &tree_.DefineBool("/sim/freeze/master", false);
    tree_.DefineBool("/sim/sceneryloaded", true);
    for (const ViewName& view : kViews) {
        const std::string node = "/sim/view[" + std::to_string(view.index) + "]";
        tree_.DefineString(node + "/name", view.name);
        tree_.DefineDouble(node + "/config/default-field-of-view-deg", kDefaultFieldOfViewDeg);
    }
    view_number_ = &tree_.DefineInt("/sim/current-view/view-number", 0);
    view_number_raw_ = &tree_.DefineInt("/sim/current-view/view-number-raw", 0);
    view_name_ = &tree_.DefineString("/sim/current-view/name", kViews[0].name);
    fov_ = &tree_.DefineDouble("/sim/current-view/field-of-view", kDefaultFieldOfViewDeg);
    default_fov_ = &tree_.DefineDouble("/sim/current-view/config/default-field-of-view-deg",
                                       kDefaultFieldOfViewDeg);
    // Selecting another view gives it its own field of view at once, before
    // the next command of the same write.
    view_number_->OnClientSet([this] {
        if (view_number_->IntValue() == selected_view_)
            return;
        selected_view_ = view_number_->IntValue();
        fov_->SetDouble(default_fov_->DoubleValue());
    });
    // In the order FlightGear lists them.
    tower_lon_ = &tree_.DefineDouble("/sim/tower/longitude-deg", airport.tower.lon);
    tower_lat_ = &tree_.DefineDouble("/sim/tower/latitude-deg", airport.tower.lat);
    tower_alt_ = &tree_.DefineDouble("/sim/tower/altitude-ft", airport.TowerAltitudeFt());
    tree_.DefineDouble("/sim/tower/roll-deg", 0.0);
    tree_.DefineDouble("/sim/tower/pitch-deg", 0.0);
    tree_.DefineDouble("/sim/tower/heading-deg", 0.0);
    tower_auto_ = &tree_.DefineBool("/sim/tower/auto-position", true);
    tree_.DefineString("/sim/tower/airport-id", airport.icao);
    // Clients may set it; the scripted flight does not depend on it.
    tree_.DefineDouble("/controls/engines/engine[0]/throttle", 0.0);
    below_ground_ = &tree_.DefineInt("/demosim/tower-below-ground-count", 0);
    tower_frames_ = &tree_.DefineInt("/demosim/tower-frames", 0);
    tower_occluded_ = &tree_.DefineInt("/demosim/tower-occluded-frames", 0);
    Publish(loop_.At(0.0));
    checked_lat_ = tower_lat_->DoubleValue();
    checked_lon_ = tower_lon_->DoubleValue();
    checked_alt_ = tower_alt_->DoubleValue();
}

void SimWorld::Step(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0)
        elapsed_->SetDouble(elapsed_->DoubleValue() + seconds);
    if (!Frozen() && std::isfinite(seconds) && seconds > 0.0) {
        loop_time_ = std::fmod(loop_time_ + seconds, loop_.DurationSec());
        Publish(loop_.At(loop_time_));
    }
    // Where the aircraft is now, also when a client put it there.
    const AircraftView a = Aircraft();
    if (a.valid) {
        const double groundM = terrain_.ElevationM(a.position);
        ground_m_->SetDouble(groundM);
        ground_ft_->SetDouble(groundM / kFeetToMetres);
    }
    if (tower_auto_->BoolValue()) {
        tower_lat_->SetDouble(airport_.tower.lat);
        tower_lon_->SetDouble(airport_.tower.lon);
        tower_alt_->SetDouble(airport_.TowerAltitudeFt());
    }
    // A number without a view keeps the last name.
    const int number = ViewNumber();
    if (number >= 0 && number < static_cast<int>(std::size(kViews))) {
        view_name_->SetString(kViews[number].name);
        view_number_raw_->SetInt(kViews[number].index);
    }
    const TowerEye eye = Tower();
    if (std::isfinite(seconds) && seconds > 0.0 && view_name_->StringValue() == "Tower View" &&
        a.valid && eye.valid) {
        tower_frames_->SetInt(tower_frames_->IntValue() + 1);
        if (terrain_.Hides(eye.position, eye.altitudeFt, a.position, a.altitudeFt))
            tower_occluded_->SetInt(tower_occluded_->IntValue() + 1);
    }
}

double SimWorld::FieldOfViewDeg() const {
    return fov_->DoubleValue();
}

int SimWorld::TowerFrames() const {
    return tower_frames_->IntValue();
}

int SimWorld::TowerOccludedFrames() const {
    return tower_occluded_->IntValue();
}

void SimWorld::CheckTowerEye() {
    const double lat = tower_lat_->DoubleValue();
    const double lon = tower_lon_->DoubleValue();
    const double alt = tower_alt_->DoubleValue();
    if (lat == checked_lat_ && lon == checked_lon_ && alt == checked_alt_)
        return;
    checked_lat_ = lat;
    checked_lon_ = lon;
    checked_alt_ = alt;
    const TowerEye eye = Tower();
    if (eye.valid && eye.altitudeFt < terrain_.ElevationFt(eye.position))
        below_ground_->SetInt(below_ground_->IntValue() + 1);
}

int SimWorld::TowerBelowGroundCount() const {
    return below_ground_->IntValue();
}

void SimWorld::Publish(const AircraftState& state) {
    phase_ = state.phase;
    lat_->SetDouble(state.position.lat);
    lon_->SetDouble(state.position.lon);
    alt_->SetDouble(state.altitudeFt);
    agl_->SetDouble(state.altitudeFt - terrain_.ElevationFt(state.position));
    heading_->SetDouble(state.headingDeg);
    pitch_->SetDouble(state.pitchDeg);
    roll_->SetDouble(state.rollDeg);
    groundspeed_->SetDouble(state.groundspeedKt);
    airspeed_->SetDouble(state.airspeedKt);
    vertical_speed_->SetDouble(state.verticalSpeedFps);
    const double fps = state.groundspeedKt * kKnotsToMps / kFeetToMetres;
    speed_north_->SetDouble(fps * std::cos(Radians(state.headingDeg)));
    speed_east_->SetDouble(fps * std::sin(Radians(state.headingDeg)));
}

bool SimWorld::Frozen() const {
    return freeze_->BoolValue();
}

int SimWorld::ViewNumber() const {
    return view_number_->IntValue();
}

bool SimWorld::TowerViewShown() const {
    const int number = ViewNumber();
    return number >= 0 && number < static_cast<int>(std::size(kViews)) &&
           std::string_view(kViews[number].name) == "Tower View";
}

AircraftView SimWorld::Aircraft() const {
    AircraftView a;
    a.position = {lat_->DoubleValue(), lon_->DoubleValue()};
    a.altitudeFt = alt_->DoubleValue();
    a.headingDeg = heading_->DoubleValue();
    a.pitchDeg = pitch_->DoubleValue();
    a.rollDeg = roll_->DoubleValue();
    a.groundspeedKt = groundspeed_->DoubleValue();
    a.valid = OnGlobe(a.position) && std::isfinite(a.altitudeFt) && std::isfinite(a.headingDeg) &&
              std::isfinite(a.pitchDeg) && std::isfinite(a.rollDeg);
    return a;
}

TowerEye SimWorld::Tower() const {
    TowerEye t;
    t.position = {tower_lat_->DoubleValue(), tower_lon_->DoubleValue()};
    t.altitudeFt = tower_alt_->DoubleValue();
    t.autoPosition = tower_auto_->BoolValue();
    t.valid = OnGlobe(t.position) && std::isfinite(t.altitudeFt);
    return t;
}

} // namespace tessarin::demosim
