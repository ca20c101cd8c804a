#pragma once

#include <QIcon>

namespace lumet::resources {

inline constexpr int kAppIconId = 128;
inline constexpr int kPortOpenIconId = 131;
inline constexpr int kPortClosedIconId = 132;

QIcon AppIcon();         // three coloured cubes with white letters
QIcon PortOpenIcon();    // a bright-green disc
QIcon PortClosedIcon();  // a black disc
// By resource number, as a static icon control names its icon; empty for an unknown number.
QIcon FindIcon(int id);

}  // namespace lumet::resources
