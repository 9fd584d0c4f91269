/*
 * Looks up a container rule by item or by panel number; the first match wins and null means none.
 */
#include "engine/LevelConstants.h"

namespace fd {

const ContainerRule* LevelConstants::container(int item) const {
    for (auto& c : containers)
        if (c.item == item) return &c;
    return nullptr;
}

const ContainerRule* LevelConstants::containerOfPanel(int panel) const {
    for (auto& c : containers)
        if (c.panel == panel) return &c;
    return nullptr;
}

} // namespace fd
