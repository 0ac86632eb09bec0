#pragma once

#include "settings/AppSettings.h"
#include "settings/SettingsFault.h"

#include <string>

// The keys of merrowe.ini beyond the 17 that every file holds: the zoom's in
// [ORVANECHANGE], the link's in [SIMULATOR] and the interface language in
// [INTERFACE]. A file may lack any of them; one that is there must hold a
// value the program can use.
namespace tessarin {

// Reads and checks them into the record: a missing key gives its default
// (nothing, for the link's keys). False on the first key whose value is of
// no use, told in fault as a Part key's is; the fields before it are stored.
bool LoadOptionalKeys(const std::string& text, AppSettings& settings, SettingsFault& fault);

// The text with each of these keys that the record holds differently from
// the text set to the record's value; a key the record leaves at what the
// file says (or, missing from the file, at its default) is not written.
// Nothing when a place to write lies beyond the positions the text allows.
std::optional<std::string> WriteChangedOptionalKeys(std::string text, const AppSettings& settings);

// Whether HOST's value (spaces around it aside) can name a host: letters,
// digits and ". - _ :" (names, IPv4 and IPv6 addresses).
bool IsHostName(const std::string& value);

} // namespace tessarin
