// Every benchmark measures the program as it runs: the program reads the
// local time zone once at start (app/main.cpp), so that a date read does
// not look the zone file up again each time; so does every benchmark,
// before its main() begins.

#include "platform/oledate.h"

namespace {

const bool kZonaLeida = [] {
    vq::readLocalZoneOnce();
    return true;
}();

} // namespace
