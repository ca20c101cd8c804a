/*
 * Looks up dialog templates and icons by numeric id. Templates are found by a linear search over
 * the four accessors, which throws std::out_of_range naming any unknown id. Icons come from a
 * switch that maps three ids to their icons and any other id to a null QIcon.
 */
#include "resources/Templates.h"

#include "resources/Icons.h"

#include <stdexcept>
#include <string>

namespace lumet::resources {

const DialogTemplate& FindDialogTemplate(int id) {
    for (const DialogTemplate* found :
         {&AboutTemplate(), &MainTemplate(), &ProductStepTemplate(), &SixChannelTemplate()}) {
        if (found->id == id) {
            return *found;
        }
    }
    throw std::out_of_range("no dialog template " + std::to_string(id));
}

QIcon FindIcon(int id) {
    switch (id) {
        case kAppIconId:
            return AppIcon();
        case kPortOpenIconId:
            return PortOpenIcon();
        case kPortClosedIconId:
            return PortClosedIcon();
        default:
            return {};
    }
}

}  // namespace lumet::resources
