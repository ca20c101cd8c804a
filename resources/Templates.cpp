#include "resources/Templates.h"

#include "resources/Icons.h"
#include "ui/Resources.h"

#include <stdexcept>
#include <string>

namespace lumet::ui {

const DialogTemplate& FindDialogTemplate(int id) {
    for (const DialogTemplate* found :
         {&resources::AboutTemplate(), &resources::MainTemplate(),
          &resources::ProductStepTemplate(), &resources::SixChannelTemplate()}) {
        if (found->id == id) {
            return *found;
        }
    }
    throw std::out_of_range("no dialog template " + std::to_string(id));
}

QIcon FindIcon(int id) {
    switch (id) {
        case resources::kAppIconId:
            return resources::AppIcon();
        case resources::kPortOpenIconId:
            return resources::PortOpenIcon();
        case resources::kPortClosedIconId:
            return resources::PortClosedIcon();
        default:
            return {};
    }
}

}  // namespace lumet::ui
