// The application icon: an envelope drawn in code (no image file needed).
#pragma once

#include <QIcon>

namespace corvina {

QIcon ApplicationIcon();

}  // namespace corvina
