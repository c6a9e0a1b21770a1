// The testers' entries the host links in (desktop/entries/): the server
// options call the first two directly; --call NAME finds the panels by name.
#pragma once

extern "C" {
void salon_server_use_base(const char* base);
void salon_server_fetch();
void salon_show_parental_gate();
void salon_show_privacy_policy();
}

namespace desktop {

// The entry --call NAME names: one of the testers' entries above, or an
// exported salon_... entry of the game library (the ad self-test); nullptr
// for anything else, a function of the C library included.
using Entry = void (*)();
Entry findCallEntry(const char* name);

}  // namespace desktop
