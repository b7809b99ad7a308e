/*
 * Loads a network backend on first need and answers true only for Online; local or site reach
 * counts as false.
 */
#include "startup/conexion.h"

#include <QNetworkInformation>

namespace vq {

bool hay_conexion_internet_sistema()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return false;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Online;
}

} // namespace vq
