// The application icon, the same picture the desktop shows in its menus.
#pragma once

#include <QIcon>

namespace corvina {

QIcon ApplicationIcon();

}  // namespace corvina
