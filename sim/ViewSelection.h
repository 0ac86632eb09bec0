#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Choosing FlightGear's tower view by its name. The views are the nodes
// /sim/view[n]; /sim/current-view/view-number counts them in order, so it
// differs from n where an aircraft leaves gaps (the default "Camera View" is
// view[100] and view-number 8).
namespace tessarin::props {

inline constexpr std::string_view kTowerViewName = "Tower View";
inline constexpr std::string_view kCurrentViewPath = "/sim/current-view/view-number";

// The n looked up: the default views and the ranges aircraft add to.
const std::vector<int>& ViewIndices();

// Gets of /sim/view[n]/name for every n of ViewIndices(), in that order.
std::string ViewNameBatch();

// The view-number of the view named "Tower View", from the replies to
// ViewNameBatch() (an empty name: no such view); nothing when there is none.
std::optional<int> TowerViewNumber(const std::vector<std::string>& names);

// The n of /sim/view[n] named "Tower View", from the same replies.
std::optional<int> TowerViewIndex(const std::vector<std::string>& names);

// The get of /sim/view[n]'s own default field of view.
std::string DefaultFieldOfViewGet(int viewIndex);

// The set that makes `viewNumber` the current view.
std::string SelectViewCommand(int viewNumber);

} // namespace tessarin::props
